#pragma once
// A fresh temporary folder for one test, removed afterwards.
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <string>

// Files a test reads back whole (engine::ReadFile needs a cap): larger than anything a test writes.
inline constexpr std::size_t TestFileCap = 256u << 20;

class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "chowline-test-XXXXXX").string();
        char* made = ::mkdtemp(tmpl.data());
        _path = made ? std::filesystem::path(made) : std::filesystem::path();
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::permissions(_path, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return _path; }

private:
    std::filesystem::path _path;
};
