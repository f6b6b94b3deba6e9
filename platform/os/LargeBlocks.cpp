#include "platform/os/LargeBlocks.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace {

constexpr size_t LargePage = size_t(2) << 20;

size_t Rounded(size_t bytes)
{
    return (bytes + LargePage - 1) & ~(LargePage - 1);
}

} // namespace

void* AllocateLargeBlock(size_t bytes)
{
    if (bytes < LargePage)
        return ::operator new(bytes);
    // Mapped by itself, so that it goes back to the system whole when
    // released, and placed on a large page's bounds by mapping a page more
    // and giving back what lies outside them.
    const size_t size = Rounded(bytes);
    void* mapped =
        mmap(nullptr, size + LargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const uintptr_t from = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t start = (from + LargePage - 1) & ~uintptr_t(LargePage - 1);
    if (start > from)
        munmap(mapped, start - from);
    if (const size_t after = (from + size + LargePage) - (start + size); after > 0)
        munmap(reinterpret_cast<void*>(start + size), after);
    // Advice only: where large pages are not to be had, small ones serve.
    madvise(reinterpret_cast<void*>(start), size, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(start);
}

void ReleaseLargeBlock(void* block, size_t bytes) noexcept
{
    if (!block)
        return;
    if (bytes < LargePage)
        ::operator delete(block);
    else
        munmap(block, Rounded(bytes));
}
