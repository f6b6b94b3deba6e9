/*
 * Maps a (set name, character) pair to a font and glyph, using a fixed table of 199 buckets of
 * singly linked lists. Add fills whole ranges and refuses any overlap. GenerateDrawScript splits
 * text into runs of one font, which GetNextDrawCommand hands out in order. Tables load from a
 * binary image (file or resource) or from a five-field text file, and they store back to the same
 * binary layout. Add cuts set and font names to SioKeyStringMax characters.
 */
#include "serial/terminal/SioCharSetMapping.h"

#include "serial/terminal/SioKeyboardMapping.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <strings.h>

namespace {

// Names shorter than SioKeyStringMax are returned unchanged.
std::string Cut(const std::string& s)
{
    return s.substr(0, SioKeyStringMax);
}

} // namespace

// The hash of name and character picks the bucket; the walk matches the character first and then
// the name, which is case-sensitive.
const TSioCharSetMapping::Node* TSioCharSetMapping::FindNode(const std::string& aSetName, uint8_t aChar) const
{
    for (const Node* n = FBuckets[SioMapHash(aSetName, aChar) % BucketCount].get(); n; n = n->Next.get())
        if (n->Char == aChar && n->SetName == aSetName)
            return n;
    return nullptr;
}

// No duplicate check is made here; the new node goes to the head of its bucket, so each bucket
// lists its newest node first.
void TSioCharSetMapping::AddOne(const std::string& aSetName, uint8_t aChar, const std::string& aFont,
                                uint8_t aGlyph)
{
    auto& head = FBuckets[SioMapHash(aSetName, aChar) % BucketCount];
    auto node = std::make_unique<Node>();
    node->SetName = aSetName;
    node->FontName = aFont;
    node->Char = aChar;
    node->Glyph = aGlyph;
    node->Next = std::move(head);
    head = std::move(node);
    ++FCount;
}

// Every character is checked before any is added, so a range that overlaps adds nothing. For
// example, 0x41..0x43 with glyph 0x80 maps to 0x80, 0x81 and 0x82, and glyphs wrap past 255. The
// loop counter is an int, so a range ending at 255 still ends.
bool TSioCharSetMapping::Add(const std::string& aSetName, uint8_t aFromChar, uint8_t aToChar,
                             const std::string& aFont, uint8_t aGlyph)
{
    std::string set = Cut(aSetName);
    if (aToChar < aFromChar)
        return false;
    for (int c = aFromChar; c <= aToChar; ++c)
        if (FindNode(set, uint8_t(c)))
            return false;
    for (int c = aFromChar; c <= aToChar; ++c)
        AddOne(set, uint8_t(c), Cut(aFont), uint8_t(aGlyph + (c - aFromChar)));
    return true;
}

bool TSioCharSetMapping::Find(const std::string& aSetName, uint8_t aChar, std::string& aFont,
                              uint8_t& aGlyph) const
{
    const Node* n = FindNode(aSetName, aChar);
    if (!n)
        return false;
    aFont = n->FontName;
    aGlyph = n->Glyph;
    return true;
}

void TSioCharSetMapping::Clear()
{
    // Unlinks one node at a time, so a long chain is not freed by deep recursion; any pending draw
    // script is dropped too.
    for (auto& b : FBuckets)
        while (b)
            b = std::move(b->Next);
    FCount = 0;
    FScript.clear();
}

// Names are compared without regard to case. The check against the previous node only skips
// repeats in a row; any other name is checked against the whole list.
void TSioCharSetMapping::GetFontNames(std::vector<std::string>& aList) const
{
    aList.clear();
    const Node* previous = nullptr;
    for (const auto& bucket : FBuckets)
        for (const Node* n = bucket.get(); n; n = n->Next.get()) {
            if (previous && strcasecmp(previous->FontName.c_str(), n->FontName.c_str()) == 0) {
                previous = n;
                continue;
            }
            previous = n;
            bool known = false;
            for (const std::string& name : aList)
                known = known || strcasecmp(name.c_str(), n->FontName.c_str()) == 0;
            if (!known)
                aList.push_back(n->FontName);
        }
}

// Empty text leaves the previous script in place. An unmapped character is drawn as itself in
// SioDefaultFontName, and characters in a row that share a font join one command. For example,
// "ab" with a mapped to font F, glyph 1, and b unmapped gives (F, "\x01") and then
// (SioDefaultFontName, "b").
void TSioCharSetMapping::GenerateDrawScript(const std::string& aSetName, const std::string& aText)
{
    if (aText.empty())
        return;
    FScript.clear();
    std::string font;
    std::string glyphs;
    for (unsigned char c : aText) {
        const Node* n = FindNode(aSetName, c);
        const std::string& nodeFont = n ? n->FontName : std::string(SioDefaultFontName);
        char glyph = char(n ? n->Glyph : c);
        if (!glyphs.empty() && nodeFont != font) {
            FScript.push_back({font, glyphs});
            glyphs.clear();
        }
        font = nodeFont;
        glyphs += glyph;
    }
    FScript.push_back({font, glyphs});
}

bool TSioCharSetMapping::GetNextDrawCommand(std::string& aFont, std::string& aGlyphs)
{
    if (FScript.empty())
        return false;
    // The font name is cut again, because unmapped runs carry the full default name.
    aFont = Cut(FScript.front().Font);
    aGlyphs = std::move(FScript.front().Glyphs);
    FScript.pop_front();
    return true;
}

