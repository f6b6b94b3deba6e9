#pragma once
// Ends the test program with a message when a call that must give up by
// itself has not returned within a limit only a hang reaches: the hang is
// named at once, not left to the test runner's time-out. The limit is
// stretched as BoundStretch.h says.
#include "tests/support/BoundStretch.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

class HangGuard {
public:
    HangGuard(std::string what, std::chrono::seconds limit = std::chrono::seconds(60))
        : What(std::move(what)), Watch([this, limit = Stretched(limit)] {
              std::unique_lock lock(Mutex);
              if (!Done.wait_for(lock, limit, [this] { return Returned; })) {
                  std::fprintf(stderr, "%s did not give up: it hangs\n", What.c_str());
                  std::abort();
              }
          })
    {
    }
    ~HangGuard()
    {
        {
            const std::lock_guard lock(Mutex);
            Returned = true;
        }
        Done.notify_one();
        Watch.join();
    }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;

private:
    std::string What;
    std::mutex Mutex;
    std::condition_variable Done;
    bool Returned = false;
    std::thread Watch; // last: starts once the rest is made
};

} // namespace testsupport
