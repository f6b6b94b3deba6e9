#include "link/PrinterFraming.h"

#include "link/KeywordCrc.h"

#include <cstdint>
#include <cstdio>

namespace {

bool StartsWith(const AnsiString& text, const char* prefix)
{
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
