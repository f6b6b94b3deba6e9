/*
 * Checks TIniDocument, a profile file held as bytes. Reads follow the profile lookup rules, and
 * must give the same result whether they scan the text or go through the index built by
 * IndexSections. Writes add, replace or delete keys and whole sections while leaving every other
 * byte alone. The encoding is taken from the byte order mark and changes only when a written
 * character cannot be held. TIniBatchDocument must end with the same bytes and the same "changed"
 * results as the same writes made one by one on a TIniDocument.
 */
#include "platform/os/IniDocument.h"

#include "tests/platform/os/OsTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using ostest::Utf16BE;
using ostest::Utf16LE;
using std::nullopt;

// Each row gives file text, a section and key to ask for, and the value expected, or nullopt when
// the lookup finds nothing.
TEST(IniDocument, ReadsValuesByTheProfileRules)
{
    struct Row {
        const char* What;
        std::string File;
        const char* Section;
        // Blanks and tabs around keys and values are trimmed, and names compare ignoring case,
        // including 8-bit letters. One matching pair of surrounding quotes is stripped. The first
        // duplicate key wins, but a later section of the same name is searched when an earlier one
        // lacks the key, so "b" is found as 3 in [s]. A leading blank inside the brackets is part
        // of the section name.
        const char* Key;
        std::optional<std::string> Value;
    } rows[] = {
        {"plain", "[Sec]\r\nKey=Value\r\n", "Sec", "Key", "Value"},
        {"case of section and key", "[sEc]\r\nkEY=v\r\n", "SEC", "key", "v"},
        {"no final newline", "[S]\r\nk=last", "S", "k", "last"},
        {"blanks around everything", "  [S]  \r\n   Key   =   spaced value   \r\n", "S", "Key",
         "spaced value"},
        {"tabs", "[S]\n\tKey\t=\tv\t\n", "S", "Key", "v"},
        {"blanks in the asked key", "[S]\nKey=v\n", "S", "  Key ", "v"},
        {"first duplicate wins", "[S]\nk=first\nk=second\n", "S", "k", "first"},
        {"later section of the same name", "[S]\na=1\n[T]\nb=2\n[s]\nb=3\n", "S", "b", "3"},
        {"double quotes", "[S]\nk=\"quoted \"\n", "S", "k", "quoted "},
        {"single quotes", "[S]\nk='x'\n", "S", "k", "x"},
        {"only one pair of quotes", "[S]\nk=\"\"x\"\"\n", "S", "k", "\"x\""},
        {"mismatched quotes stay", "[S]\nk=\"x'\n", "S", "k", "\"x'"},
        {"a lone quote stays", "[S]\nk=\"\n", "S", "k", "\""},
        {"empty quotes", "[S]\nk=\"\"\n", "S", "k", ""},
        {"empty value", "[S]\nk=\n", "S", "k", ""},
        {"equals sign in the value", "[S]\nk=a=b\n", "S", "k", "a=b"},
        {"comment line", "[S]\n;k=hidden\n", "S", ";k", nullopt},
        {"commented key", "[S]\n ; k=hidden\n", "S", "k", nullopt},
        {"key before any section", "k=v\n[S]\n", "S", "k", nullopt},
        {"other section", "[A]\nk=v\n[B]\n", "B", "k", nullopt},
        {"section with a leading blank", "[ Extra Text0]\r\nENGLISH=Hello\r\n", " Extra Text0", "ENGLISH",
         "Hello"},
        {"the blank is part of the name", "[ Extra Text0]\r\nENGLISH=Hello\r\n", "Extra Text0", "ENGLISH",
         nullopt},
        {"bracket inside a section name", "[a]b]\nk=v\n", "a]b", "k", "v"},
        {"no closing bracket", "[S\nk=v\n", "S", "k", "v"},
        {"lone CR ends lines", "[S]\rk=v\rk2=w", "S", "k2", "w"},
        {"line without equals sign", "[S]\njunk\n", "S", "junk", nullopt},
        {"empty key", "[S]\n=v\n", "S", "", "v"},
        {"Windows-1252 letters ignore case", "[S]\n\xC4rger=1\n", "S", "\xE4RGER", "1"},
        {"in sections too", "[\xC4nderung]\nk=1\n", "\xE4NDERUNG", "k", "1"},
        {"missing section", "", "S", "k", nullopt},
        {"keys of other letters before it", "[S]\nalpha=1\nBeta=2\nbeta=3\n", "S", "BETA", "2"},
        {"a key led by blanks after others", "[S]\nx=1\n \tKey=2\n", "S", "key", "2"},
        {"a section led by blanks ends the one before", "[S]\na=1\n  [T]\nk=2\n", "S", "k", nullopt},
        {"a line of the key's letter that is no key", "[S]\nkjunk\nk=v\n", "S", "k", "v"},
        {"a key after an 8-bit letter's line", "[S]\n\xC4x=1\nk=2\n", "S", "k", "2"},
    };
    for (const auto& row : rows) {
        TIniDocument document(row.File);
        // Read<char> is done once by scanning the text.
        EXPECT_EQ(row.Value, document.Read<char>(row.Section, row.Key)) << row.What;
        // The section index finds the same.
        document.IndexSections();
        // After IndexSections the same read must agree, so the index keeps the scan's rules.
        EXPECT_EQ(row.Value, document.Read<char>(row.Section, row.Key)) << row.What << " (indexed)";
    }
}

