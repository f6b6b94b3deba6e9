/*
 * Checks the keyword tables that the script reader dispatches on. ScriptCommands and ScriptKeys
 * are looked up through FindScriptCommand and FindScriptKey with a ScriptWord that carries both
 * the text and its KeywordCrc check value. The tests pin several things: which words are found and
 * which are refused, the command and value form of each word, its numeric range and store, and the
 * object type of each drawing block. They also pin which keys each block accepts and the point at
 * which its collected key slots equal the block's Complete mask.
 */
#include "label/ScriptKeywords.h"
#include "link/KeywordCrc.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Builds a word as the scanner would: the check value comes from KeywordCrc of the same text, so
// the finders see a consistent pair.
ScriptWord Word(std::string_view text)
{
    return ScriptWord{KeywordCrc(text), std::string(text)};
}

// Some other word with the given check value.
std::string WordWithCheck(uint32_t check)
{
    // Tries "W0", "W1" and so on until one hashes to the wanted check, then returns it; the loop
    // has no bound, so the test hangs if no such word is found.
    for (int i = 0;; ++i) {
        const std::string word = "W" + std::to_string(i);
        if (KeywordCrc(word) == check)
            return word;
    }
}

TEST(ScriptKeywords, EveryWordIsFoundByItsOwnText)
{
    std::set<uint32_t> commandChecks, keyChecks;
    for (const ScriptCommandEntry& entry : ScriptCommands()) {
        commandChecks.insert(entry.Check);
        // Entries with an empty Word are matched by check value alone, so they cannot be looked up
        // by their own text; their check still counts toward the uniqueness test below.
        if (entry.Word.empty())
            continue;
        EXPECT_EQ(entry.Check, KeywordCrc(entry.Word)) << entry.Word;
        // Pointer equality requires the finder to return the table's own entry, not an equal entry
        // somewhere else.
        EXPECT_EQ(FindScriptCommand(Word(entry.Word)), &entry) << entry.Word;
    }
    for (const ScriptKeyEntry& entry : ScriptKeys()) {
        keyChecks.insert(entry.Check);
        // Key entries have no empty-word case here, so every key must be found by its text.
        EXPECT_EQ(FindScriptKey(Word(entry.Word)), &entry) << entry.Word;
    }
    // No two words share a check value, so dispatch by it is unambiguous.
    EXPECT_EQ(commandChecks.size(), ScriptCommands().size());
    // A std::set drops duplicates, so equal sizes mean no check value occurs twice within either
    // table.
    EXPECT_EQ(keyChecks.size(), ScriptKeys().size());
}

TEST(ScriptKeywords, CommandRangesAndForms)
{
    // Forms with no integer bound (Line, None, ThreeIntegers) are listed with 0 and 0 as their
    // range.
    struct Case {
        std::string word;
        ScriptCommand command;
        ScriptValueForm form;
        int32_t minimum, maximum;
    } cases[] = {
        {"FIELD", ScriptCommand::Field, ScriptValueForm::Integer, 0, 9999},
        {"SET_DENSITY", ScriptCommand::SetDensity, ScriptValueForm::Integer, 0, 100},
        {"SET_SPEED", ScriptCommand::SetSpeed, ScriptValueForm::Integer, 100, 600},
        {"SET_PRINTHEAD_RESISTANCE", ScriptCommand::SetPrinterValue, ScriptValueForm::Integer, 1000, 1500},
        {"SET_PRINT_DELAY", ScriptCommand::SetPrinterValue, ScriptValueForm::Integer, 0, 3000},
        {"SET_FOILSAVE", ScriptCommand::SetPrinterValue, ScriptValueForm::Integer, 0, 99},
        {"SET_PRINTHEAD_SERIAL", ScriptCommand::SetPrinterValue, ScriptValueForm::Integer, 0, 99999},
        {"LABEL_TITLE", ScriptCommand::LabelTitle, ScriptValueForm::Line, 0, 0},
        {"READ_DATE", ScriptCommand::ReadDate, ScriptValueForm::None, 0, 0},
        {"SET_TIME", ScriptCommand::SetTime, ScriptValueForm::ThreeIntegers, 0, 0},
        // Wide enough for the widest label the label data dialog allows.
        {"LABEL_WIDTH", ScriptCommand::LabelWidth, ScriptValueForm::Integer, 0, 20000},
        {"LABEL_HEIGHT", ScriptCommand::LabelHeight, ScriptValueForm::Integer, 0, 10000},
    };
    // Several SET_ words share SetPrinterValue and differ only in their range and store, so each
    // is checked separately.
    for (const Case& c : cases) {
        const ScriptCommandEntry* entry = FindScriptCommand(Word(c.word));
        ASSERT_NE(entry, nullptr) << c.word;
        EXPECT_EQ(entry->Command, c.command) << c.word;
        EXPECT_EQ(entry->Form, c.form) << c.word;
        EXPECT_EQ(entry->Range.Minimum, c.minimum) << c.word;
        EXPECT_EQ(entry->Range.Maximum, c.maximum) << c.word;
    }
    // The date ranges are indexed day, month, year, the order ThreeNumbersOnOneLine reads them in.
    // Index 1 caps the month at 12, index 2 starts the year at 1970, and the first time range caps
    // at 23.
    EXPECT_EQ(SetDateRanges[1].Maximum, 12);
    EXPECT_EQ(SetDateRanges[2].Minimum, 1970);
    EXPECT_EQ(SetTimeRanges[0].Maximum, 23);
}

