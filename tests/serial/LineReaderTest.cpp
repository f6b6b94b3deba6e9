/*
 * Tests a line reader over an in-memory stream: each kind of line end, a trailing end-of-file
 * byte, lines longer than one page, and reading past the end. The Lines helper calls NextLine only
 * while Eof is false, so empty input gives no lines. It then checks that BytesRead counts every
 * byte, including line ends and a dropped end byte.
 */
#include "serial/LineReader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

std::vector<std::string> Lines(const std::string& bytes)
{
    TLineReader reader(std::make_unique<std::istringstream>(bytes));
    std::vector<std::string> lines;
    while (!reader.Eof())
        lines.push_back(reader.NextLine());
    EXPECT_EQ(reader.BytesRead(), int64_t(bytes.size()));
    return lines;
}

using V = std::vector<std::string>;

TEST(LineReader, LineEnds)
{
    // Each case pairs raw bytes with the lines expected. In "a\r\n\r\nb" each CRLF is one end, so
    // an empty line lies between them. In "a\n\rb" an LF followed by a CR counts as two ends. A
    // 0x1A byte is dropped only when it is the last byte, so "a\x1A\r\nb" keeps it inside the
    // line.
    struct Case {
        std::string bytes;
        V lines;
    } cases[] = {
        {"a\r\nb", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"", {}},
        {"last", {"last"}},
        {"a\r\n\x1A", {"a"}},
        {"a\x1A", {"a"}},
        {"a\x1A\r\nb", {"a\x1A", "b"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Lines(c.bytes), c.lines) << c.bytes;
}

TEST(LineReader, LinesAcrossPagesAreJoined)
{
    // At twice the page size plus 10 bytes, the line spans three pages and must come back as one
    // string.
    std::string longLine(TLineReader::PageSize * 2 + 10, 'x');
    EXPECT_EQ(Lines(longLine + "\r\nshort"), (V{longLine, "short"}));

    // A CR at the end of one page and its LF at the start of the next.
    std::string first(TLineReader::PageSize - 1, 'y');
    // The first string is one byte short of a page, so the CR is the page's last byte and its LF
    // starts the next page. No empty line may appear between them.
    EXPECT_EQ(Lines(first + "\r\nz"), (V{first, "z"}));

    // A page that ends exactly at the end of the stream.
    std::string exact(TLineReader::PageSize - 1, 'w');
    EXPECT_EQ(Lines(exact + "\x1A"), (V{exact}));
}

// Once the last line is taken Eof holds, and a further NextLine returns an empty string.
TEST(LineReader, NextLineAtTheEndIsEmpty)
{
    TLineReader reader(std::make_unique<std::istringstream>("one"));
    EXPECT_EQ(reader.NextLine(), "one");
    EXPECT_TRUE(reader.Eof());
    EXPECT_EQ(reader.NextLine(), "");
}

} // namespace
