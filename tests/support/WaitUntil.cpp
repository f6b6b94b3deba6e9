#include "tests/support/WaitUntil.h"

#include <algorithm>
#include <thread>

namespace testsupport {

namespace {

// The first look comes again at once; the time between looks then grows to
// this, so that a state that comes soon is seen soon and a long wait costs
// the others little.
constexpr std::chrono::milliseconds LongestStep{50};

} // namespace

::testing::AssertionResult WaitUntil(const std::function<bool()>& condition, const std::string& what,
                                     std::chrono::milliseconds bound, const TBetweenLooks& between)
{
    const auto start = std::chrono::steady_clock::now();
    const auto until = start + Stretched(bound);
    std::chrono::milliseconds step{1};
    while (!condition()) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= until) {
            const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - start);
            return ::testing::AssertionFailure()
                   << "waited " << waited.count() / 1000.0 << " s in vain for " << what;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now);
        const auto wait = std::max(std::chrono::milliseconds(1), std::min(step, left));
        if (between)
            between(wait);
        else
            std::this_thread::sleep_for(wait);
        step = std::min(step * 2, LongestStep);
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult NotWithin(const std::function<bool()>& happened, const std::string& what,
                                     std::chrono::milliseconds bound, const TBetweenLooks& between)
{
    if (WaitUntil(happened, what, bound, between))
        return ::testing::AssertionFailure() << what << " came all the same";
    return ::testing::AssertionSuccess();
}

} // namespace testsupport
