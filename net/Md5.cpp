/*
 * Computes MD5 in steps. MD5Init sets the state, MD5Update keeps up to 63 bytes of a partial block
 * in the context and compresses whole blocks straight from the input, and MD5Final pads, appends
 * the bit count and writes the digest. MD5Final zeroes the whole context, so a context must go
 * through MD5Init again before it is reused. GetMD5, StrMD5 and FileMD5 hash in one pass and give
 * upper-case hex. HmacMD5 runs two such passes over a padded key and then wipes every buffer that
 * held key material.
 */
#include "net/Md5.h"

#include "platform/rtl/Streams.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

// The slice size MD5UpdateBuffer hands to MD5Update in each call.
constexpr size_t UpdateSlice = 16384;
// The bytes FileMD5 reads from the file in one call.
constexpr size_t FileBlock = 102400;

inline uint32_t RotateLeft(uint32_t x, int n)
{
    // The MD5 steps below rotate only by 4 to 23 bits, so neither shift here is by 32.
    return (x << n) | (x >> (32 - n));
}

// Each step waits for the one before it through b alone: what does not
// depend on b (the word and the constant, and in G the half of the function
// without b) is added to a first, so that only a few operations lie on the
// chain from step to step. The compiler would fold the sums back into one
// chain; an empty assembly statement keeps the early sum as it is.
inline void Settled(uint32_t& value)
{
    asm("" : "+r"(value));
}

// One step: a becomes b + rotl(a + f(b,c,d) + x + t, s). The sum of word and constant is formed
// first, before f, so it does not wait on b.
#define MD5_STEP(f, a, b, c, d, x, t, s)                                                                     \
    a += (x) + (t);                                                                                          \
    Settled(a);                                                                                              \
    f(a, b, c, d);                                                                                           \
    a = RotateLeft(a, s) + b;

// Bitwise select: where b has a 1 the bit comes from c, else from d; d ^ (b & (c ^ d)) gives this
// with three operations.
#define F(a, b, c, d) a += (d) ^ ((b) & ((c) ^ (d)))
// (b & d) | (c & ~d), two halves that never share a bit, so added in turn.
#define G(a, b, c, d)                                                                                        \
    a += (c) & ~(d);                                                                                         \
    a += (b) & (d)
// The H step adds the parity of b, c and d.
#define H(a, b, c, d) a += (b) ^ ((c) ^ (d))
#define I(a, b, c, d) a += (c) ^ ((b) | ~(d))