TEST(ScriptKeywords, SetAndReadWordsShareTheirStore)
{
    // A std::string loop variable lets "SET_" + name and "READ_" + name concatenate; with a const
    // char* they would not compile.
    for (std::string name :
         {"PRINTHEAD_RESISTANCE", "INHIBIT_LEVEL", "RELAY_LEVEL", "PRINT_DELAY", "PRINT_BUFFER",
          "TRAVERSE_FOIL", "FOILSAVE", "PRINT_LEVEL", "PRINTHEAD_SERIAL"}) {
        const ScriptCommandEntry* set = FindScriptCommand(Word("SET_" + name));
        const ScriptCommandEntry* read = FindScriptCommand(Word("READ_" + name));
        ASSERT_TRUE(set && read) << name;
        EXPECT_EQ(read->Command, ScriptCommand::ReadPrinterValue);
        // An equal Store means the SET_ and READ_ words of a pair address the same printer value.
        EXPECT_EQ(set->Store, read->Store) << name;
    }
}

TEST(ScriptKeywords, FurtherValuesAreKnownByCheckValueOnly)
{
    // These entries have no text in the table. WordWithCheck makes an arbitrary word with each
    // check value, so finding an entry proves it matches on the check value alone.
    struct Case {
        uint32_t set, read;
        int store;
        int32_t minimum, maximum;
    } cases[] = {
        {0x4A92, 0xBC43, pvFurtherA, 100, 450},
        {0x6DD8, 0xF282, pvFurtherB, 5, 50},
        {0x6F09, 0xF053, pvFurtherC, 0, 4},
    };
    for (const Case& c : cases) {
        const ScriptCommandEntry* set = FindScriptCommand(Word(WordWithCheck(c.set)));
        const ScriptCommandEntry* read = FindScriptCommand(Word(WordWithCheck(c.read)));
        ASSERT_TRUE(set && read);
        EXPECT_EQ(set->Command, ScriptCommand::SetPrinterValue);
        EXPECT_EQ(set->Store, c.store);
        EXPECT_EQ(set->Range.Minimum, c.minimum);
        EXPECT_EQ(set->Range.Maximum, c.maximum);
        EXPECT_EQ(read->Command, ScriptCommand::ReadPrinterValue);
        EXPECT_EQ(read->Store, c.store);
    }
}

TEST(ScriptKeywords, AnotherWordWithAKeywordsCheckValueIsUnknown)
{
    // DRAW_TEXT and X have text in their tables, so a word that only shares their check value is
    // refused; the text must match too.
    EXPECT_EQ(FindScriptCommand(Word(WordWithCheck(KeywordCrc("DRAW_TEXT")))), nullptr);
    EXPECT_EQ(FindScriptKey(Word(WordWithCheck(KeywordCrc("X")))), nullptr);
    // A word differing from LABEL_TITLE only in a non-ASCII last byte is unknown, as are the empty
    // word and a lowercase key, so matching is case-sensitive.
    EXPECT_EQ(FindScriptCommand(Word("LABEL_TITL\xC9")), nullptr);
    EXPECT_EQ(FindScriptCommand(Word("")), nullptr);
    EXPECT_EQ(FindScriptKey(Word("x")), nullptr);
}

