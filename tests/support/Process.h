#pragma once
// Runs a program with arguments (no shell) and collects its exit code and output.
#include <string>
#include <vector>

namespace testsupport {

struct ProcessResult {
    int exitCode = -1;  // -1 if it did not exit normally
    std::string out, err;
};

ProcessResult Run(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv = {});

}  // namespace testsupport
