/*
 * Draws each gauge bitmap in code as a QImage and hands a copy of it to a TBitmap by name. Small
 * fill, paint and text helpers build seven-segment digit strips, colon separators, AM/PM marks,
 * markers, traffic lamps, LEDs and button glyphs. Makers maps each upper-case resource name to the
 * function that draws it. LoadGaugeBitmap upper-cases the requested name and draws the image on
 * the first request only, keeping it in a static map. Every load converts the cached image to
 * 24-bit RGB for the caller.
 */
#include "gauges/GaugeResources.h"

#include "platform/gui/graphics/Bitmap.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

const QRgb Black = qRgb(0, 0, 0);
const QRgb Grey = qRgb(128, 128, 128);
const QRgb Silver = qRgb(192, 192, 192);
const QRgb Olive = qRgb(128, 128, 0);
const QRgb Blue = qRgb(0, 0, 255);
const QRgb White = qRgb(255, 255, 255);
const QRgb Maroon = qRgb(128, 0, 0);
const QRgb Red = qRgb(255, 0, 0);

// Every image starts as 32-bit RGB filled with its background, so later pixels are set on a known
// colour.
QImage Blank(int w, int h, QRgb fill)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

void Fill(QImage& image, int x, int y, int w, int h, QRgb color)
{
    // Clipping first lets callers pass rectangles that overhang an edge; a rectangle of zero or
    // negative size intersects to nothing and fills no pixel.
    const QRect r = QRect(x, y, w, h).intersected(image.rect());
    for (int yy = r.top(); yy <= r.bottom(); ++yy)
        for (int xx = r.left(); xx <= r.right(); ++xx)
            image.setPixel(xx, yy, color);
}

// A painter that sets pixels as they are (no smoothing), for exact colours.
void Paint(QImage& image, const std::function<void(QPainter&)>& draw)
{
    QPainter p(&image);
    // With antialiasing off, shape edges take only the pen and brush colours and never blended
    // shades.
    p.setRenderHint(QPainter::Antialiasing, false);
    draw(p);
}

// ---------------------------------------------------------------- seven-segment strips

// The bars of a seven-segment cell of w x h pixels at (cx, 0), in the order
// of the segment bits (top, middle, bottom, upper left, upper right, lower
// left, lower right).
std::vector<QRect> SegmentBars(int cx, int w, int h)
{
    // Bar thickness is about a twelfth of the height, rounded: h 24 gives (24 + 6) / 12 = 2, while
    // h 17 gives 23 / 12 = 1.
    const int t = std::max(1, (h + 6) / 12);
    // A one-pixel margin is kept on the left and right only for cells 7 or more wide, and at top
    // and bottom only for cells 13 or more high.
    const int mx = w >= 7 ? 1 : 0, my = h >= 13 ? 1 : 0;
    // Side bars stand one pixel clear of the horizontal bars only when bars are at least 2 thick.
    const int gap = t >= 2 ? 1 : 0;
    const int x0 = cx + mx, x1 = cx + w - mx, y0 = my, y1 = h - my;
    // mid is the top row of the middle bar, centred between the margins: for w 13, h 24, y0 1, y1
    // 23 and t 2 it is (1 + 23 - 2) / 2 = 11.
    const int mid = (y0 + y1 - t) / 2;
    // Horizontal bars span the room between the two side bars: x0 = cx + 1 and x1 = cx + 12 give
    // 11 - 4 = 7 pixels, and each side bar is then 11 - 1 - 2 - 2 = 6 high.
    const int across = x1 - x0 - 2 * t;
    return {
        QRect(x0 + t, y0, across, t),
        QRect(x0 + t, mid, across, t),
        QRect(x0 + t, y1 - t, across, t),
        QRect(x0, y0 + t + gap, t, mid - y0 - t - 2 * gap),
        QRect(x1 - t, y0 + t + gap, t, mid - y0 - t - 2 * gap),
        QRect(x0, mid + t + gap, t, y1 - mid - 2 * t - 2 * gap),
        QRect(x1 - t, mid + t + gap, t, y1 - mid - 2 * t - 2 * gap),
    };
}

// shown picks which bars appear at all, and lit picks which of those are silver rather than grey;
// bar i answers to bit 1 << i, in the order SegmentBars returns them.
void DrawSegmentCell(QImage& image, int cx, int w, int h, int shown, int lit)
{
    const std::vector<QRect> bars = SegmentBars(cx, w, h);
    for (size_t i = 0; i < bars.size(); ++i) {
        const int bit = 1 << i;
        if (shown & bit)
            Fill(image, bars[i].x(), bars[i].y(), bars[i].width(), bars[i].height(),
                 (lit & bit) ? Silver : Grey);
    }
}

