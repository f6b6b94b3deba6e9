#pragma once
// (character set, character) to (font, glyph), and the draw script that a
// run of text becomes: a list of font changes with the glyphs for each.
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

// The font name that stands for the terminal's own font.
constexpr const char* SioDefaultFontName = "<Default>";

class TSioCharSetMapping {
public:
    static constexpr int BucketCount = 199;

    // Maps every character from aFromChar to aToChar to the font and the
    // glyphs from aGlyph on; false, adding nothing, when any is mapped.
    bool Add(const std::string& aSetName, uint8_t aFromChar, uint8_t aToChar, const std::string& aFont,
             uint8_t aGlyph);
    // The font and glyph of a character; false when not mapped.
    bool Find(const std::string& aSetName, uint8_t aChar, std::string& aFont, uint8_t& aGlyph) const;
    void Clear();
    int Count() const { return FCount; }
    // Each font name once, in table order.
    void GetFontNames(std::vector<std::string>& aList) const;

    void GenerateDrawScript(const std::string& aSetName, const std::string& aText);
    // False when the script is empty.
    bool GetNextDrawCommand(std::string& aFont, std::string& aGlyphs);

    bool LoadFromBinary(const std::vector<uint8_t>& aImage);
    bool LoadFromFile(const std::string& aName);
    bool LoadFromRes(uintptr_t aInstance, const std::string& aName);
    // Lines of five fields: set, first character, last character, font,
    // first glyph; fields may be quoted, characters written as "\xNN".
    bool LoadFromTextFile(const std::string& aName);
    std::vector<uint8_t> StoreToBinary() const;
    bool StoreToBinFile(const std::string& aName) const;
    bool DebugPrint(const std::string& aName) const;

private:
    struct Node {
        std::unique_ptr<Node> Next;
        std::string SetName;
        std::string FontName;
        uint8_t Char = 0;
        uint8_t Glyph = 0;
    };
    const Node* FindNode(const std::string& aSetName, uint8_t aChar) const;
    void AddOne(const std::string& aSetName, uint8_t aChar, const std::string& aFont, uint8_t aGlyph);

    std::array<std::unique_ptr<Node>, BucketCount> FBuckets;
    int FCount = 0;
    struct ScriptNode {
        std::string Font;
        std::string Glyphs;
    };
    std::deque<ScriptNode> FScript;
};
