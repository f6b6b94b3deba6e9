#pragma once
// While it lives, the calling thread obeys file permissions even as root: it
// drops the capabilities that let root read and write any file
// (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH) from its effective set and takes
// them back at the end. For a normal user nothing changes.
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testsupport {

class NoFileAccessOverride {
public:
    NoFileAccessOverride()
    {
        if (syscall(SYS_capget, &Header, Saved) != 0)
            return;
        __user_cap_data_struct dropped[2] = {Saved[0], Saved[1]};
        dropped[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        Active = syscall(SYS_capset, &Header, dropped) == 0;
    }
    ~NoFileAccessOverride()
    {
        if (Active)
            syscall(SYS_capset, &Header, Saved);
    }
    NoFileAccessOverride(const NoFileAccessOverride&) = delete;
    NoFileAccessOverride& operator=(const NoFileAccessOverride&) = delete;

private:
    __user_cap_header_struct Header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct Saved[2]{};
    bool Active = false;
};

} // namespace testsupport
