#include "label/LzChainSearch.h"

#include "label/LzCompare.h"
#include "label/LzStream.h"
#include "label/RankBits.h"
#include "platform/os/LargeBlocks.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

namespace {

using LzCompare::CommonPrefix;
using LzCompare::Load32;
using LzCompare::Load64;
using LzCompare::None;

// Runs are found again by their byte and up to this many bytes after them,
// and by their byte and the JumpBytes after them: once a run is followed by
// that many of the bytes after p's run, only runs so followed can be longer.
constexpr uint32_t FollowBytes = 4, JumpBytes = 16, RunSlots = FollowBytes + 2;
// The chains by the first 8 and 16 bytes take two words a place: they are
// kept for blocks up to this size, where walks first need them (past it a
// pattern's walks cost less than making them, and they would treble the
// room the chains take).
constexpr uint32_t TierLimit = 1u << 20;
// They are made once walks past a match of 8 bytes have taken more steps
// than this share of the places: text and barcodes soon, photos seldom.
constexpr uint32_t TierShare = 32;
// Compared bytes count as steps, this many to a step.
constexpr uint32_t BytesPerStep = 16;
// Steps allowed before the first place.
constexpr uint64_t StepsToBegin = 65536;
// A walk passes this many places without a longer match before it turns to
// the places that could give one (TLzChainSearch::Data::Skip).
constexpr uint32_t JumpAfter = 16;
// Scratch kept between calls on one thread, at most: a label's pictures are
// packed one after another, and fresh blocks cost more than the packing.
constexpr size_t KeptScratchBytes = size_t(64) << 20;
// From this many places on, the links of the places are mapped apart from the
// heap and not kept: only what a walk reaches takes room, and a picture that
// turns to another search soon costs little.
constexpr uint32_t MappedFrom = 1u << 20;
// Places are chained this far ahead of the place looked up.
constexpr uint32_t ChainAhead = 1u << 16;
// The first bytes of a picture whose links are mapped, from which the size
// of its tables is judged.
constexpr uint32_t SampleBytes = 1u << 18;

inline uint32_t Hash4(const unsigned char* at, int bits)
{
    return (Load32(at) * 2654435761u) >> (32 - bits);
}

inline uint32_t Hash8(const unsigned char* at, int bits)
{
    return uint32_t((Load64(at) * 0x9E3779B97F4A7C15ull) >> (64 - bits));
}

inline uint32_t Hash16(const unsigned char* at, int bits)
{
    return uint32_t(((Load64(at) * 0xC2B2AE3D27D4EB4Full ^ Load64(at + 8)) * 0x9E3779B97F4A7C15ull) >>
                    (64 - bits));
}

// A hash of a run's byte and the `follow` bytes after it.
inline uint32_t FollowHash(unsigned char byte, const unsigned char* after, uint32_t follow, int bits)
{
    uint64_t value = byte;
    for (uint32_t i = 0; i < follow; ++i)
        value = value << 8 | after[i];
    return uint32_t(((value + follow * 0x100000001ull) * 0x9E3779B97F4A7C15ull) >> (64 - bits));
}

// A hash of a run's byte and the JumpBytes bytes after it.
inline uint32_t JumpHash(unsigned char byte, const unsigned char* after, int bits)
{
    return uint32_t(((Load64(after) * 0xC2B2AE3D27D4EB4Full ^ Load64(after + 8)) + byte) *
                        0x9E3779B97F4A7C15ull >>
                    (64 - bits));
}

struct TScratch {
    std::vector<uint32_t> RunStart, RunEnd, Prev, Heads, Prev8, Prev16, Heads8, Heads16, RunHeads, RunLinks;
    bool InUse = false;

    size_t Bytes() const
    {
        size_t words = 0;
        for (const auto* block :
             {&RunStart, &RunEnd, &Prev, &Heads, &Prev8, &Prev16, &Heads8, &Heads16, &RunHeads, &RunLinks})
            words += block->capacity();
        return words * 4;
    }
};

template <typename T> void Grow(std::vector<T>& block, size_t size)
{
    if (block.size() < size)
        block.resize(size);
}

// A chain's links, one a place: words, or three bytes each where the places
// fit in 24 bits and the links are mapped apart (a large picture without a
// work area), a quarter less room.
struct TLinks {
    static constexpr uint32_t PackedNone = 0xFFFFFF;
    uint32_t* Words = nullptr;
    unsigned char* Packed = nullptr;

