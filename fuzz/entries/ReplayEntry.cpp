/*
 * Runs arbitrary text through the replay parser, then checks either the refusal's message or the
 * log that was read. The generators start from one small header and make it large by adding
 * frames, nesting or very long strings.
 */
#include "fuzz/entries/ReplayEntry.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/platform/Devices.h"
#include "play/tools/ReplayFile.h"

namespace chowline::fuzz {

namespace {

// The two literals join into a single line without a newline at its end, so inputs that go on with
// frames add one.
const char* const Header =
    R"({"chowline_replay":1,"version":"0.1.0","content":"0123456789abcdef","seed":5,"device":"phone",)"
    R"("screen":{"size":[540,960],"dpi":160,"safe_area":[0,0,540,960]},"files":{}})";

// Changes the first match only. The searched text must occur: otherwise find gives npos and
// replace throws std::out_of_range, so edits to Header must keep the pieces replaced below.
std::string Edited(std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
}

}  // namespace

FuzzOutcome FuzzReplay(std::string_view text) {
    tools::ReplayLog log;
    try {
        log = tools::ParseReplay(text, "fuzz.replay");
    } catch (const tools::ReplayError& e) {
        const std::string what = e.what();
        Require(what.starts_with("fuzz.replay"),
                "a replay was refused without naming it: " + what.substr(0, 200));
        // Without the cast, a UTF-8 byte such as 0xC3 would be -61 where char is signed, and would
        // count as below 0x20.
        Require(std::none_of(what.begin(), what.end(),
                             [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }),
                "a replay error holds a control byte");
        Require(what.size() <= 400, "a replay error quotes too much of the file: " + what.substr(0, 200));
        return FuzzOutcome::Refused;
    }
    Require(engine::FindDevice(log.header.device) != nullptr, "a replay of an unknown device was accepted");
    Require(log.header.screen.size.x > 0 && log.header.screen.size.y > 0 && log.header.screen.dpi > 0.f,
            "a replay with an empty screen was accepted");
    for (const auto& f : log.frames) Require(std::isfinite(f.dt) && f.dt >= 0.f, "a frame of a bad duration");
    // The end line is optional; its count is compared only when one was read.
    if (log.end)
        Require(log.end->frames == static_cast<long>(log.frames.size()),
                "an end line that miscounts the frames");
    return FuzzOutcome::Value;
}

std::vector<GeneratedInput> OversizedReplays() {
    std::string many = std::string(Header) + "\n";
    for (int i = 0; i < 100'000; ++i)
        many += R"({"dt":0.016666668,"p":[0,1,0,270.5,380.25],"k":["escape"]})"
                "\n";
    // This count must equal the number of loop passes above, or the input no longer deserves its
    // "ok-" name.
    many += R"({"end":{"frames":100000,"levels":[]}})"
            "\n";
    constexpr size_t Deep = 100'000;
    const std::string deep = std::string(Deep, '[') + std::string(Deep, ']');
    const std::string big(4u << 20, 'd');
    return {
        {"ok-100000-frames", many},
        {"bad-deep-key", std::string(Header) + "\n" + R"({"dt":0.1,"p":[0,0,0,1,1],"k":[)" + deep + "]}\n"},
        {"bad-deep-line", std::string(Header) + "\n" + deep + "\n"},
        {"bad-long-device", Edited(Header, "\"phone\"", "\"" + big + "\"")},
        {"bad-long-file-name", Edited(Header, "\"files\":{}", "\"files\":{\"" + big + "\":\"00\"}")},
        {"bad-long-key", std::string(Header) + "\n" + R"({"dt":0.1,"p":[0,0,0,1,1],"k":[")" + big + "\"]}\n"},
    };
}

}  // namespace chowline::fuzz
