/*
 * Gives the process one temp folder, made on first use and reused for each input.
 * FreshScratchFolder empties it on every call, so paths under it from an earlier call no longer
 * lead to files.
 */
#include "fuzz/entries/ScratchFolder.h"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace chowline::fuzz {

namespace {

class Scratch {
public:
    Scratch() {
        // mkdtemp replaces the X characters in place, so `name` must be writable and is stored
        // only afterwards.
        std::string name = (std::filesystem::temp_directory_path() / "chowline-fuzz-XXXXXX").string();
        if (!::mkdtemp(name.data())) throw std::runtime_error("cannot make a scratch folder in " + name);
        _path = name;
    }
    ~Scratch() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    const std::filesystem::path& Emptied() const {
        for (const auto& entry : std::filesystem::directory_iterator(_path))
            std::filesystem::remove_all(entry);
        return _path;
    }

private:
    std::filesystem::path _path;
};

}  // namespace

const std::filesystem::path& FreshScratchFolder() {
    static const Scratch scratch;
    return scratch.Emptied();
}

void WriteScratchFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing brings out buffered write errors here, and a failed open or write leaves the stream
    // failed, so one test covers all three.
    if (!out.flush()) throw std::runtime_error("cannot write the scratch file " + path.string());
}

}  // namespace chowline::fuzz
