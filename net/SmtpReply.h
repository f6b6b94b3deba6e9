#pragma once
// Reading what an SMTP server says: reply lines out of the received bytes,
// their status codes, and the AUTH mechanisms an EHLO reply announces.
#include "platform/rtl/StringList.h"
#include "platform/rtl/Types.h"

// The receive buffer of the mail client: bytes come in, whole CR LF lines go
// out. It never holds more than Capacity bytes; a line that does not fit is
// an overflow (the server does not speak SMTP), and the buffer is emptied.
class TSmtpLineBuffer {
public:
    static constexpr int Capacity = 4096;

    // Where the next bytes go and how many fit.
    char* FreeSpace(int& Room);
    void Commit(int Count);
    // Copies bytes in (as much as fits); returns the number taken.
    int Append(const char* Data, int Count);
    // The next complete line without its CR LF; false when there is none.
    bool NextLine(AnsiString& Line);
    // True once the buffer is full without a line end; the bytes are gone.
    bool Overflowed();
    int Count() const { return Filled; }
    void Clear() { Filled = 0; }

private:
    char Data[Capacity];
    int Filled = 0;
};

// The status code at the start of a reply line (blanks, tabs, CR and LF
// skipped, a sign allowed), 0 when there is none. Continuation is true when
// a "-" follows the number (a line of a multi-line reply that is not its
// last).
int SmtpReplyCode(const AnsiString& Line, bool& Continuation);
// The mechanisms an EHLO reply line announces ("250-AUTH LOGIN PLAIN",
// "250-AUTH=LOGIN"), added to List in upper case, each once.
void SmtpAuthMechanisms(const AnsiString& Line, TStrings& List);
// True for a reply line that announces STARTTLS.
bool SmtpAnnouncesStartTls(const AnsiString& Line);
