#pragma once
// One game per data folder: an exclusive lock on the file "chowline.lock" in it, held for the
// life of the run and let go by the kernel however the process ends (also when killed). A second
// process on the same folder learns which process holds it (the lock file holds its pid) and does
// not start: two processes would overwrite each other's progress and write one analytics queue.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/FileIO.h"

namespace chowline::app {

class DataFolderLock {
public:
    static constexpr const char* FileName = engine::DataFolderLockName;

    // What Acquire found.
    enum class Outcome {
        Held,    // this process holds the folder now
        Taken,   // another process holds it: `holder` says which
        NoLock,  // the lock file cannot be made (a read-only or missing folder: nothing is saved)
    };

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Tries to lock `folder` without waiting. On Taken, `holder` is "process 1234" (or "another
    // process" when the file names none); on NoLock, `holder` says why.
    Outcome Acquire(const std::filesystem::path& folder, std::string* holder);

    bool held() const { return _fd >= 0; }

private:
    void Release();
    int _fd = -1;
};

}  // namespace chowline::app
