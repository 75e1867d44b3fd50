/*
 * Parses a script under a fixed file name and checks whichever result comes back. A ScriptError
 * must start with that name and hold no control byte; a returned list must have actions in time
 * order at usable positions.
 */
#include "fuzz/entries/ScriptEntry.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "play/tools/Script.h"

namespace chowline::fuzz {

FuzzOutcome FuzzScript(std::string_view text) {
    // Declared outside the try block so that the checks on accepted actions run after it.
    std::vector<tools::ScriptAction> actions;
    try {
        actions = tools::ParseScript(text, "script.txt");
    } catch (const tools::ScriptError& e) {
        const std::string what = e.what();
        Require(what.starts_with("script.txt"), "a script error that does not name the file");
        Require(std::none_of(what.begin(), what.end(),
                             [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }),
                "a script error holds a control byte from the file");
        return FuzzOutcome::Refused;
    }
    Require(!actions.empty(), "a script without actions was accepted");
    // Starting at 0 makes the first comparison reject a negative time as well.
    float last = 0.f;
    for (const auto& a : actions) {
        // Equal times are allowed: 1.5 after 1.5 passes, 1.4 after 1.5 fails. Infinity would pass
        // the comparison alone, hence isfinite.
        Require(std::isfinite(a.time) && a.time >= last, "times out of order or not finite");
        Require(std::isfinite(a.position.x) && std::isfinite(a.position.y) && a.position.x >= 0.f &&
                    a.position.y >= 0.f,
                "a position off the window");
        last = a.time;
    }
    return FuzzOutcome::Value;
}

std::vector<GeneratedInput> OversizedScripts() {
    std::string many;
    for (int i = 0; i < 100'000; ++i) many += std::to_string(i) + ".5 tap 10 10\n";
    return {
        {"ok-100000-taps", many},
        {"bad-4mib-word", "1 " + std::string(4 << 20, 'x') + "\n"},
        {"bad-4mib-of-nul", "1 tap " + std::string(4 << 20, '\0') + "\n"},
    };
}

}  // namespace chowline::fuzz
