#pragma once
// What Qt draws of a control's text, for the tests that judge whether a text
// shows whole. Never the measure the windows are fitted with: a label's ink
// as the label paints it with room to its parent's edges, a tool button's
// ink at the edges of its drawing, a group box's caption drawn with and
// without it, and the room a Qt widget's style gives its text at the
// widget's own font.
#include "platform/gui/comctrls/ListView.h"
#include "platform/gui/comctrls/ToolBar.h"
#include "platform/gui/graphics/AnsiText.h"
#include "platform/gui/graphics/Canvas.h"
#include "platform/gui/stdctrls/GroupBox.h"
#include "platform/gui/stdctrls/Label.h"
#include "platform/gui/windows/WindowObject.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionHeader>
#include <QTreeView>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace drawntext {

// The widget that shows a windowed control's client area.
inline QWidget* Surface(TWinControl* control)
{
    return ClientWidgetOf(control->WindowHandle());
}

// `area` of a widget as it paints itself, without the widgets on it.
inline QImage Drawn(QWidget* widget, const QRect& area)
{
    QImage image(area.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(area), QWidget::DrawWindowBackground);
    return image;
}

// The pixels that differ between two drawings of one area, as a box in the
// area's coordinates (empty when none differ). A pixel one of them left
// undrawn (where a window stood a moment before) tells nothing.
inline QRect Difference(const QImage& a, const QImage& b)
{
    const QImage first = a.convertToFormat(QImage::Format_ARGB32),
                 second = b.convertToFormat(QImage::Format_ARGB32);
    int left = first.width(), right = -1, top = -1, bottom = -1;
    for (int y = 0; y < first.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(first.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(second.constScanLine(y));
        if (std::memcmp(p, q, size_t(first.width()) * sizeof(QRgb)) == 0)
            continue;
        for (int x = 0; x < first.width(); ++x)
            if (p[x] != q[x] && qAlpha(p[x]) != 0 && qAlpha(q[x]) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = top < 0 ? y : top;
                bottom = y;
            }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Where the ink of a label's text lies in its parent, as the label paints it
// there: with room to the parent's edges (above and below only, for a label
// that breaks its lines at its width), drawn with and without the label,
// nothing else of the parent's own drawing over it. The label is put back as
// it was.
inline QRect LabelInk(TCustomLabel* label)
{
    TWinControl* parent = label->GetParent();
    const TRect was = label->BoundsRect();
    const TRect client = parent->GetClientRect();
    TRect room = was;
    if (label->GetWordWrap()) {
        // Room where its lines go on: below them, or about them for a label
        // that stands them in its middle or at its foot.
        const int below = std::max(0, int(client.Bottom - was.Bottom)), above = std::max(0, int(was.Top));
        if (label->GetLayout() == tlTop) {
            room.Bottom += below;
        } else if (label->GetLayout() == tlBottom) {
            room.Top -= above;
        } else {
            room.Top -= std::min(above, below);
            room.Bottom += std::min(above, below);
        }
    } else if (label->GetAlignment() == taRightJustify) {
        room.Left = std::min(room.Left, 0);
    } else if (label->GetAlignment() == taCenter) {
        const int more = std::max(0, std::min(int(was.Left), int(client.Right - was.Right)));
        room.Left -= more;
        room.Right += more;
    } else {
        room.Right = std::max(room.Right, client.Right);
    }
    // Nothing shows outside the parent.
    room = TRect(std::max(room.Left, client.Left), std::max(room.Top, client.Top),
                 std::min(room.Right, client.Right), std::min(room.Bottom, client.Bottom));
    if (room.Width() <= 0 || room.Height() <= 0)
        return {};
    // What stands in that room steps aside while the label is drawn there;
    // the bars along the parent's edges stay, and what lies under them counts
    // for nothing.
    std::vector<TControl*> asides;
    std::vector<QRect> bars;
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* other = parent->Controls(i);
        TRect overlap;
        if (other == label || !other->GetVisible() || !IntersectRect(overlap, room, other->BoundsRect()))
            continue;
        if (other->IsWindowed() && other->GetAlign() != alNone) {
            bars.push_back(other->BoundsRect().ToQRect());
            continue;
        }
        other->SetVisible(false);
        asides.push_back(other);
    }
    const bool autoSize = label->GetAutoSize(), transparent = label->GetTransparent();
    label->SetAutoSize(false);
    label->SetTransparent(true);
    label->SetBounds(room.Left, room.Top, room.Width(), room.Height());
    QWidget* surface = Surface(parent);
    const QRect area = room.ToQRect();
    // Drawn once first, so that what its surface had not drawn yet (a part
    // the window grew by) is drawn in both drawings compared.
    Drawn(surface, area);
    const QImage with = Drawn(surface, area);
    label->SetVisible(false);
    const QImage without = Drawn(surface, area);
    label->SetVisible(true);
    // Its own sizing first, then the place it had, whatever that sizing says.
    label->SetTransparent(transparent);
    label->SetAutoSize(autoSize);
    label->SetBounds(was.Left, was.Top, was.Width(), was.Height());
    for (TControl* other : asides)
        other->SetVisible(true);
    QImage under = without;
    for (const QRect& bar : bars) {
        const QRect part = bar.translated(-area.topLeft()).intersected(under.rect());
        for (int y = part.top(); y <= part.bottom(); ++y)
            std::copy_n(reinterpret_cast<const QRgb*>(with.constScanLine(y)) + part.left(), part.width(),
                        reinterpret_cast<QRgb*>(under.scanLine(y)) + part.left());
    }
    const QRect ink = Difference(with, under);
    return ink.isEmpty() ? ink : ink.translated(area.topLeft());
}

// How far the lines of a label that breaks them reach, drawn as it draws
// them at its width and font but past its edge, where the label would cut a
// line (a word wider than the label stands alone on its line).
inline int WrappedLinesEnd(TCustomLabel* label, const QString& text)
{
    QImage image(label->GetWidth() + 200, label->GetParent()->GetClientHeight() + 40, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    TCanvas canvas;
    canvas.SetImage(&image);
    canvas.Font->Assign(label->GetFont());
    canvas.Brush->SetStyle(bsClear);
    TRect area(0, 0, label->GetWidth(), image.height());
    canvas.DrawTextW(QStringToWide(text), area, DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | DT_NOCLIP);
    canvas.ReleasePainter();
    int end = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = image.width() - 1; x >= end; --x)
            if (qAlpha(row[x]) != 0) {
                end = x + 1;
                break;
            }
    }
    return end;
}

// Whether a drawing has ink in column `x` (rows `top` to `bottom`): a pixel
// well away from the colour the drawing has at `ground`.
inline bool InkInColumn(const QImage& image, int x, int top, int bottom, QPoint ground)
{
    const QColor face = image.pixelColor(ground);
    for (int y = top; y <= bottom; ++y) {
        const QColor c = image.pixelColor(x, y);
        if (std::abs(c.red() - face.red()) + std::abs(c.green() - face.green()) +
                std::abs(c.blue() - face.blue()) >
            48)
            return true;
    }
    return false;
}

// The edge a tool button's caption runs to as its bar draws it, inside its
// frame, where a caption too wide is cut: "left", "right", or empty. (A
// drop-down button's right part is its arrow's.)
inline std::string ToolCaptionAtEdge(TToolBar* bar, TToolButton* tool)
{
    if (tool->GetWidth() < 6 || tool->GetHeight() < 6)
        return {};
    const QImage face = Drawn(Surface(bar), tool->BoundsRect().ToQRect());
    const int bottom = face.height() - 2;
    const QPoint ground(2, 2);
    if (InkInColumn(face, 1, 1, bottom, ground))
        return "left";
    if (tool->GetStyle() != TToolButton::tbsDropDown &&
        InkInColumn(face, face.width() - 2, 1, bottom, ground))
        return "right";
    return {};
}

// The ink of a group box's caption in the box, drawn with and without it on
// a box wide enough for any caption; empty when it draws none.
inline QRect GroupCaptionInk(TCustomGroupBox* group, const QString& text)
{
    const QVariant caption = group->property("Caption");
    const QVariant none = caption.metaType() == QMetaType::fromType<std::u16string>()
                              ? QVariant::fromValue(std::u16string())
                              : QVariant::fromValue(std::string());
    const int width = group->GetWidth();
    const int wide = width + QFontMetrics(group->GetFont()->ToQFont()).horizontalAdvance(text) + 100;
    group->SetWidth(wide);
    QWidget* surface = Surface(group);
    const QRect area(0, 0, wide, std::min(group->GetHeight(), 2 * QFontMetrics(surface->font()).height()));
    const QImage with = Drawn(surface, area);
    group->setProperty("Caption", none);
    const QImage without = Drawn(surface, area);
    group->setProperty("Caption", caption);
    group->SetWidth(width);
    return Difference(with, without);
}

// What a Qt button's text needs at the button's font, and the room its
// style gives the text (inside the frame; beside the indicator of a check
// box or radio button), in the button.
struct TTextRoom {
    int Need = 0;
    QRect Room;
};
inline TTextRoom ButtonTextRoom(QAbstractButton* button)
{
    const QString text = button->text().remove(QChar('&'));
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<QCheckBox*>(button))
        contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<QRadioButton*>(button))
        contents = QStyle::SE_RadioButtonContents;
    TTextRoom room;
    room.Room = button->style()->subElementRect(contents, &option, button);
    room.Need = text.isEmpty() ? 0 : QFontMetrics(button->font()).horizontalAdvance(text);
    if (room.Need > 0 && !button->icon().isNull() && contents == QStyle::SE_PushButtonContents)
        room.Need += button->iconSize().width() + 4;
    return room;
}

