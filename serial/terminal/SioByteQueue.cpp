/*
 * Keeps bytes in one vector between a read index and a write index: writers reserve room at the
 * write end and commit it, and readers peek at and remove from the read end. When the two indices
 * meet, both go back to 0. Grow slides the held bytes to the front or doubles the vector only when
 * needed, and Put keeps at most the limit and counts the rest for TakeDropped.
 */
#include "serial/terminal/SioByteQueue.h"

#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <cstring>
#include <string>

TSioByteQueue::TSioByteQueue(size_t aSize, size_t aLimit) : FLimit(aLimit)
{
    // The size is rounded up to a multiple of 64 (at least 64) and then doubled: 100 gives 128,
    // then 256 bytes, and 0 gives 128.
    FBlock.resize(std::max<size_t>((aSize + 63) / 64 * 64, 64) * 2);
}

size_t TSioByteQueue::TakeDropped()
{
    size_t dropped = FDropped;
    FDropped = 0;
    return dropped;
}

void TSioByteQueue::Grow(size_t n)
{
    // Bytes are moved down only when there is a read offset and either the tail lacks room or the
    // read index has passed half the block.
    if (FRead > 0 && (FWrite + n > FBlock.size() || FRead >= FBlock.size() / 2)) {
        // Move the held bytes down before growing: each byte moves at most
        // a constant number of times on average.
        std::memmove(FBlock.data(), FBlock.data() + FRead, Count());
        FWrite -= FRead;
        FRead = 0;
    }
    size_t size = FBlock.size();
    // For example, size 128, write index 100 and n 60 double the size to 256.
    while (size < FWrite + n)
        size *= 2;
    if (size != FBlock.size())
        FBlock.resize(size);
}

uint8_t* TSioByteQueue::Reserve(size_t& n)
{
    // The room is 0 when the queue already holds its limit or more, which SetLimit can bring
    // about.
    size_t room = FLimit > Count() ? FLimit - Count() : 0;
    n = std::min(n, room);
    Grow(n);
    return FBlock.data() + FWrite;
}

void TSioByteQueue::Commit(size_t n)
{
    // Clamped to the block size, so the write index never passes the storage.
    FWrite = std::min(FWrite + n, FBlock.size());
}

size_t TSioByteQueue::Put(const void* aData, size_t n)
{
    size_t wanted = n;
    uint8_t* at = Reserve(n);
    if (n)
        std::memcpy(at, aData, n);
    Commit(n);
    // The bytes cut by the limit are counted as dropped.
    FDropped += wanted - n;
    return n;
}

void TSioByteQueue::CheckHeld(size_t n) const
{
    if (n > Count())
        throw Exception("Not enough data in queue (" + std::to_string(Count()) +
                        " bytes) to satisfy read request (" + std::to_string(n) + " bytes)");
}

const uint8_t* TSioByteQueue::Peek(size_t n) const
{
    CheckHeld(n);
    return FBlock.data() + FRead;
}

void TSioByteQueue::Remove(size_t n)
{
    CheckHeld(n);
    FRead += n;
    // An emptied queue restarts at index 0, so later writes need no move.
    if (FRead == FWrite)
        FRead = FWrite = 0;
}

void TSioByteQueue::Clear()
{
    FRead = FWrite = 0;
}