    uint32_t operator[](uint32_t i) const
    {
        if (Words)
            return Words[i];
        const unsigned char* at = Packed + size_t(i) * 3;
        const uint32_t link = uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16;
        return link == PackedNone ? None : link;
    }
    void Set(uint32_t i, uint32_t link)
    {
        if (Words) {
            Words[i] = link;
            return;
        }
        const uint32_t packed = link == None ? PackedNone : link;
        unsigned char* at = Packed + size_t(i) * 3;
        at[0] = (unsigned char)packed;
        at[1] = (unsigned char)(packed >> 8);
        at[2] = (unsigned char)(packed >> 16);
    }
};

} // namespace

struct TLzChainSearch::Data {
    const unsigned char* In;
    uint32_t Size;
    // Places with four bytes after them.
    uint32_t Chained;
    TScratch Own;
    TScratch& S;
    // Each chained place's link to the last earlier one with the same first
    // 4 (8, 16) bytes, by a hash of them.
    // Without a work area, from MappedFrom places on, only the places whose
    // first four bytes occur again somewhere in the block (by a hash of
    // them) are chained, and their links are kept by their number among
    // them: of noise, only a few places take a link and none is walked from.
    // Mapped, the links of a block whose places fit in 24 bits take three
    // bytes each.
    TLinks Prev, Prev8, Prev16;
    bool Sifted = false;
    // The first four bytes a picture that was not sifted has, as judged on
    // its sample; 0 where not judged.
    uint64_t KeysGuess = 0;
    TRankBits Repeated;
    TLargeArray<uint32_t> MappedPrev, MappedPrev8, MappedPrev16;
    TLargeArray<unsigned char> PackedPrev;
    int Bits = 8;
    // The runs of four or more equal bytes found so far, in order: all that
    // begin before Scanned.
    uint32_t Runs = 0, Scanned = 0;
    // Places before Built are chained; BuildRun is the run Built stands in or before.
    uint32_t Built = 0;
    size_t BuildRun = 0;
    // The same for the tiers of 8 and 16 bytes, once made; the steps that
    // made them worth making.
    bool Tiers = false;
    uint64_t TierDebt = 0;
    uint32_t TiersBuilt = 0;
    size_t TierRun = 0;
    int TierBits = 8;
    // Runs indexed by what follows them, as the parse passes their end; the
    // longest run of each byte so far (the nearest of equals).
    uint32_t RunsIndexed = 0;
    int RunBits = 4;
    std::array<uint32_t, 256> LongestLength{}, LongestStart{};
    // The run a place looked up stands in or before.
    uint32_t Current = 0;
    LzCompare::TStretches Stretches;
    // Steps taken, and the most allowed up to the place looked up.
    uint64_t Steps = 0, Limit = 0;
    uint32_t StepsPerByte;
    bool Over = false;
    uint32_t LookupCount = 0;

    static TScratch& ThreadScratch()
    {
        thread_local TScratch scratch;
        return scratch;
    }

    // `count` links: in the thread's scratch, or mapped apart for many.
    uint32_t* Links(std::vector<uint32_t>& kept, TLargeArray<uint32_t>& mapped, size_t count)
    {
        if (count >= MappedFrom) {
            mapped = TLargeArray<uint32_t>(count);
            return mapped.Data();
        }
        Grow(kept, count);
        return kept.data();
    }