// Lengthening section A shifts the offset of every later section. The reads right after the write
// must not use offsets taken before it.
TEST(IniDocument, AWriteDropsTheSectionIndex)
{
    TIniDocument document(std::string("[A]\r\na=1\r\n[B]\r\nb=2\r\n"));
    document.IndexSections();
    EXPECT_TRUE(document.Write<char>("A", "longer key", "moves every later offset"));
    EXPECT_EQ("2", document.Read<char>("b", "B"));
    EXPECT_EQ("moves every later offset", document.Read<char>("a", "LONGER KEY"));
    // Rebuilding the index afterwards still finds B, and finds nothing for a section that does not
    // exist.
    document.IndexSections();
    EXPECT_EQ("2", document.Read<char>("b", "B"));
    EXPECT_EQ(nullopt, document.Read<char>("C", "c"));
}

// The encoding comes from the byte order mark: none means 8-bit ANSI. Wide reads convert ANSI text
// through the code page. ANSI reads give '?' for a character the code page lacks. Bytes() returns
// the file unchanged after reads.
TEST(IniDocument, EncodingsComeFromTheByteOrderMark)
{
    struct Row {
        const char* What;
        std::string File;
        TIniEncoding Encoding;
        std::u16string Wide;
        std::string Ansi;
    } rows[] = {
        {"8-bit", "[S]\r\nk=\xE9\x80\r\n", TIniEncoding::Ansi, u"\u00E9\u20AC", "\xE9\x80"},
        {"UTF-16LE", Utf16LE(u"[S]\r\nk=\u00E9\u4E2D\r\n"), TIniEncoding::Utf16LE, u"\u00E9\u4E2D", "\xE9?"},
        {"UTF-16BE", Utf16BE(u"[S]\r\nk=\u00E9\u4E2D\r\n"), TIniEncoding::Utf16BE, u"\u00E9\u4E2D", "\xE9?"},
        {"UTF-8", "\xEF\xBB\xBF[S]\nk=\xC3\xA9\xE4\xB8\xAD\n", TIniEncoding::Utf8, u"\u00E9\u4E2D", "\xE9?"},
    };
    for (const auto& row : rows) {
        TIniDocument document(row.File);
        EXPECT_EQ(row.Encoding, document.Encoding()) << row.What;
        EXPECT_EQ(row.Wide, document.Read<char16_t>(u"s", u"K")) << row.What;
        EXPECT_EQ(row.Ansi, document.Read<char>("s", "K")) << row.What;
        EXPECT_EQ(row.File, document.Bytes()) << row.What;
    }
}

