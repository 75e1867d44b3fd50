#pragma once
// Linked shader programs kept between runs as GL program binaries, one file per program in a
// folder. A later start loads each program from its file instead of compiling GLSL: the driver's
// GLSL compiler then never starts, which spares its built-in function library and the compiler's
// working memory (about 7 MB resident with Mesa), and its time.
//
// A file holds the whole key it was made for (the driver's vendor, renderer and version strings,
// the program's name and both shader sources) and is used only when that key matches exactly and
// the driver accepts the binary; anything else (another driver version, changed sources, a cut-off
// or foreign file) is compiled from source as usual and the file written again.
//
// While a ProgramBinaries lives it is the current store of its thread: every gl::Program made then
// goes through it. Without a context that offers a binary format (WebGL 2 has none) it does
// nothing.
#include <filesystem>
#include <string>

#include "engine/render/gl/GlHandles.h"

namespace engine::gl {

class ProgramBinaries {
public:
    // Keeps the programs in `folder` (made when the first one is saved). Needs a current GL context.
    explicit ProgramBinaries(std::filesystem::path folder);
    ~ProgramBinaries();
    ProgramBinaries(const ProgramBinaries&) = delete;
    ProgramBinaries& operator=(const ProgramBinaries&) = delete;

    // The store of this thread, or nullptr.
    static ProgramBinaries* Current();

    // What identifies a program's binary: the driver and the full sources.
    std::string Key(const std::string& name, const std::string& vertex, const std::string& fragment) const;
    // Fills `program` (not yet linked) from the file of `name` when it was made for `key`; true when
    // the driver accepted it and the program is linked.
    bool Load(const std::string& name, const std::string& key, GLuint program) const;
    // Marks `program` before its link so that the driver keeps its binary.
    void PrepareForSave(GLuint program) const;
    // Writes the binary of the linked `program` to the file of `name`. A failure logs one line for
    // the folder and otherwise changes nothing: the program is compiled again next time.
    void Save(const std::string& name, const std::string& key, GLuint program) const;

    // The file of a program's binary in the folder.
    std::filesystem::path FileFor(const std::string& name) const;
    // Whether the context offers program binaries at all.
    bool available() const { return _available; }
    // Programs loaded from files and written to them by this store so far.
    int loaded() const { return _loaded; }
    int saved() const { return _saved; }

private:
    std::filesystem::path _folder;
    std::string _driver;
    bool _available = false;
    ProgramBinaries* _previous = nullptr;
    mutable int _loaded = 0;
    mutable int _saved = 0;
};

}  // namespace engine::gl
