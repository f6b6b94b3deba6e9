/*
 * Implements the key-name table as 57 hash buckets of singly linked nodes that own their
 * successors through unique_ptr, plus loaders and writers for two formats. Add caps keys and
 * values at 63 characters and refuses a key already present. Get and Add find the bucket by
 * SioMapHash with seed 0. The binary image is four magic bytes, a four-byte count, then for each
 * entry a length byte and the key, a length byte and the value, with StoreToBinary appending the
 * magic once more at the end. Every loader starts from an empty table.
 */
#include "serial/terminal/SioKeyboardMapping.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

uint32_t SioMapHash(const std::string& text, uint32_t seed)
{
    uint32_t h = seed;
    for (unsigned char b : text) {
        // Trace with seed 0: "A" (65) gives 65, and "AB" gives (65 << 4) + 66 = 1106. Neither sets
        // the top nibble.
        h = (h << 4) + b;
        uint32_t g = h & 0xF0000000u;
        if (g)
            h ^= g >> 24;
        h &= ~g;
    }
    return h;
}

bool SioReadFileBytes(const std::string& aName, std::vector<uint8_t>& aBytes)
{
    std::ifstream in(aName, std::ios::binary);
    if (!in)
        return false;
    // The whole file is read. An empty file gives an empty vector and still returns true.
    aBytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool SioReadResourceBytes(const std::string& aName, std::vector<uint8_t>& aBytes)
{
    AnsiString path = TResourceStream::FindResourcePath(aName, "rcdata");
    if (path.empty())
        return false;
    try {
        std::vector<char> data = TResourceStream::ReadResource(path, aName);
        aBytes.assign(data.begin(), data.end());
        return true;
    } catch (const Exception&) {
        return false;
    }
}

bool SioWriteFileBytes(const std::string& aName, const std::vector<uint8_t>& aBytes)
{
    std::ofstream out(aName, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(aBytes.data()), std::streamsize(aBytes.size()));
    // False when the file could not be opened or the write failed, since either leaves the stream
    // bad.
    return bool(out);
}

bool TSioKeyboardMapping::Add(const std::string& aKey, const std::string& aValue)
{
    // The key is truncated before the duplicate check, so two long keys sharing their first 63
    // characters count as one key.
    std::string key = aKey.substr(0, SioKeyStringMax);
    std::string value;
    if (Get(key, value))
        return false;
    auto& head = FBuckets[SioMapHash(key, 0) % BucketCount];
    auto node = std::make_unique<Node>();
    node->Key = key;
    node->Value = aValue.substr(0, SioKeyStringMax);
    // New nodes go to the front of their bucket's chain.
    node->Next = std::move(head);
    head = std::move(node);
    ++FCount;
    return true;
}

bool TSioKeyboardMapping::Get(const std::string& aKey, std::string& aValue) const
{
    // Cleared first, so a missing key leaves aValue empty.
    aValue.clear();
    for (const Node* n = FBuckets[SioMapHash(aKey, 0) % BucketCount].get(); n; n = n->Next.get())
        if (n->Key == aKey) {
            aValue = n->Value;
            return true;
        }
    return false;
}

void TSioKeyboardMapping::Clear()
{
    for (auto& b : FBuckets) {
        // Unlink iteratively: a long chain must not recurse deeply.
        while (b)
            b = std::move(b->Next);
    }
    FCount = 0;
}

namespace {

// A reader over a map image that refuses to read past its end.
struct ImageReader {
    const std::vector<uint8_t>& Bytes;
    size_t At = 0;

    bool Take(void* to, size_t n)
    {
        // Written as a subtraction, the test cannot overflow At + n; At never exceeds the image
        // size.
        if (Bytes.size() - At < n)
            return false;
        std::memcpy(to, Bytes.data() + At, n);
        At += n;
        return true;
    }
    bool String(std::string& s)
    {
        uint8_t length = 0;
        // A length above 63 is refused, since Add could never have stored such a string.
        if (!Take(&length, 1) || length > SioKeyStringMax || Bytes.size() - At < length)
            return false;
        s.assign(reinterpret_cast<const char*>(Bytes.data() + At), length);
        At += length;
        return true;
    }
};

} // namespace

bool TSioKeyboardMapping::LoadFromBinary(const std::vector<uint8_t>& aImage)
{
    Clear();
    ImageReader r{aImage};
    char magic[4];
    uint32_t count = 0;
    if (!r.Take(magic, 4) || std::memcmp(magic, SioMapMagic, 4) != 0 || !r.Take(&count, 4))
        return false;
    // Each record takes at least two bytes: a count beyond that is a lie.
    if (count > (aImage.size() - r.At) / 2)
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        std::string key, value;
        if (!r.String(key) || !r.String(value)) {
            Clear();
            return false;
        }
        // Duplicate keys in an image keep their first value, because Add refuses the rest.
        Add(key, value);
    }
    return true;
}