// A wide name that has no form in the code page must match nothing. A write with it must fail and
// leave the bytes untouched.
TEST(IniDocument, NamesThatTheFileCannotHoldMatchNothing)
{
    // "?" is what U+4E2D becomes in Windows-1252; it must not find the key "?".
    TIniDocument document(std::string("[S]\n?=question\n"));
    EXPECT_EQ(nullopt, document.Read<char16_t>(u"S", u"\u4E2D"));
    EXPECT_FALSE(document.Write<char16_t>(u"S", u"\u4E2D", nullopt));
    EXPECT_EQ("[S]\n?=question\n", document.Bytes());
}

// Covers the three list functions on one file, read by scanning and through the index.
TEST(IniDocument, ListsNamesOnceEach)
{
    TIniDocument document(std::string("x=0\n[One]\na=1\n;c=2\nB = 2\nA=3\njunk\n[two]\n[ONE]\nc=4\n"));
    for (const char* how : {"scanned", "indexed"}) {
        SCOPED_TRACE(how);
        // Each section is listed once, in its first spelling; "x" before any section belongs to
        // none.
        EXPECT_EQ((std::vector<std::string>{"One", "two"}), document.SectionNames<char>());
        // Keys come from every section named "one". Comment and junk lines are skipped, and "A" is
        // dropped as a case-repeat of "a", so "c" comes from [ONE].
        EXPECT_EQ((std::vector<std::string>{"a", "B", "c"}), document.KeyNames<char>("one"));
        // SectionLines keeps junk and case-repeats but drops comments, and trims blanks around '='
        // ("B = 2" becomes "B=2").
        EXPECT_EQ((std::vector<std::u16string>{u"a=1", u"B=2", u"A=3", u"junk", u"c=4"}),
                  document.SectionLines<char16_t>(u"One"));
        EXPECT_TRUE(document.KeyNames<char>("two").empty());
        EXPECT_TRUE(document.KeyNames<char>("three").empty());
        EXPECT_TRUE(document.SectionLines<char>("three").empty());
        // The same lists when reads go through the section index.
        document.IndexSections();
    }
}

// Key nullopt deletes the whole section, and Value nullopt deletes the key. An empty After means
// the write must report no change and leave Before as it was.
struct TEditRow {
    const char* What;
    std::string Before;
    const char* Section;
    std::optional<const char*> Key;
    std::optional<const char*> Value;
    std::string After; // empty: nothing changes
};

