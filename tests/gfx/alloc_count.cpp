// alloc_count.cpp -- operator new replaced by a counting one, so tests can show code allocates nothing
//
// The standard library's array and nothrow forms of new call the plain one,
// so counting it counts them all (over-aligned new is not used here).
#include "tests/gfx/alloc_count.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<size_t> allocations{0};
}

size_t gltest::allocationCount()
{
    return allocations.load();
}

void* operator new(size_t size)
{
    allocations.fetch_add(1);
    if (void* p = malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    free(p);
}

void operator delete(void* p, size_t) noexcept
{
    free(p);
}
