#pragma once
// The receive ring buffer: every byte that comes from the printer, over the
// serial port or TCP, waits here until the reply reader takes it.
#include <cstdint>
#include <memory>

class TReceiveRing {
public:
    static constexpr uint32_t Size = 1048576;
    // At most one byte less than the storage waits at once.
    static constexpr uint32_t Capacity = Size - 1;
    // Put: the byte was dropped because the buffer is full.
    static constexpr uint16_t Full = 4097;
    // Get: nothing is waiting.
    static constexpr uint16_t Empty = 4098;

    TReceiveRing();

    // 0, or Full when Capacity bytes already wait.
    uint16_t PutByte(uint8_t byte);
    // The oldest byte (0..255), or Empty.
    uint16_t GetByte();
    uint32_t Count() const { return Waiting; }
    void Reset();

private:
    std::unique_ptr<uint8_t[]> Data;
    uint32_t ReadIndex = 0;
    uint32_t WriteIndex = 0;
    uint32_t Waiting = 0;
};
