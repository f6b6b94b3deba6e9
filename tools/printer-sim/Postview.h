#pragma once
// The picture a printer has rendered for its current label, and the reply
// that carries it back at one of four grey depths.
#include "tools/printer-sim/Label.h"

#include <cstdint>
#include <string>
#include <vector>

namespace printersim {

// Printer dots of a rendered label: 1 where the printer prints.
struct TDots {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Ink;

    bool At(int x, int y) const { return Ink[size_t(y) * size_t(Width) + size_t(x)] != 0; }
};

// Draws the label at the printer's resolution; orientation 1 mirrors it,
// 2 turns it by 180 degrees, 3 does both. Texts in internal fonts are read in
// `codePage` (0: each byte the character of the same number).
TDots RenderLabel(const TLabel& label, double dotsPerMm, int orientation, unsigned codePage = 0);

// The read-back reply for a reduction factor of 1, 2, 4 or 8: the width and
// height as four digits each, then rows of pixels of 1, 2, 4 or 8 bits, most
// significant first. Each pixel counts the printed dots of its factor by
// factor block (up to 1, 3, 15 and 64). The width is a multiple of 8, so no
// byte holds pixels of two rows; rows that do not fit in `maxBody` bytes are
// left out.
std::string EncodePostview(const TDots& dots, int factor, size_t maxBody);

inline std::string PostviewReply(const TLabel& label, int factor, double dotsPerMm, int orientation,
                                 size_t maxBody, unsigned codePage = 0)
{
    return EncodePostview(RenderLabel(label, dotsPerMm, orientation, codePage), factor, maxBody);
}

} // namespace printersim
