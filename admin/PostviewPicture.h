#pragma once
// The picture a printer has rendered for printing, read back at one of four
// depths: the read-back commands, and the reply turned into an 8-bit picture
// with a white margin, cut to the width that holds ink.
//
// The reply is four digits of width W, four of height H, then the pixels of
// the rows one after another: pixel p lies in row p / W at column p % W.
#include "platform/rtl/Types.h"

#include <QList>
#include <QRgb>

#include <cstdint>
#include <vector>

class TBitmap;

// The read-back depths by the tag of their button: 1 (1 bit per pixel, 1:1),
// 2 (2 bits, 1:2), 4 (4 bits, 1:4) and 8 (8 bits, 1:16).
bool IsPostviewTag(int tag);
// "READ_POSTVIEW_1TO1", "..._2TO1", "..._4TO1", "..._8TO1"; empty for another tag.
AnsiString PostviewCommand(int tag);

// Sizes a reply header may give.
inline constexpr int PostviewLargestSide = 9999;
// At 1:1 a data byte holds eight pixels of one row.
inline constexpr int PostviewSmallestWidth11 = 8;

// A printer prints labels at most this long and this high: its post-view
// is no larger, at each depth's scale.
inline constexpr int PostviewLongestLabelMm = 2000;
inline constexpr int PostviewTallestLabelMm = 500;

// The largest width and height a reply at `tag` may give for a printer of
// `dotsPerMm` (0 by 0 for a tag of no depth).
void PostviewLargestPicture(int tag, double dotsPerMm, int& width, int& height);

struct TPostviewPicture {
    // W + 4 by H + 6 palette indexes, row after row; each pixel of the reply
    // lands one row and one column in from the top-left corner.
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Pixels;
    // Tags 2, 4 and 8: entry i is the grey 255 - i (0 white, 255 black).
    // Tag 1: entry i is the grey i (0 black, 255 white).
    bool InvertedGrey = false;
    // The width to cut the picture to: the column of the last byte with
    // ink in any row, plus the depth's margin.
    int InkedWidth = 0;

    uint8_t At(int x, int y) const { return Pixels[size_t(y) * size_t(Width) + size_t(x)]; }
    QList<QRgb> Palette() const;
};

// Decodes a reply for `tag`. False, with `problem` saying why, for a reply
// whose header is not eight digits, whose width or height is below 1 (or
// whose width is below 8 at 1:1) or larger than a printer of `dotsPerMm`
// prints (PostviewLargestPicture), or for a tag of no depth. Data past the
// last row is left out; missing data leaves the background.
bool DecodePostview(const AnsiString& reply, int tag, TPostviewPicture& picture, WideString& problem,
                    double dotsPerMm);

// The picture as an 8-bit bitmap with its palette; `cut`: cut to its inked
// width when that is narrower.
void PostviewToBitmap(const TPostviewPicture& picture, TBitmap* bitmap, bool cut);