// One block; `x` holds its 16 little-endian words.
__attribute__((always_inline)) inline void Compress(uint32_t state[4], const uint32_t x[16])
{
    // The four words are rotated through the a, b, c, d positions by each step's argument order,
    // so no copying happens between steps.
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];

    // Four rounds of 16 steps (F, G, H, I), each with its own order of message words and its own
    // shifts.
    MD5_STEP(F, a, b, c, d, x[0], 0xd76aa478, 7)
    MD5_STEP(F, d, a, b, c, x[1], 0xe8c7b756, 12)
    MD5_STEP(F, c, d, a, b, x[2], 0x242070db, 17)
    MD5_STEP(F, b, c, d, a, x[3], 0xc1bdceee, 22)
    MD5_STEP(F, a, b, c, d, x[4], 0xf57c0faf, 7)
    MD5_STEP(F, d, a, b, c, x[5], 0x4787c62a, 12)
    MD5_STEP(F, c, d, a, b, x[6], 0xa8304613, 17)
    MD5_STEP(F, b, c, d, a, x[7], 0xfd469501, 22)
    MD5_STEP(F, a, b, c, d, x[8], 0x698098d8, 7)
    MD5_STEP(F, d, a, b, c, x[9], 0x8b44f7af, 12)
    MD5_STEP(F, c, d, a, b, x[10], 0xffff5bb1, 17)
    MD5_STEP(F, b, c, d, a, x[11], 0x895cd7be, 22)
    MD5_STEP(F, a, b, c, d, x[12], 0x6b901122, 7)
    MD5_STEP(F, d, a, b, c, x[13], 0xfd987193, 12)
    MD5_STEP(F, c, d, a, b, x[14], 0xa679438e, 17)
    MD5_STEP(F, b, c, d, a, x[15], 0x49b40821, 22)

    MD5_STEP(G, a, b, c, d, x[1], 0xf61e2562, 5)
    MD5_STEP(G, d, a, b, c, x[6], 0xc040b340, 9)
    MD5_STEP(G, c, d, a, b, x[11], 0x265e5a51, 14)
    MD5_STEP(G, b, c, d, a, x[0], 0xe9b6c7aa, 20)
    MD5_STEP(G, a, b, c, d, x[5], 0xd62f105d, 5)
    MD5_STEP(G, d, a, b, c, x[10], 0x02441453, 9)
    MD5_STEP(G, c, d, a, b, x[15], 0xd8a1e681, 14)
    MD5_STEP(G, b, c, d, a, x[4], 0xe7d3fbc8, 20)
    MD5_STEP(G, a, b, c, d, x[9], 0x21e1cde6, 5)
    MD5_STEP(G, d, a, b, c, x[14], 0xc33707d6, 9)
    MD5_STEP(G, c, d, a, b, x[3], 0xf4d50d87, 14)
    MD5_STEP(G, b, c, d, a, x[8], 0x455a14ed, 20)
    MD5_STEP(G, a, b, c, d, x[13], 0xa9e3e905, 5)
    MD5_STEP(G, d, a, b, c, x[2], 0xfcefa3f8, 9)
    MD5_STEP(G, c, d, a, b, x[7], 0x676f02d9, 14)
    MD5_STEP(G, b, c, d, a, x[12], 0x8d2a4c8a, 20)

    MD5_STEP(H, a, b, c, d, x[5], 0xfffa3942, 4)
    MD5_STEP(H, d, a, b, c, x[8], 0x8771f681, 11)
    MD5_STEP(H, c, d, a, b, x[11], 0x6d9d6122, 16)
    MD5_STEP(H, b, c, d, a, x[14], 0xfde5380c, 23)
    MD5_STEP(H, a, b, c, d, x[1], 0xa4beea44, 4)
    MD5_STEP(H, d, a, b, c, x[4], 0x4bdecfa9, 11)
    MD5_STEP(H, c, d, a, b, x[7], 0xf6bb4b60, 16)
    MD5_STEP(H, b, c, d, a, x[10], 0xbebfbc70, 23)
    MD5_STEP(H, a, b, c, d, x[13], 0x289b7ec6, 4)
    MD5_STEP(H, d, a, b, c, x[0], 0xeaa127fa, 11)
    MD5_STEP(H, c, d, a, b, x[3], 0xd4ef3085, 16)
    MD5_STEP(H, b, c, d, a, x[6], 0x04881d05, 23)
    MD5_STEP(H, a, b, c, d, x[9], 0xd9d4d039, 4)
    MD5_STEP(H, d, a, b, c, x[12], 0xe6db99e5, 11)
    MD5_STEP(H, c, d, a, b, x[15], 0x1fa27cf8, 16)
    MD5_STEP(H, b, c, d, a, x[2], 0xc4ac5665, 23)

    MD5_STEP(I, a, b, c, d, x[0], 0xf4292244, 6)
    MD5_STEP(I, d, a, b, c, x[7], 0x432aff97, 10)
    MD5_STEP(I, c, d, a, b, x[14], 0xab9423a7, 15)
    MD5_STEP(I, b, c, d, a, x[5], 0xfc93a039, 21)
    MD5_STEP(I, a, b, c, d, x[12], 0x655b59c3, 6)
    MD5_STEP(I, d, a, b, c, x[3], 0x8f0ccc92, 10)
    MD5_STEP(I, c, d, a, b, x[10], 0xffeff47d, 15)
    MD5_STEP(I, b, c, d, a, x[1], 0x85845dd1, 21)
    MD5_STEP(I, a, b, c, d, x[8], 0x6fa87e4f, 6)
    MD5_STEP(I, d, a, b, c, x[15], 0xfe2ce6e0, 10)
    MD5_STEP(I, c, d, a, b, x[6], 0xa3014314, 15)
    MD5_STEP(I, b, c, d, a, x[13], 0x4e0811a1, 21)
    MD5_STEP(I, a, b, c, d, x[4], 0xf7537e82, 6)
    MD5_STEP(I, d, a, b, c, x[11], 0xbd3af235, 10)
    MD5_STEP(I, c, d, a, b, x[2], 0x2ad7d2bb, 15)
    MD5_STEP(I, b, c, d, a, x[9], 0xeb86d391, 21)

    state[0] += a;
    // The block's result is added to the state it started from, not put in its place.
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

