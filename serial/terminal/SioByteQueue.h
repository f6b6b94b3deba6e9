#pragma once
// The terminal's receive queue: bytes appended by the port's dispatcher thread
// and taken by the window's thread. Appending never moves bytes that a reader
// holds a pointer to while the caller keeps the queue's lock (the caller's
// job); taking is amortised constant time, and the queue never holds more
// than its limit: the excess is dropped and counted.
#include <cstddef>
#include <cstdint>
#include <vector>

class TSioByteQueue {
public:
    explicit TSioByteQueue(size_t aSize = 64, size_t aLimit = 1u << 20);

    size_t Count() const { return FWrite - FRead; }
    size_t Limit() const { return FLimit; }
    void SetLimit(size_t aLimit) { FLimit = aLimit; }
    // Bytes dropped because the queue was full, since the last TakeDropped.
    size_t TakeDropped();

    // Appends n bytes; what does not fit under the limit is dropped. Returns
    // the bytes kept.
    size_t Put(const void* aData, size_t n);
    // Room for n bytes at the tail (n is cut to what the limit allows: see
    // the return); Commit then takes that many. The pointer stays valid until
    // the next call that changes the queue.
    uint8_t* Reserve(size_t& n);
    void Commit(size_t n);
    // The first n bytes; raises when fewer are held.
    const uint8_t* Peek(size_t n) const;
    void Remove(size_t n);
    void Clear();

private:
    void Grow(size_t n);
    void CheckHeld(size_t n) const;

    std::vector<uint8_t> FBlock;
    size_t FRead = 0;
    size_t FWrite = 0;
    size_t FLimit;
    size_t FDropped = 0;
};
