#pragma once
// Small file helpers: whole-file reads with a size cap, crash-safe writes (temp file, flush,
// rename), files only their owner may read.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Whether a read may go through a symbolic link. Files the game itself writes in its data folder
// are read with Refuse: a link there would bring in bytes from elsewhere (a save replaces the
// link with a real file). Files a person names (content, scripts, replays) may be links.
enum class Links { Follow, Refuse };

// What reading a whole file gave: its bytes, or why not.
struct FileRead {
    std::optional<std::string> bytes;
    bool missing = false;  // no file of that name: usually no error (made on first use)
    std::string why;       // otherwise what is wrong, to follow the file's name ("is a named pipe, ...")
    std::string error;     // the file's name and `why`
};

// Reads the whole of a regular file of at most `maxBytes` bytes. Anything else is refused without
// waiting or reading on: a folder, a named pipe, a device (opened without blocking, checked before
// the first read), a link when `links` is Refuse, and a file past the cap.
FileRead ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes, Links links = Links::Follow);

// The bytes of ReadWholeFile, or nullopt for every failure.
std::optional<std::string> ReadFile(const std::filesystem::path& path, std::size_t maxBytes,
                                    Links links = Links::Follow);

// "4 MiB", "64 KiB", "64 bytes": a cap as error lines show it.
std::string SizeText(std::size_t bytes);

// A file written from its start that only its owner may read: created or truncated with mode
// 0600, and narrowed to it when it was there before with wider rights (tool outputs: recordings,
// frame times, reports).
class OwnerOnlyFile {
public:
    OwnerOnlyFile() = default;
    ~OwnerOnlyFile();
    OwnerOnlyFile(const OwnerOnlyFile&) = delete;
    OwnerOnlyFile& operator=(const OwnerOnlyFile&) = delete;

    // False with `error` set when it cannot be created.
    bool Open(const std::filesystem::path& path, std::string* error = nullptr);
    // Writes all of `bytes`; false when that failed (then and afterwards).
    bool Write(std::string_view bytes);
    // False when any write or the close failed.
    bool Close();
    bool IsOpen() const { return _fd >= 0; }

private:
    int _fd = -1;
    bool _failed = false;
};

// Writes `bytes` beside `path`, flushes it to disk and renames it over `path`, so a crash leaves
// either the old or the new file. Mode 0600. Returns false (and sets `error`) on failure; the old
// file is untouched then.
bool WriteFileAtomic(const std::filesystem::path& path, const std::string& bytes,
                     std::string* error = nullptr);

// Creates the folder (and parents) with mode 0700 when missing; every folder it makes gets that
// mode. False if it cannot be made.
bool EnsureDirectory(const std::filesystem::path& dir, std::string* error = nullptr);

// What a failed save was of: each kind is reported once per run.
enum class SaveKind {
    DataFolder,       // the folder itself cannot be used or written
    Progress,         // prefs.json
    Settings,         // the switches
    DeviceId,         // device_id
    ShaderCache,      // the window's linked shader programs
    AnalyticsQueue,   // the upload queue
    AnalyticsEvents,  // the local events file
};

// A save of `kind` into the data folder `folder` failed (`what` says which file and why). Logs one
// error line the first time for that kind and folder in this run and nothing afterwards: a device
// whose storage is full or read-only would otherwise say so on every save, while each thing that is
// not being kept is still named (progress and events failing alike give two lines, not one line
// blaming whichever failed first).
// Once a folder was reported unusable (DataFolder), nothing more is reported for it: every save there
// fails for that one reason. True when it logged. Thread-safe.
bool ReportSaveFailure(SaveKind kind, const std::filesystem::path& folder, const std::string& what);

// The file in a data folder that the game holding it keeps locked (app/DataFolderLock.h).
inline constexpr const char* DataFolderLockName = "chowline.lock";

// Deletes what killed saves left in `dir`: the temporary files "<name>.tmp<pid>-<n>" of
// WriteFileAtomic whose process no longer runs. Returns how many were removed.
std::size_t RemoveStaleTempFiles(const std::filesystem::path& dir);

}  // namespace engine
