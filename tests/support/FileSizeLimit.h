#pragma once
#include <sys/resource.h>

#include <csignal>

namespace testsupport {

// While it lives, writes that would make a file larger than `bytes` fail
// (EFBIG) instead of stopping the program: a full disk, for one process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        OldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &OldLimit);
        rlimit small = OldLimit;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &OldLimit);
        std::signal(SIGXFSZ, OldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit OldLimit{};
    void (*OldHandler)(int) = nullptr;
};

} // namespace testsupport
