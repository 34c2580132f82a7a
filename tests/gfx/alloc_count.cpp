// alloc_count.cpp -- operator new replaced by a counting one, so tests can show code allocates nothing
//
// Every plain, array and nothrow form of new and delete is replaced, so that
// memory never passes between this allocator and another one (a sanitizer's,
// say). Over-aligned new is left to the library, with its matching delete.
#include "tests/gfx/alloc_count.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<size_t> allocations{0};
std::atomic<size_t> releases{0};

void* countedAllocation(size_t size) noexcept
{
    allocations.fetch_add(1);
    return malloc(size ? size : 1);
}

void* countedOrThrow(size_t size)
{
    if (void* p = countedAllocation(size))
        return p;
    throw std::bad_alloc();
}

void countedRelease(void* p) noexcept
{
    if (p)
        releases.fetch_add(1);
    free(p);
}

}  // namespace

size_t gltest::allocationCount()
{
    return allocations.load();
}

size_t gltest::liveAllocationCount()
{
    return allocations.load() - releases.load();
}

void* operator new(size_t size)
{
    return countedOrThrow(size);
}

void* operator new[](size_t size)
{
    return countedOrThrow(size);
}

void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    return countedAllocation(size);
}

void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return countedAllocation(size);
}

void operator delete(void* p) noexcept
{
    countedRelease(p);
}

void operator delete[](void* p) noexcept
{
    countedRelease(p);
}

void operator delete(void* p, size_t) noexcept
{
    countedRelease(p);
}

void operator delete[](void* p, size_t) noexcept
{
    countedRelease(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept
{
    countedRelease(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    countedRelease(p);
}