// The layout is a 4-byte magic, a 32-bit count, then count records of a length-prefixed set name,
// a length-prefixed font name, the character and the glyph; bytes after the last record are not
// read. A record whose character is already mapped is skipped without error.
bool TSioCharSetMapping::LoadFromBinary(const std::vector<uint8_t>& aImage)
{
    Clear();
    size_t at = 0;
    auto take = [&](void* to, size_t n) {
        // Written as remaining < n, so at + n cannot overflow.
        if (aImage.size() - at < n)
            return false;
        std::memcpy(to, aImage.data() + at, n);
        at += n;
        return true;
    };
    auto string = [&](std::string& s) {
        uint8_t length = 0;
        if (!take(&length, 1) || length > SioKeyStringMax || aImage.size() - at < length)
            return false;
        s.assign(reinterpret_cast<const char*>(aImage.data() + at), length);
        at += length;
        return true;
    };
    char magic[4];
    uint32_t count = 0;
    if (!take(magic, 4) || std::memcmp(magic, SioMapMagic, 4) != 0 || !take(&count, 4))
        return false;
    // Each record takes at least 4 bytes (two length bytes, the character and the glyph), so a
    // larger count cannot fit and is refused before any loop.
    if (count > (aImage.size() - at) / 4)
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        std::string set, font;
        uint8_t ch = 0, glyph = 0;
        if (!string(set) || !string(font) || !take(&ch, 1) || !take(&glyph, 1)) {
            Clear();
            return false;
        }
        Add(set, ch, ch, font, glyph);
    }
    return true;
}

bool TSioCharSetMapping::LoadFromFile(const std::string& aName)
{
    std::vector<uint8_t> bytes;
    return SioReadFileBytes(aName, bytes) && LoadFromBinary(bytes);
}

// The instance is ignored; the image is read from the resource with that name.
bool TSioCharSetMapping::LoadFromRes(uintptr_t, const std::string& aName)
{
    Clear();
    std::vector<uint8_t> bytes;
    return SioReadResourceBytes(aName, bytes) && LoadFromBinary(bytes);
}

namespace {

// The blank-separated fields of a line, quotes removed; false for an
// unterminated or empty quoted field.
bool SplitFields(const std::string& line, std::vector<std::string>& fields)
{
    fields.clear();
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i >= line.size())
            break;
        if (line[i] == '"' || line[i] == '\'') {
            char quote = line[i++];
            size_t end = line.find(quote, i);
            // An empty quoted field or a missing closing quote fails the whole line.
            if (end == std::string::npos || end == i)
                return false;
            fields.push_back(line.substr(i, end - i));
            i = end + 1;
        } else {
            size_t end = line.find_first_of(" \t", i);
            if (end == std::string::npos)
                end = line.size();
            fields.push_back(line.substr(i, end - i));
            i = end;
        }
    }
    return true;
}

// Accepts a single character as itself or "\xNN" with two hex digits, so "\x41" gives 0x41; any
// other form makes the caller skip the line.
bool CharField(const std::string& field, uint8_t& c)
{
    if (field.size() == 1) {
        c = uint8_t(field[0]);
        return true;
    }
    if (field.size() == 4 && field[0] == '\\' && (field[1] == 'x' || field[1] == 'X') &&
        std::isxdigit(static_cast<unsigned char>(field[2])) &&
        std::isxdigit(static_cast<unsigned char>(field[3]))) {
        c = uint8_t(std::stoi(field.substr(2), nullptr, 16));
        return true;
    }
    return false;
}

} // namespace

// Returns false only when the file cannot be opened, in which case the old table is kept, since
// Clear runs after the open. Trailing CRs and blanks are stripped, lines starting with '*' are
// skipped, and bad or overlapping lines are skipped without ending the load.
bool TSioCharSetMapping::LoadFromTextFile(const std::string& aName)
{
    std::ifstream in(aName);
    if (!in)
        return false;
    Clear();
    std::string line;
    std::vector<std::string> fields;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (line.empty() || line[0] == '*')
            continue;
        uint8_t from = 0, to = 0, glyph = 0;
        if (!SplitFields(line, fields) || fields.size() != 5 || !CharField(fields[1], from) ||
            !CharField(fields[2], to) || !CharField(fields[4], glyph))
            continue;
        Add(fields[0], from, to, fields[3], glyph);
    }
    return true;
}

// The count is written least significant byte first and each name length as one byte; records
// follow in bucket order, and the magic is repeated at the end.
std::vector<uint8_t> TSioCharSetMapping::StoreToBinary() const
{
    std::vector<uint8_t> out(SioMapMagic, SioMapMagic + 4);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(uint8_t(uint32_t(FCount) >> shift));
    for (const auto& bucket : FBuckets)
        for (const Node* n = bucket.get(); n; n = n->Next.get()) {
            for (const std::string* s : {&n->SetName, &n->FontName}) {
                out.push_back(uint8_t(s->size()));
                out.insert(out.end(), s->begin(), s->end());
            }
            out.push_back(n->Char);
            out.push_back(n->Glyph);
        }
    out.insert(out.end(), SioMapMagic, SioMapMagic + 4);
    return out;
}

bool TSioCharSetMapping::StoreToBinFile(const std::string& aName) const
{
    return SioWriteFileBytes(aName, StoreToBinary());
}

// Prints one section per bucket, names padded to 20 columns, then the count and the mean chain
// length; the result is the stream's state.
bool TSioCharSetMapping::DebugPrint(const std::string& aName) const
{
    std::ofstream out(aName, std::ios::trunc);
    for (int i = 0; i < BucketCount; ++i) {
        out << "---" << i << "---\n";
        for (const Node* n = FBuckets[size_t(i)].get(); n; n = n->Next.get()) {
            char line[200];
            std::snprintf(line, sizeof line, "%-20s%-20s%3u %3u\n", n->SetName.c_str(), n->FontName.c_str(),
                          unsigned(n->Char), unsigned(n->Glyph));
            out << line;
        }
    }
    out << "Count: " << FCount << " (mean: " << double(FCount) / BucketCount << ")\n";
    return bool(out);
}