    Data(const unsigned char* in, uint32_t size, uint32_t* work, uint32_t stepsPerByte)
        : In(in), Size(size), Chained(size >= 4 ? size - 3 : 0),
          S(ThreadScratch().InUse ? Own : ThreadScratch()), Stretches(in), StepsPerByte(stepsPerByte)
    {
        S.InUse = &S != &Own;
        S.RunStart.clear();
        S.RunEnd.clear();
        Sifted = work == nullptr && Chained >= MappedFrom;
        if (Sifted)
            Sift();
        if (work) {
            Prev.Words = work;
        } else if (const size_t count = LinkCount(); count >= MappedFrom && Chained < TLinks::PackedNone) {
            PackedPrev = TLargeArray<unsigned char>(count * 3);
            Prev.Packed = PackedPrev.Data();
        } else {
            Prev.Words = Links(S.Prev, MappedPrev, count);
        }
        // The tables are sized to the places chained and the runs: counted at
        // once for a picture whose links are kept or that was sifted, guessed
        // from its first part for one whose links are mapped.
        const uint32_t sample = Chained < MappedFrom || Scanned >= size ? size : std::min(size, SampleBytes);
        ScanRuns(sample);
        uint64_t places = OutsideRuns(std::min(sample, Chained)), runs = Runs;
        if (sample < size) {
            places = std::max<uint64_t>(places * Chained / sample, MappedFrom / 16);
            runs = std::max<uint64_t>(runs * size / sample, MappedFrom / 64);
        }
        // Sifted, only the places whose four bytes occur again are chained;
        // a picture seen to repeat has no more first four bytes than its
        // sample showed, give or take (a sixteenth of the places at least).
        if (Sifted)
            places = Repeated.Ones(Chained);
        else if (KeysGuess > 0)
            places = std::min(places, std::max(KeysGuess, places / 16));
        Bits = std::clamp(int(std::bit_width(places)), 8, 20);
        Grow(S.Heads, size_t(1) << Bits);
        std::fill_n(S.Heads.begin(), size_t(1) << Bits, None);
        RunBits = std::clamp(int(std::bit_width(runs)) + 1, 4, 16);
        Grow(S.RunHeads, size_t(RunSlots) << RunBits);
        std::fill_n(S.RunHeads.begin(), size_t(RunSlots) << RunBits, None);
    }

    // Of `places` places, those left when the places inside the runs found
    // so far are taken away (never fewer than none).
    uint64_t OutsideRuns(uint64_t places) const
    {
        for (uint32_t r = 0; r < Runs; ++r)
            places -= std::min<uint64_t>(places, S.RunEnd[r] - 3 - S.RunStart[r]);
        return places;
    }
    // The places that take a link: all, or the sifted ones.
    uint32_t LinkCount() const { return Sifted ? Repeated.Ones(Chained) + 1 : Chained + 1; }
    // Where place q's link is kept.
    uint32_t Slot(uint32_t q) const { return Sifted ? Repeated.Ones(q) : q; }
    // Whether q may share its first four bytes with another place: false
    // only where it shares them with none.
    bool MayRepeat(uint32_t q) const { return !Sifted || Repeated.Has(q); }
    // Marks the places, but those inside runs (never chained), whose hash of
    // their first four bytes two or more of them have; where nearly all
    // have, the marks would only cost time and room, and every place is
    // chained.
    void Sift()
    {
        // Four to eight bits a place; each hash's two bits (seen once, seen
        // again) lie in one cache line, fetched a few places ahead.
        constexpr uint32_t Ahead = 16;
        // The table is sized to the places outside runs, and only they are
        // visited: a picture blank but for a photo at its top costs what
        // the photo costs.
        ScanRuns(Size);
        const uint64_t outside = OutsideRuns(Chained);
        int bits = 0;
        // Read and written at random all over: on large pages, so that it is
        // faulted in and its places found a large page at a time (a 16 MB
        // picture's is 32 MB).
        TLargeArray<uint64_t> seen;
        auto cleared = [](size_t words) {
            return TLargeArray<uint64_t>(words, TBlockPages::Large, TBlockStart::Zeroed);
        };
        // Each place outside runs of the stretches [from, from + length) for
        // from = 0, every, 2 every, ...
        auto eachOutsideRuns = [&](uint32_t length, uint32_t every, auto visit) {
            size_t run = 0;
            for (uint64_t from = 0; from < Chained; from += every)
                EachChained(uint32_t(from), uint32_t(std::min<uint64_t>(from + length, Chained)), run,
                            [&](uint32_t q) {
                                if (q + Ahead + 4 <= Size)
                                    __builtin_prefetch(&seen[2 * (Hash4(In + q + Ahead, bits) >> 6)]);
                                visit(q, Hash4(In + q, bits));
                            });
        };
        // Whether nearly all places visited share their hash with another,
        // marking each hash seen once and seen again on the way.
        auto nearlyAllShared = [&](uint32_t length, uint32_t every, uint64_t places) {
            bits = std::clamp(int(std::bit_width(places)) + 2, 16, 30);
            seen = {};
            seen = cleared(size_t(2) << (bits - 6));
            uint64_t shared = 0, visited = 0;
            eachOutsideRuns(length, every, [&](uint32_t, uint32_t h) {
                uint64_t* const word = &seen[2 * (h >> 6)];
                const uint64_t bit = uint64_t(1) << (h & 63);
                ++visited;
                if (word[0] & bit) {
                    shared += (word[1] & bit) ? 1 : 2;
                    word[1] |= bit;
                }
                word[0] |= bit;
            });
            return visited > 0 && shared > visited - visited / 16;
        };
        // Where nearly all places share their hash with another (a
        // pattern, a scan), the marks would save little room and every
        // place is chained without them: judged first on one stretch in
        // eight, which a picture that repeats shows as well as the whole
        // does, then on the whole.
        constexpr uint32_t SampleStretch = 1u << 16, SampleEvery = 8 * SampleStretch;
        if (nearlyAllShared(SampleStretch, SampleEvery,
                            std::min<uint64_t>(outside, Chained / 8 + SampleStretch))) {
            // The head table is sized to the keys the stretches showed, and
            // room for eight times as many: a pattern has few.
            uint64_t keys = 0;
            for (size_t w = 0; w < seen.Size(); w += 2)
                keys += uint64_t(std::popcount(seen[w]));
            KeysGuess = keys * 8;
            Sifted = false;
            return;
        }
        if (nearlyAllShared(Chained, Chained, outside)) {
            Sifted = false;
            return;
        }
        // The places so marked are sifted again by another hash, among
        // themselves: of noise, one in eight is marked by the first hash
        // alone, where its four bytes occur once.
        Repeated.Reset(Chained + 1);
        uint32_t marked = 0;
        eachOutsideRuns(Chained, Chained, [&](uint32_t q, uint32_t h) {
            if ((seen[2 * (h >> 6) + 1] >> (h & 63)) & 1) {
                Repeated.Set(q);
                ++marked;
            }
        });
        seen = {};
        const int bits2 = std::clamp(int(std::bit_width(marked)) + 3, 10, 30);
        TLargeArray<uint64_t> seen2 = cleared(size_t(2) << (bits2 - 6));
        auto hash2 = [&](uint32_t q) {
            return uint32_t((Load32(In + q) * 0x9E3779B97F4A7C15ull) >> (64 - bits2));
        };
        Repeated.ForEach([&](uint32_t q) {
            const uint32_t h = hash2(q);
            uint64_t* const word = &seen2[2 * (h >> 6)];
            const uint64_t bit = uint64_t(1) << (h & 63);
            word[1] |= word[0] & bit;
            word[0] |= bit;
        });
        Repeated.ForEach([&](uint32_t q) {
            const uint32_t h = hash2(q);
            if (!((seen2[2 * (h >> 6) + 1] >> (h & 63)) & 1))
                Repeated.Clear(q);
        });
        if (Repeated.Finish() > Chained - Chained / 16) {
            Sifted = false;
            Repeated = TRankBits();
        }
    }

