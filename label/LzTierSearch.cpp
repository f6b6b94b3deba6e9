#include "label/LzTierSearch.h"

#include "label/LzCompare.h"
#include "label/LzStream.h"
#include "label/LzTierTables.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using LzCompare::CommonPrefix;
using LzCompare::CommonSuffix;
using LzCompare::Load32;
using LzCompare::Load64;
using LzCompare::None;

// Steps allowed before the first place.
constexpr uint64_t StepsToBegin = 65536;
// A step of a walk here reads places all over the picture: it counts as
// this many of a chain's steps.
constexpr uint32_t StepsPerWalkStep = 4;

// The last Window places by a hash of their four bytes, for the matches of
// four bytes, which the stream takes only this far back.
class TFourWindow {
public:
    static constexpr uint32_t Window = 127;

    explicit TFourWindow(const unsigned char* in) : In(in), Heads(size_t(1) << Bits, None), Links(Window + 1)
    {
    }

    // Takes in the places before p; p never goes back.
    void PassTo(uint32_t p)
    {
        for (uint32_t q = std::max(Inserted, p >= Window ? p - Window : 0); q < p; ++q) {
            uint32_t& head = Heads[HeadOf(Load32(In + q))];
            Links[q % (Window + 1)] = head;
            head = q;
        }
        Inserted = std::max(Inserted, p);
    }
    // The nearest place at least 4 and at most Window back with the same
    // four bytes as p (None for none), once the places before p are in.
    uint32_t Nearest(uint32_t p) const
    {
        const uint32_t key = Load32(In + p);
        for (uint32_t q = Heads[HeadOf(key)]; q != None && q + Window >= p; q = Links[q % (Window + 1)])
            if (p - q >= 4 && Load32(In + q) == key)
                return q;
        return None;
    }

private:
    static constexpr int Bits = 12;
    static uint32_t HeadOf(uint32_t four) { return (four * 2654435761u) >> (32 - Bits); }

    const unsigned char* In;
    // The last place in with each hash, and each place's last place before
    // it with the same hash, kept for the last Window + 1 places.
    std::vector<uint32_t> Heads, Links;
    uint32_t Inserted = 0;
};

// The steps the walks take, against a budget that grows with the places
// passed.
struct TStepBudget {
    uint64_t Steps = 0, Limit = 0;
    uint32_t PerPlace;
    bool Spent = false;

    // Sets the budget for the look-up at p; false where it is spent.
    bool Open(uint32_t p)
    {
        Limit = uint64_t(PerPlace) * (uint64_t(p) + 1) + StepsToBegin;
        return !Spent && Steps <= Limit;
    }
    // Counts a step; false (and spent from now on) where it goes over.
    bool Step()
    {
        if (++Steps > Limit)
            Spent = true;
        return !Spent;
    }
};

} // namespace

struct TLzTierSearch::Data {
    using TBest = LzCompare::TBest;
    using TLink = TLzTierTables::TLink;

    const unsigned char* In;
    uint32_t Size;
    TLzTierTables Tables;
    TFourWindow Fours;
    LzCompare::TStretches Stretches;
    TStepBudget Budget;

    Data(const unsigned char* in, uint32_t size, uint32_t stepsPerByte)
        : In(in), Size(size), Tables(in, size), Fours(in),
          Stretches(in), Budget{.PerPlace = stepsPerByte / StepsPerWalkStep}
    {
    }

    // The best match at p in `best`; false where the steps are spent.
    [[gnu::always_inline]] bool Longest(uint32_t p, TBest& best)
    {
        if (!Budget.Open(p))
            return false;
        Lookup(p, best);
        return !Budget.Spent;
    }