bool TSioKeyboardMapping::LoadFromFile(const std::string& aName)
{
    std::vector<uint8_t> bytes;
    return SioReadFileBytes(aName, bytes) && LoadFromBinary(bytes);
}

bool TSioKeyboardMapping::LoadFromRes(uintptr_t, const std::string& aName)
{
    // Clearing before the read is what leaves the table empty when the resource is missing.
    Clear();
    std::vector<uint8_t> bytes;
    return SioReadResourceBytes(aName, bytes) && LoadFromBinary(bytes);
}

bool TSioKeyboardMapping::LoadFromTextFile(const std::string& aName)
{
    std::ifstream in(aName);
    if (!in)
        return false;
    // The table is cleared only after the file opens, so an unopenable file keeps the current
    // entries.
    Clear();
    std::string line;
    while (std::getline(in, line)) {
        // Trailing blanks, tabs and the CR of CRLF line ends are stripped. Empty lines and lines
        // starting with '*' are skipped.
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\t'))
            line.pop_back();
        if (line.empty() || line[0] == '*')
            continue;
        std::istringstream words(line);
        std::string key, value;
        // The first two whitespace-separated words are the key and the value. Further words are
        // ignored, and a line with a single word adds nothing.
        if (words >> key >> value)
            Add(key, value);
    }
    return true;
}

std::vector<uint8_t> TSioKeyboardMapping::StoreToBinary() const
{
    std::vector<uint8_t> out(SioMapMagic, SioMapMagic + 4);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(uint8_t(uint32_t(FCount) >> shift));
    // Entries are written bucket by bucket, newest first within each chain. Reloading through Add
    // reverses each chain but restores the same pairs.
    for (const auto& bucket : FBuckets)
        for (const Node* n = bucket.get(); n; n = n->Next.get())
            for (const std::string* s : {&n->Key, &n->Value}) {
                // One length byte suffices because Add keeps every string at 63 characters or
                // less.
                out.push_back(uint8_t(s->size()));
                out.insert(out.end(), s->begin(), s->end());
            }
    out.insert(out.end(), SioMapMagic, SioMapMagic + 4);
    return out;
}

bool TSioKeyboardMapping::StoreToBinFile(const std::string& aName) const
{
    return SioWriteFileBytes(aName, StoreToBinary());
}

bool TSioKeyboardMapping::DebugPrint(const std::string& aName) const
{
    std::ofstream out(aName, std::ios::trunc);
    for (int i = 0; i < BucketCount; ++i) {
        out << "---" << i << "---\n";
        for (const Node* n = FBuckets[size_t(i)].get(); n; n = n->Next.get()) {
            char line[160];
            // Key and value are padded to 20 columns each; two 63-character strings plus the line
            // end still fit in 160 bytes.
            std::snprintf(line, sizeof line, "%-20s%-20s\n", n->Key.c_str(), n->Value.c_str());
            out << line;
        }
    }
    // The mean is the average chain length over the 57 buckets.
    out << "Count: " << FCount << " (mean: " << double(FCount) / BucketCount << ")\n";
    return bool(out);
}