TEST(IniDocument, EditsKeepEveryOtherByte)
{
    // Covered here: a new key goes after the section's last non-blank line, a replaced key keeps
    // its spelling and indentation, an unchanged value leaves the bytes alone, a new line copies
    // the file's line ending (CRLF when there is none), and deletes remove every copy of the key
    // or section.
    TEditRow rows[] = {
        {"add a key before the blank lines", "[A]\r\na=1\r\n\r\n[B]\r\nb=2\r\n", "A", "c", "3",
         "[A]\r\na=1\r\nc=3\r\n\r\n[B]\r\nb=2\r\n"},
        {"replace keeps the key's spelling", "[A]\r\n  KeY = old ; not a comment\r\nz=1\r\n", "a", "key",
         "new", "[A]\r\n  KeY=new\r\nz=1\r\n"},
        {"replace the first of duplicates", "[A]\nk=1\nk=2\n", "A", "k", "9", "[A]\nk=9\nk=2\n"},
        {"same value changes nothing", "[A]\r\nk=v\r\n", "A", "k", "v", ""},
        {"same value keeps the spacing", "[A]\r\n k =  v \r\n", "A", "K", "v", ""},
        {"add after a last line without newline", "[A]\r\na=1", "A", "b", "2", "[A]\r\na=1\r\nb=2"},
        {"new section after a last line without newline", "[A]\r\na=1", "B", "b", "2",
         "[A]\r\na=1\r\n[B]\r\nb=2\r\n"},
        {"LF files get LF lines", "[A]\na=1\n", "B", "b", "2", "[A]\na=1\n[B]\nb=2\n"},
        {"empty file", "", "S", "k", "v", "[S]\r\nk=v\r\n"},
        {"section header alone", "[A]\r\n", "A", "k", "v", "[A]\r\nk=v\r\n"},
        {"after a comment in the section", "[A]\r\n; note\r\n\r\n", "A", "k", "v",
         "[A]\r\n; note\r\nk=v\r\n\r\n"},
        {"into the first of two sections", "[A]\na=1\n[a]\nb=2\n", "A", "c", "3",
         "[A]\na=1\nc=3\n[a]\nb=2\n"},
        {"empty value", "[A]\r\nk=v\r\n", "A", "k", "", "[A]\r\nk=\r\n"},
        {"delete every copy of a key", "[A]\r\nk=1\r\nx=2\r\nK=3\r\n", "A", "k", nullopt, "[A]\r\nx=2\r\n"},
        {"delete a missing key", "[A]\r\nk=1\r\n", "A", "q", nullopt, ""},
        {"delete every section of the name", "; top\r\n[A]\r\na=1\r\n\r\n[B]\r\nb=2\r\n[a]\r\nc=3\r\n", "A",
         nullopt, nullopt, "; top\r\n[B]\r\nb=2\r\n"},
        {"delete a missing section", "[A]\r\n", "B", nullopt, nullopt, ""},
        {"garbage lines stay", "\x01\x02junk\r\n[A]\r\n\xFF\xFE=\r\n", "A", "k", "v",
         "\x01\x02junk\r\n[A]\r\n\xFF\xFE=\r\nk=v\r\n"},
    };
    for (const auto& row : rows) {
        TIniDocument document(row.Before);
        // Write returns whether the bytes changed.
        bool changed = document.Write<char>(row.Section, row.Key, row.Value);
        EXPECT_EQ(!row.After.empty(), changed) << row.What;
        EXPECT_EQ(row.After.empty() ? row.Before : row.After, document.Bytes()) << row.What;
        // A run of writes makes the same edit.
        TIniBatchDocument batch{TIniDocument(row.Before)};
        EXPECT_EQ(batch.Write<char>(row.Section, row.Key, row.Value), changed) << row.What;
        EXPECT_EQ(batch.Document().Bytes(), document.Bytes()) << row.What;
    }
}

// A run of writes on the document cut at its sections ends with exactly the
// bytes that the same writes one by one give, whatever the file and the writes.
TEST(IniDocument, ARunOfWritesEditsAsSingleWritesDo)
{
    // A fixed seed makes every run build the same files and writes.
    uint32_t state = 2024;
    // A linear congruential step. The low 8 bits are shifted away before taking the remainder, so
    // the result lies in [0, below).
    auto next = [&](uint32_t below) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % below;
    };
    // Case variants, blank-padded keys and an empty section name test the name matching.
    const char* const sections[] = {"A", "a", "B", "Slot1", "slot1", "C d", ""};
    const char* const keys[] = {"k", "K", " k ", "name", "x", "Name"};
    const char* const ends[] = {"\r\n", "\n", "\r"};
    const char* const lines[] = {"; comment", "",
                                 "  ",        "junk without equals",
                                 "k=1",       "name = \"quoted\"",
                                 "x=",        "\xFF\xFE=odd",
                                 "k = 2 "};
    for (int round = 0; round < 300; ++round) {
        // Half the files start with a UTF-8 byte order mark.
        std::string text = next(2) ? "" : "\xEF\xBB\xBF";
        const char* end = ends[next(3)];
        // Up to 13 lines. A third of them are section headers; the rest are comments, blanks, junk
        // or keys.
        for (int line = 0, count = int(next(14)); line < count; ++line) {
            if (next(3) == 0)
                text += std::string("[") + sections[next(7)] + "]";
            else
                text += lines[next(9)];
            // The last line sometimes has no line ending. Within a line, the file's own ending is
            // used 5 times in 6, otherwise a random one, so endings are mixed.
            if (line + 1 < count || next(2))
                text += next(6) ? end : ends[next(3)];
        }
        TIniDocument single(text);
        TIniBatchDocument batch(single);
        for (int write = 0; write < 12; ++write) {
            const std::string section = sections[next(7)];
            const std::string key = keys[next(6)];
            const std::string value = "v" + std::to_string(next(3));
            // kind 0 (1 in 10) deletes the section, kind 1 deletes the key, kind 2 is a wide
            // write, and the others set the value.
            const uint32_t kind = next(10);
            std::optional<std::string_view> k = key, v = value;
            if (kind == 0)
                k = v = nullopt;
            else if (kind == 1)
                v = nullopt;
            bool changed;
            if (kind == 2) {
                // A wide write of a character the ANSI code page lacks.
                const std::u16string wide = u"\u4E0A" + std::u16string(value.begin(), value.end());
                const std::u16string wideSection(section.begin(), section.end());
                const std::u16string wideKey(key.begin(), key.end());
                changed = single.Write<char16_t>(wideSection, std::u16string_view(wideKey),
                                                 std::u16string_view(wide));
                EXPECT_EQ(batch.Write<char16_t>(wideSection, std::u16string_view(wideKey),
                                                std::u16string_view(wide)),
                          changed);
            } else {
                changed = single.Write<char>(section, k, v);
                EXPECT_EQ(batch.Write<char>(section, k, v), changed) << text;
            }
            // Stops the round at the first divergence and prints the file that caused it.
            ASSERT_EQ(batch.Document().Bytes(), single.Bytes())
                << "round " << round << ", write " << write << ", file:\n"
                << text;
        }
    }
}