    ~Data()
    {
        if (&S == &Own)
            return;
        S.InUse = false;
        // A rare huge picture does not keep its scratch for the thread's life.
        if (S.Bytes() > KeptScratchBytes)
            S = TScratch();
    }

    // Finds the runs that begin before `to`. A run ends where a byte first
    // differs from the one before it; busy pictures change at almost every
    // byte, and a byte unlike the next is a run of its own without a search
    // for the run's end.
    void ScanRuns(uint32_t to)
    {
        while (Scanned < to && Scanned < Size) {
            const uint32_t start = Scanned;
            if (start + 9 <= Size) {
                // Eight places at a time, none of them equal to the next.
                const uint64_t equal = LzCompare::ZeroBytes(Load64(In + start) ^ Load64(In + start + 1));
                if (equal == 0) {
                    Scanned = start + 8;
                    continue;
                }
                const int zeros = std::endian::native == std::endian::little ? std::countr_zero(equal)
                                                                             : std::countl_zero(equal);
                if (const uint32_t unequal = uint32_t(zeros) / 8; unequal > 0) {
                    Scanned = start + unequal;
                    continue;
                }
            } else if (start + 1 < Size && In[start + 1] != In[start]) {
                Scanned = start + 1;
                continue;
            }
            Scanned = start + 1 + CommonPrefix(In + start, In + start + 1, 0, Size - start - 1);
            if (Scanned - start >= 4) {
                S.RunStart.push_back(start);
                S.RunEnd.push_back(Scanned);
                ++Runs;
            }
        }
    }