TEST(ScriptKeywords, BlocksSetTheirObjectTypes)
{
    struct Case {
        std::string word;
        int32_t type;
    } cases[] = {{"DRAW_TEXT", 7},         {"DRAW_BARCODE", 10},       {"DRAW_GRAPHIC", 9},
                 {"DRAW_RECTANGLE", 1},    {"DRAW_FILL_RECTANGLE", 4}, {"DRAW_ROUNDED", 2},
                 {"DRAW_FILL_ROUNDED", 5}, {"DRAW_ELLIPSE", 0},        {"DRAW_FILL_ELLIPSE", 3},
                 {"DRAW_CIRCLE", 0},       {"DRAW_FILL_CIRCLE", 3},    {"DRAW_LINE", 8}};
    for (const Case& c : cases) {
        const ScriptCommandEntry* entry = FindScriptCommand(Word(c.word));
        ASSERT_NE(entry, nullptr) << c.word;
        ASSERT_EQ(entry->Command, ScriptCommand::DrawBlock);
        // For DrawBlock entries, Store holds the ScriptBlock whose entry gives the word and object
        // type. Circles share the ellipse types 0 and 3.
        const ScriptBlockEntry& block = ScriptBlockOf(ScriptBlock(entry->Store));
        EXPECT_EQ(block.Word, c.word);
        EXPECT_EQ(block.Type, c.type) << c.word;
    }
}

// Feeds keys to a block the way the reader does: returns the number of keys
// taken when the block completed, -1 when it did not, -2 when a key was refused.
int KeysToComplete(ScriptBlock block, const std::vector<std::string>& keys)
{
    // A bitmask of the slots filled so far; each accepted key ORs in its Slot, so repeating a key
    // changes nothing.
    ScriptKeySet read = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
        const ScriptKeyEntry* key = FindScriptKey(Word(keys[i]));
        if (!key)
            return -2;
        const ScriptKeyRule rule = ScriptKeyRuleOf(block, key->Key);
        if (!rule.Accepted)
            return -2;
        read |= rule.Slot;
        // Completion needs exact equality, not a superset. An accepted key whose slot lies outside
        // Complete therefore keeps the block from ever completing, as the filled circle given
        // LINE_WIDTH shows.
        if (read == ScriptBlockOf(block).Complete)
            return int(i + 1);
    }
    return -1;
}

