#pragma once
// Counts global heap allocations while a scope is counting, to check that steady frames do not
// allocate. Under AddressSanitizer the sanitizer owns operator new, so counting is unavailable.

namespace testsupport {

bool AllocationCountingAvailable();

class CountAllocations {
public:
    CountAllocations();
    ~CountAllocations();
    CountAllocations(const CountAllocations&) = delete;
    CountAllocations& operator=(const CountAllocations&) = delete;
    long Count() const;
};

}  // namespace testsupport