    // Calls chain(q) for each place from `from` to before `to` that is no
    // place inside a run (all but a run's last three), `run` being the run
    // `from` stands in or before; returns where it got to.
    template <typename Chain> uint32_t EachChained(uint32_t from, uint32_t to, size_t& run, Chain chain)
    {
        to = std::min(to, Chained);
        while (from < to) {
            while (run < Runs && S.RunEnd[run] - 3 <= from)
                ++run;
            if (run < Runs && S.RunStart[run] <= from) {
                from = S.RunEnd[run] - 3;
                continue;
            }
            const uint32_t until = run < Runs ? std::min(to, S.RunStart[run]) : to;
            for (; from < until; ++from)
                chain(from);
        }
        return std::max(from, to);
    }

    void Extend(uint32_t to)
    {
        ScanRuns(to);
        uint32_t* const heads = S.Heads.data();
        Built = EachChained(Built, to, BuildRun, [&](uint32_t q) {
            if (!MayRepeat(q))
                return;
            uint32_t& head = heads[Hash4(In + q, Bits)];
            Prev.Set(Slot(q), head);
            head = q;
        });
    }

    void ExtendTiers(uint32_t to)
    {
        if (!Tiers) {
            Tiers = true;
            TierBits = Bits;
            Prev8.Words = Links(S.Prev8, MappedPrev8, LinkCount());
            Prev16.Words = Links(S.Prev16, MappedPrev16, LinkCount());
            Grow(S.Heads8, size_t(1) << TierBits);
            Grow(S.Heads16, size_t(1) << TierBits);
            std::fill_n(S.Heads8.begin(), size_t(1) << TierBits, None);
            std::fill_n(S.Heads16.begin(), size_t(1) << TierBits, None);
        }
        uint32_t *const prev8 = Prev8.Words, *const prev16 = Prev16.Words;
        uint32_t *const heads8 = S.Heads8.data(), *const heads16 = S.Heads16.data();
        TiersBuilt = EachChained(TiersBuilt, to, TierRun, [&](uint32_t q) {
            if (!MayRepeat(q))
                return;
            const uint32_t slot = Slot(q);
            prev8[slot] = prev16[slot] = None;
            if (q + 8 <= Size) {
                uint32_t& head = heads8[Hash8(In + q, TierBits)];
                prev8[slot] = head;
                head = q;
            }
            if (q + 16 <= Size) {
                uint32_t& head = heads16[Hash16(In + q, TierBits)];
                prev16[slot] = head;
                head = q;
            }
        });
    }

    void IndexRunsBefore(uint32_t p)
    {
        for (; RunsIndexed < Runs && S.RunEnd[RunsIndexed] <= p; ++RunsIndexed) {
            const uint32_t start = S.RunStart[RunsIndexed], end = S.RunEnd[RunsIndexed];
            const unsigned char byte = In[start];
            if (end - start >= LongestLength[byte]) {
                LongestLength[byte] = end - start;
                LongestStart[byte] = start;
            }
            if (S.RunLinks.size() < size_t(RunsIndexed + 1) * RunSlots)
                S.RunLinks.resize(std::max(S.RunLinks.size() * 2, size_t(RunsIndexed + 1) * RunSlots));
            uint32_t* const links = S.RunLinks.data() + size_t(RunsIndexed) * RunSlots;
            for (uint32_t follow = 0; follow <= FollowBytes && end + follow <= Size; ++follow) {
                uint32_t& head =
                    S.RunHeads[(size_t(follow) << RunBits) + FollowHash(byte, In + end, follow, RunBits)];
                links[follow] = head;
                head = RunsIndexed;
            }
            if (end + JumpBytes <= Size) {
                uint32_t& head =
                    S.RunHeads[(size_t(RunSlots - 1) << RunBits) + JumpHash(byte, In + end, RunBits)];
                links[RunSlots - 1] = head;
                head = RunsIndexed;
            }
        }
    }

    // The runs of `byte` followed by the same `follow` bytes as `after`
    // (and others that share their hash), nearest first.
    template <typename Visit>
    void EachRunFollowedBy(unsigned char byte, const unsigned char* after, uint32_t follow, Visit visit)
    {
        for (uint32_t k = S.RunHeads[(size_t(follow) << RunBits) + FollowHash(byte, after, follow, RunBits)];
             k != None; k = S.RunLinks[size_t(k) * RunSlots + follow]) {
            if (++Steps > Limit) {
                Over = true;
                return;
            }
            if (!visit(S.RunStart[k], S.RunEnd[k]))
                return;
        }
    }

