#include "platform/barcode/CodablockF.h"

#include "platform/barcode/Code128.h"

#include <array>

namespace {

constexpr int RowStart = 103, RowShift = 98, RowCodeC = 99, RowCodeB = 100, RowCodeA = 101;
// Start, the set's character, the row indicator, the check character and
// the stop character around the data of a row.
constexpr int RowOverheadModules = 4 * 11 + 13;
constexpr int ChecksModulus = 86;
constexpr int MinColumns = 4;

// The character that opens a row in a code set: a row always starts in set
// A, and a shift reads its indicator in set B and leaves the row in set A.
int SetCharacter(TCode128Set set)
{
    switch (set) {
    case TCode128Set::A:
        return RowShift;
    case TCode128Set::B:
        return RowCodeB;
    case TCode128Set::C:
        return RowCodeC;
    }
    return RowCodeB;
}

// A row indicator or check character (0 to 85) as a value of the row's set:
// in set C as it stands; in sets A and B as the values that code sets A and
// B share, leaving out those of the digits.
int ValueOf(int number, TCode128Set set)
{
    if (set == TCode128Set::C)
        return number;
    return number < 32 ? number + 64 : number < 48 ? number - 32 : number - 22;
}

int NumberOf(int value, TCode128Set set)
{
    if (set == TCode128Set::C)
        return value;
    return value >= 64 ? value - 64 : value < 16 ? value + 32 : value + 22;
}

std::array<int, 2> CheckNumbers(const AnsiString& text)
{
    long first = 0, second = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const long byte = static_cast<unsigned char>(text[i]);
        first += long(i + 1) * byte;
        second += long(i) * byte;
    }
    return {int(first % ChecksModulus), int(second % ChecksModulus)};
}

// The set a run of values ends in, from the set it starts in (the
// characters that change sets; FNC4 and data leave the set as it is).
TCode128Set SetAfter(TCode128Set set, int value)
{
    if (set == TCode128Set::C) {
        if (value == RowCodeB)
            return TCode128Set::B;
        if (value == RowCodeA)
            return TCode128Set::A;
        return set;
    }
    if (value == RowCodeC)
        return TCode128Set::C;
    if (set == TCode128Set::A && value == RowCodeB)
        return TCode128Set::B;
    if (set == TCode128Set::B && value == RowCodeA)
        return TCode128Set::A;
    return set;
}

// A character that fills a row and changes only the code set.
int Padding(TCode128Set set)
{
    return set == TCode128Set::C ? RowCodeB : RowCodeC;
}

} // namespace

int CodablockFColumns(int modules)
{
    if (modules < RowOverheadModules + MinColumns * 11 || (modules - RowOverheadModules) % 11 != 0)
        return 0;
    const int columns = (modules - RowOverheadModules) / 11;
    return columns <= CodablockFMaxColumns ? columns : 0;
}

std::vector<std::vector<uint8_t>> EncodeCodablockFBytes(const AnsiString& text, int columns)
{
    if (columns < MinColumns || columns > CodablockFMaxColumns)
        return {};
    struct TRow {
        TCode128Set Set;
        std::vector<int> Data;
    };
    std::vector<TRow> rows;
    const TCode128Set sets[] = {TCode128Set::B, TCode128Set::C, TCode128Set::A};
    const std::array<int, 2> checks = CheckNumbers(text);
    for (size_t pos = 0;;) {
        if (int(rows.size()) >= CodablockFMaxRows)
            return {};
        // The last row holds the rest of the text and the two check
        // characters; the first row never does, as a symbol has two rows
        // at least.
        if (!rows.empty()) {
            bool last = false;
            for (TCode128Set set : sets) {
                const TCode128Run run = PlanCode128Run(text, pos, set, columns - 2);
                if (run.End != text.size())
                    continue;
                TRow row{set, run.Values};
                TCode128Set now = run.EndSet;
                while (int(row.Data.size()) < columns - 2) {
                    row.Data.push_back(Padding(now));
                    now = SetAfter(now, row.Data.back());
                }
                row.Data.push_back(ValueOf(checks[0], now));
                row.Data.push_back(ValueOf(checks[1], now));
                rows.push_back(std::move(row));
                last = true;
                break;
            }
            if (last)
                break;
        }
        TCode128Run best;
        best.End = pos;
        TCode128Set bestSet = TCode128Set::B;
        for (TCode128Set set : sets) {
            TCode128Run run = PlanCode128Run(text, pos, set, columns);
            if (run.End > best.End) {
                best = std::move(run);
                bestSet = set;
            }
        }
        if (best.End == pos && pos < text.size())
            return {};
        TRow row{bestSet, best.Values};
        TCode128Set now = best.EndSet;
        while (int(row.Data.size()) < columns) {
            row.Data.push_back(Padding(now));
            now = SetAfter(now, row.Data.back());
        }
        rows.push_back(std::move(row));
        pos = best.End;
    }

    std::vector<std::vector<uint8_t>> modules;
    const int count = int(rows.size());
    for (int r = 0; r < count; ++r) {
        const TRow& row = rows[size_t(r)];
        // The first row tells how many rows follow it past the second, the
        // others their own place.
        const int indicator = r == 0 ? count - 2 : r + 42;
        std::vector<int> values{RowStart, SetCharacter(row.Set),
                                ValueOf(indicator, row.Set == TCode128Set::A ? TCode128Set::B : row.Set)};
        values.insert(values.end(), row.Data.begin(), row.Data.end());
        modules.push_back(Code128Modules(values));
    }
    return modules;
}

bool ReadCodablockFBytes(const std::vector<std::vector<uint8_t>>& rows, AnsiString& bytes)
{
    if (rows.size() < 2)
        return false;
    AnsiString data;
    std::vector<int> lastValues;
    for (const std::vector<uint8_t>& row : rows) {
        std::vector<int> values;
        AnsiString carried;
        if (!ReadCode128Values(row, values) || values.size() < 5 || values[0] != RowStart ||
            !ReadCode128Bytes(row, carried))
            return false;
        // Code C reads its indicator as two digits; Code B and the shift as
        // one character.
        const size_t indicator = values[1] == RowCodeC ? 2 : 1;
        if (carried.size() < indicator)
            return false;
        data += carried.substr(indicator);
        lastValues = std::move(values);
    }
    // The check characters close the last row, in the set it ends in.
    TCode128Set set = lastValues[1] == RowCodeC   ? TCode128Set::C
                      : lastValues[1] == RowCodeB ? TCode128Set::B
                                                  : TCode128Set::A;
    for (size_t i = 3; i + 2 < lastValues.size(); ++i)
        set = SetAfter(set, lastValues[i]);
    const size_t checkLength = set == TCode128Set::C ? 4 : 2;
    if (data.size() < checkLength)
        return false;
    data.resize(data.size() - checkLength);
    const std::array<int, 2> checks = CheckNumbers(data);
    const size_t n = lastValues.size();
    if (NumberOf(lastValues[n - 2], set) != checks[0] || NumberOf(lastValues[n - 1], set) != checks[1])
        return false;
    bytes = std::move(data);
    return true;
}
