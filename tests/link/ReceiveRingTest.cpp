/*
 * Checks the receive ring's byte queue through PutByte, GetByte, Count and Reset. A fresh or reset
 * ring answers Empty. A ring that holds Capacity bytes refuses one more with Full. Bytes come out
 * in the order they went in, even when the read and write positions pass the end of the storage.
 */
#include "link/ReceiveRing.h"

#include <gtest/gtest.h>

namespace {

TEST(ReceiveRing, EmptyFullAndReset)
{
    TReceiveRing ring;
    EXPECT_EQ(ring.GetByte(), TReceiveRing::Empty);
    EXPECT_EQ(ring.Count(), 0u);

    for (uint32_t i = 0; i < TReceiveRing::Capacity; ++i)
        ASSERT_EQ(ring.PutByte(uint8_t(i)), 0) << i;
    // All Capacity puts return 0 and the count then reads 1048575, so Capacity is that number of
    // bytes.
    EXPECT_EQ(ring.Count(), 1048575u);
    // A refused put changes nothing: the count stays the same and the oldest bytes 0 and 1 are
    // still read first.
    EXPECT_EQ(ring.PutByte(0xAB), TReceiveRing::Full);
    EXPECT_EQ(ring.Count(), 1048575u);
    EXPECT_EQ(ring.GetByte(), 0);
    EXPECT_EQ(ring.GetByte(), 1);

    ring.Reset();
    EXPECT_EQ(ring.Count(), 0u);
    EXPECT_EQ(ring.GetByte(), TReceiveRing::Empty);
}

TEST(ReceiveRing, BytesAcrossTheEndComeOutInOrder)
{
    TReceiveRing ring;
    // Move both indices close to the end of the storage.
    const uint32_t nearEnd = TReceiveRing::Size - 3;
    for (uint32_t i = 0; i < nearEnd; ++i)
        ring.PutByte(0);
    for (uint32_t i = 0; i < nearEnd; ++i)
        ring.GetByte();
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(ring.PutByte(uint8_t(0xF0 + i)), 0);
    EXPECT_EQ(ring.Count(), 10u);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(ring.GetByte(), 0xF0 + i);
    EXPECT_EQ(ring.GetByte(), TReceiveRing::Empty);
}

TEST(ReceiveRing, FullAfterWrapping)
{
    TReceiveRing ring;
    // These 100 puts and gets move both positions off the start, so the fill to Capacity that
    // follows has to wrap, and uint8_t(i * 7) lets each byte be checked against its index.
    for (int i = 0; i < 100; ++i)
        ring.PutByte(1);
    for (int i = 0; i < 100; ++i)
        ring.GetByte();
    for (uint32_t i = 0; i < TReceiveRing::Capacity; ++i)
        ASSERT_EQ(ring.PutByte(uint8_t(i * 7)), 0);
    EXPECT_EQ(ring.PutByte(0), TReceiveRing::Full);
    for (uint32_t i = 0; i < TReceiveRing::Capacity; ++i)
        ASSERT_EQ(ring.GetByte(), uint8_t(i * 7)) << i;
    EXPECT_EQ(ring.GetByte(), TReceiveRing::Empty);
}

} // namespace
