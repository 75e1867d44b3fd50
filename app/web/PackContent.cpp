// Packs the content data files for the browser's page, when the page is built:
//     content-pack CONTENT_DIR OUT_FILE
// The files are read and checked exactly as the game reads them (a fault fails the build with the
// game's own message naming the file, the field and the value), their warnings are printed, and the
// content is written packed (content/ContentPack.h) once it reads back the same.
#include <fmt/format.h>

#include <cstdio>

#include "content/ContentData.h"
#include "content/ContentPack.h"
#include "engine/core/FileIO.h"

using namespace chowline::content;

int main(int argc, char** argv) {
    if (argc != 3) {
        fmt::print(stderr, "usage: content-pack CONTENT_DIR OUT_FILE\n");
        return 2;
    }
    try {
        const ContentData data = ContentData::Load(argv[1]);
        for (const auto& line : data.warnings) fmt::print(stderr, "warning: {}\n", line);
        const std::string packed = PackContent(data);
        if (UnpackContent(packed, argv[2]) != data) {
            fmt::print(stderr, "{}: the packed content does not read back the same\n", argv[2]);
            return 1;
        }
        std::string why;
        if (!engine::WriteFileAtomic(argv[2], packed, &why)) {
            fmt::print(stderr, "{}: {}\n", argv[2], why);
            return 1;
        }
    } catch (const ContentError& e) {
        fmt::print(stderr, "{}\n", e.what());
        return 1;
    }
    return 0;
}
