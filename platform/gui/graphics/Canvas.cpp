/*
 * Draws on an image, either one attached directly or one reached through another canvas set with
 * SetHandle, using a QPainter that Begin opens once and keeps open between calls. Each drawing
 * method calls Begin, then does its work, then calls End, so listeners get OnChanging before the
 * pixels change and OnChange after. Lines one pixel wide are drawn pixel by pixel so their ends,
 * joints and dashes land on fixed pixels. Shapes, clipping and block transfers with ROP3 codes are
 * drawn through the same painter. Text is measured and drawn from per-thread font metrics that are
 * shared by face and rounded to whole pixels per glyph, so measured widths and drawn positions
 * agree.
 */
#include "platform/gui/graphics/Canvas.h"

#include "platform/gui/graphics/AnsiText.h"
#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/graphics/Graphic.h"
#include "platform/rtl/Exceptions.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QRegion>
#include <QTextLayout>
#include <QThread>

#include <atomic>
#include <cmath>
#include <functional>
#include <unordered_map>

namespace {

// Maps each pen mode to a painter composition mode or raster op; pmCopy blends over the
// destination, and an unknown mode falls back to the same.
QPainter::CompositionMode RopFor(TPenMode mode)
{
    switch (mode) {
    case pmBlack:
        return QPainter::RasterOp_ClearDestination;
    case pmWhite:
        return QPainter::RasterOp_SetDestination;
    case pmNop:
        return QPainter::CompositionMode_Destination;
    case pmNot:
        return QPainter::RasterOp_NotDestination;
    case pmCopy:
        return QPainter::CompositionMode_SourceOver;
    case pmNotCopy:
        return QPainter::RasterOp_NotSource;
    case pmMergePenNot:
        return QPainter::RasterOp_SourceOrNotDestination;
    case pmMaskPenNot:
        return QPainter::RasterOp_SourceAndNotDestination;
    case pmMergeNotPen:
        return QPainter::RasterOp_NotSourceOrDestination;
    case pmMaskNotPen:
        return QPainter::RasterOp_NotSourceAndDestination;
    case pmMerge:
        return QPainter::RasterOp_SourceOrDestination;
    case pmNotMerge:
        return QPainter::RasterOp_NotSourceAndNotDestination;
    case pmMask:
        return QPainter::RasterOp_SourceAndDestination;
    case pmNotMask:
        return QPainter::RasterOp_NotSourceOrNotDestination;
    case pmXor:
        return QPainter::RasterOp_SourceXorDestination;
    case pmNotXor:
        return QPainter::RasterOp_NotSourceXorDestination;
    }
    return QPainter::CompositionMode_SourceOver;
}

// A COLORREF keeps its red, green and blue bytes; the result is always opaque.
QColor RefColor(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// The on/off runs of the styled cosmetic pens, in pixels.
std::vector<int> DashPattern(TPenStyle style)
{
    switch (style) {
    case psDash:
        return {18, 6};
    case psDot:
        return {3, 3};
    case psDashDot:
        return {9, 6, 3, 6};
    case psDashDotDot:
        return {9, 3, 3, 3, 3, 3};
    default:
        return {};
    }
}

// The pixels of the line from a to b, without b (Bresenham).
void LinePixels(TPoint a, TPoint b, std::vector<QPoint>& out)
{
    // Integer Bresenham stepping. For a=(0,0) and b=(3,1), err starts at 2 and the loop yields
    // (0,0), (1,0), (2,1), then stops on b. Leaving out the end pixel keeps the shared joints of a
    // polyline from being drawn twice, which matters for XOR pens.
    int dx = std::abs(b.X - a.X), dy = -std::abs(b.Y - a.Y);
    const int sx = a.X < b.X ? 1 : -1, sy = a.Y < b.Y ? 1 : -1;
    int err = dx + dy;
    int x = a.X, y = a.Y;
    while (x != b.X || y != b.Y) {
        out.emplace_back(x, y);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

// A non-empty pattern bitmap takes precedence over the style and the colour; otherwise the style
// picks a Qt hatch drawn in the brush colour.
QBrush MakeQBrush(TBrush* brush)
{
    const QColor c = ToQColor(brush->GetColor());
    if (TBitmap* pattern = brush->GetBitmap(); pattern && !pattern->Empty())
        return QBrush(pattern->ToImage());
    switch (brush->GetStyle()) {
    case bsSolid:
        return QBrush(c);
    case bsClear:
        return QBrush(Qt::NoBrush);
    case bsHorizontal:
        return QBrush(c, Qt::HorPattern);
    case bsVertical:
        return QBrush(c, Qt::VerPattern);
    case bsFDiagonal:
        return QBrush(c, Qt::FDiagPattern);
    case bsBDiagonal:
        return QBrush(c, Qt::BDiagPattern);
    case bsCross:
        return QBrush(c, Qt::CrossPattern);
    case bsDiagCross:
        return QBrush(c, Qt::DiagCrossPattern);
    }
    return QBrush(c);
}

bool BrushVisible(TBrush* brush)
{
    // A clear brush still fills when it carries a non-empty pattern bitmap, matching the check in
    // MakeQBrush.
    return brush->GetStyle() != bsClear || (brush->GetBitmap() && !brush->GetBitmap()->Empty());
}

// Result bit of a ROP3 code for pattern, source and destination bits.
inline uint32_t Rop3(uint32_t p, uint32_t s, uint32_t d, uint8_t code)
{
    // Bit k of the code gives the result for the case pattern=bit 2 of k, source=bit 1,
    // destination=bit 0; ORing the matching minterms computes all 24 colour bits in parallel. For
    // code 0xCC, bits 2, 3, 6 and 7 are set, and each of those k has bit 1 set, so the result is
    // simply s.
    uint32_t r = 0;
    for (int k = 0; k < 8; ++k) {
        if (!(code >> k & 1))
            continue;
        const uint32_t pp = (k & 4) ? p : ~p;
        const uint32_t ss = (k & 2) ? s : ~s;
        const uint32_t dd = (k & 1) ? d : ~d;
        r |= pp & ss & dd;
    }
    return r;
}

} // namespace

TCanvas::TCanvas(QObject* parent)
    : TPersistent(parent), Font(new TFont(this)), Pen(new TPen(this)), Brush(new TBrush(this))
{
    // The pen has no handler here; its settings are read fresh on every draw call.
    Font->OnChange = [this](TObject*) { FontChanged(); };
    Brush->OnChange = [this](TObject*) { BrushChanged(); };
    // Seeds the cached text colour and background mode before any drawing.
    FontChanged();
    BrushChanged();
}

TCanvas::~TCanvas()
{
    ReleasePainter();
}

void TCanvas::FontChanged()
{
    // The metrics stay while only the colour changed; Metrics() looks again
    // when the face, size or style differ.
    DcTextColor = ColorToRGB(Font->GetColor());
}

void TCanvas::BrushChanged()
{
    // The background colour and mode come from the brush: a solid brush makes text backgrounds and
    // the gaps of dashed lines opaque in the brush colour.
    DcBkColor = ColorToRGB(Brush->GetColor());
    DcBkMode = Brush->GetStyle() == bsSolid ? OPAQUE : TRANSPARENT;
}

void TCanvas::SetImage(QImage* image)
{
    ReleasePainter();
    AttachedImage = image;
}

void TCanvas::SetHandle(HDC dc)
{
    ReleasePainter();
    if (dc)
        dc->ReleasePainter();
    // Pointing a canvas at itself removes the redirect. The other canvas's painter is closed first
    // because only one QPainter can be active on a device at a time.
    Redirect = dc == this ? nullptr : dc;
}

QImage* TCanvas::Image()
{
    return PaintImage();
}

bool TCanvas::HandleAllocated()
{
    return PaintDevice() != nullptr;
}

void TCanvas::HandleNeeded()
{
    if (!HandleAllocated())
        CreateHandle();
}

void TCanvas::CreateHandle()
{
    throw EInvalidOperation("Canvas does not allow drawing");
}

QPaintDevice* TCanvas::PaintDevice()
{
    return Redirect ? Redirect->PaintDevice() : PaintImage();
}

QImage* TCanvas::PaintImage()
{
    if (Redirect)
        return Redirect->PaintImage();
    // An attached image that is null counts as no surface, so HandleAllocated becomes false and
    // drawing methods do nothing.
    return AttachedImage && !AttachedImage->isNull() ? AttachedImage : nullptr;
}

QSize TCanvas::SurfaceSize()
{
    // In the canvas's own coordinates, whatever pixels stand behind them.
    if (QImage* image = PaintImage())
        return image->deviceIndependentSize().toSize();
    if (QPaintDevice* device = PaintDevice())
        return QSize(device->width(), device->height());
    return QSize();
}

QPainter* TCanvas::OpenPainter()
{
    // One painter at a time on a surface: the other canvas lets go of it.
    if (Redirect)
        Redirect->ReleasePainter();
    QPaintDevice* device = PaintDevice();
    if (!device)
        return nullptr;
    auto* painter = new QPainter;
    // If begin fails, nullptr is returned and every drawing method quietly does nothing.
    if (!painter->begin(device)) {
        delete painter;
        return nullptr;
    }
    return painter;
}

void TCanvas::ClosePainter()
{
    // This only closes and deletes the painter; ReleasePainter is the one that also clears the
    // pointer, so call that instead.
    if (ActivePainter) {
        ActivePainter->end();
        delete ActivePainter;
    }
}

void TCanvas::ReleasePainter()
{
    if (!ActivePainter)
        return;
    ClosePainter();
    ActivePainter = nullptr;
}

void TCanvas::Changing()
{
    if (OnChanging)
        OnChanging(this);
}

void TCanvas::Changed()
{
    if (OnChange)
        OnChange(this);
}

QPainter* TCanvas::Begin(bool forShape)
{
    // Shapes and lines use the pen's mode; fills, text and images always blend normally.
    return Begin(forShape ? RopFor(Pen->GetMode()) : QPainter::CompositionMode_SourceOver);
}

QPainter* TCanvas::Begin(QPainter::CompositionMode mode)
{
    if (!ActivePainter)
        ActivePainter = OpenPainter();
    if (!ActivePainter)
        return nullptr;
    // Changing is raised only once a painter exists, so a canvas with no surface never notifies.
    Changing();
    // The painter stays open between calls and mostly is in this state
    // already; only what differs is set, since every change makes the paint
    // engine set itself up again.
    QPainter& p = *ActivePainter;
    constexpr QPainter::RenderHints smooth = QPainter::Antialiasing | QPainter::SmoothPixmapTransform;
    if (p.renderHints() & smooth)
        p.setRenderHints(smooth, false);
    if (p.compositionMode() != mode)
        p.setCompositionMode(mode);
    if (p.backgroundMode() != Qt::TransparentMode)
        p.setBackgroundMode(Qt::TransparentMode);
    // Any transform is dropped, so callers always start in plain pixel coordinates.
    if (p.viewTransformEnabled() || !p.worldTransform().isIdentity())
        p.resetTransform();
    // The clip is set again on every Begin from the stored rectangle and polygon, so changes made
    // between calls take effect on the next draw.
    ApplyClip(p);
    return &p;
}

void TCanvas::End()
{
    Changed();
}

void TCanvas::ApplyClip(QPainter& p)
{
    if (!ClipRectValue && ClipPolygon.empty()) {
        p.setClipping(false);
        return;
    }
    QRegion region;
    if (ClipRectValue)
        region = QRegion(ClipRectValue->ToQRect());
    if (!ClipPolygon.empty()) {
        QPolygon poly;
        for (const TPoint& pt : ClipPolygon)
            poly << pt.ToQPoint();
        const QRegion polyRegion(poly, Qt::OddEvenFill);
        // With both kinds set, only pixels inside the rectangle and inside the odd-even polygon
        // stay drawable.
        region = ClipRectValue ? region.intersected(polyRegion) : polyRegion;
    }
    p.setClipRegion(region);
}

TRect TCanvas::GetClipRect()
{
    // Starts from the whole surface; the polygon adds only its bounding box, so the result can be
    // larger than the area actually drawable.
    const QSize size = SurfaceSize();
    TRect whole(0, 0, size.width(), size.height());
    if (ClipRectValue) {
        TRect r;
        IntersectRect(r, whole, *ClipRectValue);
        whole = r;
    }
    if (!ClipPolygon.empty()) {
        QPolygon poly;
        for (const TPoint& pt : ClipPolygon)
            poly << pt.ToQPoint();
        TRect r;
        IntersectRect(r, whole, TRect::FromQRect(QRegion(poly, Qt::OddEvenFill).boundingRect()));
        whole = r;
    }
    return whole;
}

void TCanvas::SetClipRect(const TRect& r)
{
    ClipRectValue = r;
}

void TCanvas::IntersectClipRect(const TRect& r)
{
    // With no clip yet, the given rectangle becomes the clip, not its intersection with the
    // surface.
    if (!ClipRectValue) {
        ClipRectValue = r;
        return;
    }
    TRect out;
    IntersectRect(out, *ClipRectValue, r);
    ClipRectValue = out;
}

void TCanvas::SetClipPolygon(const std::vector<TPoint>& points)
{
    ClipPolygon = points;
}

void TCanvas::RemoveClip()
{
    ClipRectValue.reset();
    ClipPolygon.clear();
}

// Lines --------------------------------------------------------------------

void TCanvas::DrawLinePixels(QPainter& p, const std::vector<TPoint>& points, bool closed)
{
    // Fewer than two points draws nothing, and so does a clear pen.
    if (points.size() < 2 || Pen->GetStyle() == psClear)
        return;
    const int width = Pen->GetWidth();
    // Wide pens are stroked as a path, so they get antialiasing off but keep round joins and
    // extend past the end points.
    if (width > 1) {
        // Wide pens are solid with round ends, whatever their style.
        QPainterPath path(QPointF(points[0].X, points[0].Y));
        for (size_t i = 1; i < points.size(); ++i)
            path.lineTo(points[i].X, points[i].Y);
        if (closed)
            path.closeSubpath();
        QPen pen(ToQColor(Pen->GetColor()), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.strokePath(path, pen);
        return;
    }
    std::vector<QPoint> pixels;
    const std::vector<int> dashes = DashPattern(Pen->GetStyle());
    // This fast path only applies when pixels simply replace the destination; raster-op pens go
    // through the point lists below so every pixel is hit exactly once.
    if (dashes.empty() && p.compositionMode() == QPainter::CompositionMode_SourceOver) {
        // A solid pen that covers what is below: level and upright lines
        // (frames, bevels, separators) are filled as one-pixel-wide
        // rectangles, the same pixels in one go; slanted ones pixel by pixel.
        const QColor color = ToQColor(Pen->GetColor());
        // Closing adds one segment from the last point back to the first, through the index modulo
        // the point count.
        const size_t count = points.size() + (closed ? 1 : 0);
        for (size_t i = 1; i < count; ++i) {
            const TPoint a = points[i - 1], b = points[i % points.size()];
            // Like LinePixels, these rectangles leave out b. From a=(5,2) to b=(1,2), the
            // rectangle is QRect(2,2,4,1), which covers x 2..5.
            if (a.Y == b.Y && a.X != b.X)
                p.fillRect(a.X < b.X ? QRect(a.X, a.Y, b.X - a.X, 1) : QRect(b.X + 1, a.Y, a.X - b.X, 1),
                           color);
            else if (a.X == b.X && a.Y != b.Y)
                p.fillRect(a.Y < b.Y ? QRect(a.X, a.Y, 1, b.Y - a.Y) : QRect(a.X, b.Y + 1, 1, a.Y - b.Y),
                           color);
            else
                LinePixels(a, b, pixels);
        }
        if (!pixels.empty()) {
            p.setPen(QPen(color, 1));
            p.drawPoints(pixels.data(), int(pixels.size()));
        }
        return;
    }
    for (size_t i = 1; i < points.size(); ++i)
        LinePixels(points[i - 1], points[i], pixels);
    if (closed)
        LinePixels(points.back(), points.front(), pixels);
    if (dashes.empty()) {
        p.setPen(QPen(ToQColor(Pen->GetColor()), 1));
        p.drawPoints(pixels.data(), int(pixels.size()));
        return;
    }
    std::vector<QPoint> on, off;
    // Even runs of the pattern collect the "on" pixels and odd runs the gaps; the counter carries
    // over across segments. For psDot {3,3}, pixels 0-2 are on and 3-5 are off.
    size_t run = 0;
    int left = dashes[0];
    for (const QPoint& pt : pixels) {
        (run % 2 == 0 ? on : off).push_back(pt);
        if (--left == 0) {
            run = (run + 1) % dashes.size();
            left = dashes[run];
        }
    }
    p.setPen(QPen(ToQColor(Pen->GetColor()), 1));
    p.drawPoints(on.data(), int(on.size()));
    // Gaps are painted only when the background is opaque, which means a solid brush.
    if (DcBkMode == OPAQUE) {
        p.setPen(QPen(RefColor(DcBkColor), 1));
        p.drawPoints(off.data(), int(off.size()));
    }
}

void TCanvas::MoveTo(int X, int Y)
{
    PenPos = TPoint(X, Y);
}

void TCanvas::LineTo(int X, int Y)
{
    const TPoint from = PenPos;
    // The pen moves to the end even when there is no surface to draw on.
    PenPos = TPoint(X, Y);
    QPainter* p = Begin(true);
    if (!p)
        return;
    DrawLinePixels(*p, {from, PenPos}, false);
    End();
}

void TCanvas::Polyline(const std::vector<TPoint>& points)
{
    if (points.empty())
        return;
    QPainter* p = Begin(true);
    if (!p)
        return;
    DrawLinePixels(*p, points, false);
    End();
}

// Shapes --------------------------------------------------------------------

void TCanvas::DrawShape(const std::function<void(QPainter&)>& draw, bool fill)
{
    QPainter* p = Begin(true);
    if (!p)
        return;
    // Pen width 0 gives a Qt cosmetic one-pixel pen. Dashes are applied only to thin pens, and an
    // opaque background fills the dash gaps with the brush colour.
    p->setBrush(fill && BrushVisible(Brush) ? MakeQBrush(Brush) : QBrush(Qt::NoBrush));
    if (Pen->GetStyle() == psClear) {
        p->setPen(Qt::NoPen);
    } else {
        QPen pen(ToQColor(Pen->GetColor()), Pen->GetWidth() > 1 ? Pen->GetWidth() : 0);
        pen.setJoinStyle(Qt::MiterJoin);
        const std::vector<int> dashes = DashPattern(Pen->GetStyle());
        if (!dashes.empty() && Pen->GetWidth() <= 1) {
            pen.setDashPattern(QList<qreal>(dashes.begin(), dashes.end()));
            if (DcBkMode == OPAQUE) {
                p->setBackgroundMode(Qt::OpaqueMode);
                p->setBackground(RefColor(DcBkColor));
            }
        }
        p->setPen(pen);
    }
    // Qt's own curve primitives: their aliased outlines are the clean ones.
    draw(*p);
    End();
}

void TCanvas::Polygon(const std::vector<TPoint>& points)
{
    if (points.size() < 2)
        return;
    QPainter* p = Begin(true);
    if (!p)
        return;
    // The interior is filled odd-even, then the outline is drawn separately through DrawLinePixels
    // so it gets the same pixels as Polyline.
    if (BrushVisible(Brush)) {
        QPolygon poly;
        for (const TPoint& pt : points)
            poly << pt.ToQPoint();
        QPainterPath path;
        path.setFillRule(Qt::OddEvenFill);
        path.addPolygon(poly);
        path.closeSubpath();
        p->fillPath(path, MakeQBrush(Brush));
    }
    DrawLinePixels(*p, points, true);
    End();
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2)
{
    // The corners are normalised, and an empty rectangle draws nothing.
    if (X2 < X1)
        std::swap(X1, X2);
    if (Y2 < Y1)
        std::swap(Y1, Y2);
    if (X2 == X1 || Y2 == Y1)
        return;
    QPainter* p = Begin(true);
    if (!p)
        return;
    const bool pen = Pen->GetStyle() != psClear;
    const int w = pen ? Pen->GetWidth() : 0;
    if (BrushVisible(Brush)) {
        // Without a pen the filled area is one pixel smaller, as on Win32.
        const QRect inner = !pen     ? QRect(X1, Y1, X2 - X1 - 1, Y2 - Y1 - 1)
                            : w <= 1 ? QRect(X1 + 1, Y1 + 1, X2 - X1 - 2, Y2 - Y1 - 2)
                                     : QRect(X1 + w / 2 + 1, Y1 + w / 2 + 1, X2 - X1 - 2 * (w / 2) - 2,
                                             Y2 - Y1 - 2 * (w / 2) - 2);
        if (inner.width() > 0 && inner.height() > 0)
            p->fillRect(inner, MakeQBrush(Brush));
    }
    if (pen) {
        std::vector<TPoint> corners = {{X1, Y1}, {X2 - 1, Y1}, {X2 - 1, Y2 - 1}, {X1, Y2 - 1}};
        // psInsideFrame moves a wide outline inward by half its width, so the stroke stays within
        // the box.
        if (w > 1 && Pen->GetStyle() == psInsideFrame) {
            const int in = w / 2;
            corners = {{X1 + in, Y1 + in},
                       {X2 - 1 - in, Y1 + in},
                       {X2 - 1 - in, Y2 - 1 - in},
                       {X1 + in, Y2 - 1 - in}};
        }
        if (w > 1) {
            QPainterPath path(QPointF(corners[0].X, corners[0].Y));
            for (int i = 1; i < 4; ++i)
                path.lineTo(corners[i].X, corners[i].Y);
            path.closeSubpath();
            p->strokePath(path,
                          QPen(ToQColor(Pen->GetColor()), w, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        } else {
            DrawLinePixels(*p, corners, true);
        }
    }
    End();
}

void TCanvas::RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3)
{
    ShapePath(1, X1, Y1, X2, Y2, X3, Y3, 0, 0);
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2)
{
    ShapePath(2, X1, Y1, X2, Y2, 0, 0, 0, 0);
}

void TCanvas::Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4)
{
    ShapePath(3, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
}

void TCanvas::Chord(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4)
{
    ShapePath(4, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
}

void TCanvas::Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4)
{
    ShapePath(5, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
}

// kind: 1 rounded rectangle, 2 ellipse, 3 arc, 4 chord, 5 pie. The bounding
// box excludes its right and bottom edges; arcs run anticlockwise from the
// radial through (X3, Y3) to the radial through (X4, Y4).
void TCanvas::ShapePath(int kind, int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4)
{
    if (X2 < X1)
        std::swap(X1, X2);
    if (Y2 < Y1)
        std::swap(Y1, Y2);
    if (X2 - X1 < 1 || Y2 - Y1 < 1)
        return;
    // Width and height are one less than the box, because Qt's aliased outline covers one extra
    // pixel to the right and below.
    const QRect box(X1, Y1, X2 - X1 - 1, Y2 - Y1 - 1);
    if (kind == 1) {
        DrawShape([&](QPainter& p) { p.drawRoundedRect(box, X3 / 2.0, Y3 / 2.0); }, true);
        return;
    }
    if (kind == 2) {
        DrawShape([&](QPainter& p) { p.drawEllipse(box); }, true);
        return;
    }
    const QPointF c = QRectF(box).center();
    // The y difference is negated because screen y grows downward while the angles count
    // anticlockwise. With centre (50,50), (100,50) gives 0° and (50,0) gives 90°.
    const double start = std::atan2(-(Y3 - c.y()), X3 - c.x()) * 180.0 / M_PI;
    const double end = std::atan2(-(Y4 - c.y()), X4 - c.x()) * 180.0 / M_PI;
    double sweep = end - start;
    // A zero or negative sweep is wrapped into (0, 360], so equal start and end radials give a
    // full ellipse.
    while (sweep <= 0)
        sweep += 360.0;
    // Qt counts angles in sixteenths of a degree, anticlockwise.
    const int a = int(std::lround(start * 16)), span = int(std::lround(sweep * 16));
    DrawShape(
        [&](QPainter& p) {
            if (kind == 3)
                p.drawArc(box, a, span);
            else if (kind == 4)
                p.drawChord(box, a, span);
            else
                p.drawPie(box, a, span);
        },
        kind != 3);
}

void TCanvas::FillRect(const TRect& r)
{
    // Uses the brush with no pen, in normal blending, whatever the pen mode is.
    if (r.IsEmpty() || !BrushVisible(Brush))
        return;
    QPainter* p = Begin(false);
    if (!p)
        return;
    p->fillRect(r.ToQRect(), MakeQBrush(Brush));
    End();
}

void TCanvas::FrameRect(const TRect& r)
{
    if (r.IsEmpty() || !BrushVisible(Brush))
        return;
    QPainter* p = Begin(false);
    if (!p)
        return;
    const QBrush b = MakeQBrush(Brush);
    // Four strips one pixel wide; the right and bottom strips sit on Right-1 and Bottom-1, inside
    // the rectangle.
    p->fillRect(QRect(r.Left, r.Top, r.Width(), 1), b);
    p->fillRect(QRect(r.Left, r.Bottom - 1, r.Width(), 1), b);
    p->fillRect(QRect(r.Left, r.Top, 1, r.Height()), b);
    p->fillRect(QRect(r.Right - 1, r.Top, 1, r.Height()), b);
    End();
}

void TCanvas::DrawFocusRect(const TRect& r)
{
    if (r.IsEmpty())
        return;
    QPainter* p = Begin(false);
    if (!p)
        return;
    // Every other pixel of the outline inverted, so a second call removes it.
    std::vector<QPoint> dots;
    for (int x = r.Left; x < r.Right; x += 2) {
        dots.emplace_back(x, r.Top);
        if ((x - r.Left + r.Height() - 1) % 2 == 0 && r.Height() > 1)
            dots.emplace_back(x, r.Bottom - 1);
    }
    for (int y = r.Top + 1; y < r.Bottom - 1; ++y) {
        if ((y - r.Top) % 2 == 0) {
            dots.emplace_back(r.Left, y);
            dots.emplace_back(r.Right - 1, y);
        }
    }
    // Inverting ignores the pen colour, so the same dots toggle back on a second call.
    p->setCompositionMode(QPainter::RasterOp_NotDestination);
    p->setPen(QPen(Qt::black, 1));
    p->drawPoints(dots.data(), int(dots.size()));
    End();
}

// Pixels --------------------------------------------------------------------

bool TCanvas::PixelExists(int X, int Y)
{
    const QSize size = SurfaceSize();
    // Points outside the surface fail, and so do points outside the clip rectangle; the clip
    // polygon is not checked.
    if (X < 0 || Y < 0 || X >= size.width() || Y >= size.height())
        return false;
    if (ClipRectValue && !PtInRect(*ClipRectValue, TPoint(X, Y)))
        return false;
    return true;
}

TColor TCanvas::GetPixels(int X, int Y)
{
    QImage* image = PaintImage();
    // The result is -1 when there is no image or the point does not exist.
    if (!image || !PixelExists(X, Y))
        return -1;
    // A point of a scaled surface is several pixels: the first of them.
    const qreal ratio = image->devicePixelRatio();
    return FromQColor(QColor(image->pixel(int(X * ratio), int(Y * ratio))));
}

void TCanvas::SetPixels(int X, int Y, TColor color)
{
    if (!PixelExists(X, Y))
        return;
    Changing();
    QImage* image = PaintImage();
    // Writes straight into an unscaled image; on a scaled one, a filled one-point rectangle covers
    // all of its physical pixels.
    if (image && image->devicePixelRatio() == 1.0) {
        image->setPixel(X, Y, ToQColor(color).rgb());
    } else if (QPainter* p = Begin(QPainter::CompositionMode_Source)) {
        // Every pixel of the point, on a scaled surface.
        p->fillRect(QRect(X, Y, 1, 1), ToQColor(color));
    } else if (QPainter* p = Begin(false)) {
        p->setPen(QPen(ToQColor(color), 1));
        p->drawPoint(X, Y);
    }
    Changed();
}

// Text ----------------------------------------------------------------------

// What makes one Qt font of a TFont: everything but its colour, character
// set and orientation, which are applied when drawing.
struct TFontFaceKey {
    AnsiString Name;
    int Height = 0;
    int Style = 0;
    int Pitch = 0;
    // Only these parts select the Qt font. Two TFonts that differ only in colour, charset or
    // orientation share one cache entry.
    bool Antialiased = true;

    explicit TFontFaceKey(const TFont& font)
        : Name(font.GetName()), Height(font.GetHeight()), Style(int(font.GetStyle())),
          Pitch(int(font.GetPitch())), Antialiased(font.GetAntialiased())
    {
    }
    bool Matches(const TFont& font) const
    {
        return Height == font.GetHeight() && Style == int(font.GetStyle()) && Pitch == int(font.GetPitch()) &&
               Antialiased == font.GetAntialiased() && Name == font.GetName();
    }
    bool operator==(const TFontFaceKey& other) const
    {
        return Height == other.Height && Style == other.Style && Pitch == other.Pitch &&
               Antialiased == other.Antialiased && Name == other.Name;
    }
};

struct TFontFaceKeyHash {
    size_t operator()(const TFontFaceKey& key) const
    {
        size_t h = std::hash<AnsiString>()(key.Name);
        for (int part : {key.Height, key.Style, key.Pitch, int(key.Antialiased)})
            h = h * 31 + size_t(part);
        return h;
    }
};

struct TCanvasFontCache {
    TFontFaceKey key;
    unsigned generation = 0;
    QFont qfont;
    int ascent = 0;
    int descent = 0;
    int emSize = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int lineWidth = 1;
    int underlinePos = 1;
    int strikeOutPos = 0;
    int lineHeight = 0;           // QFontMetrics::height, the line Qt's own widgets give the font
    // Glyph ids and complemented character codes share one table; for 'A', the character key is
    // 0xFFFFFFBE.
    QHash<quint32, int> advances; // by glyph; characters without a glyph by ~code

    // The face's glyphs, looked up when text is first drawn or measured by
    // glyph: many faces are only asked for their line height.
    const QRawFont& Raw()
    {
        if (!rawMade) {
            raw = QRawFont::fromFont(qfont);
            rawMade = true;
        }
        return raw;
    }

    TCanvasFontCache(const TFont& font, unsigned generation) : key(font), generation(generation)
    {
        qfont = font.ToQFont();
        const QFontMetricsF fm(qfont);
        // The 1e-3 keeps floating-point noise from adding a pixel: 12.0004 becomes 12, while 12.3
        // becomes 13.
        ascent = int(std::ceil(fm.ascent() - 1e-3));
        descent = int(std::ceil(fm.descent() - 1e-3));
        emSize = qfont.pixelSize();
        externalLeading = std::max(0, int(std::lround(fm.leading())));
        aveCharWidth = int(std::lround(fm.horizontalAdvance(QLatin1Char('x'))));
        maxCharWidth = int(std::lround(fm.maxWidth()));
        lineWidth = std::max(1, int(std::lround(fm.lineWidth())));
        underlinePos = std::max(1, int(std::lround(fm.underlinePos())));
        strikeOutPos = int(std::lround(fm.strikeOutPos()));
        // The pixel size is read straight from the QFont, so it reflects however the font was
        // sized by ToQFont.
        lineHeight = QFontMetrics(qfont).height();
    }

private:
    QRawFont raw;
    bool rawMade = false;
};

namespace {

// Counts the changes of the installed fonts (an application font added or
// removed): a face looked up before then may resolve differently now.
std::atomic<unsigned> FontsGeneration{0};

void WatchFontDatabase()
{
    static std::atomic<QGuiApplication*> watched{nullptr};
    QGuiApplication* app = qGuiApp;
    // The exchange makes the connection once per application object, even if many threads call
    // this.
    if (!app || watched.exchange(app) == app)
        return;
    QObject::connect(app, &QGuiApplication::fontDatabaseChanged, app, [] { ++FontsGeneration; });
}

// The fonts this thread has measured with (Qt's raw fonts belong to the
// thread that made them). Only a program with very many faces fills it; it
// then starts again, while the canvases keep the faces they hold.
class TFontFaces {
public:
    std::shared_ptr<TCanvasFontCache> Find(const TFontFaceKey& key, unsigned generation)
    {
        // A new generation drops every face, because a lookup made earlier may now resolve to a
        // different font.
        if (generation != Generation) {
            Faces.clear();
            Generation = generation;
        }
        auto it = Faces.find(key);
        return it == Faces.end() ? nullptr : it->second;
    }
    void Add(const std::shared_ptr<TCanvasFontCache>& face)
    {
        // When full, the map starts again from empty. Canvases that hold a shared_ptr keep their
        // face alive.
        if (Faces.size() >= MaxFaces)
            Faces.clear();
        Faces.emplace(face->key, face);
    }
    // Let go of the faces while Qt's font engines are still there.
    void Clear() { Faces.clear(); }

private:
    static constexpr size_t MaxFaces = 256;
    std::unordered_map<TFontFaceKey, std::shared_ptr<TCanvasFontCache>, TFontFaceKeyHash> Faces;
    unsigned Generation = 0;
};

TFontFaces& FontFaces()
{
    thread_local TFontFaces faces;
    // The application's thread lets go of its faces when the application goes.
    thread_local QCoreApplication* cleanupFor = nullptr;
    // The post routine is registered once per application, and only from the application's thread;
    // other threads' caches are dropped when those threads end.
    if (qGuiApp && cleanupFor != qGuiApp && QThread::currentThread() == qGuiApp->thread()) {
        cleanupFor = qGuiApp;
        qAddPostRoutine([] { FontFaces().Clear(); });
    }
    return faces;
}

std::shared_ptr<TCanvasFontCache> SharedFontMetrics(const TFont& font, unsigned generation)
{
    WatchFontDatabase();
    TFontFaces& faces = FontFaces();
    const TFontFaceKey key(font);
    std::shared_ptr<TCanvasFontCache> face = faces.Find(key, generation);
    if (!face) {
        face = std::make_shared<TCanvasFontCache>(font, generation);
        faces.Add(face);
    }
    return face;
}

} // namespace

TCanvasFontCache& TCanvas::Metrics()
{
    const unsigned generation = FontsGeneration.load(std::memory_order_relaxed);
    // Looks the face up again when the font database changed or when the font's face, size, style,
    // pitch or antialiasing differ from the cached key.
    if (!Cache || Cache->generation != generation || !Cache->key.Matches(*Font))
        Cache = SharedFontMetrics(*Font, generation);
    return *Cache;
}

int FontLineHeight(const TFont& Font)
{
    return SharedFontMetrics(Font, FontsGeneration.load(std::memory_order_relaxed))->lineHeight;
}

int TCanvas::GlyphAdvance(TCanvasFontCache& m, char16_t ch, quint32 glyph)
{
    // Characters without a glyph in this face are measured per character and cached under the
    // complemented code.
    const quint32 key = glyph != 0 && m.Raw().isValid() ? glyph : ~quint32(ch);
    if (auto it = m.advances.constFind(key); it != m.advances.constEnd())
        return *it;
    int advance;
    if (glyph != 0 && m.Raw().isValid()) {
        const QList<QPointF> adv = m.Raw().advancesForGlyphIndexes(QList<quint32>{glyph});
        // The advance is rounded per glyph, so the sum of these integers is exactly where
        // ExtTextOut places the next glyph.
        advance = adv.isEmpty() ? 0 : int(std::lround(adv[0].x()));
    } else {
        advance = int(std::lround(QFontMetricsF(m.qfont).horizontalAdvance(QChar(ch))));
    }
    m.advances.insert(key, advance);
    return advance;
}

TSize TCanvas::TextExtentOf(const QString& Text)
{
    TCanvasFontCache& m = Metrics();
    int width = 0;
    if (!Text.isEmpty()) {
        // Each UTF-16 unit is paired with the glyph at the same index; units past the end of the
        // glyph list measure as characters.
        const QList<quint32> glyphs =
            m.Raw().isValid() ? m.Raw().glyphIndexesForString(Text) : QList<quint32>();
        for (qsizetype i = 0; i < Text.size(); ++i)
            width += GlyphAdvance(m, Text[i].unicode(), i < glyphs.size() ? glyphs[i] : 0);
    }
    // The height is ascent plus descent, whatever the text is, including empty text.
    return TSize(width, m.ascent + m.descent);
}

namespace {

// The glyph another font gives a character the canvas's font lacks: the one
// that is drawn for it (ExtTextOut lets Qt find it). False when no font has it.
bool FallbackGlyph(const QFont& font, const QString& character, QRawFont& raw, quint32& glyph)
{
    // Lets Qt's layout pick a substitute font the way drawText would, then takes the first
    // non-zero glyph and its raw font.
    QTextLayout layout(character, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    for (const QGlyphRun& run : layout.glyphRuns())
        if (!run.glyphIndexes().isEmpty() && run.glyphIndexes().front() != 0) {
            raw = run.rawFont();
            glyph = run.glyphIndexes().front();
            return true;
        }
    return false;
}

} // namespace

bool TCanvas::CharABCWidths(char32_t First, char32_t Last, ABC* out)
{
    TCanvasFontCache& m = Metrics();
    // Fails when the face has no raw font or the range is reversed.
    if (!m.Raw().isValid() || Last < First)
        return false;
    for (char32_t c = First; c <= Last; ++c) {
        const QString s = QString::fromUcs4(&c, 1);
        const QList<quint32> glyphs = m.Raw().glyphIndexesForString(s);
        QRawFont raw = m.Raw();
        quint32 glyph = glyphs.isEmpty() ? 0 : glyphs[0];
        // A character of another script (a kanji in a Latin font) takes the
        // widths of the glyph drawn for it, as wide as it is measured.
        if (glyph == 0 && (s.size() != 1 || !FallbackGlyph(m.qfont, s, raw, glyph)))
            return false;
        // The width comes from the canvas's own measurement, so the ABC parts add up to what
        // TextExtent reports, even for fallback glyphs.
        const int adv = GlyphAdvance(m, s[0].unicode(), glyphs.isEmpty() ? 0 : glyphs[0]);
        const QRectF box = raw.boundingRect(glyph);
        ABC abc;
        if (box.isEmpty()) {
            abc.abcA = 0;
            abc.abcB = unsigned(std::max(adv, 0));
            abc.abcC = adv - int(abc.abcB);
        } else {
            // For a box from -1.2 to 5.5 with advance 7: A=-2, B=ceil(5.5)+2=8, C=7+2-8=1. A blank
            // glyph such as a space gets A=0, B=advance, C=0.
            abc.abcA = int(std::floor(box.left()));
            abc.abcB = unsigned(std::max(1, int(std::ceil(box.right())) - abc.abcA));
            abc.abcC = adv - abc.abcA - int(abc.abcB);
        }
        out[c - First] = abc;
    }
    return true;
}

TEXTMETRIC TCanvas::TextMetrics()
{
    const TCanvasFontCache& m = Metrics();
    TEXTMETRIC tm;
    tm.tmAscent = m.ascent;
    tm.tmDescent = m.descent;
    tm.tmHeight = m.ascent + m.descent;
    // Internal leading is the part of the cell above the em size: for ascent 13, descent 3 and em
    // 13, it is 3.
    tm.tmInternalLeading = std::max(0, tm.tmHeight - m.emSize);
    tm.tmExternalLeading = m.externalLeading;
    tm.tmAveCharWidth = m.aveCharWidth;
    tm.tmMaxCharWidth = m.maxCharWidth;
    tm.tmWeight = Font->GetStyle().testFlag(fsBold) ? 700 : 400;
    tm.tmItalic = Font->GetStyle().testFlag(fsItalic);
    tm.tmUnderlined = Font->GetStyle().testFlag(fsUnderline);
    tm.tmStruckOut = Font->GetStyle().testFlag(fsStrikeOut);
    // Follows TEXTMETRIC's convention that bit 0 set means the font is not fixed pitch.
    tm.tmPitchAndFamily = m.qfont.fixedPitch() ? 0 : 1;
    tm.tmCharSet = BYTE(Font->GetCharset());
    return tm;
}

bool TCanvas::ExtTextOut(int X, int Y, unsigned Options, const TRect* r, const QString& Text, const int* Dx)
{
    QPainter* p = Begin(false);
    if (!p)
        return false;
    TCanvasFontCache& m = Metrics();
    const QList<quint32> glyphs =
        m.Raw().isValid() && !Text.isEmpty() ? m.Raw().glyphIndexesForString(Text) : QList<quint32>();
    // Prefix sums of the advances: offsets[i] is the x of character i, and the last entry is the
    // whole width. Dx, when given, replaces every advance and must have one entry per UTF-16 unit.
    std::vector<int> offsets(size_t(Text.size()) + 1, 0);
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const int adv = Dx ? Dx[i] : GlyphAdvance(m, Text[i].unicode(), i < glyphs.size() ? glyphs[i] : 0);
        offsets[size_t(i) + 1] = offsets[size_t(i)] + adv;
    }
    const int width = offsets.back();
    const int height = m.ascent + m.descent;

    // The painter outlives this call, so the clip, transform, pen and font set here are undone at
    // the end.
    p->save();
    if (r && (Options & ETO_CLIPPED))
        p->setClipRect(r->ToQRect(), p->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    if (r && (Options & ETO_OPAQUE))
        p->fillRect(r->ToQRect(), RefColor(DcBkColor));
    p->translate(X, Y);
    if (Font->GetOrientation() != 0)
        p->rotate(-Font->GetOrientation() / 10.0);
    // The text cell is filled after the translation and rotation, so it turns with the text; an
    // opaque rectangle supplied by the caller takes its place.
    if (DcBkMode == OPAQUE && !(r && (Options & ETO_OPAQUE)))
        p->fillRect(QRect(0, 0, width, height), RefColor(DcBkColor));

    const QColor color = RefColor(DcTextColor);
    p->setPen(color);
    p->setFont(m.qfont);
    p->setRenderHint(QPainter::TextAntialiasing, Font->GetAntialiased());
    QList<quint32> runGlyphs;
    QList<QPointF> runPositions;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const quint32 g = i < glyphs.size() ? glyphs[i] : 0;
        // Glyphs found in the face go into one glyph run on the baseline at ascent; missing
        // characters are drawn one by one; spaces without a glyph are skipped.
        if (g != 0) {
            runGlyphs << g;
            runPositions << QPointF(offsets[size_t(i)], 0);
        } else if (!Text[i].isSpace()) {
            // The font lacks this character: let Qt find one that has it.
            p->drawText(QPointF(offsets[size_t(i)], m.ascent), QString(Text[i]));
        }
    }
    if (!runGlyphs.isEmpty()) {
        QGlyphRun run;
        run.setRawFont(m.Raw());
        run.setGlyphIndexes(runGlyphs);
        run.setPositions(runPositions);
        p->drawGlyphRun(QPointF(0, m.ascent), run);
    }
    const TFontStyles style = Font->GetStyle();
    if (style & (fsUnderline | fsStrikeOut)) {
        const int thick = m.lineWidth;
        if (style.testFlag(fsUnderline))
            p->fillRect(QRect(0, m.ascent + m.underlinePos, width, thick), color);
        if (style.testFlag(fsStrikeOut))
            p->fillRect(QRect(0, m.ascent - m.strikeOutPos, width, thick), color);
    }
    p->restore();
    End();
    return true;
}

void TCanvas::TextOut(int X, int Y, const AnsiString& Text)
{
    TextOutW(X, Y, QStringToWide(AnsiToQString(Text)));
}

void TCanvas::TextOutW(int X, int Y, const WideString& Text)
{
    const QString text = WideToQString(Text);
    ExtTextOut(X, Y, TextFlags, nullptr, text, nullptr);
    // The pen advances by the measured width, not by the drawn width, and stays on the same
    // baseline.
    PenPos = TPoint(X + TextExtentOf(text).cx, Y);
}

void TCanvas::TextRect(const TRect& r, int X, int Y, const AnsiString& Text)
{
    TextRectQ(r, X, Y, AnsiToQString(Text));
}

void TCanvas::TextRectW(const TRect& r, int X, int Y, const WideString& Text)
{
    TextRectQ(r, X, Y, WideToQString(Text));
}

void TCanvas::TextRectQ(const TRect& r, int X, int Y, const QString& Text)
{
    unsigned options = TextFlags | ETO_CLIPPED;
    // The rectangle is filled with the brush colour (the cached background colour) unless the
    // brush is clear.
    if (Brush->GetStyle() != bsClear)
        options |= ETO_OPAQUE;
    ExtTextOut(X, Y, options, &r, Text, nullptr);
}

int TCanvas::TextWidth(const AnsiString& Text)
{
    return TextExtent(Text).cx;
}

int TCanvas::TextHeight(const AnsiString& Text)
{
    return TextExtent(Text).cy;
}

TSize TCanvas::TextExtent(const AnsiString& Text)
{
    return TextExtentOf(AnsiToQString(Text));
}

TSize TCanvas::TextExtentW(const WideString& Text)
{
    return TextExtentOf(WideToQString(Text));
}

int TCanvas::TextInkEndW(const WideString& Text)
{
    return TextInkEndOf(WideToQString(Text));
}

int TCanvas::TextInkEndOf(const QString& text)
{
    TCanvasFontCache& m = Metrics();
    const QList<quint32> glyphs =
        m.Raw().isValid() && !text.isEmpty() ? m.Raw().glyphIndexesForString(text) : QList<quint32>();
    // The glyphs stand where ExtTextOut puts them.
    int x = 0, end = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const quint32 glyph = i < glyphs.size() ? glyphs[i] : 0;
        const QRectF ink = glyph != 0          ? m.Raw().boundingRect(glyph)
                           : text[i].isSpace() ? QRectF()
                                               : QFontMetricsF(m.qfont).boundingRect(text[i]);
        if (!ink.isEmpty())
            end = std::max(end, x + int(std::ceil(ink.right())));
        x += GlyphAdvance(m, text[i].unicode(), glyph);
    }
    // This returns the larger of the advance end and the rightmost ink. With advances totalling 40
    // and the last glyph at 32 whose ink reaches 9.3, the result is 42.
    return std::max(x, end);
}

int TCanvas::DrawText(const AnsiString& Text, TRect& r, unsigned Format)
{
    return DrawTextQ(AnsiToQString(Text), r, Format);
}

int TCanvas::DrawTextW(const WideString& Text, TRect& r, unsigned Format)
{
    return DrawTextQ(WideToQString(Text), r, Format);
}

// Pictures and block transfers ---------------------------------------------------

void TCanvas::Draw(int X, int Y, TGraphic* Graphic)
{
    if (!Graphic || Graphic->Empty())
        return;
    // Draws at the graphic's own size, with the rectangle's top-left at X, Y.
    Graphic->Draw(this, Bounds(X, Y, Graphic->GetWidth(), Graphic->GetHeight()));
}

void TCanvas::StretchDraw(const TRect& r, TGraphic* Graphic)
{
    if (!Graphic || Graphic->Empty())
        return;
    Graphic->Draw(this, r);
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source)
{
    StretchBlt(Dest, Canvas, Source, CopyMode);
}

void TCanvas::StretchBlt(const TRect& DestRect, TCanvas* Source, const TRect& SourceRect, DWORD Rop)
{
    QImage* image = Source ? Source->PaintImage() : nullptr;
    if (!image) {
        // Operations without a source (PATCOPY, BLACKNESS, ...) still apply.
        StretchBltImage(DestRect, QImage(), SourceRect, Rop);
        return;
    }
    // A copy, so that source and destination may be the same surface (of a
    // scaled surface, every pixel behind the rectangle).
    TRect src = SourceRect;
    // A reversed source rectangle is normalised for copying; local keeps its sign, so the copy is
    // mirrored later. For source (10,5,0,8): copy (0,5) 10x3, local (10,0,0,3), width -10.
    const QRect srcQ = QRect(QPoint(std::min(src.Left, src.Right), std::min(src.Top, src.Bottom)),
                             QSize(std::abs(src.Width()), std::abs(src.Height())));
    const qreal ratio = image->devicePixelRatio();
    QImage part = ratio == 1.0
                      ? image->copy(srcQ)
                      : image->copy(QRect(qRound(srcQ.left() * ratio), qRound(srcQ.top() * ratio),
                                          qRound(srcQ.width() * ratio), qRound(srcQ.height() * ratio)));
    part.setDevicePixelRatio(ratio);
    TRect local(src.Left - srcQ.left(), src.Top - srcQ.top(), src.Right - srcQ.left(),
                src.Bottom - srcQ.top());
    StretchBltImage(DestRect, part, local, Rop);
}

void TCanvas::StretchBltImage(const TRect& DestRect, const QImage& Source, const TRect& SourceRect, DWORD Rop)
{
    const int dw = DestRect.Width(), dh = DestRect.Height();
    if (dw == 0 || dh == 0)
        return;
    // This holds when the code's result changes with the source bit: (Rop>>2)^Rop compares each
    // bit k with k+2 (same pattern and destination, source 0 vs 1), and the mask keeps the k whose
    // source bit is 0. BLACKNESS's code 0x00 gives false; 0xCC gives 0x33, so true.
    const bool needsSource = ((Rop >> 2) ^ Rop) & 0x330000;
    const bool mirrorX = (dw < 0) != (SourceRect.Width() < 0);
    const bool mirrorY = (dh < 0) != (SourceRect.Height() < 0);
    const QRect dest(std::min(DestRect.Left, DestRect.Right), std::min(DestRect.Top, DestRect.Bottom),
                     std::abs(dw), std::abs(dh));
    // The common case: a plain copy from inside the source, straight through the painter.
    const QRect srcInside(SourceRect.Left, SourceRect.Top, SourceRect.Width(), SourceRect.Height());
    const qreal sourceRatio = Source.devicePixelRatio();
    const QSize sourceSize = Source.deviceIndependentSize().toSize();
    // The fast path takes only SRCCOPY with both rectangles positive and the source rectangle
    // wholly inside the source.
    if (Rop == SRCCOPY && dw > 0 && dh > 0 && SourceRect.Width() > 0 && SourceRect.Height() > 0 &&
        SourceRect.Left >= 0 && SourceRect.Top >= 0 && SourceRect.Right <= sourceSize.width() &&
        SourceRect.Bottom <= sourceSize.height()) {
        QPainter* p = Begin(QPainter::CompositionMode_Source);
        if (!p)
            return;
        // The whole source at its own size (a bitmap drawn with Draw) takes
        // the painter's shortest way, with no scaling to set up.
        if (dest.size() == srcInside.size() && srcInside.topLeft().isNull() &&
            srcInside.size() == Source.size() && sourceRatio == 1.0)
            p->drawImage(dest.topLeft(), Source);
        else if (sourceRatio == 1.0)
            p->drawImage(dest, Source, srcInside);
        else // the source rectangle in the pixels of a scaled source
            p->drawImage(QRectF(dest), Source,
                         QRectF(srcInside.x() * sourceRatio, srcInside.y() * sourceRatio,
                                srcInside.width() * sourceRatio, srcInside.height() * sourceRatio));
        End();
        return;
    }
    QImage scaled;
    if (needsSource) {
        // A raster operation that reads the source draws nothing when there is no source or the
        // source rectangle is empty.
        if (Source.isNull() || SourceRect.Width() == 0 || SourceRect.Height() == 0)
            return;
        const QRect srcQ(std::min(SourceRect.Left, SourceRect.Right),
                         std::min(SourceRect.Top, SourceRect.Bottom), std::abs(SourceRect.Width()),
                         std::abs(SourceRect.Height()));
        // Parts of the source rectangle outside the source read as black.
        QImage src(srcQ.size(), QImage::Format_RGB32);
        src.fill(Qt::black);
        {
            QPainter sp(&src);
            sp.setCompositionMode(QPainter::CompositionMode_Source);
            // Drawing the whole source offset into a black image gives black wherever the
            // rectangle reaches outside it; RGB32 drops alpha for the bit arithmetic.
            sp.drawImage(QPoint(-srcQ.left(), -srcQ.top()), Source.convertToFormat(QImage::Format_RGB32));
        }
        scaled = src.size() == dest.size()
                     ? src
                     : src.scaled(dest.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        if (mirrorX || mirrorY)
            scaled = scaled.mirrored(mirrorX, mirrorY);
    }
    QImage* target = PaintImage();
    // With no image to read back, any operation on a painter-only surface becomes a plain copy, or
    // a fill: black for BLACKNESS, white for WHITENESS, and the brush colour for everything else.
    if (Rop == SRCCOPY || !target) {
        QPainter* p = Begin(QPainter::CompositionMode_Source);
        if (!p)
            return;
        if (needsSource)
            p->drawImage(dest.topLeft(), scaled);
        else
            p->fillRect(dest, Rop == BLACKNESS   ? QColor(Qt::black)
                              : Rop == WHITENESS ? QColor(Qt::white)
                                                 : ToQColor(Brush->GetColor()));
        End();
        return;
    }
    // Any other raster operation, point by point on the destination image
    // (on a scaled surface each point's pixels take its result).
    Changing();
    // The ROP3 index sits in bits 16-23 of the raster operation.
    const uint8_t code = uint8_t(Rop >> 16);
    const uint32_t pattern = ToQColor(Brush->GetColor()).rgb() & 0xFFFFFF;
    const qreal ratio = target->devicePixelRatio();
    TRect clip = GetClipRect();
    TRect area;
    // Only points inside both the clip rectangle and the destination are visited; a clip polygon
    // is checked point by point only through PixelExists, which tests the rectangle.
    if (IntersectRect(area, clip, TRect::FromQRect(dest))) {
        for (int y = area.Top; y < area.Bottom; ++y) {
            for (int x = area.Left; x < area.Right; ++x) {
                if (!ClipPolygon.empty() && !PixelExists(x, y))
                    continue;
                // Each point reads the first physical pixel behind it and writes its result to
                // every physical pixel of that point.
                const uint32_t d = target->pixel(int(x * ratio), int(y * ratio)) & 0xFFFFFF;
                const uint32_t s = needsSource ? scaled.pixel(x - dest.left(), y - dest.top()) & 0xFFFFFF : 0;
                const QRgb result = 0xFF000000u | (Rop3(pattern, s, d, code) & 0xFFFFFF);
                if (ratio == 1.0) {
                    target->setPixel(x, y, result);
                    continue;
                }
                for (int py = int(y * ratio); py < int((y + 1) * ratio); ++py)
                    for (int px = int(x * ratio); px < int((x + 1) * ratio); ++px)
                        target->setPixel(px, py, result);
            }
        }
    }
    Changed();
}

void TCanvas::BrushCopy(const TRect& Dest, TBitmap* Bitmap, const TRect& Source, TColor Color)
{
    if (!Bitmap || Bitmap->Empty() || Dest.Width() == 0 || Dest.Height() == 0)
        return;
    QImage src = Bitmap->ToImage().copy(Source.ToQRect()).convertToFormat(QImage::Format_ARGB32);
    // Colours are compared with alpha forced to opaque, so the key matches whatever alpha a pixel
    // carries.
    const QRgb key = ToQColor(Color).rgb() | 0xFF000000u;
    const bool clear = Brush->GetStyle() == bsClear;
    const QRgb fill = ToQColor(Brush->GetColor()).rgb() | 0xFF000000u;
    for (int y = 0; y < src.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(src.scanLine(y));
        for (int x = 0; x < src.width(); ++x)
            if ((line[x] | 0xFF000000u) == key)
                line[x] = clear ? 0u : fill;
    }
    // A negative width or height mirrors the copy, as a block transfer does.
    DrawImage(Dest, src);
}

void TCanvas::DrawImage(const TRect& Dest, const QImage& Image)
{
    if (Image.isNull() || Dest.Width() == 0 || Dest.Height() == 0)
        return;
    QPainter* p = Begin(false);
    if (!p)
        return;
    const bool mirrorX = Dest.Width() < 0, mirrorY = Dest.Height() < 0;
    const QRect dest(std::min(Dest.Left, Dest.Right), std::min(Dest.Top, Dest.Bottom), std::abs(Dest.Width()),
                     std::abs(Dest.Height()));
    // Drawn in normal blending with scaling to the destination size; a negative width or height
    // flips the image first.
    p->drawImage(dest, mirrorX || mirrorY ? Image.mirrored(mirrorX, mirrorY) : Image);
    End();
}

void TCanvas::DrawWithPainter(const std::function<void(QPainter& Painter)>& Draw)
{
    QPainter* p = Begin(false);
    if (!p)
        return;
    // The callback may change any painter state; restoring keeps it from leaking into the next
    // Begin, which resets only part of the state.
    p->save();
    Draw(*p);
    p->restore();
    End();
}

void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width)
{
    Canvas->Pen->SetWidth(1);
    // Shrinks the right and bottom edges by one so they become inclusive pixel coordinates for the
    // polylines.
    Rect.Bottom -= 1;
    Rect.Right -= 1;
    for (int i = 0; i < Width; ++i) {
        Canvas->Pen->SetColor(TopColor);
        Canvas->Polyline({{Rect.Left, Rect.Bottom}, {Rect.Left, Rect.Top}, {Rect.Right, Rect.Top}});
        Canvas->Pen->SetColor(BottomColor);
        // The bottom line ends at Left-1 because the end pixel is not drawn, so it reaches
        // Rect.Left and closes the corner.
        Canvas->Polyline({{Rect.Right, Rect.Top}, {Rect.Right, Rect.Bottom}, {Rect.Left - 1, Rect.Bottom}});
        InflateRect(Rect, -1, -1);
    }
    // Each pass moves in by one. For Width 2 on (0,0,10,10), Rect comes back as (2,2,8,8); the pen
    // is left at width 1 and in BottomColor.
    Rect.Bottom += 1;
    Rect.Right += 1;
}
