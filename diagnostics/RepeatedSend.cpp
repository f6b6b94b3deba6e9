/*
 * Sends one message a given number of times by putting, on each step, as many bytes as the port's
 * free output room allows, never more than MaxBlock. Start runs the first step at once, and every
 * later step comes from the timer, which stays enabled until Finish turns it off. Put counts bytes
 * across all repeats, so a block may begin or end inside a message.
 */
#include "diagnostics/RepeatedSend.h"

#include "platform/gui/forms/Timer.h"
#include "platform/rtl/Exceptions.h"
#include "serial/SioComPort.h"

#include <algorithm>
#include <chrono>

namespace {

long long NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The most bytes put into the port in one go.
constexpr long long MaxBlock = 65536;

} // namespace

// An empty message, or a count of 0 or less, gives a Total of 0 or below, so Start finishes at
// once as complete with none sent.
TRepeatedSend::TRepeatedSend(TSioCustomComPort* port, std::string message, long count, TDone done)
    : Port(port), Message(std::move(message)), Total(Message.empty() ? 0 : (long long)Message.size() * count),
      Done(std::move(done)), Timer(std::make_unique<TTimer>(nullptr))
{
    Timer->SetEnabled(false);
    Timer->SetInterval(StepMs);
    Timer->OnTimer = [this](TObject*) { Step(); };
}

TRepeatedSend::~TRepeatedSend()
{
    Timer->SetEnabled(false);
}

void TRepeatedSend::Start()
{
    Active = true;
    LastProgressMs = NowMs();
    Step();
}

void TRepeatedSend::Cancel()
{
    if (Active)
        Finish(false);
}

void TRepeatedSend::Step()
{
    if (!Active)
        return;
    if (Put >= Total)
        return Finish(true);
    long long room = 0;
    try {
        // A closed port, or one that throws, counts as -1 room and ends the sending as failed.
        room = Port->GetOpen() ? Port->GetOutBuffFree() : -1;
    } catch (const Exception&) {
        room = -1;
    }
    if (room < 0)
        return Finish(false);
    const long long block = std::min({room, Total - Put, MaxBlock});
    if (block > 0) {
        // The next bytes of the messages laid end to end.
        std::string bytes;
        bytes.reserve(size_t(block));
        // For the message "ABC" with Put at 4 and a block of 5, at starts at 1, so the block is
        // "BC" then "ABC".
        size_t at = size_t(Put % (long long)Message.size());
        while ((long long)bytes.size() < block) {
            const size_t take = std::min(Message.size() - at, size_t(block) - bytes.size());
            bytes.append(Message, at, take);
            at = 0;
        }
        try {
            Port->PutString(bytes);
        } catch (const Exception&) {
            return Finish(false);
        }
        Put += block;
        LastProgressMs = NowMs();
    } else if (NowMs() - LastProgressMs > StallMs) {
        return Finish(false);
    }
    if (Put >= Total)
        return Finish(true);
    Timer->SetEnabled(true);
}

void TRepeatedSend::Finish(bool complete)
{
    Active = false;
    Timer->SetEnabled(false);
    // Only whole messages count: 7 bytes of "ABC" put give 2.
    const long sent = Message.empty() ? 0 : long(Put / (long long)Message.size());
    if (Done)
        Done(sent, complete);
}
