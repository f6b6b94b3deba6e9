/*
 * Holds the encoders that mail text passes through: Base64 both ways, quoted-printable encoding,
 * decoding and splitting into 76-character lines, doubling of leading dots for transfer, and a
 * guess of the content type from the file extension. Base64 decoding uses two lookup tables built
 * at compile time, one per character and one per position in a group, so whole groups go four at a
 * time and anything unusual drops to a slow per-character path. A file is Base64-encoded by
 * calling InitFileEncBase64 once, DoFileEncBase64 while it reports More, and EndFileEncBase64 at
 * the end.
 */
#include "net/MimeUtils.h"

#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/StrUtils.h"

#include <array>
#include <cstring>

namespace {

constexpr size_t QuotedPrintableLine = 76;
// Characters of one split chunk before its soft break.
constexpr size_t QuotedPrintableChunk = 75;
// 18 groups of three bytes is 54 bytes, which encode to one line of 72 characters.
constexpr int FileGroupsPerLine = 18;

constexpr char HexDigits[] = "0123456789ABCDEF";
constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Codes above the 6-bit range, so they cannot be mistaken for data.
constexpr uint8_t Pad = 64;
constexpr uint8_t Blank = 65;
constexpr uint8_t Invalid = 255;

// Every byte to its 6-bit value, Pad for "=", Blank for white space.
constexpr std::array<uint8_t, 256> MakeDecodeTable()
{
    // Every byte starts as invalid; only the alphabet, '=' and the four blanks are given other
    // values below.
    std::array<uint8_t, 256> table{};
    for (auto& entry : table)
        entry = Invalid;
    for (int i = 0; i < 64; ++i)
        table[uint8_t(Alphabet[i])] = uint8_t(i);
    table['='] = Pad;
    table[' '] = table['\t'] = table['\r'] = table['\n'] = Blank;
    return table;
}
constexpr std::array<uint8_t, 256> DecodeTable = MakeDecodeTable();

// Two output characters for every 12 bits, so a group of three bytes costs
// two look-ups.
struct PairTable {
    // Each entry holds two characters as raw bytes: copying it out writes them in order. Entry 0
    // is "AA" and entry 4095 is "//".
    std::array<uint16_t, 4096> Pairs;
    PairTable()
    {
        for (int i = 0; i < 4096; ++i) {
            char pair[2] = {Alphabet[i >> 6], Alphabet[i & 63]};
            std::memcpy(&Pairs[size_t(i)], pair, 2);
        }
    }
};
// Built once at static initialisation; the table is 8 KB, and Base64Encode reads it.
const PairTable EncodePairs;

void EncodeTail(const uint8_t* in, size_t rest, char* out)
{
    // rest is 1 or 2. One byte gives two characters and "==", two bytes give three characters and
    // "=".
    uint32_t group = uint32_t(in[0]) << 16 | (rest > 1 ? uint32_t(in[1]) << 8 : 0);
    out[0] = Alphabet[group >> 18];
    out[1] = Alphabet[(group >> 12) & 63];
    out[2] = rest > 1 ? Alphabet[(group >> 6) & 63] : '=';
    out[3] = '=';
}

// Each character's six bits already in their place within a group of four:
// Place[k][c] for the k-th character. Any character outside the alphabet sets
// bit 31, so one test of four whole groups finds it.
struct PlaceTables {
    // A valid group's four entries OR together into its 24 bits.
    std::array<std::array<uint32_t, 256>, 4> Place{};
    constexpr PlaceTables()
    {
        for (int k = 0; k < 4; ++k)
            for (int c = 0; c < 256; ++c)
                Place[size_t(k)][size_t(c)] = DecodeTable[size_t(c)] < 64
                                                  ? uint32_t(DecodeTable[size_t(c)]) << (18 - 6 * k)
                                                  : 0x80000000u;
    }
};
constexpr PlaceTables Places;

inline uint32_t GroupBits(const uint8_t* p)
{
    return Places.Place[0][p[0]] | Places.Place[1][p[1]] | Places.Place[2][p[2]] | Places.Place[3][p[3]];
}

// A group's three bytes as four, the fourth spare.
inline void StoreGroup(uint32_t bits, char* out)
{
    // Four bytes are written although only three belong to the group; the next group or the final
    // resize overwrites or cuts the fourth, which is why Decode gives the output 4 spare bytes.
    const uint32_t bytes = __builtin_bswap32(bits << 8);
    std::memcpy(out, &bytes, 4);
}

// The bytes of a group of `count` (2 to 4) characters.
void EmitGroup(const uint8_t group[4], int count, char*& out)
{
    // Two characters give one byte, three give two, and four give three.
    uint32_t bits = uint32_t(group[0]) << 18 | uint32_t(group[1]) << 12;
    if (count > 2)
        bits |= uint32_t(group[2]) << 6;
    if (count > 3)
        bits |= group[3];
    *out++ = char(bits >> 16);
    if (count > 2)
        *out++ = char(bits >> 8);
    if (count > 3)
        *out++ = char(bits);
}

// Decodes into `out`, which holds size / 4 * 3 + 4 bytes; returns true when
// the whole input was valid Base64, and moves `out` past what it wrote.
bool DecodeInto(const uint8_t* p, const uint8_t* end, char*& out)
{
    uint8_t group[4];
    int count = 0;
    while (p < end) {
        // Whole groups without white space go the fast way, four at a time.
        if (count == 0) {
            // Four groups, 16 characters, become 12 bytes when none of them is a blank, a '=' or
            // invalid.
            while (end - p >= 16) {
                const uint32_t a = GroupBits(p), b = GroupBits(p + 4), c = GroupBits(p + 8),
                               d = GroupBits(p + 12);
                // Any unusual character in the 16 sends the run on to the single-group test and
                // then to the slow path.
                if ((a | b | c | d) & 0x80000000u)
                    break;
                StoreGroup(a, out);
                StoreGroup(b, out + 3);
                StoreGroup(c, out + 6);
                StoreGroup(d, out + 9);
                out += 12;
                p += 16;
            }
            if (p == end)
                break;
            if (end - p >= 4) {
                const uint32_t bits = GroupBits(p);
                if (!(bits & 0x80000000u)) {
                    StoreGroup(bits, out);
                    out += 3;
                    p += 4;
                    continue;
                }
            }
        }
        // Slow path: one character at a time, blanks skipped, anywhere within or between groups.
        uint8_t value = DecodeTable[*p++];
        if (value == Blank)
            continue;
        if (value == Pad) {
            // Padding finishes a group of two ("==") or three ("=").
            if (count < 2)
                return false;
            EmitGroup(group, count, out);
            // The further '=' still expected: a group of 2 needs one more ("=="), a group of 3
            // needs none.
            int pads = 4 - count - 1;
            for (; p < end && pads > 0; ++p) {
                uint8_t next = DecodeTable[*p];
                if (next == Pad)
                    --pads;
                else if (next != Blank)
                    return false;
            }
            if (pads > 0)
                return false;
            // After the padding only blanks may follow; anything else makes the input invalid,
            // although the bytes are already written.
            for (; p < end; ++p)
                if (DecodeTable[*p] != Blank)
                    return false;
            return true;
        }
        if (value == Invalid) {
            // On an invalid character the partial group is still written, so the output keeps what
            // came before it.
            if (count >= 2)
                EmitGroup(group, count, out);
            return false;
        }
        group[count++] = value;
        if (count == 4) {
            EmitGroup(group, 4, out);
            count = 0;
        }
    }
    // An unpadded tail of 2 or 3 characters is still decoded, but the input is reported invalid:
    // "QQ" gives one byte and false.
    if (count >= 2)
        EmitGroup(group, count, out);
    return count == 0;
}

// The decoder behind both Base64Decode and TryBase64Decode: true when the
// whole input was valid Base64. `out` keeps its storage, so a caller that
// decodes into the same string again faults in no fresh pages.
bool Decode(const AnsiString& S, AnsiString& out)
{
    // Enough room for every whole group, a partial one, and the spare byte StoreGroup writes.
    out.resize(S.size() / 4 * 3 + 4);
    char* end = out.data();
    const auto* p = reinterpret_cast<const uint8_t*>(S.data());
    const bool valid = DecodeInto(p, p + S.size(), end);
    // Cuts off the unused room, leaving exactly the bytes decoded.
    out.resize(size_t(end - out.data()));
    return valid;
}

} // namespace

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