// 13 cells: the digits 0-9, a blank digit, the sign place unlit, the minus lit.
QImage DigitStrip(int stripWidth, int h)
{
    QImage image = Blank(stripWidth, h, Black);
    // Each cell is a thirteenth of the strip, so NUM13X24 at 169 pixels wide has cells 13 wide.
    const int w = stripWidth / 13;
    for (int cell = 0; cell < 13; ++cell) {
        const int cx = cell * w;
        // Cells 0 to 9 show all seven bars, lit by SevenSegmentPatterns; cell 10 shows all of them
        // unlit; cells 11 and 12 show only the middle bar (bit 0x02), first unlit and then lit.
        if (cell < 10)
            DrawSegmentCell(image, cx, w, h, 0x7F, SevenSegmentPatterns[cell]);
        else if (cell == 10)
            DrawSegmentCell(image, cx, w, h, 0x7F, 0);
        else
            DrawSegmentCell(image, cx, w, h, 0x02, cell == 12 ? 0x02 : 0);
    }
    return image;
}

// A colon: two lit dots.
QImage Separator(int w, int h)
{
    QImage image = Blank(w, h, Black);
    // Dot size follows the segment-thickness rule but is at least 1 and below the width:
    // Separator(6, 24) gives min(5, 2) = 2, and Separator(3, 7) gives 1.
    const int d = std::max(1, std::min(w - 1, (h + 6) / 12));
    const int x = (w - d) / 2;
    // The dots sit a third of the way down and a third of the way up: for h 24 and d 2 their tops
    // are at rows 7 and 24 - 8 - 1 - 1 = 14.
    Fill(image, x, h / 3 - d / 2, d, d, Silver);
    Fill(image, x, h - h / 3 - d / 2 - 1, d, d, Silver);
    return image;
}

// Letters of 3 x 5 pixels, rows from the top, bit 4 the leftmost pixel.
const std::map<char, std::vector<int>> SmallFont = {
    {'A', {2, 5, 7, 5, 5}}, {'M', {5, 7, 7, 5, 5}}, {'P', {6, 5, 6, 4, 4}}, {'0', {7, 5, 5, 5, 7}},
    {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 7, 1, 7}}, {'4', {5, 5, 7, 1, 1}},
    {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 2, 2, 2}}, {'8', {7, 5, 7, 5, 7}},
    {'9', {7, 5, 7, 1, 7}},
};

void DrawSmallText(QImage& image, int x, int y, const std::string& text, int scale, QRgb color)
{
    for (char c : text) {
        // at throws std::out_of_range for a character missing from SmallFont, so only the listed
        // letters and figures can be drawn.
        const std::vector<int>& rows = SmallFont.at(c);
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                if (rows[size_t(row)] & (4 >> col))
                    Fill(image, x + col * scale, y + row * scale, scale, scale, color);
        // Each character advances 4 units, 3 for the glyph and 1 for the gap, each unit scale
        // pixels wide.
        x += 4 * scale;
    }
}

// Two cells: "AM" unlit over "PM" lit (afternoon), then "AM" lit over "PM" unlit.
QImage AmPm(int w, int h)
{
    QImage image = Blank(w, h, Black);
    // The image holds two cells side by side, each half the width.
    const int cell = w / 2;
    for (int i = 0; i < 2; ++i) {
        const QRgb am = i == 1 ? Silver : Grey, pm = i == 1 ? Grey : Silver;
        const int cx = i * cell;
        // Letters need a cell at least 7 x 11: two 3-wide glyphs with a gap, and two 5-high rows
        // with a gap. AmPm(14, 13) has cells of 7 and fits, while AmPm(12, 7) has cells of 6 and
        // falls back to bars.
        if (cell >= 7 && h >= 11) {
            const int x = cx + (cell - 7) / 2, y = (h - 11) / 2;
            DrawSmallText(image, x, y, "AM", 1, am);
            DrawSmallText(image, x, y + 6, "PM", 1, pm);
        } else {
            // Too small for letters: a bar for each line.
            Fill(image, cx + 1, h / 2 - 2, cell - 2, 2, am);
            Fill(image, cx + 1, h / 2 + 1, cell - 2, 2, pm);
        }
    }
    return image;
}

// ---------------------------------------------------------------- markers

