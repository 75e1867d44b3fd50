/*
 * Reads a stored UUID from the data folder, or makes a random one and saves it there. A missing
 * file is replaced silently, an unreadable or malformed one after a log entry. The new id is
 * returned even when saving fails.
 */
#include "engine/platform/Platform.h"

#include <algorithm>
#include <cctype>
#include <random>

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Checks the layout only, with hex digits of either case; the version and variant digits are not
// examined.
bool LooksLikeUuid(const std::string& s) {
    if (s.size() != 36) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // The cast matters because isxdigit is undefined for negative char values, which damaged
        // bytes can produce.
        if (dash ? s[i] != '-' : !std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    }
    return true;
}
}  // namespace

std::string LoadOrCreateDeviceId(const std::filesystem::path& dataDir) {
    auto file = dataDir / "device_id";
    // A UUID and a newline: a few bytes.
    constexpr std::size_t MaxIdFileBytes = 64;
    FileRead read = ReadWholeFile(file, MaxIdFileBytes, Links::Refuse);
    if (read.bytes) {
        // Without a line end the search gives npos, so substr keeps the whole text.
        std::string id = read.bytes->substr(0, read.bytes->find_first_of("\r\n"));
        if (LooksLikeUuid(id)) return id;
        Log::Error("Device id file {} is damaged; making a new id", file.string());
    } else if (!read.missing) {
        Log::Error("Device id: {}; making a new id", read.error);
    }
    std::random_device rd;
    std::uniform_int_distribution<int> hex(0, 15);
    const char* digits = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 36; ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            id += '-';
        } else if (i == 14) {
            id += '4';  // version 4: random
        } else if (i == 19) {
            // A draw of 13 gives 8 + 1, so '9'; the range is 8 to b.
            id += digits[8 + hex(rd) % 4];  // variant 10xx
        } else {
            id += digits[hex(rd)];
        }
    }
    std::string error;
    if (!WriteFileAtomic(file, id + "\n", &error))
        ReportSaveFailure(SaveKind::DeviceId, dataDir,
                          "Device id not saved (a new one is made next launch): " + error);
    return id;
}

}  // namespace engine