    using TBest = LzCompare::TBest;

    // p inside a run of its byte with r >= 4 bytes from p: only places inside
    // runs of that byte start alike. p's own run gives min(r, distance). An
    // earlier run shorter than r matches all of its length from its start;
    // one at least as long matches r bytes from its place r before its end,
    // and on as far as the bytes after it match those after p's run, but no
    // further than that place's distance; its other places are no better.
    void RunLookup(uint32_t p, TBest& best)
    {
        const uint32_t left = Size - p, start = S.RunStart[Current], r = S.RunEnd[Current] - p;
        const unsigned char byte = In[p];
        if (p > start)
            best.Offer(std::min(r, p - start), std::min(r, p - start));
        IndexRunsBefore(p);
        if (LongestLength[byte] < r) {
            if (LongestLength[byte] > 0)
                best.Offer(LongestLength[byte], p - LongestStart[byte]);
            return;
        }
        const uint32_t after = p + r, most = left - r;
        bool followed = false;
        if (most >= FollowBytes) {
            // Runs followed by the same four bytes as p's run, nearest first;
            // from one followed by JumpBytes of them on, only those followed
            // by the same JumpBytes.
            uint32_t skipFrom = None, slot = FollowBytes;
            for (uint32_t k = S.RunHeads[(size_t(FollowBytes) << RunBits) +
                                         FollowHash(byte, In + after, FollowBytes, RunBits)];
                 k != None;) {
                if (++Steps > Limit) {
                    Over = true;
                    return;
                }
                const uint32_t a = S.RunStart[k], b = S.RunEnd[k];
                uint32_t next = S.RunLinks[size_t(k) * RunSlots + slot];
                if (a >= skipFrom || b - a < r || In[a] != byte || p - b < FollowBytes ||
                    Load32(In + b) != Load32(In + after)) {
                    k = next;
                    continue;
                }
                followed = true;
                const uint32_t ext = CommonPrefix(In + b, In + after, FollowBytes, std::min(most, p - b));
                Steps += ext / BytesPerStep;
                if (ext == p - b && p - b < most) {
                    // The run's place r before its end matches all up to p:
                    // the stretch around p that repeats is weighed whole.
                    const auto weighed = Stretches.Weigh(p, p - (b - r), left);
                    best.Offer(weighed.Best.Length, weighed.Best.Offset);
                    skipFrom = weighed.Start;
                } else {
                    best.Offer(r + ext, p - (b - r));
                    if (ext >= JumpBytes && slot == FollowBytes) {
                        slot = RunSlots - 1;
                        next = S.RunLinks[size_t(k) * RunSlots + slot];
                    }
                }
                if (best.Length >= left)
                    return;
                k = next;
            }
        }
        if (followed)
            return;
        // Fewer than four: the nearest run after which as many match.
        for (uint32_t follow = std::min(FollowBytes - 1, most) + 1; follow-- > 0;) {
            bool found = false;
            EachRunFollowedBy(byte, In + after, follow, [&](uint32_t a, uint32_t b) {
                if (b - a < r || In[a] != byte || p - b < follow ||
                    std::memcmp(In + b, In + after, follow) != 0)
                    return true;
                best.Offer(r + follow, p - (b - r));
                found = true;
                return false;
            });
            if (found)
                return;
        }
    }

    // p outside runs: the places with the same first bytes, nearest first,
    // each looked at only where it could match longer than the best so far.
    // Once the chains by 8 and 16 bytes are made, the places with p's first
    // 16 bytes are walked first, then those with its first 8, then 4: a place
    // that starts alike for fewer bytes than a match found cannot match
    // longer. Each walk is a walk of its own, nearest first, so that of
    // equal matches the nearest wins: only a match as long as its chain's
    // bytes ends the look-up.
    [[gnu::always_inline]] void ChainLookup(uint32_t p, TBest& best)
    {
        if (!MayRepeat(p))
            return;
        if ((!Tiers && !Walk(p, Prev, 4, best)) || Over)
            return;
        if (TiersBuilt <= p)
            ExtendTiers(uint32_t(std::min<uint64_t>(Chained, uint64_t(p) + ChainAhead)));
        for (const auto& [chain, keyLength] : {std::pair{Prev16, 16u}, std::pair{Prev8, 8u}}) {
            TBest alike;
            if (p + keyLength <= Size &&
                (Walk(p, chain, keyLength, alike), alike.Length >= keyLength || Over)) {
                best = alike;
                return;
            }
        }
        best = {};
        Walk(p, Prev, 4, best);
    }