// Rows of blue runs on a background: {row, first column, last column}, 1-based.
QImage Marker(QRgb background, const std::vector<std::array<int, 3>>& runs)
{
    // Markers are 6 x 9 pixels; runs are 1-based, so each row and column is shifted down by one
    // when set.
    QImage image = Blank(6, 9, background);
    for (const auto& run : runs)
        for (int col = run[1]; col <= run[2]; ++col)
            image.setPixel(col - 1, run[0] - 1, Blue);
    return image;
}

QImage MarkerRight()
{
    std::vector<std::array<int, 3>> runs;
    // Runs of 1 to 4 and back from column 2, on rows 2 to 8, form a triangle pointing right.
    const int counts[] = {1, 2, 3, 4, 3, 2, 1};
    for (int i = 0; i < 7; ++i)
        runs.push_back({i + 2, 2, 2 + counts[i] - 1});
    return Marker(Olive, runs);
}

QImage MarkerLeft()
{
    std::vector<std::array<int, 3>> runs;
    // Runs end at column 6 and grow leftward to the middle: the run of 6 on row 5 spans columns 1
    // to 6, making a triangle pointing left.
    const int counts[] = {1, 3, 5, 6, 5, 3, 1};
    for (int i = 0; i < 7; ++i)
        runs.push_back({i + 2, 6 - counts[i] + 1, 6});
    return Marker(Olive, runs);
}

QImage MarkerPin()
{
    std::vector<std::array<int, 3>> runs;
    // A stem two pixels wide on rows 3 to 6 stands over a base four wide on rows 7 to 9, on
    // silver.
    for (int row = 3; row <= 6; ++row)
        runs.push_back({row, 3, 4});
    for (int row = 7; row <= 9; ++row)
        runs.push_back({row, 2, 5});
    return Marker(Silver, runs);
}

// ---------------------------------------------------------------- lamps and LEDs

enum class LampShape { Round, Rect, Square, Diamond };

void DrawLampShape(QPainter& p, LampShape shape, const QRect& cell, QRgb face, QRgb edge)
{
    p.setPen(QColor(edge));
    p.setBrush(QColor(face));
    // s is the side of the largest square that fits the cell with a pixel to spare. The drawn
    // square is one pixel smaller again, because with a one-pixel pen drawRect and drawEllipse
    // cover one pixel beyond the rectangle's width and height.
    const int s = std::min(cell.width(), cell.height()) - 2;
    const QRect square(cell.x() + (cell.width() - s) / 2, cell.y() + (cell.height() - s) / 2, s - 1, s - 1);
    switch (shape) {
    case LampShape::Round:
        p.drawEllipse(square);
        break;
    case LampShape::Rect:
        // Rectangular lamps fill their cell, less one pixel on the left and two on the right, with
        // the pen's extra pixel again allowed for.
        p.drawRect(cell.adjusted(1, 0, -2, -1));
        break;
    case LampShape::Square:
        p.drawRect(square);
        break;
    case LampShape::Diamond: {
        const QPoint c = square.center();
        // The diamond's corners lie half the square's side from its centre, above, right, below
        // and left.
        const int r = s / 2;
        p.drawPolygon(QPolygon({QPoint(c.x(), c.y() - r), QPoint(c.x() + r, c.y()), QPoint(c.x(), c.y() + r),
                                QPoint(c.x() - r, c.y())}));
        break;
    }
    }
}

// Green, yellow and red lamps side by side, lit or grey.
QImage Lamps(int w, int h, LampShape shape, bool on)
{
    QImage image = Blank(w, h, Black);
    // Each lamp gets a third of the width: 39 / 3 = 13, square with the height of 13 for the
    // round, square and diamond sets.
    const int cell = w / 3;
    const QRgb faces[3] = {qRgb(0, 255, 0), qRgb(255, 255, 0), qRgb(255, 0, 0)};
    const QRgb edges[3] = {qRgb(0, 128, 0), qRgb(128, 128, 0), qRgb(128, 0, 0)};
    Paint(image, [&](QPainter& p) {
        for (int i = 0; i < 3; ++i)
            DrawLampShape(p, shape, QRect(i * cell, 0, cell, h), on ? faces[i] : qRgb(160, 160, 160),
                          on ? edges[i] : qRgb(96, 96, 96));
    });
    return image;
}

