#include "link/CommsLog.h"

#include "platform/os/Folders.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

AnsiString MaskSecrets(const AnsiString& text)
{
    static const char* const secretKeys[] = {"SET_PASSWORD", "PASSWORD=", "NAME_CRC=", "PASSWORD_CRC="};
    AnsiString masked = text;
    for (const char* key : secretKeys) {
        AnsiString marker = key;
        for (size_t at = text.find(marker); at != AnsiString::npos; at = text.find(marker, at + 1)) {
            size_t start = at + marker.size();
            // The blank or "=" after SET_PASSWORD stays readable.
            if (marker.back() != '=' && start < text.size() && (text[start] == ' ' || text[start] == '='))
                ++start;
            size_t end = text.find_first_of("\r\n", start);
            if (end == AnsiString::npos)
                end = text.size();
            for (size_t i = start; i < end; ++i)
                masked[i] = '*';
        }
    }
    return masked;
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
