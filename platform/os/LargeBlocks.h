#pragma once
// Arrays of many megabytes read and written at scattered places (the
// picture packer's indexes): uncleared, or zero where asked (which a mapped
// block is already, so that its pages fault in only as they are used),
// mapped by themselves so that
// they go back to the system whole when released, and on the system's large
// pages where it gives them on request, so that far fewer pages fault in and
// far fewer address translations miss than on small pages.
#include <cstddef>
#include <memory>
#include <vector>

// How a block is laid on pages: on large pages as far as it fills them (the
// last one where it fills at least half of it: an index read all over), or
// on small ones only (a stream written from its start, of which only what is
// written should take room).
enum class TBlockPages { Large, Small };

// What a block's bytes are to begin with: whatever lies there, or zero.
enum class TBlockStart { Uncleared, Zeroed };

// `bytes` of room; throws std::bad_alloc when there is none. Released with
// the same size.
void* AllocateLargeBlock(size_t bytes, TBlockPages pages = TBlockPages::Large,
                         TBlockStart content = TBlockStart::Uncleared);
void ReleaseLargeBlock(void* block, size_t bytes) noexcept;
// Makes the whole pages within [at, at + bytes) ready to be written, in one
// call where the system can, rather than a fault a page as each is first
// written (a block written from its start on is made ready a stretch at a
// time ahead of what is written). Advice only: what the pages hold stays.
void PrepareForWriting(void* at, size_t bytes) noexcept;
// Room for `count` items in `block`, made ready for writing at once where it
// is new (what the block held is not kept where it must grow).
template <typename T> void ReadyRoom(std::vector<T>& block, size_t count)
{
    if (block.capacity() >= count)
        return;
    block = {};
    block.reserve(count);
    PrepareForWriting(block.data(), count * sizeof(T));
}

template <typename T> class TLargeArray {
public:
    TLargeArray() = default;
    explicit TLargeArray(size_t count, TBlockPages pages = TBlockPages::Large,
                         TBlockStart content = TBlockStart::Uncleared)
        : Items(static_cast<T*>(AllocateLargeBlock(count * sizeof(T), pages, content)),
                TRelease{count * sizeof(T)}),
          Count(count)
    {
    }

    T& operator[](size_t i) { return Items.get()[i]; }
    const T& operator[](size_t i) const { return Items.get()[i]; }
    T* Data() { return Items.get(); }
    const T* Data() const { return Items.get(); }
    size_t Size() const { return Count; }

private:
    struct TRelease {
        size_t Bytes = 0;
        void operator()(T* block) const noexcept { ReleaseLargeBlock(block, Bytes); }
    };
    std::unique_ptr<T[], TRelease> Items;
    size_t Count = 0;
};