    [[gnu::always_inline]] void Lookup(uint32_t p, TBest& best)
    {
        Fours.PassTo(p);
        const TLzTierTables::TAlike alike = Tables.NearestAlike(p);
        // A match of 8 bytes or more is found only by the walk; below that,
        // the nearest place alike in the most bytes, 7 to 5, then 4, is the
        // best (a shorter match the walk found is no better).
        if (Tables.Again8(p)) {
            Walk(p, Size - p, best);
            if (best.Length >= 8)
                return;
        }
        if (alike.Length > 0) {
            best.Offer(alike.Length, alike.Distance);
            return;
        }
        if (const uint32_t q = Fours.Nearest(p); q != None)
            best.Offer(4, p - q);
    }

    // p's first 8 bytes occur earlier: every earlier place with them, nearest
    // first, each looked at only where it could match longer than the best
    // so far. Where p's 8 bytes are one byte over and over, an earlier run of
    // that byte is weighed whole: one shorter than p's run matches all of its
    // length from its start; one at least as long matches from its place as
    // long as p's run before its end, and on as far as the bytes after it
    // match those after p's run; its other places are no better.
    void Walk(uint32_t p, uint32_t left, TBest& best)
    {
        const bool inRun = left >= 8 && Load64(In + p) == 0x0101010101010101ull * In[p];
        const uint32_t run = inRun ? 1 + CommonPrefix(In + p, In + p + 1, 0, left - 1) : 0;
        // Places from here on are passed over: a stretch that repeats was
        // weighed whole.
        uint32_t skipFrom = None;
        TLink at = Tables.LinkOf(p);
        for (;;) {
            if (!Budget.Step())
                return;
            const uint32_t o = at.Place, distance = p - o;
            // The place to go on before, where the walk passes over places.
            uint32_t before = None;
            if (inRun && o < skipFrom)
                before = WeighRun(p, left, run, o, best);
            if (before == None && o < skipFrom && distance >= 8 && distance > best.Length &&
                In[o + best.Length] == In[p + best.Length]) {
                const uint32_t length = CommonPrefix(In + o, In + p, 8, std::min(left, distance));
                Budget.Steps += length / 16;
                if (length == distance && distance < left) {
                    const auto weighed = Stretches.Weigh(p, distance, left);
                    best.Offer(weighed.Best.Length, weighed.Best.Offset);
                    skipFrom = weighed.Start;
                    before = weighed.Earliest;
                } else {
                    best.Offer(length, distance);
                }
            }
            if (best.Length >= left)
                break;
            if (before != None) {
                if (!Tables.Again8(before))
                    break;
                at = Tables.LinkOf(before);
            } else {
                if (at.Number == None)
                    break;
                at = Tables.Link(at.Number);
            }
        }
    }

    // p lies in a run of `run` bytes; o, an earlier place in a run of the
    // same byte, weighs that run whole where it ends before p. Returns the
    // run's start, to go on before, or None where it reaches p.
    uint32_t WeighRun(uint32_t p, uint32_t left, uint32_t run, uint32_t o, TBest& best) const
    {
        const uint32_t end = o + 1 + CommonPrefix(In + o, In + o + 1, 0, Size - o - 1);
        if (end > p)
            return None;
        const uint32_t start = o - CommonSuffix(In + o, In + o + 1, o);
        if (end - start >= run) {
            const uint32_t place = end - run;
            best.Offer(run + CommonPrefix(In + end, In + p + run, 0, std::min(left - run, p - end)),
                       p - place);
            if (place > start)
                best.Offer(run, p - place + 1);
        } else if (end - start >= 8) {
            best.Offer(end - start, p - start);
        }
        return start;
    }
};

TLzTierSearch::TLzTierSearch(const unsigned char* in, uint32_t size, uint32_t stepsPerByte)
    : D(std::make_unique<Data>(in, size, stepsPerByte))
{
}

TLzTierSearch::~TLzTierSearch() = default;

uint32_t TLzTierSearch::Pack(TLzStream& stream, uint32_t from, uint32_t until)
{
    return stream.Searched(D->In, from, until, *D);
}
