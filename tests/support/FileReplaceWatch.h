#pragma once
// Counts the files renamed into a folder (inotify), to see how often a file
// was replaced whole: the program replaces a file by renaming a complete new
// one over it.
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

namespace testsupport {

class FileReplaceWatch {
public:
    explicit FileReplaceWatch(const std::filesystem::path& folder)
    {
        Fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (Fd >= 0)
            inotify_add_watch(Fd, folder.c_str(), IN_MOVED_TO);
    }
    ~FileReplaceWatch()
    {
        if (Fd >= 0)
            ::close(Fd);
    }
    FileReplaceWatch(const FileReplaceWatch&) = delete;
    FileReplaceWatch& operator=(const FileReplaceWatch&) = delete;

    bool Watching() const { return Fd >= 0; }

    // Renames into the folder since the last call, by file name.
    std::map<std::string, int> Renamed()
    {
        std::map<std::string, int> counts;
        alignas(inotify_event) char buffer[65536];
        for (ssize_t got; Fd >= 0 && (got = ::read(Fd, buffer, sizeof buffer)) > 0;)
            for (char* at = buffer; at < buffer + got;) {
                auto* event = reinterpret_cast<inotify_event*>(at);
                if ((event->mask & IN_MOVED_TO) && event->len)
                    ++counts[event->name];
                at += sizeof(inotify_event) + event->len;
            }
        return counts;
    }

private:
    int Fd = -1;
};

} // namespace testsupport
