/*
 * Frames commands and reads reply framing for model classes 0 and 1, while other classes send the
 * body bare. A sender writes FrameHeader, the body, then FrameTrailer. A reply reader finds the
 * start character, skips ReplySkipCount bytes, reads ReplyLengthDigits digits and checks the
 * length against ReplyLengthLimit.
 */
#include "link/PrinterFraming.h"

#include "link/KeywordCrc.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace {

bool StartsWith(const AnsiString& text, const char* prefix)
{
    // rfind starting at position 0 can only match there, so this is a prefix test.
    return text.rfind(prefix, 0) == 0;
}

} // namespace

char FrameTypeCharacter(const AnsiString& body)
{
    if (StartsWith(body, "FONT_DOWNLOAD"))
        return 'F';
    if (StartsWith(body, "LABEL_TITLE") || StartsWith(body, "MULTIPLE_LABELS"))
        return 'L';
    return '.';
}

AnsiString FrameHeader(int modelClass, const AnsiString& body)
{
    char header[32];
    unsigned long length = body.size();
    // Class 1 example: a 42-byte LABEL_TITLE body gives "^RLCS0000042", and class 0 gives
    // "~1000042".
    if (modelClass == 0)
        std::snprintf(header, sizeof header, "~1%06lu", length);
    else if (modelClass == 1)
        std::snprintf(header, sizeof header, "^R%c%c%c%07lu", FrameTypeCharacter(body), 'C', 'S', length);
    else
        return {};
    return header;
}

size_t MaxFrameBody(int modelClass)
{
    if (modelClass == 0)
        return 999999;
    if (modelClass == 1)
        return 9999999;
    return SIZE_MAX;
}

AnsiString FrameTrailer(int modelClass, const AnsiString& body)
{
    if (modelClass != 1)
        return {};
    uint32_t crc = KeywordCrc(body);
    // Only the low 16 bits go out: a value of 0x1234 sends 0x12 then 0x34.
    return AnsiString{char((crc >> 8) & 0xFF), char(crc & 0xFF)};
}

char ReplyStartCharacter(int modelClass)
{
    return modelClass == 0 ? '~' : '^';
}

int ReplySkipCount(int modelClass)
{
    return modelClass == 0 ? 1 : 4;
}

int ReplyLengthDigits(int modelClass)
{
    return modelClass == 0 ? 6 : 7;
}

bool StripsReplyAcknowledge(int modelClass)
{
    return modelClass != 1;
}

void StripReplyAcknowledge(AnsiString& reply)
{
    if (StartsWith(reply, "\x1BZOK"))
        reply.erase(0, 4);
}

bool IsErrorReply(const AnsiString& reply)
{
    return StartsWith(reply, "ERROR:") || StartsWith(reply, "PARSER ERROR:");
}

size_t ReplyLengthLimit(int modelClass, const AnsiString& command)
{
    const size_t most = MaxFrameBody(modelClass);
    const std::string_view text = command;
    size_t reads = 0;
    for (size_t line = 0; line < text.size();) {
        size_t end = std::min(text.find_first_of("\r\n", line), text.size());
        std::string_view current = text.substr(line, end - line);
        // Lines end at CR or LF, so CR LF leaves an empty line that the blank test below skips.
        line = end + 1;
        const size_t first = current.find_first_not_of(" \t");
        if (first == std::string_view::npos)
            continue;
        current.remove_prefix(first);
        const bool escapeRead = current.size() >= 2 && current[0] == '\x1B' && current[1] == 'R';
        const bool read = current.rfind("READ_", 0) == 0 && current.rfind("READ_POSTVIEW", 0) != 0 &&
                          current.rfind("READ_SCOPE_DATA", 0) != 0;
        // One line that is not a value read gives the whole command the frame limit.
        if (!escapeRead && !read)
            return most;
        ++reads;
    }
    // Three READ_ lines allow min(MaxFrameBody, 12288) bytes, and a command of only blank lines
    // gets the frame limit.
    return reads == 0 ? most : std::min(most, reads * ReadValueReplyRoom);
}
