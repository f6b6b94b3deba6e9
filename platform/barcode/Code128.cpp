#include "platform/barcode/Code128.h"

#include <algorithm>
#include <array>
#include <climits>

namespace {

// Widths of bar, space, bar, space, bar, space of each symbol value (the
// stop symbol has a seventh, the closing bar).
const char* const Patterns[107] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};

constexpr int Shift = 98, CodeC = 99, StartA = 103, Stop = 106, CheckModulus = 103;
constexpr int SymbolModules = 11, StopModules = 13;
// The values that mean one thing in code set A and another in set B.
constexpr int Fnc4A = 101, Fnc4B = 100, CodeBFromA = 100, CodeAFromB = 101;
constexpr int CodeBFromC = 100, CodeAFromC = 101;

void Append(std::vector<uint8_t>& modules, int value)
{
    uint8_t dark = 1;
    for (const char* w = Patterns[value]; *w; ++w, dark ^= 1)
        modules.insert(modules.end(), size_t(*w - '0'), dark);
}

// Start, the values, the check character and stop as modules.
std::vector<uint8_t> Modules(const std::vector<int>& values)
{
    int check = values.front();
    for (size_t i = 1; i < values.size(); ++i)
        check += int(i) * values[i];
    std::vector<uint8_t> modules;
    for (int v : values)
        Append(modules, v);
    Append(modules, check % CheckModulus);
    Append(modules, Stop);
    return modules;
}

int SetIndex(TCode128Set set)
{
    return int(set);
}

int Fnc4Of(int set)
{
    return set == SetIndex(TCode128Set::A) ? Fnc4A : Fnc4B;
}

// The value that changes from one code set to another.
int SwitchValue(int from, int to)
{
    const int a = SetIndex(TCode128Set::A), b = SetIndex(TCode128Set::B);
    if (to == SetIndex(TCode128Set::C))
        return CodeC;
    if (from == SetIndex(TCode128Set::C))
        return to == a ? CodeAFromC : CodeBFromC;
    return to == b ? CodeBFromA : CodeAFromB;
}

// The value of an ASCII character in code set A or B; -1 when the set has none.
int ValueIn(int set, unsigned char c)
{
    if (set == SetIndex(TCode128Set::A))
        return c < 32 ? c + 64 : c < 96 ? c - 32 : -1;
    return c >= 32 && c < 128 ? c - 32 : -1;
}

bool IsDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::vector<uint8_t> EncodeCode128Set(TCode128Set set, const AnsiString& text)
{
    std::vector<int> values{StartA + SetIndex(set)};
    if (set == TCode128Set::C) {
        if (text.size() % 2 != 0)
            return {};
        for (size_t i = 0; i < text.size(); i += 2) {
            if (!IsDecimalDigit(text[i]) || !IsDecimalDigit(text[i + 1]))
                return {};
            values.push_back((text[i] - '0') * 10 + (text[i + 1] - '0'));
        }
    } else {
        for (unsigned char c : text) {
            const int value = c < 128 ? ValueIn(SetIndex(set), c) : -1;
            if (value < 0)
                return {};
            values.push_back(value);
        }
    }
    return values.size() > 1 ? Modules(values) : std::vector<uint8_t>();
}