TEST(ScriptKeywords, BlocksCompleteAtTheirLastWrittenKey)
{
    using V = std::vector<std::string>;
    const V picture = {"BITMAP_WIDTH", "BITMAP_HEIGHT", "DATA_SIZE", "DATA"};
    // Joins three key lists, so the picture keys can sit in the middle of a saved text or barcode
    // block.
    auto with = [](V a, const V& b, const V& c) {
        a.insert(a.end(), b.begin(), b.end());
        a.insert(a.end(), c.begin(), c.end());
        return a;
    };
    struct Case {
        std::string name;
        ScriptBlock block;
        V keys;
        int completesAt;
    } cases[] = {
        {"text as copied",
         sbText,
         {"LOCKED", "TEXT", "X", "Y", "ANGLE", "FONT", "BOLD", "ITALIC", "UNDERLINE", "INVERSE", "SIZE"},
         11},
        {"text as saved, with its picture", sbText,
         with({"UNICODE_TEXT", "X", "Y", "ANGLE", "FONT", "BOLD", "ITALIC", "UNDERLINE"}, picture,
              {"INVERSE", "SIZE"}),
         14},
        {"barcode as saved", sbBarcode,
         with({"X", "Y", "HEIGHT", "WIDTH", "ANGLE", "FONT", "SIZE"}, picture,
              {"BAR_WIDTH", "READABLE", "TEXT_POSITION", "ALIGNMENT", "BARTYPE", "TEXT"}),
         17},
        {"barcode with BARTYPE for its width",
         sbBarcode,
         {"X", "Y", "HEIGHT", "BARTYPE", "ANGLE", "FONT", "SIZE", "BAR_WIDTH", "READABLE", "TEXT"},
         10},
        {"graphic as saved",
         sbGraphic,
         {"X", "Y", "BITMAP_WIDTH", "BITMAP_HEIGHT", "WIDTH", "HEIGHT", "ANGLE", "DATA_SIZE", "DATA"},
         9},
        {"graphic as copied, raw",
         sbGraphic,
         {"LOCKED", "X", "Y", "BITMAP_WIDTH", "BITMAP_HEIGHT", "WIDTH", "HEIGHT", "ANGLE", "DATA"},
         9},
        {"graphic without picture data",
         sbGraphic,
         {"X", "Y", "BITMAP_WIDTH", "BITMAP_HEIGHT", "WIDTH", "HEIGHT", "ANGLE"},
         -1},
        {"rectangle", sbRectangle, {"LINE_WIDTH", "LOCKED", "X", "Y", "WIDTH", "HEIGHT"}, 6},
        {"filled rounded", sbFilledRounded, {"X", "Y", "WIDTH", "HEIGHT"}, 4},
        {"circle", sbCircle, {"LINE_WIDTH", "X", "Y", "RADIUS"}, 4},
        {"filled circle", sbFilledCircle, {"LOCKED", "X", "Y", "RADIUS"}, 4},
        {"filled circle with a line width never completes",
         sbFilledCircle,
         {"LINE_WIDTH", "X", "Y", "RADIUS"},
         -1},
        {"ellipse", sbEllipse, {"LINE_WIDTH", "X", "Y", "X_RADIUS", "Y_RADIUS"}, 5},
        {"horizontal line", sbLine, {"LOCKED", "X", "Y", "LINE_WIDTH", "WIDTH"}, 5},
        {"vertical line", sbLine, {"X", "Y", "LINE_WIDTH", "HEIGHT"}, 4},
        {"width in a circle", sbCircle, {"X", "WIDTH"}, -2},
        {"radius in a rectangle", sbRectangle, {"X", "RADIUS"}, -2},
        {"unicode text in a barcode", sbBarcode, {"UNICODE_TEXT"}, -2},
        {"bold in a barcode", sbBarcode, {"BOLD"}, -2},
        {"picture in a line", sbLine, {"DATA"}, -2},
    };
    // The number expected is the count of keys fed up to completion; keys after that point are
    // never looked at. The short barcode case completes without the picture, TEXT_POSITION and
    // ALIGNMENT keys, and a line completes with either WIDTH or HEIGHT.
    for (const Case& c : cases)
        EXPECT_EQ(KeysToComplete(c.block, c.keys), c.completesAt) << c.name;
}

TEST(ScriptKeywords, KeyForms)
{
    struct Case {
        std::string word;
        ScriptValueForm form;
        int32_t minimum, maximum;
        bool lenient;
    } cases[] = {
        {"X", ScriptValueForm::Float, -100, 2000, false},
        {"Y", ScriptValueForm::Float, -100, 999, false},
        {"LINE_WIDTH", ScriptValueForm::Float, 0, 99, false},
        {"ANGLE", ScriptValueForm::Integer, 0, 999, false},
        {"BAR_WIDTH", ScriptValueForm::Integer, 0, 99, true},
        {"BITMAP_WIDTH", ScriptValueForm::Integer, 0, 9999, false},
        {"BOLD", ScriptValueForm::Flag, 0, 0, false},
        {"BARTYPE", ScriptValueForm::Name, 0, 0, false},
        {"UNICODE_TEXT", ScriptValueForm::UnicodeLine, 0, 0, false},
        {"DATA", ScriptValueForm::Picture, 0, 0, false},
        {"LOCKED", ScriptValueForm::None, 0, 0, false},
    };
    for (const Case& c : cases) {
        const ScriptKeyEntry* key = FindScriptKey(Word(c.word));
        ASSERT_NE(key, nullptr) << c.word;
        EXPECT_EQ(key->Form, c.form) << c.word;
        EXPECT_EQ(key->Range.Minimum, c.minimum) << c.word;
        EXPECT_EQ(key->Range.Maximum, c.maximum) << c.word;
        // Of the keys listed, only BAR_WIDTH is lenient.
        EXPECT_EQ(key->Lenient, c.lenient) << c.word;
    }
}

} // namespace