AnsiString EncodeQuotedPrintable(const AnsiString& S)
{
    AnsiString out;
    out.reserve(S.size() + S.size() / 4);
    for (size_t i = 0; i < S.size(); ++i) {
        auto c = uint8_t(S[i]);
        // A space or tab is escaped only when it is the last byte of the whole string, not at the
        // end of each line within it.
        bool trailingBlank = (c == ' ' || c == '\t') && i + 1 == S.size();
        // Everything outside printable ASCII, line breaks included, becomes =XX, as does '='
        // itself: "a=b" becomes "a=3Db".
        if (c >= 32 && c <= 126 && c != '=' && !trailingBlank) {
            out.push_back(char(c));
        } else {
            out.push_back('=');
            out.push_back(HexDigits[c >> 4]);
            out.push_back(HexDigits[c & 15]);
        }
    }
    return out;
}

AnsiString DecodeQuotedPrintable(const AnsiString& S)
{
    AnsiString out;
    out.reserve(S.size());
    size_t i = 0;
    while (i < S.size()) {
        char c = S[i];
        if (c != '=') {
            out.push_back(c);
            ++i;
            continue;
        }
        // A lone '=' at the very end is dropped.
        if (i + 1 >= S.size())
            break;
        // A soft line break, = followed by CR LF, a lone CR or a lone LF, is removed with its
        // break.
        if (S[i + 1] == '\r') {
            i += 2;
            if (i < S.size() && S[i] == '\n')
                ++i;
            continue;
        }
        if (S[i + 1] == '\n') {
            i += 2;
            continue;
        }
        int high = HexDigitValue(S[i + 1]);
        int low = i + 2 < S.size() ? HexDigitValue(S[i + 2]) : -1;
        // An '=' without two hex digits after it is kept as it stands, and scanning goes on with
        // the next character.
        if (high < 0 || low < 0) {
            out.push_back('=');
            ++i;
            continue;
        }
        out.push_back(char(high << 4 | low));
        i += 3;
    }
    return out;
}

