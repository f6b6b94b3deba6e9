/*
 * Keeps the installed hold maker in a function-local static and passes each request to it, or
 * returns null when none is set.
 */
#include "platform/rtl/WaitHold.h"

namespace {

TWaitHoldMaker& Maker()
{
    static TWaitHoldMaker maker;
    return maker;
}

} // namespace

void SetWaitHoldMaker(TWaitHoldMaker Maker_)
{
    Maker() = std::move(Maker_);
}

std::unique_ptr<TWaitHold> HoldInputDuringWait(std::function<void()> Escape)
{
    return Maker() ? Maker()(std::move(Escape)) : nullptr;
}
