#pragma once
// The printer's answer to a discovery datagram: 41 bytes whose sum is 0
// modulo 256, carrying its MAC and IP address, subnet mask, type, machine,
// line and customer numbers and an eight-character "OS" text.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace printersim {

constexpr size_t DiscoverySize = 41;
constexpr uint16_t DiscoveryPort = 59000;

struct TDiscoveryIdentity {
    std::array<uint8_t, 6> Mac{0x00, 0x1A, 0x2B, 0x00, 0x00, 0x01};
    std::array<uint8_t, 4> Address{127, 0, 0, 1};
    std::array<uint8_t, 4> Subnet{255, 0, 0, 0};
    uint8_t TypeNumber = 1;
    uint8_t Machine = 1;
    uint8_t Line = 1;
    uint8_t Customer = 1;
    std::string Os = "ZELT4.21";
};

// The byte that makes the sum of a datagram 0 modulo 256.
uint8_t CheckByte(std::string_view first40);

// True for a 41-byte discover request (0x55, command 1) whose bytes sum to 0.
bool IsDiscoveryRequest(std::string_view datagram);

// The reply: the request's first ten bytes, then the identity, then the
// check byte.
std::string DiscoveryReply(std::string_view request, const TDiscoveryIdentity& identity);

// "a.b.c.d" as four bytes; nothing for anything else.
std::optional<std::array<uint8_t, 4>> ParseDotted(std::string_view text);

// "00-1A-2B-3C-4D-5E" or "00:1A:..." as six bytes.
std::optional<std::array<uint8_t, 6>> ParseMac(std::string_view text);

} // namespace printersim
