/*
 * Turns text into the dark and light modules of a Code 128 symbol that stays in one code set. The
 * text becomes a list of symbol values: one per byte in set A, or one per digit pair in set C. A
 * weighted check value follows them. Append then expands the start, each value, the check and the
 * stop into modules from the width table. Text the set cannot encode, or empty text, gives an
 * empty vector.
 */
#include "platform/barcode/Code128Subset.h"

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

constexpr int StartA = 103, StartC = 105, Stop = 106, CheckModulus = 103;

void Append(std::vector<uint8_t>& modules, int value)
{
    // Patterns start with a bar, so the first width is dark and the colour flips after each width.
    uint8_t dark = 1;
    for (const char* w = Patterns[value]; *w; ++w, dark ^= 1)
        modules.insert(modules.end(), size_t(*w - '0'), dark);
}

} // namespace

std::vector<uint8_t> EncodeCode128Set(TCode128Set set, const AnsiString& text)
{
    std::vector<int> values;
    if (set == TCode128Set::A) {
        for (unsigned char c : text) {
            if (c >= 96)
                return {};
            // Control bytes 0 to 31 become 64 to 95, and bytes 32 to 95 become 0 to 63: a tab (9)
            // gives 73, and 'A' (65) gives 33.
            values.push_back(c < 32 ? c + 64 : c - 32);
        }
    } else {
        if (text.size() % 2 != 0)
            return {};
        for (size_t i = 0; i < text.size(); i += 2) {
            const char hi = text[i], lo = text[i + 1];
            if (hi < '0' || hi > '9' || lo < '0' || lo > '9')
                return {};
            values.push_back((hi - '0') * 10 + (lo - '0'));
        }
    }
    if (values.empty())
        return {};
    const int start = set == TCode128Set::A ? StartA : StartC;
    int check = start;
    // The start counts once and each value by its place: set C with "1234" gives 105 + 1*12 + 2*34
    // = 185, and 185 % 103 = 82.
    for (size_t i = 0; i < values.size(); ++i)
        check += int(i + 1) * values[i];

    std::vector<uint8_t> modules;
    Append(modules, start);
    for (int v : values)
        Append(modules, v);
    Append(modules, check % CheckModulus);
    Append(modules, Stop);
    return modules;
}