// A wide write changes the file's encoding only when the code page cannot hold a character.
TEST(IniDocument, WideWritesChooseTheEncoding)
{
    {
        TIniDocument document(std::string("[A]\r\n"));
        EXPECT_TRUE(document.Write<char16_t>(u"A", u"k", u"\u00E9"));
        EXPECT_EQ("[A]\r\nk=\xE9\r\n", document.Bytes()) << "the code page holds it: the file stays 8-bit";
    }
    {
        TIniDocument document(std::string("[A]\r\nold=\xE9\x80\r\n"));
        // The character is missing from the code page, so the whole file becomes UTF-16LE. The old
        // 8-bit value is converted too and still reads back as the same bytes.
        EXPECT_TRUE(document.Write<char16_t>(u"A", u"k", u"\u4E2D"));
        EXPECT_EQ(TIniEncoding::Utf16LE, document.Encoding());
        EXPECT_EQ(Utf16LE(u"[A]\r\nold=\u00E9\u20AC\r\nk=\u4E2D\r\n"), document.Bytes());
        EXPECT_EQ("\xE9\x80", document.Read<char>("A", "old"));
    }
    {
        TIniDocument document(Utf16LE(u"[A]\r\n"));
        // An ANSI write into a UTF-16 file is converted to UTF-16.
        EXPECT_TRUE(document.Write<char>("A", "k", "\xE9"));
        EXPECT_EQ(Utf16LE(u"[A]\r\nk=\u00E9\r\n"), document.Bytes()) << "8-bit text goes in converted";
    }
    {
        TIniDocument document(Utf16BE(u"[A]\r\n"));
        EXPECT_TRUE(document.Write<char16_t>(u"A", u"k", u"\u4E2D"));
        // A big-endian file stays big-endian.
        EXPECT_EQ(Utf16BE(u"[A]\r\nk=\u4E2D\r\n"), document.Bytes());
    }
    {
        TIniDocument document(std::string("\xEF\xBB\xBF[A]\n"));
        EXPECT_TRUE(document.Write<char>("A", "k", "\xE9"));
        // A UTF-8 file keeps its mark, so the 8-bit value is stored as UTF-8.
        EXPECT_EQ("\xEF\xBB\xBF[A]\nk=\xC3\xA9\n", document.Bytes());
    }
    {
        // A document built from an encoding alone starts empty and uses CRLF line endings.
        TIniDocument document(TIniEncoding::Utf16LE);
        EXPECT_TRUE(document.Write<char16_t>(u"S", u"k", u"v"));
        EXPECT_EQ(Utf16LE(u"[S]\r\nk=v\r\n"), document.Bytes());
    }
}

