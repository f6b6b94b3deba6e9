/*
 * A fixed-size byte block with separate read and write positions: Write appends after WriteCount,
 * while Read, Peek and Remove consume from ReadCount. When the two positions meet, both return to
 * 0. Space before ReadCount is not reused until the block drains.
 */
#include "net/SocketBuffer.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int DefaultChunk = 1514;

} // namespace

TBuffer::TBuffer(int Size) : Data(size_t(Size > 0 ? Size : DefaultChunk)) {}

int TBuffer::Write(const void* Src, int Len)
{
    // Copies the smaller of the free space and Len, with a negative Len taken as 0; e.g. size
    // 1514, WriteCount 1500 and Len 100 copy 14 bytes.
    int count = std::clamp(int(Data.size()) - WriteCount, 0, std::max(Len, 0));
    if (count > 0) {
        std::memcpy(Data.data() + WriteCount, Src, size_t(count));
        WriteCount += count;
    }
    return count;
}

int TBuffer::Read(void* Dest, int Len)
{
    int count = std::clamp(WriteCount - ReadCount, 0, std::max(Len, 0));
    if (count > 0) {
        std::memcpy(Dest, Data.data() + ReadCount, size_t(count));
        ReadCount += count;
    }
    ResetWhenDrained();
    return count;
}

const char* TBuffer::Peek(int& Len) const
{
    Len = WriteCount - ReadCount;
    return Data.data() + ReadCount;
}

void TBuffer::Remove(int Len)
{
    ReadCount += std::clamp(WriteCount - ReadCount, 0, std::max(Len, 0));
    ResetWhenDrained();
}

void TBuffer::SetBufSize(int Size)
{
    if (Size <= 0)
        Size = DefaultChunk;
    // Unread bytes beyond the new size are dropped: 6 unread bytes moved into a size of 4 keep the
    // first 4, with ReadCount 0 and WriteCount 4.
    int unread = std::min(Unread(), Size);
    std::vector<char> block(static_cast<size_t>(Size));
    if (unread > 0)
        std::memcpy(block.data(), Data.data() + ReadCount, size_t(unread));
    Data.swap(block);
    ReadCount = 0;
    WriteCount = unread;
}

void TBuffer::ResetWhenDrained()
{
    if (ReadCount >= WriteCount)
        ReadCount = WriteCount = 0;
}