    // Walks `chain`, by the first `key` bytes, from p's link in it. Without
    // the tiers made, returns true where the walk found them worth making
    // and stopped, to be walked again through them.
    [[gnu::always_inline]] bool Walk(uint32_t p, const TLinks& chain, uint32_t keyLength, TBest& best)
    {
        return WalkFrom(p, chain, keyLength, chain[Slot(p)], None, best, true);
    }
    // The same from q on, passing over places from `skipFrom` on; to the
    // end of the chain where `mayStop` is false. A walk that has passed
    // JumpAfter places without a longer match goes on over fewer: see Skip.
    [[gnu::always_inline]] bool WalkFrom(uint32_t p, const TLinks& chain, uint32_t keyLength, uint32_t q,
                                         uint32_t skipFrom, TBest& best, bool mayStop)
    {
        const uint32_t left = Size - p, key = Load32(In + p);
        TWalk walk{chain, q, 0};
        uint32_t idle = 0;
        while (walk.At != None && walk.At >= walk.Shift) {
            if (++Steps > Limit) {
                Over = true;
                break;
            }
            q = walk.At - walk.Shift;
            const uint32_t distance = p - q;
            if (q >= skipFrom || distance <= best.Length || Load32(In + q) != key ||
                In[q + best.Length] != In[p + best.Length]) {
                walk.At = walk.Links[Slot(walk.At)];
                if (++idle >= JumpAfter && Skip(p, best, walk))
                    idle = 0;
                continue;
            }
            idle = 0;
            const uint32_t length = CommonPrefix(In + q, In + p, 4, std::min(left, distance));
            Steps += length / BytesPerStep;
            if (length == distance && distance < left) {
                // q reaches p: every place of the stretch around p that
                // repeats is weighed whole, and the walk goes on before it.
                const auto weighed = Stretches.Weigh(p, distance, left);
                best.Offer(weighed.Best.Length, weighed.Best.Offset);
                if (best.Length >= left)
                    break;
                skipFrom = weighed.Start;
                // The earliest place weighed is on p's chain where it starts
                // as p does for the chain's bytes; else the walk goes on from
                // q, over the stretch's places.
                const bool fromEarliest = walk.Shift == 0 && weighed.Alike >= keyLength;
                walk.At = walk.Links[Slot(fromEarliest ? weighed.Earliest : walk.At)];
                continue;
            }
            best.Offer(length, distance);
            if (best.Length >= left)
                break;
            walk.At = walk.Links[Slot(walk.At)];
            if (walk.Shift == 0 && walk.At != None)
                if (const uint32_t earliest = WeighRepeatsBefore(p, q, walk.At, length, best);
                    earliest != None) {
                    walk.At = walk.Links[Slot(earliest)];
                    if (best.Length >= left)
                        break;
                }
            // Steps past a match of 8 bytes that the tiers would save.
            if (mayStop && !Tiers && best.Length >= 8 && Size <= TierLimit &&
                ++TierDebt > Chained / TierShare)
                return true;
        }
        return false;
    }