#undef MD5_STEP
#undef F
#undef G
#undef H
#undef I

// The 16 little-endian words of a 64-byte block.
inline void LoadBlock(uint32_t words[16], const uint8_t* block)
{
    // Assembles each word byte by byte, so the result does not depend on the host's byte order.
    for (int i = 0; i < 16; ++i) {
        const uint8_t* p = block + 4 * i;
        words[i] = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
}

// Whole blocks straight from the input, the state kept in registers from
// block to block; returns the bytes taken.
size_t CompressBlocks(uint32_t state[4], const uint8_t* input, size_t blocks)
{
    // Works on a local copy, written back to state once after all blocks.
    uint32_t words[16], kept[4] = {state[0], state[1], state[2], state[3]};
    for (size_t b = 0; b < blocks; ++b) {
        LoadBlock(words, input + 64 * b);
        Compress(kept, words);
    }
    std::memcpy(state, kept, sizeof kept);
    // Always a whole number of 64-byte blocks; MD5Update adds this to the bytes taken to fill the
    // buffer.
    return 64 * blocks;
}

inline void StoreWord(uint8_t* p, uint32_t word)
{
    // Least significant byte first, the order MD5 uses for the digest and the length field.
    p[0] = uint8_t(word);
    p[1] = uint8_t(word >> 8);
    p[2] = uint8_t(word >> 16);
    p[3] = uint8_t(word >> 24);
}

AnsiString Hex(const TMD5Digest& digest, const char* digits)
{
    // Two digits per byte, high nibble first: byte 0xA5 becomes "A5" or "a5" depending on the
    // digit set.
    AnsiString text(32, '0');
    for (size_t i = 0; i < digest.size(); ++i) {
        text[2 * i] = digits[digest[i] >> 4];
        text[2 * i + 1] = digits[digest[i] & 15];
    }
    return text;
}

// Overwrites memory that held a secret; the compiler may not drop it.
void Wipe(void* data, size_t length)
{
    // Writes through a volatile pointer, so each store has to be made even though the memory is
    // never read again.
    volatile auto* p = static_cast<volatile uint8_t*>(data);
    while (length--)
        *p++ = 0;
}

} // namespace

void MD5Transform(uint32_t State[4], const uint32_t Input[16])
{
    // Only the compression: no buffering and no byte count, so the caller keeps the length and
    // padding.
    Compress(State, Input);
}

void MD5Init(TMD5Context& Context)
{
    // The fixed starting words MD5 defines.
    Context.State[0] = 0x67452301;
    Context.State[1] = 0xefcdab89;
    Context.State[2] = 0x98badcfe;
    Context.State[3] = 0x10325476;
    Context.Count[0] = Context.Count[1] = 0;
    std::memset(Context.Buffer, 0, sizeof Context.Buffer);
}

void MD5Update(TMD5Context& Context, const void* Data, size_t Len)
{
    const auto* input = static_cast<const uint8_t*>(Data);
    // Bytes already waiting in Buffer, from the bit count: after 70 bytes Count[0] is 560, 560 >>
    // 3 is 70, and 70 & 63 is 6.
    size_t index = (Context.Count[0] >> 3) & 0x3F;
    // The count is kept as 64 bits over two words; adding in 64 bits carries from the low word
    // into the high one.
    uint64_t bits = (uint64_t(Context.Count[1]) << 32 | Context.Count[0]) + (uint64_t(Len) << 3);
    Context.Count[0] = uint32_t(bits);
    Context.Count[1] = uint32_t(bits >> 32);

    uint32_t words[16];
    // Bytes needed to complete the buffered block. With index 6 and Len 100, room is 58; that
    // block is compressed, (100 - 58) / 64 is 0 further blocks, and 42 bytes are left over,
    // matching 106 mod 64.
    size_t room = 64 - index;
    size_t i = 0;
    if (Len >= room) {
        std::memcpy(Context.Buffer + index, input, room);
        LoadBlock(words, Context.Buffer);
        Compress(Context.State, words);
        i = room + CompressBlocks(Context.State, input + room, (Len - room) / 64);
        index = 0;
    }
    // Keeps the bytes that do not make a whole block; when Len < room this appends all of Len
    // after the bytes already held.
    std::memcpy(Context.Buffer + index, input + i, Len - i);
}

