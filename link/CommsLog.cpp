/*
 * Decides what may enter the communications log and appends records to it. HandlesSecret scans a
 * command line by line for a command that reads or sets a secret. MaskReply uses it to star out
 * every value of such a reply, and hands other replies to MaskSecrets. AppendCommsLog opens the
 * file anew for each record, writes the mark and bytes, and closes it again.
 */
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

bool HandlesSecret(const AnsiString& command)
{
    static const std::string_view secretCommands[] = {"READ_PASSWORD", "SET_PASSWORD", "LOGIN", "SET_USER"};
    std::string_view text = command;
    // Each line is tested on its first word after leading blanks, ending at a blank, comma, "=" or
    // CR: "  LOGIN=x\r" gives "LOGIN".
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
        // Lines end at CR or LF; with CRLF, the empty line between them masks nothing. "PWD=abc"
        // becomes "PWD=***", a line without "=" becomes all stars.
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
    // Only the low 16 bits of each value are shown.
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
    // O_APPEND puts every write at the current end; the 0600 mode applies only when the file is
    // created here, and O_CLOEXEC keeps the descriptor out of started programs.
    int fd = ::open(CommsLogPath().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // A log made before it was kept private is made private too.
    ::fchmod(fd, 0600);
    AnsiString record = mark + bytes;
    size_t written = 0;
    while (written < record.size()) {
        ssize_t n = ::write(fd, record.data() + written, record.size() - written);
        // An interrupted write is retried; a zero return or any other error stops the loop, and
        // the short count makes the result false.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += size_t(n);
    }
    ::close(fd);
    return written == record.size();
}