    // q matches p for `length` bytes (less than its distance), and `next`,
    // the nearest place before q that starts alike for the chain's bytes,
    // lies at most that far back: where q's bytes repeat every q - next
    // bytes for at least `length` bytes, the places of that stretch a whole
    // number of periods before q (all of its places that start as p does)
    // are weighed at once. Where the stretch goes on past q's match, they
    // all match p as far as q does; where it ends there, each matches as far
    // as the stretch goes or as p's bytes repeat with the same period, and
    // the nearest that reaches that far (or else the earliest) is the best
    // of them. Returns the earliest of them, whose link the walk goes on
    // from; None where q's bytes do not repeat so.
    uint32_t WeighRepeatsBefore(uint32_t p, uint32_t q, uint32_t next, uint32_t length, TBest& best)
    {
        const uint32_t period = q - next, left = Size - p;
        if (period > length || length >= left)
            return None;
        const uint32_t along = CommonPrefix(In + next, In + q, 0, Size - q);
        Steps += along / BytesPerStep;
        if (along < length)
            return None;
        const uint32_t start = next - LzCompare::CommonSuffix(In + next, In + q, next);
        const uint32_t earliest = q - (q - start) / period * period;
        if (along == length) {
            const uint32_t reach = period + CommonPrefix(In + p, In + p + period, 0, left - period);
            Steps += reach / BytesPerStep;
            if (reach > length) {
                const uint64_t back = uint64_t(reach - length + period - 1) / period * period;
                const uint32_t c = back <= q - earliest ? q - uint32_t(back) : earliest;
                best.Offer(CommonPrefix(In + c, In + p, 0, std::min(left, p - c)), p - c);
            }
        }
        return earliest;
    }

    // A walk's place: it follows `Links` from `At`, and weighs the place
    // `Shift` bytes before each.
    struct TWalk {
        TLinks Links;
        uint32_t At, Shift;
    };
    // Only a place that starts as p does for one byte more than p's best
    // match can match longer: its bytes `best.Length - 3` on are the four at
    // which that match ends, and it lies that far before a place on their
    // chain. Where that chain is made there (the four bytes are no run's),
    // the walk goes on over it instead: past a speck in a pattern, over the
    // few copies with the same speck, not over every copy of the pattern.
    // Returns whether it did.
    bool Skip(uint32_t p, const TBest& best, TWalk& walk) const
    {
        if (best.Length < 4 || best.Length - 3 == walk.Shift)
            return false;
        const uint32_t at = p + best.Length - 3;
        if (at >= Built || Load32(In + at) == 0x01010101u * In[at])
            return false;
        // No other place has those four bytes: none matches longer.
        walk = {Prev, MayRepeat(at) ? Prev[Slot(at)] : None, best.Length - 3};
        return true;
    }

    // The best match at p in `best`; false where the steps are spent.
    [[gnu::always_inline]] bool Longest(uint32_t p, TBest& best)
    {
        ++LookupCount;
        Limit = uint64_t(StepsPerByte) * (uint64_t(p) + 1) + StepsToBegin;
        if (Over || Steps > Limit)
            return false;
        // p a period and four bytes or more inside the stretch found last,
        // and not inside a run: the places a whole number of periods back,
        // which start with p's four bytes, are weighed at
        // once, and the walk goes on from before the stretch. The places
        // inside it are not chained until a place after it needs them (a
        // picture that repeats to its end never chains most of them).
        if (Stretches.Holds(p, 4) && Load32(In + p) != 0x01010101u * In[p]) {
            const auto weighed = Stretches.Held(p);
            best.Offer(weighed.Best.Length, weighed.Best.Offset);
            if (best.Length < Size - p)
                WalkFrom(p, Prev, 4, Prev[Slot(weighed.Earliest)], weighed.Start, best, false);
            return !Over;
        }
        // Places after p are chained ahead, a stretch at a time: a walk
        // from p goes only to earlier places.
        if (Built <= p)
            Extend(uint32_t(std::min<uint64_t>(Chained, uint64_t(p) + ChainAhead)));
        if (Tiers && TiersBuilt <= p)
            ExtendTiers(uint32_t(std::min<uint64_t>(Chained, uint64_t(p) + ChainAhead)));
        if (Scanned <= p)
            ScanRuns(p + 1);
        while (Current < Runs && S.RunEnd[Current] - 4 < p)
            ++Current;
        if (Current < Runs && S.RunStart[Current] <= p)
            RunLookup(p, best);
        else
            ChainLookup(p, best);
        return !Over;
    }
};

TLzChainSearch::TLzChainSearch(const unsigned char* in, uint32_t size, uint32_t* work, uint32_t stepsPerByte)
    : D(std::make_unique<Data>(in, size, work, stepsPerByte))
{
}

TLzChainSearch::~TLzChainSearch() = default;

uint32_t TLzChainSearch::Pack(TLzStream& stream, uint32_t from, uint32_t until)
{
    return stream.Searched(D->In, from, until, *D);
}

uint32_t TLzChainSearch::Lookups() const
{
    return D->LookupCount;
}

uint64_t TLzChainSearch::Steps() const
{
    return D->Steps;
}