// An LED's off half (maroon) and on half (red) on black.
QImage Led(int w, int h, LampShape shape, bool framed)
{
    QImage image = Blank(w, h, Black);
    // The left half is the off state and the right half the on state: LI_RND at 18 wide gives two
    // cells of 9 x 9.
    const int half = w / 2;
    for (int i = 0; i < 2; ++i) {
        const QRgb face = i == 0 ? Maroon : Red;
        const QRect cell(i * half, 0, half, h);
        if (shape == LampShape::Round) {
            Paint(image, [&](QPainter& p) {
                p.setPen(QColor(face));
                p.setBrush(QColor(face));
                p.drawEllipse(cell.adjusted(0, 0, -1, -1));
            });
            // One white pixel, a third of the way in and down, marks the highlight of a round LED.
            image.setPixel(cell.x() + half / 3, h / 3, White);
        } else if (framed) {
            // A framed LED is a white cell with its face inset by one pixel on every side.
            Fill(image, cell.x(), 0, half, h, White);
            Fill(image, cell.x() + 1, 1, half - 2, h - 2, face);
        } else {
            // An unframed rectangular LED leaves a black column on each side of its face.
            Fill(image, cell.x() + 1, 0, half - 2, h, face);
        }
    }
    return image;
}

// ---------------------------------------------------------------- button glyphs

// The ten media symbols (power, play, pause, stop, previous, back, step,
// next, record, eject) in cells of 11 x 9 on olive.
QImage MediaGlyphs(bool enabled)
{
    // Ten cells of 11 pixels make the width of 110; each glyph's x coordinates below are its cell
    // start (0, 11, 22 and so on) plus an offset.
    QImage image = Blank(110, 9, Olive);
    const QRgb ink = enabled ? Black : Grey;
    auto triangle = [&](QPainter& p, int x, bool right) {
        // 4 wide, 7 high, pointing right or left.
        QPolygon t = right ? QPolygon({QPoint(x, 1), QPoint(x + 3, 4), QPoint(x, 7)})
                           : QPolygon({QPoint(x + 3, 1), QPoint(x, 4), QPoint(x + 3, 7)});
        p.drawPolygon(t);
    };
    // draw paints every glyph in one colour, shifted dx pixels right and down. A disabled image is
    // drawn twice: first a white copy at offset 1, then grey over it at offset 0, so white shows
    // below and to the right of each glyph.
    auto draw = [&](QImage& target, int dx, QRgb color) {
        Paint(target, [&](QPainter& p) {
            p.setPen(QColor(color));
            p.setBrush(QColor(color));
            p.translate(dx, dx);
            // Power: a ring with a stroke, its face green when enabled.
            p.setBrush(QColor(enabled && color == ink ? qRgb(0, 192, 0) : color));
            p.drawEllipse(QRect(2, 1, 6, 6));
            p.setBrush(QColor(color));
            p.drawLine(5, 0, 5, 3);
            triangle(p, 11 + 4, true);
            p.drawRect(22 + 3, 1, 1, 6);
            p.drawRect(22 + 6, 1, 1, 6);
            p.drawRect(33 + 3, 2, 4, 4);
            p.drawLine(44 + 2, 1, 44 + 2, 7);
            triangle(p, 44 + 3, false);
            triangle(p, 44 + 6, false);
            triangle(p, 55 + 2, false);
            triangle(p, 55 + 5, false);
            triangle(p, 66 + 2, true);
            triangle(p, 66 + 5, true);
            triangle(p, 77 + 1, true);
            triangle(p, 77 + 4, true);
            p.drawLine(77 + 8, 1, 77 + 8, 7);
            p.setBrush(QColor(enabled && color == ink ? qRgb(255, 0, 0) : color));
            p.setPen(QColor(enabled && color == ink ? qRgb(255, 0, 0) : color));
            p.drawEllipse(QRect(88 + 3, 2, 4, 4));
            p.setPen(QColor(color));
            p.setBrush(QColor(color));
            // Eject is a triangle pointing up over a bar.
            p.drawPolygon(QPolygon({QPoint(99 + 5, 1), QPoint(99 + 8, 4), QPoint(99 + 2, 4)}));
            p.drawRect(99 + 2, 6, 6, 1);
        });
    };
    if (!enabled)
        draw(image, 1, White);
    draw(image, 0, ink);
    return image;
}