// A UTF-16 file with an odd byte count: the last, unpaired byte survives the write after the
// edited text.
TEST(IniDocument, StrayLastByteOfAUtf16FileIsKept)
{
    std::string file = Utf16LE(u"[A]\r\n") + "\x41";
    TIniDocument document(file);
    EXPECT_TRUE(document.Write<char16_t>(u"A", u"k", u"v"));
    EXPECT_EQ(Utf16LE(u"[A]\r\nk=v\r\n") + "\x41", document.Bytes());
}

// Each pass replaces the same key. Values with '=', ';', brackets or 8-bit letters must read back
// exactly from the bytes that were written.
TEST(IniDocument, WrittenValuesReadBack)
{
    const char* values[] = {"", "plain", "with = sign", "trailing ; semicolon", "[bracket]", "\xE9\xE8"};
    TIniDocument document(TIniEncoding::Ansi);
    for (const char* value : values) {
        document.Write<char>("Section", "Key", value);
        EXPECT_EQ(std::string(value), TIniDocument(document.Bytes()).Read<char>("section", "KEY"));
    }
}

TEST(IniDocument, GarbageGivesNothingAndNeverBreaks)
{
    // 4096 bytes of a fixed pattern spread over all byte values, so no line structure can be
    // expected.
    std::string junk;
    for (int i = 0; i < 4096; ++i)
        junk.push_back(static_cast<char>((i * 7919) % 256));
    std::string longLine = "[S]\nk=" + std::string(1 << 20, 'x');
    TIniDocument junkDocument(junk);
    EXPECT_EQ(nullopt, junkDocument.Read<char16_t>(u"S", u"k"));
    // A write into junk still succeeds and can be read back from the new bytes.
    EXPECT_TRUE(junkDocument.Write<char>("S", "k", "v"));
    EXPECT_EQ("v", TIniDocument(junkDocument.Bytes()).Read<char>("S", "k"));
    // A 1 MiB value is returned whole.
    EXPECT_EQ(std::string(1 << 20, 'x'), TIniDocument(longLine).Read<char>("S", "k"));
    // Mark-like bytes followed by a NUL, then only CRs and LFs with a lone '[', must read as
    // nothing rather than fail.
    EXPECT_EQ(nullopt, TIniDocument(std::string("\xFF\xFE\x00", 3)).Read<char>("S", "k"));
    EXPECT_EQ(nullopt, TIniDocument(std::string("\r\r\r\n\n[")).Read<char>("", "k"));
}

// Name lists of large files: every name once, in file order, repeats in
// other case left out.
TEST(IniDocument, NameListsOfLargeFiles)
{
    constexpr int Sections = 300000, Keys = 100000;
    std::string text;
    std::vector<std::string> sections, keys;
    for (int i = 0; i < Sections; ++i) {
        sections.push_back("Section" + std::to_string(i));
        text += "[" + sections.back() + "]\r\nk=" + std::to_string(i) + "\r\n";
    }
    for (int i = 0; i < Sections; i += 3)
        text += "[SECTION" + std::to_string(i) + "]\r\nlater=1\r\n";
    text += "[Keys]\r\n";
    for (int i = 0; i < Keys; ++i) {
        keys.push_back("key" + std::to_string(i));
        text += keys.back() + "=" + std::to_string(i) + "\r\n";
    }
    for (int i = 0; i < Keys; i += 7)
        text += "KEY" + std::to_string(i) + "=again\r\n";
    sections.push_back("Keys");
    const TIniDocument document(text);
    EXPECT_EQ(sections, document.SectionNames<char>());
    EXPECT_EQ(keys, document.KeyNames<char>("keys"));
    // 299997 is divisible by 3, so its section has a later repeat, which adds "later".
    EXPECT_EQ((std::vector<std::string>{"k", "later"}), document.KeyNames<char>("section299997"));
    // 299999 is not divisible by 3, so its section holds only its own line.
    EXPECT_EQ((std::vector<std::string>{"k=299999"}), document.SectionLines<char>("Section299999"));
    // "KEY70" repeats "key70" (70 is divisible by 7), but the first copy, key70=70, wins over
    // "again".
    EXPECT_EQ("70", document.Read<char>("Keys", "KEY70"));
}

} // namespace
