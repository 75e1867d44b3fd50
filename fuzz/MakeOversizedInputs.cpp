// Writes every target's oversized inputs to <folder>/<target>/<name>, for `make fuzz` to run once
// each before fuzzing (they are too big to commit and too big for the fuzzer's input length).
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "fuzz/entries/FuzzTarget.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    for (const auto& target : chowline::fuzz::FuzzTargets()) {
        const auto dir = std::filesystem::path(argv[1]) / std::string(target.name);
        std::filesystem::create_directories(dir);
        for (const auto& input : target.oversized()) {
            std::ofstream out(dir / input.name, std::ios::binary | std::ios::trunc);
            out.write(input.bytes.data(), static_cast<std::streamsize>(input.bytes.size()));
            if (!out) {
                std::fprintf(stderr, "cannot write %s\n", (dir / input.name).c_str());
                return 1;
            }
        }
    }
    return 0;
}
