#pragma once
// Runs a program with arguments (no shell) and collects its exit code and output.
#include <string>
#include <vector>

namespace testsupport {

struct ProcessResult {
    int exitCode = -1;  // -1 if it did not exit normally
    std::string out, err;
};

// Whether `entry` ("NAME=value") names a variable that `overrides` sets again.
bool Overridden(const std::string& entry, const std::vector<std::string>& overrides);

ProcessResult Run(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv = {});

}  // namespace testsupport
