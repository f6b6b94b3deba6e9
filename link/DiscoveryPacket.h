#pragma once
// The datagram of network printer discovery: one 41-byte layout for the
// request that is broadcast and for each printer's answer. All 41 bytes sum
// to 0 modulo 256; an answer that does not is dropped.
#include "platform/rtl/Types.h"

#include <array>
#include <cstdint>
#include <vector>

constexpr size_t DiscoveryPacketSize = 41;
using DiscoveryPacket = std::array<uint8_t, DiscoveryPacketSize>;

constexpr uint8_t DiscoveryCommandDiscover = 1;
constexpr const char* DiscoveryBroadcastAddress = "255.255.255.255";
constexpr const char* DiscoveryPrinterPort = "59000";
constexpr const char* DiscoveryLocalPort = "59001";

// The request for `command`: 0x55, the command, six 0xFF bytes, zeros and the
// check byte.
DiscoveryPacket BuildDiscoveryRequest(uint8_t command);
// True when the bytes are a whole packet whose bytes sum to 0 modulo 256.
bool DiscoveryCheckByteFits(const uint8_t* bytes, size_t length);

// What an answer says of a printer, as the detection list shows it.
struct TDiscoveredPrinter {
    AnsiString Model;    // the printer type name, or "-"
    AnsiString Mac;      // 00-1A-2B-3c-4D-5E (the fourth byte in lower case)
    AnsiString Address;  // dotted IPv4
    AnsiString Subnet;   // dotted IPv4
    AnsiString Machine;  // decimal
    AnsiString Line;     // decimal
    AnsiString Customer; // decimal
    AnsiString TypeNumber;
    AnsiString Os; // up to 8 characters, ending at a zero byte
    // The address the datagram came from.
    AnsiString Sender;

    bool operator==(const TDiscoveredPrinter&) const = default;
    // The same printer: the same IP address (a printer answers from its own
    // address, so a host whose answers change their MAC is still one printer).
    bool SamePrinter(const TDiscoveredPrinter& other) const { return Address == other.Address; }
};

enum class TDiscoveryVerdict { Printer, WrongSize, WrongCheckByte, SenderMismatch };

// Reads one answer that came from `sender` (dotted IPv4). `printerTypes` is
// the communications window's type list: type number n (1-based) names its
// entry n. A printer announces its own address, so an answer whose address
// is not the sender's is refused: any host could otherwise plant a printer
// that points elsewhere.
TDiscoveryVerdict ReadDiscoveryAnswer(const uint8_t* bytes, size_t length, const AnsiString& sender,
                                      const std::vector<AnsiString>& printerTypes,
                                      TDiscoveredPrinter& printer);
