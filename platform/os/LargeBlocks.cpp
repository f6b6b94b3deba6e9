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

void* AllocateLargeBlock(size_t bytes, TBlockPages pages)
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
    // Only the large pages the block fills whole are asked for; the rest of
    // the last one is kept on small pages, whatever the system does by
    // itself, so that a block takes no more room than it is given (2 MiB and
    // a few bytes would take 4 MiB).
    const size_t whole = pages == TBlockPages::Large ? bytes & ~(LargePage - 1) : 0;
    if (whole > 0)
        madvise(reinterpret_cast<void*>(start), whole, MADV_HUGEPAGE);
    if (whole < size)
        madvise(reinterpret_cast<void*>(start + whole), size - whole, MADV_NOHUGEPAGE);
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
