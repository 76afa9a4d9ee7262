#pragma once
// Makes every allocation above a size fail with std::bad_alloc while a scope
// lasts, as a system does that has no more memory to give: a reader fed a
// file too large for memory must refuse it, not end the program. A test
// program that uses it links tests/support/AllocationLimit.cpp, which
// replaces the global operator new and delete.

#include <cstddef>

class ScopedAllocationLimit {
public:
    explicit ScopedAllocationLimit(std::size_t largest);
    ~ScopedAllocationLimit();
    ScopedAllocationLimit(const ScopedAllocationLimit&) = delete;
    ScopedAllocationLimit& operator=(const ScopedAllocationLimit&) = delete;

private:
    std::size_t previous_;
};
