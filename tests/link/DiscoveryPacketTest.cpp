// The discovery datagram: the request's bytes and how answers are read.
#include "link/DiscoveryPacket.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// An answer as a printer sends it, with a fitting check byte.
DiscoveryPacket Answer(uint8_t type, const uint8_t mac[6], const uint8_t ip[4], const char* os)
{
    // Builds a well-formed answer; the bytes not set here stay zero, so an OS text shorter than
    // eight characters ends with a zero byte.
    DiscoveryPacket packet{};
    packet[0] = 0x55;
    packet[1] = 1;
    std::memcpy(&packet[10], mac, 6);
    std::memcpy(&packet[16], ip, 4);
    const uint8_t subnet[4] = {255, 255, 255, 0};
    std::memcpy(&packet[20], subnet, 4);
    packet[28] = type;
    packet[29] = 7;
    packet[30] = 200;
    packet[31] = 255;
    // At most eight bytes are copied, and strlen stops at the first zero, so "OS1.2\0zz" copies
    // only "OS1.2".
    std::memcpy(&packet[32], os, std::min<size_t>(8, std::strlen(os)));
    unsigned sum = 0;
    for (size_t i = 0; i < 40; ++i)
        sum += packet[i];
    // The check byte makes bytes 0 to 40 add up to zero modulo 256, which is what the reader
    // verifies.
    packet[40] = uint8_t(-sum);
    return packet;
}

const uint8_t Mac[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
const uint8_t Ip[4] = {10, 9, 0, 1};
// Type number n names Types[n-1]; a type outside 1 and 2 reads as "-".
const std::vector<AnsiString> Types = {"Zelt 64e", "Zelt 128e"};

TEST(DiscoveryPacket, TheRequestForDiscover)
{
    DiscoveryPacket request = BuildDiscoveryRequest(DiscoveryCommandDiscover);
    DiscoveryPacket expected{};
    expected[0] = 0x55;
    expected[1] = 0x01;
    for (int i = 2; i < 8; ++i)
        expected[size_t(i)] = 0xFF;
    // The sum is 0x55 + 0x01 + 6 * 0xFF = 1616, which is 0x50 modulo 256, so the check byte is
    // 0x100 - 0x50 = 0xB0.
    expected[40] = 0xB0;
    EXPECT_EQ(request, expected);
    EXPECT_TRUE(DiscoveryCheckByteFits(request.data(), request.size()));
    // Every command gets its own fitting check byte.
    for (int command = 0; command < 256; ++command) {
        DiscoveryPacket other = BuildDiscoveryRequest(uint8_t(command));
        EXPECT_TRUE(DiscoveryCheckByteFits(other.data(), other.size())) << command;
    }
}

TEST(DiscoveryPacket, AnAnswerBecomesARow)
{
    DiscoveryPacket packet = Answer(2, Mac, Ip, "OS1.2\0zz");
    TDiscoveredPrinter printer;
    ASSERT_EQ(ReadDiscoveryAnswer(packet.data(), packet.size(), "10.9.0.1", Types, printer),
              TDiscoveryVerdict::Printer);
    EXPECT_EQ(printer.Model, "Zelt 128e");
    // The six bytes at 10 become hyphen-separated hex pairs; subnet, machine, line and customer
    // come from bytes 20 to 23, 29, 30 and 31 as decimal text.
    EXPECT_EQ(printer.Mac, "00-1A-2B-3c-4D-5E");
    EXPECT_EQ(printer.Address, "10.9.0.1");
    EXPECT_EQ(printer.Subnet, "255.255.255.0");
    EXPECT_EQ(printer.Machine, "7");
    EXPECT_EQ(printer.Line, "200");
    EXPECT_EQ(printer.Customer, "255");
    EXPECT_EQ(printer.TypeNumber, "2");
    EXPECT_EQ(printer.Os, "OS1.2");
    EXPECT_EQ(printer.Sender, "10.9.0.1");

    // Eight characters fill the text without a terminator.
    packet = Answer(1, Mac, Ip, "ABCDEFGH");
    ASSERT_EQ(ReadDiscoveryAnswer(packet.data(), packet.size(), "10.9.0.1", Types, printer),
              TDiscoveryVerdict::Printer);
    EXPECT_EQ(printer.Os, "ABCDEFGH");
    EXPECT_EQ(printer.Model, "Zelt 64e");
}

TEST(DiscoveryPacket, ModelOfTheTypeNumber)
{
    struct Case {
        uint8_t Type;
        const char* Model;
    } cases[] = {{0, "-"}, {1, "Zelt 64e"}, {2, "Zelt 128e"}, {3, "-"}, {255, "-"}};
    for (const Case& c : cases) {
        DiscoveryPacket packet = Answer(c.Type, Mac, Ip, "");
        TDiscoveredPrinter printer;
        ASSERT_EQ(ReadDiscoveryAnswer(packet.data(), packet.size(), "10.9.0.1", Types, printer),
                  TDiscoveryVerdict::Printer);
        EXPECT_EQ(printer.Model, c.Model) << int(c.Type);
    }
}

TEST(DiscoveryPacket, AnswersThatAreRefused)
{
    DiscoveryPacket good = Answer(1, Mac, Ip, "X");
    TDiscoveredPrinter printer;
    printer.Model = "untouched";

    DiscoveryPacket wrongCheck = good;
    wrongCheck[40] ^= 0x01;
    EXPECT_EQ(ReadDiscoveryAnswer(wrongCheck.data(), wrongCheck.size(), "10.9.0.1", Types, printer),
              TDiscoveryVerdict::WrongCheckByte);
    // A changed payload byte breaks the sum too.
    DiscoveryPacket changed = good;
    changed[19] = 2;
    EXPECT_EQ(ReadDiscoveryAnswer(changed.data(), changed.size(), "10.9.0.1", Types, printer),
              TDiscoveryVerdict::WrongCheckByte);
    // One byte short and one byte over are both refused, whatever their content.
    EXPECT_EQ(ReadDiscoveryAnswer(good.data(), 40, "10.9.0.1", Types, printer), TDiscoveryVerdict::WrongSize);
    std::vector<uint8_t> longer(good.begin(), good.end());
    longer.push_back(0);
    EXPECT_EQ(ReadDiscoveryAnswer(longer.data(), longer.size(), "10.9.0.1", Types, printer),
              TDiscoveryVerdict::WrongSize);
    // A host that announces another host's address.
    EXPECT_EQ(ReadDiscoveryAnswer(good.data(), good.size(), "10.9.0.66", Types, printer),
              TDiscoveryVerdict::SenderMismatch);
    // After each refused answer the row is left as it was.
    EXPECT_EQ(printer.Model, "untouched");
}

TEST(DiscoveryPacket, OnePrinterIsOneAddress)
{
    TDiscoveredPrinter a, b;
    a.Mac = b.Mac = "00-1A-2B-3c-4D-5E";
    a.Address = b.Address = "10.9.0.1";
    a.Machine = "1";
    b.Machine = "2";
    // Printers with the same address are the same printer even when their machine numbers differ.
    EXPECT_TRUE(a.SamePrinter(b));
    b.Mac = "00-1A-2B-3c-4D-5F";
    // The same holds when the hardware addresses differ.
    EXPECT_TRUE(a.SamePrinter(b));
    b.Address = "10.9.0.2";
    // Only a different address makes them different printers.
    EXPECT_FALSE(a.SamePrinter(b));
}

} // namespace
