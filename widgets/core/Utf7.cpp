// The UTF-7 codec of the wide-string conversions.
#include "widgets/core/UniErrors.h"
#include "widgets/core/WideConversions.h"

#include <array>

namespace {

// The index of each letter is its 6-bit value; flushBits and the encoder pick letters by that
// value.
constexpr std::string_view Base64Letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view DirectSet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789'(),-./:?";
constexpr std::string_view OptionalDirectSet = "!\"#$%&*;<=>@[]^_`{|}";
constexpr std::string_view WhiteSpaceSet = "\t\r\n ";

// The letter's value, or -1 for a byte that is not a base-64 letter.
constexpr std::array<int16_t, 128> Base64Values = [] {
    // Every byte starts at -1 and only the 64 letters get their index, so 'A' is 0 and '/' is 63.
    std::array<int16_t, 128> values{};
    values.fill(-1);
    for (size_t i = 0; i < Base64Letters.size(); ++i)
        values[size_t(Base64Letters[i])] = int16_t(i);
    return values;
}();

// Must-encode tables for the codes 0..127: with the optional direct set sent
// directly, and with only the direct and white-space sets sent directly.
constexpr std::array<bool, 128> MustEncodeTable(bool optionalDirect)
{
    // Every code starts out marked for encoding, then the direct and white-space sets are cleared,
    // plus the optional set when asked. '+' is in no set, so it is always marked and opens a
    // shift.
    std::array<bool, 128> table{};
    table.fill(true);
    for (char c : DirectSet)
        table[size_t(c)] = false;
    for (char c : WhiteSpaceSet)
        table[size_t(c)] = false;
    if (optionalDirect)
        for (char c : OptionalDirectSet)
            table[size_t(c)] = false;
    return table;
}
constexpr std::array<bool, 128> MustEncodeWithOptional = MustEncodeTable(true);
constexpr std::array<bool, 128> MustEncodeStrict = MustEncodeTable(false);

bool IsBase64Letter(char16_t c)
{
    // Used to decide whether a shift needs its closing '-', so that the next direct character is
    // not read as part of the shift.
    return c < 128 && Base64Values[c] >= 0;
}

} // namespace

AnsiString WideStringToUTF7Ex(std::u16string_view S, bool EncodeOptionalDirect, bool AlwaysCloseShift)
{
    // A true EncodeOptionalDirect picks the table that keeps the optional direct set marked, so
    // those characters also go into base 64.
    const std::array<bool, 128>& mustEncode =
        EncodeOptionalDirect ? MustEncodeStrict : MustEncodeWithOptional;
    AnsiString out;
    out.reserve(S.size() + S.size() / 2);
    bool inShift = false;
    uint32_t bits = 0; // the low `count` bits are pending
    int count = 0;
    // Writes the last partial letter with its pending bits padded with zeros on the right; 4
    // pending bits 0011 become 001100, the letter 'M'.
    auto flushBits = [&] {
        if (count > 0)
            out += Base64Letters[(bits << (6 - count)) & 63];
        bits = 0;
        count = 0;
    };
    for (char16_t c : S) {
        const bool encode = c > 127 || mustEncode[c];
        if (!inShift) {
            if (!encode) {
                out += char(c);
                continue;
            }
            // A plain '+' is written as "+-", and no shift is opened for it.
            out += '+';
            if (c == u'+') {
                out += '-';
                continue;
            }
            inShift = true;
        }
        if (encode) {
            // Each code unit adds 16 bits and emits every whole 6-bit letter, leaving the rest
            // pending. For U+00A3 that is 'A' and 'K', with 4 bits left over.
            bits = (bits << 16) | c;
            count += 16;
            while (count >= 6) {
                count -= 6;
                out += Base64Letters[(bits >> count) & 63];
            }
            bits &= (1u << count) - 1;
            continue;
        }
        flushBits();
        // The '-' is needed before a base-64 letter or '-', which the decoder would otherwise take
        // into the shift. This makes "£1" encode as "+AKM-1".
        if (AlwaysCloseShift || IsBase64Letter(c) || c == u'-')
            out += '-';
        inShift = false;
        out += char(c);
    }
    if (inShift) {
        flushBits();
        if (AlwaysCloseShift)
            out += '-';
    }
    return out;
}

AnsiString WideStringToUTF7(const WideString& S)
{
    return WideStringToUTF7Ex(S, false, false);
}

WideString UTF7ToWideString(const AnsiString& S)
{
    WideString out;
    out.reserve(S.size());
    bool invalid = false;
    bool inShift = false, justOpened = false, emitted = false;
    uint32_t bits = 0;
    int count = 0;
    const size_t n = S.size();
    size_t i = 0;
    while (true) {
        if (!inShift) {
            if (i == n)
                break;
            // Outside a shift, each byte becomes one code unit. Bytes above 127 are kept but mark
            // the text invalid.
            const unsigned char b = static_cast<unsigned char>(S[i++]);
            if (b == '+') {
                inShift = justOpened = true;
                emitted = false;
            } else {
                out += char16_t(b);
                if (b > 127)
                    invalid = true;
            }
            continue;
        }
        const bool atEnd = i == n;
        const unsigned char b = atEnd ? 0 : static_cast<unsigned char>(S[i]);
        // Each letter adds six bits. Once 16 bits are gathered, the top 16 form a code unit and
        // the rest wait for the next letters.
        if (!atEnd && b < 128 && Base64Values[b] >= 0) {
            bits = (bits << 6) | uint32_t(Base64Values[b]);
            count += 6;
            justOpened = false;
            ++i;
            if (count >= 16) {
                count -= 16;
                out += char16_t(bits >> count);
                bits &= (1u << count) - 1;
                emitted = true;
            }
            continue;
        }
        // Whatever is not a base-64 letter closes the shift.
        if (!atEnd && (b == '+' || b == '-')) {
            ++i;
            if (justOpened && b == '-')
                out += u'+';
            else if (!emitted)
                invalid = true;
        } else if (!emitted) {
            invalid = true;
        }
        // Leftover bits must be the encoder's zero padding, or the text is invalid.
        if (count > 0 && bits != 0)
            invalid = true;
        bits = 0;
        count = 0;
        inShift = false;
        if (atEnd)
            break;
    }
    // Errors are collected so the whole text is scanned before the single raise.
    if (invalid)
        RaiseUni<EUniGeneralError>(&SUniInvalidUTF7);
    return out;
}
