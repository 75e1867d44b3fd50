#pragma once
// Counts the heap allocations made by the calling thread while a CountAllocations is alive. The
// benchmark binary replaces the global operator new for this; other threads (the analytics
// sender) are never counted.

namespace bench {

class CountAllocations {
public:
    CountAllocations();
    ~CountAllocations();
    CountAllocations(const CountAllocations&) = delete;
    CountAllocations& operator=(const CountAllocations&) = delete;
    // Allocations so far in this scope.
    long Count() const;

private:
    long _start;
};

}  // namespace bench
