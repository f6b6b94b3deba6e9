#pragma once
// TBuffer: one chunk of a socket's send chain. Bytes are written after the
// write count and read from the read count; when the two meet both go back
// to 0, so a drained chunk is filled again.
#include <vector>

class TBuffer {
public:
    // A size of 0 or less gives 1514 bytes.
    explicit TBuffer(int Size);

    // Copies as much as fits; returns the number copied (0 when full).
    int Write(const void* Data, int Len);
    // Copies up to Len unread bytes out and consumes them.
    int Read(void* Data, int Len);
    // The unread bytes, without consuming them.
    const char* Peek(int& Len) const;
    // Consumes up to Len unread bytes.
    void Remove(int Len);
    // Changes the block size, keeping unread bytes that still fit.
    void SetBufSize(int Size);

    int BufSize() const { return int(Data.size()); }
    int WrCount() const { return WriteCount; }
    int RdCount() const { return ReadCount; }
    int Unread() const { return WriteCount - ReadCount; }

private:
    void ResetWhenDrained();

    std::vector<char> Data;
    int WriteCount = 0;
    int ReadCount = 0;
};