AnsiString SplitQuotedPrintableString(const AnsiString& S)
{
    // A string that fits a single line is returned as it is.
    if (S.size() <= QuotedPrintableLine)
        return S;
    AnsiString out;
    out.reserve(S.size() + S.size() / QuotedPrintableChunk * 3 + 3);
    size_t at = 0;
    // Cuts 75-character pieces, each followed by "=" and CR LF, while more than 76 characters
    // remain; the last piece keeps up to 76.
    while (S.size() - at > QuotedPrintableLine) {
        size_t chunk = QuotedPrintableChunk;
        // Does not cut an =XX escape in two: if '=' falls in the last or second-to-last place, the
        // piece ends before it and the escape starts the next line.
        if (S[at + chunk - 1] == '=')
            chunk -= 1;
        else if (S[at + chunk - 2] == '=')
            chunk -= 2;
        out.append(S, at, chunk);
        out.append("=\r\n");
        at += chunk;
    }
    out.append(S, at, AnsiString::npos);
    return out;
}

// Doubles a '.' that begins the text or follows a CR LF; a '.' after a lone LF is left as it is.
void DotEscape(AnsiString& S)
{
    AnsiString out;
    out.reserve(S.size() + 8);
    if (!S.empty() && S[0] == '.')
        out.push_back('.');
    for (size_t i = 0; i < S.size(); ++i) {
        out.push_back(S[i]);
        if (S[i] == '\n' && i > 0 && S[i - 1] == '\r' && i + 1 < S.size() && S[i + 1] == '.')
            out.push_back('.');
    }
    S.swap(out);
}

AnsiString FilenameToContentType(const AnsiString& FileName)
{
    // The extension is compared in lower case, without its dot.
    AnsiString ext = LowerCase(ExtractFileExt(FileName));
    if (!ext.empty() && ext[0] == '.')
        ext.erase(0, 1);
    if (ext == "htm" || ext == "html")
        return "text/html";
    if (ext == "gif")
        return "image/gif";
    if (ext == "bmp")
        return "image/bmp";
    if (ext == "jpg" || ext == "jpeg")
        return "image/jpeg";
    if (ext == "txt")
        return "text/plain";
    return "application/octet-stream";
}

AnsiString Base64Encode(const void* Data, size_t Len)
{
    const auto* in = static_cast<const uint8_t*>(Data);
    // Four characters for every three bytes or part of three: 4 bytes give 8 characters.
    AnsiString out((Len + 2) / 3 * 4, '\0');
    char* o = out.data();
    size_t i = 0;
    for (; i + 3 <= Len; i += 3, o += 4) {
        uint32_t group = uint32_t(in[i]) << 16 | uint32_t(in[i + 1]) << 8 | in[i + 2];
        // Two table look-ups per group of three bytes, 12 bits each.
        std::memcpy(o, &EncodePairs.Pairs[group >> 12], 2);
        std::memcpy(o + 2, &EncodePairs.Pairs[group & 0xFFF], 2);
    }
    if (i < Len)
        EncodeTail(in + i, Len - i, o);
    return out;
}

AnsiString Base64Encode(const AnsiString& S)
{
    return Base64Encode(S.data(), S.size());
}

AnsiString Base64Decode(const AnsiString& S)
{
    AnsiString out;
    // Drops the validity result and returns whatever was decoded before the input stopped.
    Decode(S, out);
    return out;
}

bool TryBase64Decode(const AnsiString& S, AnsiString& Decoded)
{
    return Decode(S, Decoded);
}

TStream* InitFileEncBase64(const AnsiString& FileName, WORD ShareMode)
{
    // The caller owns the stream and passes it to EndFileEncBase64 when done.
    return new TFileStream(FileName, WORD(fmOpenRead | ShareMode));
}

AnsiString DoFileEncBase64(TStream*& Stream, bool& More)
{
    // A null stream gives an empty string and More false.
    More = false;
    if (!Stream)
        return AnsiString();
    uint8_t block[FileGroupsPerLine * 3];
    int count = 0;
    // Reads three bytes at a time, as a short read ends the line and the file.
    for (int group = 0; group < FileGroupsPerLine; ++group) {
        // Reads three bytes at a time, so a short read shows where the file ends.
        int got = Stream->Read(block + count, 3);
        if (got > 0)
            count += got;
        // More stays true only after a full three bytes; when the file length is a multiple of 54,
        // one more call returns an empty string with More false.
        More = got == 3;
        if (!More)
            break;
    }
    // Up to 72 characters, with padding only on the last line.
    return Base64Encode(block, size_t(count));
}

void EndFileEncBase64(TStream*& Stream)
{
    // Frees the stream and sets the caller's pointer to null, so a further DoFileEncBase64 call
    // returns an empty string.
    delete Stream;
    Stream = nullptr;
}
