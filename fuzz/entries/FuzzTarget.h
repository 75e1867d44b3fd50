#pragma once
// The fuzzed readers. Each target has one entry function: it takes any bytes and ends in a value or
// in the reader's documented refusal. Any other exception leaves the function, so libFuzzer reports
// it as a crash and the replay test as a failure.
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace chowline::fuzz {

enum class FuzzOutcome { Value, Refused };

// A reader broke one of its own documented promises (a value it should have refused, a refusal
// without a reason, a value that does not read back the same). Never caught by an entry function.
class BrokenPromise : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Throws BrokenPromise with `what` unless `holds`.
void Require(bool holds, const std::string& what);

// One input made by a target's generator. Names start with "ok-" for inputs the reader must
// accept and "bad-" for inputs it must refuse, like the committed corpus files.
struct GeneratedInput {
    std::string name;
    std::string bytes;
};

struct FuzzTarget {
    std::string_view name;  // also the folder name under fuzz/corpus and fuzz/regressions
    FuzzOutcome (*run)(std::string_view input);
    // Inputs too big to commit (megabytes, deep nesting), made on demand.
    std::vector<GeneratedInput> (*oversized)();
};

// Every fuzz target, in a fixed order.
std::span<const FuzzTarget> FuzzTargets();

// The target named `name`, or nullptr.
const FuzzTarget* FindFuzzTarget(std::string_view name);

}  // namespace chowline::fuzz
