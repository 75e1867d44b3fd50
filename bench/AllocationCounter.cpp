/*
 * Replaces the global operator new forms with two malloc-based helpers that raise a per-thread
 * tally while a counting scope is open on that thread. A scope reports the tally's growth since
 * its own start, so the tally is never reset. Both helpers return memory that free accepts, so
 * every delete form is a plain free.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
thread_local long t_allocations = 0;
// A depth, not a flag: nested scopes keep counting until the outermost ends.
thread_local int t_counting = 0;

void* Allocate(std::size_t size) {
    if (t_counting) ++t_allocations;
    // new must not return null for zero bytes, so one is requested.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    if (t_counting) ++t_allocations;
    auto a = static_cast<std::size_t>(align);
    // Rounds up to a multiple of the alignment for aligned_alloc: 100 bytes at 64 gives 163 / 64 *
    // 64 = 128.
    std::size_t rounded = (size + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded ? rounded : a)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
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
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace bench {

CountAllocations::CountAllocations() : _start(t_allocations) {
    ++t_counting;
}
CountAllocations::~CountAllocations() {
    --t_counting;
}
long CountAllocations::Count() const {
    // Includes allocations made inside nested scopes.
    return t_allocations - _start;
}

}  // namespace bench
