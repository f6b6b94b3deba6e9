#pragma once
// The picture packer's stream as its searches write it: the marker byte, then
// for each place a match where one is worth its token, else the place's byte.
#include "label/LzCodec.h"
#include "platform/os/LargeBlocks.h"

#include <cstdint>

class TLzStream {
public:
    // Matches start at this length; anything shorter is written as literals.
    static constexpr uint32_t FirstBestLength = 3;

    // `room`, where given, is what `out` holds: the pages ahead of what is
    // written are then made ready a stretch at a time, not faulted in one by
    // one (a fresh block of a large picture's stream).
    TLzStream(unsigned char* out, unsigned char marker, uint32_t room = 0)
        : Out(out), Marker(marker), Room(room), Ready(room > 0 ? 0 : UINT32_MAX)
    {
        Out[Size++] = marker;
        if (Size >= Ready)
            MakeReady();
    }

    void Literal(unsigned char byte)
    {
        Out[Size++] = byte;
        if (byte == Marker)
            Out[Size++] = 0;
    }
    // The token for the best match at p: the match where it pays (its token
    // shorter than the bytes it replaces), else the byte at p. Returns how
    // many bytes it stands for.
    uint32_t Token(const unsigned char* in, uint32_t p, uint32_t length, uint32_t offset)
    {
        if (length >= 8 || (length == 4 && offset <= 127) || (length == 5 && offset <= 16383) ||
            (length == 6 && offset <= 2097151) || (length == 7 && offset <= 268435455)) {
            Out[Size++] = Marker;
            Size += uint32_t(LZ_WriteVarSize(length, Out + Size));
            Size += uint32_t(LZ_WriteVarSize(offset, Out + Size));
            return length;
        }
        Literal(in[p]);
        return 1;
    }
    uint32_t Length() const { return Size; }
    // The bytes from p to `size` as literals (the places with fewer than four
    // bytes after them, and any after the last match); returns the length.
    uint32_t Rest(const unsigned char* in, uint32_t p, uint32_t size)
    {
        while (p < size)
            Literal(in[p++]);
        return Size;
    }

    // The tokens of the places from `from` on, while before `until`:
    // `longest(p, length, offset)` gives the best match at p (length and
    // offset come in as FirstBestLength and 0), or false where its search
    // gives up. Returns the place it got to.
    template <typename Longest>
    uint32_t Places(const unsigned char* in, uint32_t from, uint32_t until, Longest longest)
    {
        uint32_t p = from;
        while (p < until) {
            uint32_t length = FirstBestLength, offset = 0;
            if (!longest(p, length, offset))
                break;
            p += Token(in, p, length, offset);
            if (Size >= Ready)
                MakeReady();
        }
        return p;
    }
    // The same for a search whose `Longest(p, best)` fills its own TBest
    // (Length and Offset).
    template <typename Search>
    uint32_t Searched(const unsigned char* in, uint32_t from, uint32_t until, Search& search)
    {
        return Places(in, from, until, [&search](uint32_t p, uint32_t& length, uint32_t& offset) {
            typename Search::TBest best;
            const bool found = search.Longest(p, best);
            length = best.Length;
            offset = best.Offset;
            return found;
        });
    }

private:
    // The pages are made ready this many bytes at a time.
    static constexpr uint32_t ReadyStretch = 1u << 16;

    // Out of line: the loop over the places stays as small as it was.
    [[gnu::noinline]] void MakeReady()
    {
        const uint32_t to = Room - Ready > ReadyStretch ? Ready + ReadyStretch : Room;
        PrepareForWriting(Out + Ready, to - Ready);
        Ready = to < Room ? to : UINT32_MAX;
    }

    unsigned char* Out;
    unsigned char Marker;
    uint32_t Room, Ready;
    uint32_t Size = 0;
};
