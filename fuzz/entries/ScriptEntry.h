#pragma once
// Fuzz target "script": a tester's file of timed actions (--script), read by
// chowline::tools::ParseScript.
#include <string_view>
#include <vector>

#include "fuzz/entries/FuzzTarget.h"

namespace chowline::fuzz {

// Refused: ParseScript's ScriptError, whose message is one line without a control byte (the words
// it quotes from the file are escaped). Value: at least one action, times finite, never negative
// and never decreasing, positions finite and not below 0.
FuzzOutcome FuzzScript(std::string_view text);

std::vector<GeneratedInput> OversizedScripts();

}  // namespace chowline::fuzz