void MD5UpdateBuffer(TMD5Context& Context, const void* Buffer, size_t Len)
{
    const auto* input = static_cast<const uint8_t*>(Buffer);
    // Gives the same digest as one MD5Update over the whole buffer.
    while (Len > 0) {
        size_t slice = Len < UpdateSlice ? Len : UpdateSlice;
        MD5Update(Context, input, slice);
        input += slice;
        Len -= slice;
    }
}

void MD5Final(TMD5Digest& Digest, TMD5Context& Context)
{
    // The length is taken before padding, because the padding's own MD5Update calls raise the
    // count.
    uint8_t length[8];
    StoreWord(length, Context.Count[0]);
    StoreWord(length + 4, Context.Count[1]);
    size_t index = (Context.Count[0] >> 3) & 0x3F;
    // Fills up to byte 56 of a block so that the 8-byte length ends it exactly: index 10 needs 46
    // bytes, index 56 needs 64, and index 60 needs 60.
    size_t padding = index < 56 ? 56 - index : 120 - index;
    // One 0x80 byte and zeros after it.
    static const uint8_t Padding[64] = {0x80};
    MD5Update(Context, Padding, padding);
    MD5Update(Context, length, 8);
    // The digest is the four state words, least significant byte first.
    for (int i = 0; i < 4; ++i)
        StoreWord(Digest.data() + 4 * i, Context.State[i]);
    // Clears the context, state and count included; it must go through MD5Init before it is used
    // again.
    Wipe(&Context, sizeof Context);
}

AnsiString GetMD5(const void* Buffer, size_t Len)
{
    TMD5Context context;
    MD5Init(context);
    MD5Update(context, Buffer, Len);
    TMD5Digest digest;
    MD5Final(digest, context);
    return Hex(digest, "0123456789ABCDEF");
}

AnsiString StrMD5(const AnsiString& S)
{
    return GetMD5(S.data(), S.size());
}

AnsiString FileMD5(const AnsiString& FileName)
{
    // Throws when the file cannot be opened, before any hashing starts.
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    std::vector<char> block(FileBlock);
    TMD5Context context;
    MD5Init(context);
    for (;;) {
        // Stops at the first read that returns zero or a negative count.
        int count = stream.Read(block.data(), int(block.size()));
        if (count <= 0)
            break;
        MD5Update(context, block.data(), size_t(count));
    }
    TMD5Digest digest;
    MD5Final(digest, context);
    return Hex(digest, "0123456789ABCDEF");
}

TMD5Digest HmacMD5(const AnsiString& Key, const AnsiString& Text)
{
    // The key is padded with zeros to the 64-byte block size.
    uint8_t key[64] = {};
    TMD5Context context;
    // A key longer than one block is replaced by its 16-byte digest, which the zeros then pad.
    if (Key.size() > 64) {
        TMD5Digest hashed;
        MD5Init(context);
        MD5Update(context, Key.data(), Key.size());
        MD5Final(hashed, context);
        std::memcpy(key, hashed.data(), hashed.size());
        Wipe(hashed.data(), hashed.size());
    } else {
        std::memcpy(key, Key.data(), Key.size());
    }
    // MD5 of (key XOR pad) followed by the data.
    uint8_t pad[64];
    // Each call resets the shared context with MD5Init; MD5Final has zeroed it after the previous
    // use.
    auto keyed = [&](uint8_t padByte, const void* data, size_t length) {
        for (int i = 0; i < 64; ++i)
            pad[i] = key[i] ^ padByte;
        TMD5Digest digest;
        MD5Init(context);
        MD5Update(context, pad, 64);
        MD5Update(context, data, length);
        MD5Final(digest, context);
        return digest;
    };
    // The inner digest covers Text; the outer covers only the 16 inner bytes.
    TMD5Digest inner = keyed(0x36, Text.data(), Text.size());
    TMD5Digest outer = keyed(0x5c, inner.data(), inner.size());
    // Clears the padded key, the last pad and the inner digest; only the result is kept.
    Wipe(key, sizeof key);
    Wipe(pad, sizeof pad);
    Wipe(inner.data(), inner.size());
    return outer;
}

AnsiString DigestToLowerHex(const TMD5Digest& Digest)
{
    return Hex(Digest, "0123456789abcdef");
}