// The figures 1 to 9 and 0 in cells of 10 x 10 on olive.
QImage NumericGlyphs(bool enabled)
{
    // Ten cells of 10 pixels plus one column make 101; at scale 2 each figure is 6 x 10 pixels,
    // starting 2 pixels into its cell.
    QImage image = Blank(101, 10, Olive);
    const std::string figures = "1234567890";
    for (int i = 0; i < 10; ++i) {
        const int x = i * 10 + 2;
        if (!enabled)
            DrawSmallText(image, x + 1, 1, figures.substr(size_t(i), 1), 1, White);
        DrawSmallText(image, x, 0, figures.substr(size_t(i), 1), 2, enabled ? Black : Grey);
    }
    return image;
}

// ---------------------------------------------------------------- the table

using TMaker = std::function<QImage()>;

const std::map<std::string, TMaker>& Makers()
{
    // Built on the first call and kept for the rest of the run. Keys are upper case because
    // LoadGaugeBitmap upper-cases the name it is given before looking it up.
    static const std::map<std::string, TMaker> makers = {
        {"NUM13X24", [] { return DigitStrip(169, 24); }},
        {"NUM11X20", [] { return DigitStrip(143, 20); }},
        {"NUM7X13", [] { return DigitStrip(91, 13); }},
        {"NUM12X17", [] { return DigitStrip(156, 17); }},
        {"NUM5X7", [] { return DigitStrip(52, 7); }},
        {"CLOCKSEP1", [] { return Separator(6, 24); }},
        {"CLOCKSEP2", [] { return Separator(6, 20); }},
        {"CLOCKSEP3", [] { return Separator(3, 13); }},
        {"CLOCKSEP4", [] { return Separator(7, 17); }},
        {"CLOCKSEP5", [] { return Separator(3, 7); }},
        {"AMPM13X24", [] { return AmPm(20, 24); }},
        {"AMPM11X20", [] { return AmPm(20, 20); }},
        {"AMPM7X13", [] { return AmPm(14, 13); }},
        {"AMPM12X17", [] { return AmPm(20, 17); }},
        {"AMPM5X7", [] { return AmPm(12, 7); }},
        {"TIWRIGHT", MarkerRight},
        {"TIWLEFT", MarkerLeft},
        {"TIWPIN", MarkerPin},
        {"LIGHTS_RND_ON", [] { return Lamps(39, 13, LampShape::Round, true); }},
        {"LIGHTS_RND_OFF", [] { return Lamps(39, 13, LampShape::Round, false); }},
        {"LIGHTS_RECT_ON", [] { return Lamps(51, 7, LampShape::Rect, true); }},
        {"LIGHTS_RECT_OFF", [] { return Lamps(51, 7, LampShape::Rect, false); }},
        {"LIGHTS_SQR_ON", [] { return Lamps(39, 13, LampShape::Square, true); }},
        {"LIGHTS_SQR_OFF", [] { return Lamps(39, 13, LampShape::Square, false); }},
        {"LIGHTS_DMD_ON", [] { return Lamps(39, 13, LampShape::Diamond, true); }},
        {"LIGHTS_DMD_OFF", [] { return Lamps(39, 13, LampShape::Diamond, false); }},
        {"LI_RND", [] { return Led(18, 9, LampShape::Round, false); }},
        {"LI_RECT", [] { return Led(20, 5, LampShape::Rect, false); }},
        {"LI_BIG", [] { return Led(34, 7, LampShape::Rect, true); }},
        {"EN_IMAGES", [] { return MediaGlyphs(true); }},
        {"DI_IMAGES", [] { return MediaGlyphs(false); }},
        {"EN_NUMERIC", [] { return NumericGlyphs(true); }},
        {"DI_NUMERIC", [] { return NumericGlyphs(false); }},
    };
    return makers;
}

} // namespace

bool LoadGaugeBitmap(TBitmap* Into, const AnsiString& Name)
{
    // Each byte goes through unsigned char, which keeps toupper's argument in range for bytes
    // above 127.
    std::string key = Name;
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    // An unknown name returns before either the cache or Into is touched.
    const auto found = Makers().find(key);
    if (found == Makers().end())
        return false;
    // Made once per name; every load gets its own copy to recolour.
    static std::map<std::string, QImage> made;
    auto cached = made.find(key);
    // The maker runs only on the first load of a name; later loads reuse the stored image.
    if (cached == made.end())
        cached = made.emplace(key, found->second()).first;
    Into->SetPixelFormat(pf24bit);
    // Converting from 32-bit to 24-bit RGB matches the pixel format set just before and builds a
    // new image. Recolouring one loaded bitmap therefore leaves the cached image unchanged.
    Into->SetImage(cached->second.convertToFormat(QImage::Format_RGB888));
    return true;
}
