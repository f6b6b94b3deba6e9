#include "platform/os/LargeBlocks.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>

// The call that faults a range in ahead of writing, by its number where the
// system's headers are older than the call (it is the same on every Linux).
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace {

constexpr size_t LargePage = size_t(2) << 20;

size_t Rounded(size_t bytes)
{
    return (bytes + LargePage - 1) & ~(LargePage - 1);
}

} // namespace

void* AllocateLargeBlock(size_t bytes, TBlockPages pages, TBlockStart content)
{
    if (bytes < LargePage) {
        void* block = ::operator new(bytes);
        if (content == TBlockStart::Zeroed)
            std::memset(block, 0, bytes);
        return block;
    }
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
    // Only the large pages the block fills whole, or at least half, are asked
    // for; the rest of the last one is kept on small pages, whatever the
    // system does by itself, so that a block takes little more room than it
    // is given (2 MiB and a few bytes would take 4 MiB), and a block that
    // nearly fills its last large page does not fault it in a small page at
    // a time (a 12 MiB block less a few bytes would take 512 faults).
    size_t large = 0;
    if (pages == TBlockPages::Large)
        large = bytes % LargePage >= LargePage / 2 ? size : bytes & ~(LargePage - 1);
    if (large > 0)
        madvise(reinterpret_cast<void*>(start), large, MADV_HUGEPAGE);
    if (large < size)
        madvise(reinterpret_cast<void*>(start + large), size - large, MADV_NOHUGEPAGE);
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

void PrepareForWriting(void* at, size_t bytes) noexcept
{
    static const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t from = (reinterpret_cast<uintptr_t>(at) + page - 1) & ~(page - 1);
    const uintptr_t to = (reinterpret_cast<uintptr_t>(at) + bytes) & ~(page - 1);
    if (to <= from || madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE) == 0 ||
        errno != EINVAL)
        return;
    // A system without the call: each page is written once, with what it
    // holds, as the first write to it would.
    for (uintptr_t place = from; place < to; place += page) {
        volatile unsigned char* const byte = reinterpret_cast<unsigned char*>(place);
        *byte = *byte;
    }
}
