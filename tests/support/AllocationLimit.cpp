/*
 * Replaces the program's global operator new and delete with versions over malloc, aligned_alloc
 * and free that can refuse large requests. Each form of new ends in Allocate, which compares the
 * size with one process-wide limit; the throwing forms go through AllocateOrThrow, while the
 * nothrow forms hand back the null. ScopedAllocationLimit swaps its limit in and later puts the
 * former one back, so nested scopes must end in the reverse order of their start.
 */
#include "tests/support/AllocationLimit.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> g_largest{0};  // 0: no limit

void* Allocate(std::size_t size, std::size_t alignment)
{
    const std::size_t largest = g_largest.load(std::memory_order_relaxed);
    // The limit applies to a single request, not to a sum, and is itself allowed: with 1000, a
    // request of 1000 bytes passes and 1001 fails.
    if (largest != 0 && size > largest)
        return nullptr;
    // malloc(0) may return null, which AllocateOrThrow would take for a failure.
    if (size == 0)
        size = 1;
    // The forms without an alignment pass 0 and so take malloc. Past this point, 100 bytes at an
    // alignment of 64 become 128.
    if (alignment <= alignof(std::max_align_t))
        return std::malloc(size);
    // aligned_alloc wants a multiple of the alignment.
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment)
{
    void* p = Allocate(size, alignment);
    if (!p)
        throw std::bad_alloc();
    return p;
}

}  // namespace

ScopedAllocationLimit::ScopedAllocationLimit(std::size_t largest) : previous_(g_largest.exchange(largest)) {}

ScopedAllocationLimit::~ScopedAllocationLimit() { g_largest.store(previous_); }

// Every form is replaced, so that none of the runtime's own is linked beside these.
void* operator new(std::size_t n) { return AllocateOrThrow(n, 0); }
void* operator new[](std::size_t n) { return AllocateOrThrow(n, 0); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n, 0); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n, 0); }
void* operator new(std::size_t n, std::align_val_t a) { return AllocateOrThrow(n, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return AllocateOrThrow(n, static_cast<std::size_t>(a)); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return Allocate(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return Allocate(n, static_cast<std::size_t>(a));
}
// free takes memory from malloc and aligned_alloc alike, so no form of delete needs the size or
// alignment it is given.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