namespace {

// The fewest symbol characters that encode the text from `from` up to each
// position and stand in a code set (A, B, C) with extended characters
// latched or not. Set C is entered only unlatched, so no reader need know
// what a latch means for its digit pairs.
constexpr int States = 6, Unreached = INT_MAX / 2;

int StateOf(int set, bool latched)
{
    return set * 2 + (latched ? 1 : 0);
}

struct TNode {
    int Cost = Unreached;
    int From = -1;      // the state before, at FromPos
    size_t FromPos = 0; // the bytes encoded before
    std::array<int, 2> Values{};
    int Count = 0;
};
// nodes[i] holds the states after the bytes up to from + i.
using TNodes = std::vector<std::array<TNode, States>>;

// Every state reached from the starting states in `nodes[0]`, which the
// caller fills in (their cost and the values that open them).
void ReachAll(const AnsiString& text, size_t from, bool withoutSetC, TNodes& nodes)
{
    const int setC = SetIndex(TCode128Set::C);
    const size_t n = text.size() - from;
    const auto reach = [&](size_t pos, int to, const TNode& via, int fromState, size_t fromPos,
                           std::initializer_list<int> values) {
        TNode& node = nodes[pos][size_t(to)];
        const int cost = via.Cost + int(values.size());
        if (cost >= node.Cost)
            return;
        node.Cost = cost;
        node.From = fromState;
        node.FromPos = fromPos;
        node.Count = int(values.size());
        std::copy(values.begin(), values.end(), node.Values.begin());
    };
    // Calls step(via, from, set, latched) for each state reached at pos.
    const auto eachReached = [&](size_t pos, auto step) {
        for (int state = 0; state < States; ++state) {
            const TNode via = nodes[pos][size_t(state)];
            if (via.Cost < Unreached)
                step(via, state, state / 2, state % 2 != 0);
        }
    };
    for (size_t pos = 0; pos <= n; ++pos) {
        // Changes of code set and of the latch encode nothing: a chain of
        // them ends in at most three steps.
        for (int pass = 0; pass < 3; ++pass)
            eachReached(pos, [&](const TNode& via, int state, int set, bool latched) {
                if (set != setC)
                    reach(pos, StateOf(set, !latched), via, state, pos, {Fnc4Of(set), Fnc4Of(set)});
                for (int to = 0; to < 3; ++to)
                    if (to != set && !(to == setC && (latched || withoutSetC)))
                        reach(pos, StateOf(to, latched), via, state, pos, {SwitchValue(set, to)});
            });
        if (pos == n)
            break;
        const size_t at = from + pos;
        const unsigned char c = static_cast<unsigned char>(text[at]);
        eachReached(pos, [&](const TNode& via, int state, int set, bool latched) {
            if (set == setC) {
                if (pos + 1 < n && IsDecimalDigit(text[at]) && IsDecimalDigit(text[at + 1]))
                    reach(pos + 2, state, via, state, pos, {(text[at] - '0') * 10 + (text[at + 1] - '0')});
                return;
            }
            const int value = ValueIn(set, c & 0x7F);
            if (value < 0)
                return;
            if ((c >= 128) == latched)
                reach(pos + 1, state, via, state, pos, {value});
            else
                reach(pos + 1, state, via, state, pos, {Fnc4Of(set), value});
        });
    }
}

// The values on the way to a state at pos, from the starting state's own.
std::vector<int> ValuesTo(const TNodes& nodes, size_t pos, int state)
{
    std::vector<int> values;
    while (state >= 0) {
        const TNode& node = nodes[pos][size_t(state)];
        for (int i = node.Count - 1; i >= 0; --i)
            values.push_back(node.Values[size_t(i)]);
        state = node.From;
        pos = node.FromPos;
    }
    std::reverse(values.begin(), values.end());
    return values;
}

} // namespace

std::vector<uint8_t> EncodeCode128Bytes(const AnsiString& text, bool withoutSetC)
{
    const size_t n = text.size();
    if (n == 0)
        return {};
    TNodes nodes(n + 1);
    for (int set = 0; set < 3; ++set)
        if (!withoutSetC || set != SetIndex(TCode128Set::C)) {
            TNode& start = nodes[0][size_t(StateOf(set, false))];
            start.Cost = 1;
            start.Values[0] = StartA + set;
            start.Count = 1;
        }
    ReachAll(text, 0, withoutSetC, nodes);
    int best = -1;
    for (int s = 0; s < States; ++s)
        if (nodes[n][size_t(s)].Cost < Unreached &&
            (best < 0 || nodes[n][size_t(s)].Cost < nodes[n][size_t(best)].Cost))
            best = s;
    if (best < 0)
        return {};
    return Modules(ValuesTo(nodes, n, best));
}

