#pragma once
// Key names to texts: a key's code to a key name, a key name to a VT100 key
// name, a VT100 key name to the bytes to send. Loaded from a binary image (a
// file or a compiled-in resource) or a text file, stored as a binary image.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Names and values are at most 63 characters.
constexpr size_t SioKeyStringMax = 63;
// The magic at both ends of a binary map image.
constexpr char SioMapMagic[] = "AHT3";

// The hash of a map: h = (h << 4) + byte, folding the top nibble back in.
uint32_t SioMapHash(const std::string& text, uint32_t seed);

class TSioKeyboardMapping {
public:
    static constexpr int BucketCount = 57;

    // False when the key exists already.
    bool Add(const std::string& aKey, const std::string& aValue);
    // Empty when absent.
    bool Get(const std::string& aKey, std::string& aValue) const;
    void Clear();
    int Count() const { return FCount; }
    // False (and the table empty) when the image is not a valid map.
    bool LoadFromBinary(const std::vector<uint8_t>& aImage);
    bool LoadFromFile(const std::string& aName);
    // The resource of the program by name (":/rcdata/<name>"); a missing
    // resource leaves the table empty.
    bool LoadFromRes(uintptr_t aInstance, const std::string& aName);
    bool LoadFromTextFile(const std::string& aName);
    std::vector<uint8_t> StoreToBinary() const;
    bool StoreToBinFile(const std::string& aName) const;
    bool DebugPrint(const std::string& aName) const;

private:
    struct Node {
        std::unique_ptr<Node> Next;
        std::string Key;
        std::string Value;
    };
    std::array<std::unique_ptr<Node>, BucketCount> FBuckets;
    int FCount = 0;
};

// Helpers shared by the two maps' loaders.
bool SioReadFileBytes(const std::string& aName, std::vector<uint8_t>& aBytes);
bool SioReadResourceBytes(const std::string& aName, std::vector<uint8_t>& aBytes);
bool SioWriteFileBytes(const std::string& aName, const std::vector<uint8_t>& aBytes);
