#pragma once
// TLineReader: reads a stream line by line, a page at a time. CR LF, CR and
// LF all end a line; a last line without a line end is returned whole, and an
// end-of-file character (26) that ends the stream is dropped.
#include <cstdint>
#include <istream>
#include <memory>
#include <string>

class TLineReader {
public:
    static constexpr size_t PageSize = 4096;

    explicit TLineReader(std::unique_ptr<std::istream> Stream);

    // The next line without its line end; empty at the end of the stream.
    std::string NextLine();
    // True when no line is left.
    bool Eof();
    int64_t BytesRead() const { return ReadCount; }

private:
    bool ReadPage();

    std::unique_ptr<std::istream> Stream;
    std::string Page;
    size_t Position = 0;
    bool EndOfStream = false;
    // The last line ended in CR: an LF that follows belongs to it.
    bool SkipLf = false;
    int64_t ReadCount = 0;
};
