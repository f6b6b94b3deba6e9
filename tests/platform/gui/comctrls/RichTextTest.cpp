/*
 * Checks the rich text reader and writer on their own, with no window. Sample builds a
 * three-paragraph TRichDocument mixing alignments, character formats, a surrogate pair and
 * characters that RTF must escape. Writing it, reading it back and writing again must give the
 * same document and the same bytes. Other tests feed RTF in forms other writers produce, broken
 * input and a hundred thousand nested groups, then check the text and formats ReadRichText
 * recovers. PlainRichDocument's split of plain text into paragraphs is checked last.
 */
#include "platform/gui/comctrls/RichText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A default-constructed format with no attribute set.
TRichCharFormat Plain()
{
    return {};
}

TRichDocument Sample()
{
    TRichDocument d;
    TRichCharFormat bold;
    bold.Bold = true;
    bold.FontName = "Arial";
    bold.HalfPoints = 24;
    TRichCharFormat red;
    red.Color = 0x0000FF;
    red.Italic = true;
    red.Underline = true;
    TRichCharFormat struck;
    struck.StrikeOut = true;
    struck.FontName = "Courier New";
    d.Paragraphs[0].Alignment = raCenter;
    d.Paragraphs[0].Append(u"Label ", Plain());
    d.Paragraphs[0].Append(u"Z\u00E9lt {1}", bold);
    d.Paragraphs.emplace_back();
    // A surrogate pair, a tab and a backslash, which the writer has to encode to pass the
    // seven-bit check below.
    d.Paragraphs[1].Append(u"\u65E5\u672C\u8A9E \U0001F600\tend\\", red);
    d.Paragraphs[1].Append(u"x", struck);
    d.Paragraphs.emplace_back();
    // The third paragraph has only an alignment and no runs, so the writer must keep a paragraph
    // with no text.
    d.Paragraphs[2].Alignment = raRight;
    return d;
}

TEST(RichText, WriteReadWriteGivesTheSameBytesAndDocument)
{
    const TRichDocument original = Sample();
    const AnsiString first = WriteRichText(original);
    // Seven-bit text throughout.
    for (char c : first)
        EXPECT_LT(static_cast<unsigned char>(c), 0x80);
    TRichDocument read;
    ASSERT_TRUE(ReadRichText(first, read));
    EXPECT_EQ(read, original);
    // Writing what was read gives the first bytes again, so equal documents write alike.
    EXPECT_EQ(WriteRichText(read), first);
    // Text joins paragraphs with CR LF; the empty third paragraph leaves the final CR LF.
    EXPECT_EQ(read.Text(), u"Label Z\u00E9lt {1}\r\n\u65E5\u672C\u8A9E \U0001F600\tend\\x\r\n");
}

// One reader case: the RTF input and the text expected from Text().
struct TReadCase {
    const char* Rtf;
    const char16_t* Text;
};

TEST(RichText, ReadsTheCommonSubsetOfOtherWriters)
{
    const TReadCase cases[] = {
        // Escaped bytes in the document's code page, and in a font's.
        {"{\\rtf1\\ansi\\ansicpg1252 caf\\'e9}", u"caf\u00E9"},
        {"{\\rtf1\\ansi\\ansicpg1251 \\'c4\\'e0}", u"\u0414\u0430"},
        {"{\\rtf1{\\fonttbl{\\f0\\fcharset128 MS Gothic;}}\\f0 \\'93\\'fa}", u"\u65E5"},
        // Unicode escapes skip their fallback, however long \uc says it is.
        {"{\\rtf1\\uc2 \\u26085\\'93\\'fa!}", u"\u65E5!"},
        {"{\\rtf1 \\u-10179?\\u-8704?}", u"\U0001F600"},
        // Destinations that are not text are skipped; a field keeps its result.
        {"{\\rtf1{\\*\\generator Writer;}{\\info{\\title T}}a{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt "
         "link}}}",
         u"alink"},
        {"{\\rtf1 a{\\*\\unknowndestination hidden}b}", u"ab"},
        // Paragraphs and line breaks; raw line ends are no text.
        {"{\\rtf1 one\\par two\\line three\r\nfour\\\nfive}", u"one\r\ntwo\r\nthreefour\r\nfive"},
        {"{\\rtf1 \\{x\\}\\\\ \\tab\\emdash\\~}", u"{x}\\ \t\u2014\u00A0"},
        // Broken input: what can be read is read.
        {"{\\rtf1 unclosed {\\b group", u"unclosed group"},
        {"{\\rtf1 a}}}} trailing", u"a"},
        {"{\\rtf1 \\'zz\\'4", u"zz4"},
        {"{\\rtf1 \\u999999999999999 x}", u"\uFFFF"},
    };
    for (const TReadCase& c : cases) {
        TRichDocument d;
        // Each case must parse; the RTF goes into the failure message to tell the cases apart.
        ASSERT_TRUE(ReadRichText(c.Rtf, d)) << c.Rtf;
        EXPECT_EQ(d.Text(), c.Text) << c.Rtf;
    }
    TRichDocument untouched = Sample();
    // Input without the RTF header is refused, and the document passed in is left as it was.
    EXPECT_FALSE(ReadRichText("plain text", untouched));
    EXPECT_EQ(untouched, Sample());
}

