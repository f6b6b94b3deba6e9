// The discovery reply, byte by byte, and the requests it answers.
#include "tools/printer-sim/Discovery.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace printersim;
using namespace std::string_literals;

namespace {

// The request for command 1: 0x55, 0x01, six 0xFF, 32 zero bytes and 0xB0.
const std::string Request = "\x55\x01\xFF\xFF\xFF\xFF\xFF\xFF"s + std::string(32, '\0') + "\xB0";

TEST(Discovery, KnowsTheRequestForCommandOne)
{
    // 41 bytes: two, then six 0xFF, then 32 zero bytes and the check byte.
    EXPECT_EQ(Request.size(), DiscoverySize);
    EXPECT_TRUE(IsDiscoveryRequest(Request));
    // The check byte makes all 41 bytes sum to 0 modulo 256. The first 40 sum to 0x55 + 0x01 + 6 ×
    // 0xFF = 1616, which is 80 modulo 256, and 256 − 80 = 176 = 0xB0.
    EXPECT_EQ(CheckByte(Request.substr(0, 40)), 0xB0);
}

TEST(Discovery, IgnoresAnythingElse)
{
    std::string badCheck = Request;
    badCheck[40] = '\xB1';
    std::string otherCommand = Request;
    // Raising the command byte by one and lowering the check byte by one keeps the sum, so this
    // datagram fails only on its content; notU does the same.
    otherCommand[1] = 2;
    otherCommand[40] = '\xAF';
    std::string notU = Request;
    notU[0] = 0x56;
    notU[40] = '\xAF';
    // Also refused are a datagram one byte short and one a byte long.
    for (const std::string& datagram : {badCheck, otherCommand, notU, Request.substr(0, 40), Request + "x"s})
        EXPECT_FALSE(IsDiscoveryRequest(datagram));
}

TEST(Discovery, RepliesWithItsIdentityAndACheckByte)
{
    TDiscoveryIdentity identity;
    identity.Mac = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
    identity.Address = {192, 168, 1, 5};
    identity.Subnet = {255, 255, 255, 0};
    identity.TypeNumber = 3;
    identity.Machine = 200;
    identity.Line = 7;
    identity.Customer = 42;
    identity.Os = "OS12";
    const std::string reply = DiscoveryReply(Request, identity);
    const std::string expected = "\x55\x01\xFF\xFF\xFF\xFF\xFF\xFF\x00\x00"s
                                 "\x00\x1A\x2B\x3C\x4D\x5E"s
                                 "\xC0\xA8\x01\x05"s
                                 "\xFF\xFF\xFF\x00"s
                                 "\x00\x00\x00\x00"s
                                 "\x03\xC8\x07\x2A"s
                                 "OS12\x00\x00\x00\x00"s;
    ASSERT_EQ(reply.size(), DiscoverySize);
    EXPECT_EQ(reply.substr(0, 40), expected);
    unsigned sum =
        std::accumulate(reply.begin(), reply.end(), 0u, [](unsigned a, char b) { return a + uint8_t(b); });
    EXPECT_EQ(sum % 256, 0u);
}

TEST(Discovery, ReadsAddressesFromTheCommandLine)
{
    // Exactly four decimal parts, each 0 to 255; anything else gives no value.
    EXPECT_EQ(ParseDotted("10.0.0.255"), (std::array<uint8_t, 4>{10, 0, 0, 255}));
    EXPECT_FALSE(ParseDotted("10.0.0"));
    EXPECT_FALSE(ParseDotted("10.0.0.256"));
    EXPECT_FALSE(ParseDotted("10.0.0.1.2"));
    EXPECT_FALSE(ParseDotted("a.b.c.d"));
    // Six hex pairs, in either case, split by '-' or ':'.
    EXPECT_EQ(ParseMac("00-1A-2b-3C-4D-5E"), (std::array<uint8_t, 6>{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}));
    EXPECT_EQ(ParseMac("00:1A:2B:3C:4D:5E"), ParseMac("00-1A-2B-3C-4D-5E"));
    EXPECT_FALSE(ParseMac("00-1A-2B-3C-4D"));
    EXPECT_FALSE(ParseMac("00-1A-2B-3C-4D-5G"));
}

} // namespace
