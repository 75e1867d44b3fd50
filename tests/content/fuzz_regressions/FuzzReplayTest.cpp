// Replays every kept fuzz input through its target's entry function: the seed corpora, the crashes
// the fuzzer found (fixed since), and the oversized inputs too big to commit. Each must end in a
// value or the reader's documented refusal; inputs named "ok-..." must give a value and "bad-..."
// a refusal.
#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/entries/FuzzTarget.h"

namespace {

namespace fs = std::filesystem;
using chowline::fuzz::FuzzOutcome;
using chowline::fuzz::FuzzTarget;

const fs::path FuzzDir = fs::path(CHOWLINE_SOURCE_DIR) / "fuzz";

// The files of a folder in name order; none when the folder does not exist.
std::vector<fs::path> FilesIn(const fs::path& dir) {
    std::vector<fs::path> files;
    if (!fs::is_directory(dir)) return files;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::optional<FuzzOutcome> ExpectedOutcome(const std::string& name) {
    if (name.starts_with("ok-")) return FuzzOutcome::Value;
    if (name.starts_with("bad-")) return FuzzOutcome::Refused;
    return std::nullopt;
}

const char* Describe(FuzzOutcome outcome) {
    return outcome == FuzzOutcome::Value ? "a value" : "a refusal";
}

void Replay(const FuzzTarget& target, const std::string& name, const std::string& bytes) {
    const std::string where = std::string(target.name) + "/" + name;
    FuzzOutcome outcome;
    try {
        outcome = target.run(bytes);
    } catch (const std::exception& e) {
        // Cut short: a message may quote the whole input.
        ADD_FAILURE() << where << ": neither a value nor the documented refusal: "
                      << std::string_view(e.what()).substr(0, 300);
        return;
    } catch (...) {
        ADD_FAILURE() << where << ": neither a value nor the documented refusal: a non-standard exception";
        return;
    }
    if (auto expected = ExpectedOutcome(name)) {
        EXPECT_EQ(outcome, *expected)
            << where << ": expected " << Describe(*expected) << ", got " << Describe(outcome);
    }
}

// Parameterised by the target's name, so that test names and failures show it.
class FuzzReplayTest : public ::testing::TestWithParam<std::string> {
protected:
    const FuzzTarget& Target() const { return *chowline::fuzz::FindFuzzTarget(GetParam()); }
};

TEST_P(FuzzReplayTest, SeedsAndFoundCrashesEndInAValueOrARefusal) {
    const FuzzTarget& target = Target();
    const auto seeds = FilesIn(FuzzDir / "corpus" / std::string(target.name));
    ASSERT_FALSE(seeds.empty()) << "no seed corpus in fuzz/corpus/" << target.name;
    bool anyValue = false, anyRefusal = false;
    for (const auto& file : seeds) {
        const auto name = file.filename().string();
        const auto expected = ExpectedOutcome(name);
        EXPECT_TRUE(expected) << target.name << "/" << name << ": seed names start with ok- or bad-";
        anyValue |= expected == FuzzOutcome::Value;
        anyRefusal |= expected == FuzzOutcome::Refused;
        Replay(target, name, Read(file));
    }
    EXPECT_TRUE(anyValue && anyRefusal) << target.name << ": the seeds need valid and invalid inputs";

    for (const auto& file : FilesIn(FuzzDir / "regressions" / std::string(target.name)))
        Replay(target, file.filename().string(), Read(file));
}

TEST_P(FuzzReplayTest, OversizedInputsEndAsNamed) {
    const FuzzTarget& target = Target();
    const auto inputs = target.oversized();
    ASSERT_FALSE(inputs.empty());
    for (const auto& input : inputs) {
        EXPECT_TRUE(ExpectedOutcome(input.name)) << input.name;
        Replay(target, input.name, input.bytes);
    }
}

std::vector<std::string> AllTargetNames() {
    std::vector<std::string> names;
    for (const auto& target : chowline::fuzz::FuzzTargets()) names.emplace_back(target.name);
    return names;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplayTest, ::testing::ValuesIn(AllTargetNames()),
                         [](const auto& info) { return info.param; });

// A folder for a target that was renamed or removed would silently stop being replayed.
TEST(FuzzInputFolders, EachBelongsToATarget) {
    for (const char* kind : {"corpus", "regressions"}) {
        if (!fs::is_directory(FuzzDir / kind)) continue;
        for (const auto& entry : fs::directory_iterator(FuzzDir / kind)) {
            if (!entry.is_directory()) continue;
            const auto name = entry.path().filename().string();
            EXPECT_NE(chowline::fuzz::FindFuzzTarget(name), nullptr)
                << "fuzz/" << kind << "/" << name << " has no fuzz target";
        }
    }
}

}  // namespace
