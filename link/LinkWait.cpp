#include "link/LinkWait.h"

#include <cerrno>

int SystemPoll(pollfd* fds, nfds_t count, int timeoutMs)
{
    int result;
    do
        result = ::poll(fds, count, timeoutMs);
    while (result < 0 && errno == EINTR);
    return result;
}
