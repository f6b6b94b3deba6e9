#include "link/CommsLog.h"

#include "platform/os/Folders.h"
#include "platform/rtl/Conversions.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

AnsiString MaskSecrets(const AnsiString& text)
{
    static const char* const secretKeys[] = {"SET_PASSWORD", "PASSWORD=", "NAME_CRC=", "PASSWORD_CRC="};
    AnsiString masked = text;
    const std::string_view whole = text;
    for (const char* key : secretKeys) {
        const std::string_view marker = key;
        for (size_t at = whole.find(marker); at != std::string_view::npos;) {
            size_t start = at + marker.size();
            // The blank or "=" after SET_PASSWORD stays readable.
            if (marker.back() != '=' && start < whole.size() && (whole[start] == ' ' || whole[start] == '='))
                ++start;
            const size_t end = std::min(whole.find_first_of("\r\n", start), whole.size());
            std::fill(masked.begin() + std::ptrdiff_t(std::min(start, end)),
                      masked.begin() + std::ptrdiff_t(end), '*');
            // A key later in the same line would mask within what is masked
            // already: the search goes on after the line, so each byte is
            // looked at a bounded number of times.
            at = whole.find(marker, std::max(at + 1, end));
        }
    }
    return masked;
}

namespace {

bool TurnsTextAround(char16_t c)
{
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E || c == 0x200F ||
           c == 0x061C || c == 0x2028 || c == 0x2029;
}

void AppendEscape(WideString& shown, char16_t c)
{
    static const char16_t digits[] = u"0123456789ABCDEF";
    if (c == '\r' || c == '\n' || c == '\t') {
        shown += u'\\';
        shown += c == '\r' ? u'r' : c == '\n' ? u'n' : u't';
        return;
    }
    if (c < 0x100) {
        shown += u"\\x";
    } else {
        shown += u"\\u";
        shown += digits[(c >> 12) & 15];
        shown += digits[(c >> 8) & 15];
    }
    shown += digits[(c >> 4) & 15];
    shown += digits[c & 15];
}

} // namespace

WideString ShownText(const AnsiString& text, TShownLines lines)
{
    const bool keepLines = lines == TShownLines::Kept;
    const size_t room = keepLines ? ShownBoxTextLimit : ShownTextLimit;
    // No character takes more than four bytes: what lies beyond that is
    // never looked at.
    size_t end = std::min(text.size(), room * 4 + 4);
    bool cut = end < text.size();
    if (!cut)
        while (end > 0 && (text[end - 1] == '\r' || text[end - 1] == '\n'))
            --end;
    const WideString wide = AnsiToWide(MaskSecrets(text.substr(0, end)));
    WideString shown;
    size_t lineCount = 1;
    for (size_t i = 0; i < wide.size(); ++i) {
        const char16_t c = wide[i];
        if (shown.size() >= room) {
            cut = true;
            break;
        }
        if (keepLines && (c == '\n' || (c == '\r' && i + 1 < wide.size() && wide[i + 1] == '\n'))) {
            if (c == '\r')
                continue;
            if (++lineCount > ShownLineLimit) {
                cut = true;
                break;
            }
            shown += u'\n';
        } else if (c < 0x20 || (c >= 0x7F && c < 0xA0) || TurnsTextAround(c)) {
            AppendEscape(shown, c);
        } else {
            shown += c;
        }
    }
    if (shown.size() > room) {
        shown.resize(room);
        cut = true;
    }
    if (cut) {
        // Never half a pair of surrogates.
        if (!shown.empty() && shown.back() >= 0xD800 && shown.back() < 0xDC00)
            shown.pop_back();
        shown += u'\u2026';
    }
    return shown;
}

bool HandlesSecret(const AnsiString& command)
{
    static const std::string_view secretCommands[] = {"READ_PASSWORD", "SET_PASSWORD", "LOGIN", "SET_USER"};
    std::string_view text = command;
    for (size_t line = 0; line < text.size();) {
        size_t end = text.find('\n', line);
        std::string_view current = text.substr(line, end == std::string_view::npos ? end : end - line);
        size_t first = current.find_first_not_of(' ');
        if (first != std::string_view::npos) {
            current.remove_prefix(first);
            std::string_view word = current.substr(0, current.find_first_of(" ,=\r"));
            for (std::string_view secret : secretCommands)
                if (word == secret)
                    return true;
        }
        if (end == std::string_view::npos)
            break;
        line = end + 1;
    }
    return false;
}

AnsiString MaskReply(const AnsiString& command, const AnsiString& reply)
{
    if (!HandlesSecret(command))
        return MaskSecrets(reply);
    AnsiString masked = reply;
    const std::string_view text = reply;
    for (size_t line = 0; line < text.size();) {
        size_t end = std::min(text.find_first_of("\r\n", line), text.size());
        size_t equals = text.substr(line, end - line).find('=');
        for (size_t i = equals == std::string_view::npos ? line : line + equals + 1; i < end; ++i)
            masked[i] = '*';
        line = end + 1;
    }
    return masked;
}

AnsiString CheckValueMismatchText(uint32_t received, uint32_t expected)
{
    char text[48];
    std::snprintf(text, sizeof text, "received 0x%04X, expected 0x%04X", received & 0xFFFF,
                  expected & 0xFFFF);
    return text;
}

std::string CommsLogPath()
{
    return NativePath("log.txt");
}

bool AppendCommsLog(const AnsiString& mark, const AnsiString& bytes)
{
    int fd = ::open(CommsLogPath().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // A log made before it was kept private is made private too.
    ::fchmod(fd, 0600);
    AnsiString record = mark + bytes;
    size_t written = 0;
    while (written < record.size()) {
        ssize_t n = ::write(fd, record.data() + written, record.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += size_t(n);
    }
    ::close(fd);
    return written == record.size();
}
