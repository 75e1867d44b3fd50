#pragma once
// A file that grows by whole lines: each line goes out in one write (no fsync: the kernel keeps it
// if the process dies), and a write cut short is rolled back so the next line starts clean.
#include <sys/types.h>

#include <filesystem>
#include <string>

namespace engine {

class AppendFile {
public:
    AppendFile() = default;
    ~AppendFile();
    AppendFile(AppendFile&& other) noexcept;
    AppendFile& operator=(AppendFile&& other) noexcept;
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    // Opens (mode 0600) for appending: a regular file only, never through a symbolic link, and
    // without waiting on a named pipe. `createNew` fails when the file exists. Otherwise an
    // existing last line without its newline (a write torn by a crash) is cut off and its length
    // is stored in `cutBytes`, so the next line does not glue onto it.
    bool Open(const std::filesystem::path& path, bool createNew, std::string* error,
              std::size_t* cutBytes = nullptr);
    // Appends `line` and a newline. False when it could not be written whole; the file is then
    // as it was before, or Broken() when even that could not be restored.
    bool Append(const std::string& line);
    void Close();

    bool IsOpen() const { return _fd >= 0; }
    bool Broken() const { return _broken; }

private:
    int _fd = -1;
    off_t _size = 0;
    bool _broken = false;
};

}  // namespace engine
