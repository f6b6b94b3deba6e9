/*
 * Implements TLineReader by keeping one page of the stream in memory with a read position.
 * NextLine looks for the next CR or LF and carries a partial line across page refills. Eof refills
 * pages and swallows the LF of a CR LF pair that the previous line left pending.
 */
#include "serial/LineReader.h"

namespace {
constexpr char EndOfFileMarker = 26;
}

TLineReader::TLineReader(std::unique_ptr<std::istream> Stream) : Stream(std::move(Stream))
{
    ReadPage();
}

bool TLineReader::ReadPage()
{
    Page.clear();
    Position = 0;
    if (EndOfStream || !Stream)
        return false;
    Page.resize(PageSize);
    Stream->read(Page.data(), std::streamsize(PageSize));
    Page.resize(size_t(Stream->gcount()));
    ReadCount += int64_t(Page.size());
    // The end is recorded as soon as a read comes back empty or nothing follows it, so the
    // end-of-file marker is dropped only when it is the stream's last byte.
    if (Page.empty() || Stream->peek() == std::char_traits<char>::eof()) {
        EndOfStream = true;
        if (!Page.empty() && Page.back() == EndOfFileMarker)
            Page.pop_back();
    }
    return !Page.empty();
}

bool TLineReader::Eof()
{
    for (;;) {
        if (Position >= Page.size() && !ReadPage())
            return true;
        if (!SkipLf)
            return false;
        SkipLf = false;
        // The pending LF is checked here, so a CR LF split across two pages still counts as one
        // line end.
        if (Page[Position] == '\n')
            ++Position;
    }
}

std::string TLineReader::NextLine()
{
    std::string line;
    while (!Eof()) {
        size_t end = Page.find_first_of("\r\n", Position);
        if (end == std::string::npos) {
            line.append(Page, Position);
            Position = Page.size();
            continue;
        }
        line.append(Page, Position, end - Position);
        SkipLf = Page[end] == '\r';
        Position = end + 1;
        return line;
    }
    return line;
}
