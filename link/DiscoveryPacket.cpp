/*
 * Builds the discovery request and reads printers' answers, both checked by a byte sum that must
 * be 0 modulo 256. BuildDiscoveryRequest sets byte 40 so that the sum cancels. ReadDiscoveryAnswer
 * checks size and sum, reads the printer's fields from fixed offsets, and refuses an answer whose
 * announced address is not its sender.
 */
#include "link/DiscoveryPacket.h"

#include <cstdio>

namespace {

uint8_t SumOf(const uint8_t* bytes, size_t length)
{
    unsigned sum = 0;
    for (size_t i = 0; i < length; ++i)
        sum += bytes[i];
    return uint8_t(sum);
}

AnsiString Dotted(const uint8_t* four)
{
    char text[20];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", four[0], four[1], four[2], four[3]);
    return text;
}

} // namespace

DiscoveryPacket BuildDiscoveryRequest(uint8_t command)
{
    DiscoveryPacket packet{};
    packet[0] = 0x55;
    packet[1] = command;
    for (size_t i = 2; i < 8; ++i)
        packet[i] = 0xFF;
    // The first 40 bytes sum to 85 + 1 + 6 × 255 = 1616, which is 80 modulo 256, so the check byte
    // is 176 and the 41 bytes total 256, that is 0.
    packet[40] = uint8_t(-SumOf(packet.data(), 40));
    return packet;
}

bool DiscoveryCheckByteFits(const uint8_t* bytes, size_t length)
{
    return length == DiscoveryPacketSize && SumOf(bytes, length) == 0;
}

TDiscoveryVerdict ReadDiscoveryAnswer(const uint8_t* bytes, size_t length, const AnsiString& sender,
                                      const std::vector<AnsiString>& printerTypes,
                                      TDiscoveredPrinter& printer)
{
    if (length != DiscoveryPacketSize)
        return TDiscoveryVerdict::WrongSize;
    if (!DiscoveryCheckByteFits(bytes, length))
        return TDiscoveryVerdict::WrongCheckByte;
    TDiscoveredPrinter read;
    const int type = bytes[28];
    // Type 0 or a number beyond the list gives "-"; type n takes entry n - 1.
    read.Model = type > 0 && size_t(type) <= printerTypes.size() ? printerTypes[size_t(type - 1)] : "-";
    char mac[24];
    // MAC at bytes 10 to 15, address 16 to 19, subnet 20 to 23, machine, line and customer at 29,
    // 30 and 31, OS text at 32 to 39.
    std::snprintf(mac, sizeof mac, "%02X-%02X-%02X-%02x-%02X-%02X", bytes[10], bytes[11], bytes[12],
                  bytes[13], bytes[14], bytes[15]);
    read.Mac = mac;
    read.Address = Dotted(bytes + 16);
    read.Subnet = Dotted(bytes + 20);
    read.Machine = std::to_string(bytes[29]);
    read.Line = std::to_string(bytes[30]);
    read.Customer = std::to_string(bytes[31]);
    read.TypeNumber = std::to_string(type);
    // The OS text stops at the first zero byte or after byte 39.
    for (size_t i = 32; i < 40 && bytes[i]; ++i)
        read.Os += char(bytes[i]);
    read.Sender = sender;
    // The comparison is of the dotted texts; `printer` is written only for an accepted answer.
    if (read.Address != sender)
        return TDiscoveryVerdict::SenderMismatch;
    printer = read;
    return TDiscoveryVerdict::Printer;
}