TEST(RichText, FormatsFollowGroupsAndTables)
{
    TRichDocument d;
    // Colour table entry 0 is empty, so \cf1 takes red 0, green 128, blue 255, which is 0xFF8000
    // in COLORREF order.
    ASSERT_TRUE(ReadRichText("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}"
                             "{\\colortbl;\\red0\\green128\\blue255;}"
                             "\\qc\\f1\\fs30 a{\\b\\cf1 b}\\i c\\plain d\\par\\pard e}",
                             d));
    ASSERT_EQ(d.Paragraphs.size(), 2u);
    EXPECT_EQ(d.Paragraphs[0].Alignment, raCenter);
    // \pard resets the paragraph, so the second one is left-aligned after \qc.
    EXPECT_EQ(d.Paragraphs[1].Alignment, raLeft);
    const auto& runs = d.Paragraphs[0].Runs;
    // Runs split at each format change. They are a in Times at 15 points, b bold in colour 1, c
    // italic after the group closed, and d after \plain.
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].Format.FontName, "Times New Roman");
    EXPECT_EQ(runs[0].Format.HalfPoints, 30);
    EXPECT_TRUE(runs[1].Format.Bold);
    EXPECT_EQ(runs[1].Format.Color, 0xFF8000);
    EXPECT_FALSE(runs[2].Format.Bold);
    EXPECT_TRUE(runs[2].Format.Italic);
    // \plain resets every character attribute to the defaults, font and size included.
    EXPECT_EQ(runs[3].Format, TRichCharFormat());
}

TEST(RichText, AFontNameWithATabReadsBackAsWritten)
{
    // Seen from outside: a tab inside a font table entry. The name keeps no
    // tab, so what is written reads back to the same document.
    TRichDocument d;
    ASSERT_TRUE(ReadRichText("{\\rtf1{\\fonttbl{\\f0\\fnil MS\tGothic;}}\\f0 a}", d));
    ASSERT_EQ(d.Paragraphs[0].Runs.size(), 1u);
    // The tab is dropped from the name.
    EXPECT_EQ(d.Paragraphs[0].Runs[0].Format.FontName, "MSGothic");
    TRichDocument reread;
    ASSERT_TRUE(ReadRichText(WriteRichText(d), reread));
    EXPECT_EQ(reread, d);
}

TEST(RichText, DeepNestingIsReadFlat)
{
    std::string rtf = "{\\rtf1 ";
    // A hundred thousand nested groups, each turning bold on.
    for (int i = 0; i < 100000; ++i)
        rtf += "{\\b ";
    rtf += "deep";
    for (int i = 0; i < 100000; ++i)
        rtf += "}";
    rtf += " after}";
    TRichDocument d;
    ASSERT_TRUE(ReadRichText(rtf, d));
    // The braces leave only the text; the space after the last closing brace is text.
    EXPECT_EQ(d.Text(), u"deep after");
    EXPECT_TRUE(d.Paragraphs[0].Runs[0].Format.Bold);
    // Bold ends with its groups, so the run after them is plain.
    EXPECT_FALSE(d.Paragraphs[0].Runs.back().Format.Bold);
}

TEST(RichText, PlainTextSplitsIntoParagraphs)
{
    // CR LF, a lone CR and a lone LF each end a paragraph, and the trailing LF leaves a fourth,
    // empty one.
    const TRichDocument d = PlainRichDocument(u"a\r\nb\rc\n");
    EXPECT_EQ(d.Paragraphs.size(), 4u);
    // Text with a CR separator puts one between each pair of the four paragraphs.
    EXPECT_EQ(d.Text(u"\r"), u"a\rb\rc\r");
}

} // namespace
