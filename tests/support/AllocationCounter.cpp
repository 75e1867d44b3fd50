/*
 * Replaces the global operator new and delete with malloc and free, adding to a shared counter
 * while a CountAllocations object lives. Counter and switch are global: allocations on every
 * thread count, and two such scopes must not overlap, as each start resets the count and each end
 * stops the counting.
 */
#include "support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define CHOWLINE_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CHOWLINE_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef CHOWLINE_COUNT_ALLOCATIONS
#define CHOWLINE_COUNT_ALLOCATIONS 1
#endif

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_count{0};
}  // namespace

#if CHOWLINE_COUNT_ALLOCATIONS
void* operator new(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) g_count.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like exhausted memory here, so an empty request
    // asks for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    // Forwarding counts an array allocation once.
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#endif

namespace testsupport {

bool AllocationCountingAvailable() {
    return CHOWLINE_COUNT_ALLOCATIONS != 0;
}

CountAllocations::CountAllocations() {
    g_count = 0;
    g_counting = true;
}
CountAllocations::~CountAllocations() {
    g_counting = false;
}
long CountAllocations::Count() const {
    return g_count.load();
}

}  // namespace testsupport
