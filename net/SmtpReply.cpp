/*
 * Cuts received bytes into CR LF lines in a fixed-size buffer and reads the status code, the AUTH
 * mechanisms and the STARTTLS offer out of single reply lines. The buffer is filled either by
 * FreeSpace and Commit, reading straight into it, or by Append, and it is drained by NextLine.
 */
#include "net/SmtpReply.h"

#include "platform/rtl/StrUtils.h"

#include <cstring>

char* TSmtpLineBuffer::FreeSpace(int& Room)
{
    Room = Capacity - Filled;
    return Data + Filled;
}

void TSmtpLineBuffer::Commit(int Count)
{
    // A zero or negative Count changes nothing, and a Count beyond the room counts only the room.
    if (Count > 0)
        Filled += std::min(Count, Capacity - Filled);
}

int TSmtpLineBuffer::Append(const char* Bytes, int Count)
{
    int room;
    char* at = FreeSpace(room);
    int taken = std::max(0, std::min(room, Count));
    std::memcpy(at, Bytes, size_t(taken));
    Commit(taken);
    return taken;
}

bool TSmtpLineBuffer::NextLine(AnsiString& Line)
{
    // For "250 OK\r\n3", Line becomes "250 OK" and the one byte "3" is moved to the front.
    for (int i = 0; i + 1 < Filled; ++i) {
        if (Data[i] == '\r' && Data[i + 1] == '\n') {
            Line.assign(Data, size_t(i));
            std::memmove(Data, Data + i + 2, size_t(Filled - i - 2));
            Filled -= i + 2;
            return true;
        }
    }
    return false;
}

bool TSmtpLineBuffer::Overflowed()
{
    if (Filled < Capacity)
        return false;
    // Overflow only when the buffer is completely full: a 4094-byte line plus its CR LF still
    // fits.
    Filled = 0;
    return true;
}

int SmtpReplyCode(const AnsiString& Line, bool& Continuation)
{
    Continuation = false;
    size_t i = 0;
    while (i < Line.size() && (Line[i] == ' ' || Line[i] == '\t' || Line[i] == '\r' || Line[i] == '\n'))
        ++i;
    bool negative = false;
    if (i < Line.size() && (Line[i] == '+' || Line[i] == '-')) {
        negative = Line[i] == '-';
        ++i;
    }
    int value = 0;
    size_t digits = 0;
    // At most nine digits, so the value stays below 10^9 and fits an int.
    while (i < Line.size() && Line[i] >= '0' && Line[i] <= '9' && digits < 9) {
        value = value * 10 + (Line[i] - '0');
        ++i;
        ++digits;
    }
    if (digits == 0)
        return 0;
    // "250-SIZE" gives 250 with Continuation set; "250 OK" gives 250 without it.
    Continuation = i < Line.size() && Line[i] == '-';
    return negative ? -value : value;
}

void SmtpAuthMechanisms(const AnsiString& Line, TStrings& List)
{
    AnsiString text = UpperCase(Trim(Line));
    if (text.size() < 4)
        return;
    // Drops the four-character code prefix, as in "250-" or "250 ".
    text.erase(0, 4);
    if (text.size() < 5 || (text.compare(0, 5, "AUTH ") != 0 && text.compare(0, 5, "AUTH=") != 0))
        return;
    text.erase(0, 5);
    for (char& c : text)
        if (c == '=')
            c = ' ';
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(' ', at);
        if (end == AnsiString::npos)
            end = text.size();
        AnsiString name = Trim(text.substr(at, end - at));
        if (!name.empty() && List.IndexOf(name) < 0)
            List.Add(name);
        at = end + 1;
    }
}

bool SmtpAnnouncesStartTls(const AnsiString& Line)
{
    AnsiString text = UpperCase(Trim(Line));
    // The word must fill positions 4 to 11 and end the line or be followed by a blank:
    // "250-STARTTLS" matches, "250-STARTTLSX" does not.
    return text.size() >= 12 && text.compare(4, 8, "STARTTLS") == 0 && (text.size() == 12 || text[12] == ' ');
}
