#include "link/KeywordCrc.h"

uint32_t KeywordCrc(const char* bytes, int32_t start, uint32_t length)
{
    uint32_t crc = 0xFFFF;
    for (uint32_t i = 0; i < length; ++i) {
        // The byte is taken as signed: bytes 0x80..0xFF set bits 8..31, and
        // sixteen rounds shift those bits down into the value.
        crc ^= uint32_t(int32_t(static_cast<signed char>(bytes[start + i])));
        for (int round = 0; round < 16; ++round)
            crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    return crc;
}