// A list view's header sections as they show: each caption, what it needs
// at the header's font and the room its style gives a section's label.
struct THeaderSection {
    int Column = 0;
    QString Text;
    int Need = 0, Room = 0;
};
struct THeaders {
    std::vector<THeaderSection> Sections;
    // The columns side by side, and the view's room for them.
    int Length = 0, Viewport = 0;
};
inline THeaders HeadersOf(TCustomListView* view)
{
    THeaders headers;
    QWidget* widget = Surface(view);
    auto* tree = qobject_cast<QTreeView*>(widget);
    if (!tree && widget)
        tree = widget->findChild<QTreeView*>();
    if (!tree || tree->header()->isHidden())
        return headers;
    QHeaderView* header = tree->header();
    const QFontMetrics metrics(header->font());
    for (int i = 0; i < header->count(); ++i) {
        if (header->isSectionHidden(i) || header->sectionSize(i) == 0)
            continue;
        THeaderSection section;
        section.Column = i;
        section.Text = header->model()->headerData(i, Qt::Horizontal).toString();
        QStyleOptionHeader option;
        option.initFrom(header);
        option.rect = QRect(header->sectionViewportPosition(i), 0, header->sectionSize(i), header->height());
        option.text = section.Text;
        section.Room = header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header).width();
        section.Need = metrics.horizontalAdvance(section.Text);
        headers.Sections.push_back(section);
    }
    headers.Length = header->length();
    headers.Viewport = tree->viewport()->width();
    return headers;
}

// The width a list view's layout gives its columns together (the widths its
// columns had before any fitting).
inline int LayoutColumnsWidth(TCustomListView* view)
{
    int width = 0;
    for (int i = 0; i < view->GetColumns()->Count(); ++i)
        width += std::max(0, view->GetColumns()->Items(i)->property("LayoutWidth").toInt());
    return width;
}

} // namespace drawntext
