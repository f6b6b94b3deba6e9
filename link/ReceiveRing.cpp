/*
 * A fixed ring of Size bytes that counts the bytes waiting in Waiting. Each index wraps to 0 just
 * before it is used, so between calls an index may equal Size.
 */
#include "link/ReceiveRing.h"

TReceiveRing::TReceiveRing() : Data(new uint8_t[Size]) {}

uint16_t TReceiveRing::PutByte(uint8_t byte)
{
    // Full is tested through the count, not the indices, so the two indices never have to be
    // compared.
    if (Waiting == Capacity)
        return Full;
    if (WriteIndex == Size)
        WriteIndex = 0;
    ++Waiting;
    Data[WriteIndex++] = byte;
    return 0;
}

uint16_t TReceiveRing::GetByte()
{
    if (Waiting == 0)
        return Empty;
    if (ReadIndex == Size)
        ReadIndex = 0;
    --Waiting;
    return Data[ReadIndex++];
}

void TReceiveRing::Reset()
{
    ReadIndex = 0;
    WriteIndex = 0;
    Waiting = 0;
}
