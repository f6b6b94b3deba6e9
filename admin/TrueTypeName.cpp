/*
 * Finds a TrueType font's family name in three steps. It walks the offset table to the "name"
 * table, walks that table's records to the first one with name identifier 1, and decodes its
 * string. Every read through U16 or U32 is preceded by an Inside check against the buffer size. A
 * truncated or inconsistent file therefore gives an empty name instead of a read past the end.
 * TrueTypeFamilyNameOfFile loads a file of bounded size whole and passes its bytes on.
 */
#include "admin/TrueTypeName.h"

#include "platform/rtl/Conversions.h"

#include <fstream>

namespace {

constexpr size_t OffsetTableSize = 12;
constexpr size_t TableRecordSize = 16;
constexpr size_t NameHeaderSize = 6;
constexpr size_t NameRecordSize = 12;
constexpr uint16_t FamilyNameId = 1;
constexpr uint16_t PlatformUnicode = 0;
constexpr uint16_t PlatformWindows = 3;
// Fonts are a few megabytes; a larger file is not read for its name.
constexpr std::streamoff LargestFontFile = std::streamoff(64) << 20;

// Big-endian numbers at an offset the caller has checked.
uint16_t U16(std::string_view bytes, size_t at)
{
    // Example: bytes 0x01 0x02 give 0x0102. The uint8_t casts keep a byte such as 0xFF from being
    // sign-extended into the high half.
    return uint16_t(uint8_t(bytes[at]) << 8 | uint8_t(bytes[at + 1]));
}

uint32_t U32(std::string_view bytes, size_t at)
{
    return uint32_t(U16(bytes, at)) << 16 | U16(bytes, at + 2);
}

// True when `length` bytes from `offset` lie inside a file of `size` bytes.
bool Inside(size_t offset, size_t length, size_t size)
{
    // It compares length with size - offset rather than offset + length with size, so values taken
    // from the file cannot overflow. offset <= size is tested first, so the subtraction never
    // wraps.
    return offset <= size && length <= size - offset;
}

AnsiString Decoded(std::string_view text, uint16_t platform)
{
    WideString name;
    if (platform == PlatformUnicode || platform == PlatformWindows) {
        // Text is read in 16-bit units, dropping an odd last byte and zero units. For example, 00
        // 41 00 00 00 42 decodes to "AB".
        for (size_t i = 0; i + 1 < text.size(); i += 2)
            if (char16_t unit = U16(text, i))
                name += unit;
    } else {
        for (char byte : text)
            if (byte)
                name += char16_t(uint8_t(byte));
    }
    // The name is cut in UTF-16 units before conversion, so the limit counts characters, not ANSI
    // bytes.
    if (name.size() > TrueTypeNameLimit)
        name.resize(TrueTypeNameLimit);
    return WideToAnsi(name);
}

} // namespace

AnsiString TrueTypeFamilyName(std::string_view file)
{
    const size_t size = file.size();
    // Version 1.0 is the 32-bit value 0x00010000, tested as its two 16-bit halves.
    if (size < OffsetTableSize || U16(file, 0) != 1 || U16(file, 2) != 0)
        return "";
    const uint16_t tables = U16(file, 4);
    // The name table's own length is not trusted: the file's size bounds it.
    size_t nameOffset = 0;
    bool found = false;
    for (size_t i = 0; i < tables && !found; ++i) {
        const size_t record = OffsetTableSize + i * TableRecordSize;
        if (!Inside(record, TableRecordSize, size))
            return "";
        if (file.substr(record, 4) == "name") {
            nameOffset = U32(file, record + 8);
            found = true;
        }
    }
    if (!found || !Inside(nameOffset, NameHeaderSize, size))
        return "";
    const uint16_t records = U16(file, nameOffset + 2);
    // Storage and record offsets are 16-bit values added to an in-file offset, so the sum cannot
    // overflow size_t. Inside still bounds the result.
    const size_t strings = nameOffset + U16(file, nameOffset + 4);
    // The first family-name record is returned, whatever its platform, even if its text decodes to
    // nothing. Records with another name identifier are skipped.
    for (size_t i = 0; i < records; ++i) {
        const size_t record = nameOffset + NameHeaderSize + i * NameRecordSize;
        if (!Inside(record, NameRecordSize, size))
            return "";
        if (U16(file, record + 6) != FamilyNameId)
            continue;
        const size_t length = U16(file, record + 8);
        const size_t offset = strings + U16(file, record + 10);
        if (!Inside(offset, length, size))
            return "";
        // The platform identifier is the record's first field, at offset 0.
        return Decoded(file.substr(offset, length), U16(file, record));
    }
    return "";
}

AnsiString TrueTypeFamilyNameOfFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return "";
    const std::streamoff size = in.tellg();
    // A failing tellg returns -1, so it is refused here along with empty files.
    if (size <= 0 || size > LargestFontFile)
        return "";
    std::string bytes(size_t(size), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), size))
        return "";
    return TrueTypeFamilyName(bytes);
}