TCode128Run PlanCode128Run(const AnsiString& text, size_t from, TCode128Set set, int room,
                           const std::array<int, 3>& closing)
{
    TCode128Run run;
    run.End = from;
    run.EndSet = set;
    if (from > text.size())
        return run;
    const size_t n = text.size() - from;
    TNodes nodes(n + 1);
    nodes[0][size_t(StateOf(SetIndex(set), false))].Cost = 0;
    ReachAll(text, from, false, nodes);
    for (size_t pos = n + 1; pos-- > 0;) {
        int best = -1, bestCost = Unreached;
        for (int s = 0; s < 3; ++s) {
            const int cost = nodes[pos][size_t(StateOf(s, false))].Cost;
            if (cost < Unreached && cost + closing[size_t(s)] <= room &&
                cost + closing[size_t(s)] < bestCost) {
                best = s;
                bestCost = cost + closing[size_t(s)];
            }
        }
        if (best >= 0) {
            run.Values = ValuesTo(nodes, pos, StateOf(best, false));
            run.End = from + pos;
            run.EndSet = TCode128Set(best);
            return run;
        }
    }
    return run;
}

std::vector<uint8_t> Code128Modules(const std::vector<int>& values)
{
    return values.empty() ? std::vector<uint8_t>() : Modules(values);
}

bool ReadCode128Values(const std::vector<uint8_t>& modules, std::vector<int>& read)
{
    // Every symbol character as its eleven modules, read as a number.
    static const std::array<uint32_t, Stop> Codes = [] {
        std::array<uint32_t, Stop> codes{};
        for (int v = 0; v < Stop; ++v) {
            std::vector<uint8_t> m;
            Append(m, v);
            for (uint8_t bit : m)
                codes[size_t(v)] = codes[size_t(v)] << 1 | bit;
        }
        return codes;
    }();
    if (modules.size() < 2 * SymbolModules + StopModules ||
        (modules.size() - StopModules) % SymbolModules != 0)
        return false;
    std::vector<uint8_t> stop;
    Append(stop, Stop);
    if (!std::equal(stop.begin(), stop.end(), modules.end() - StopModules))
        return false;
    std::vector<int> values;
    for (size_t at = 0; at + StopModules < modules.size(); at += SymbolModules) {
        uint32_t code = 0;
        for (size_t i = at; i < at + SymbolModules; ++i)
            code = code << 1 | (modules[i] & 1);
        const auto found = std::find(Codes.begin(), Codes.end(), code);
        if (found == Codes.end())
            return false;
        values.push_back(int(found - Codes.begin()));
    }
    const int check = values.back();
    values.pop_back();
    if (values.front() < StartA || values.front() > StartA + 2)
        return false;
    int sum = values.front();
    for (size_t i = 1; i < values.size(); ++i)
        sum += int(i) * values[i];
    if (sum % CheckModulus != check)
        return false;
    read = std::move(values);
    return true;
}

bool ReadCode128Bytes(const std::vector<uint8_t>& modules, AnsiString& bytes)
{
    std::vector<int> values;
    if (!ReadCode128Values(modules, values))
        return false;
    const int a = SetIndex(TCode128Set::A), b = SetIndex(TCode128Set::B), setC = SetIndex(TCode128Set::C);
    int set = values.front() - StartA;
    bool latched = false, marked = false, shifted = false;
    AnsiString out;
    for (size_t i = 1; i < values.size(); ++i) {
        const int v = values[i];
        const int now = shifted ? (set == a ? b : a) : set;
        const bool wasShifted = shifted;
        shifted = false;
        if (now == setC) {
            if (v < 100 && !marked)
                out += {char('0' + v / 10), char('0' + v % 10)};
            else if ((v == CodeAFromC || v == CodeBFromC) && !marked)
                set = v == CodeAFromC ? a : b;
            else
                return false;
            continue;
        }
        if (v < 96) {
            const int ascii = now == a ? (v < 64 ? v + 32 : v - 64) : v + 32;
            out += char(ascii | (latched != marked ? 0x80 : 0));
            marked = false;
        } else if (wasShifted || (marked && v != Fnc4Of(now) && v != Shift)) {
            return false; // a function character after a shift, or after a lone FNC4 but a shift
        } else if (v == Fnc4Of(now)) {
            latched = marked ? !latched : latched;
            marked = !marked;
        } else if (v == Shift) {
            // A lone FNC4 before the shift still marks the shifted character.
            shifted = true;
        } else if (v == CodeC) {
            set = setC;
        } else if (v == SwitchValue(now, now == a ? b : a)) {
            set = now == a ? b : a;
        } else {
            return false; // FNC1, FNC2, FNC3
        }
    }
    if (marked || shifted)
        return false;
    bytes = std::move(out);
    return true;
}
