#include "platform/gui/forms/LayoutFit.h"

#include "platform/gui/comctrls/CoolBar.h"
#include "platform/gui/comctrls/ListView.h"
#include "platform/gui/comctrls/PageControl.h"
#include "platform/gui/comctrls/StatusBar.h"
#include "platform/gui/comctrls/ToolBar.h"
#include "platform/gui/controls/ScrollingWinControl.h"
#include "platform/gui/controls/WinControl.h"
#include "platform/gui/forms/Screen.h"
#include "platform/gui/graphics/AnsiText.h"
#include "platform/gui/graphics/Canvas.h"
#include "platform/gui/stdctrls/Button.h"
#include "platform/gui/stdctrls/GroupBox.h"
#include "platform/gui/stdctrls/Label.h"
#include "platform/gui/stdctrls/Panel.h"
#include "platform/gui/stdctrls/SpeedButton.h"
#include "platform/gui/windows/WindowObject.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QStyle>
#include <QTabBar>
#include <QTreeView>

#include <algorithm>
#include <vector>

namespace {

// Room around a group box's caption: its indent from the frame's corner on
// the left and as much on the right.
constexpr int GroupCaptionIndent = 8;
// Two lines of controls on one line share at least this many rows.
constexpr int SameLineRows = 4;
// At most this much of a container's empty right margin is kept when its
// controls grow into it.
constexpr int KeptMargin = 8;
// What a radio group keeps beside its columns of buttons.
constexpr int RadioGroupFrame = 10;
// Air after each column's longest text, before the next column's button.
constexpr int RadioColumnGap = 8;
// Room on a tool button between its picture and its caption.
constexpr int ToolButtonPadding = 2;

QString Drawn(const TControl* control)
{
    return WideToQString(CaptionShown(control));
}

enum class TButtonKind { None, Push, Check, Radio };

TButtonKind ButtonKind(TControl* control)
{
    if (dynamic_cast<TRadioButton*>(control))
        return TButtonKind::Radio;
    if (dynamic_cast<TCustomCheckBox*>(control))
        return TButtonKind::Check;
    if (dynamic_cast<TButton*>(control))
        return TButtonKind::Push;
    return TButtonKind::None;
}

// What a button needs to show its caption whole, in the style it is drawn
// in: frame, indicator and spacing as the style has them, and the text.
// Measured from the control, so also before its window exists (a page not
// shown yet).
int ButtonWidthNeeded(TControl* control, TButtonKind kind)
{
    const QString text = Drawn(control);
    if (text.isEmpty())
        return 0;
    QWidget* widget = nullptr;
    if (auto* win = static_cast<TWinControl*>(control); win->HandleAllocated())
        widget = ClientWidgetOf(win->WindowHandle());
    QStyle* style = widget ? widget->style() : QApplication::style();
    const int width = QFontMetrics(control->GetFont()->ToQFont()).horizontalAdvance(text);
    switch (kind) {
    case TButtonKind::Check:
        return style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget) +
               style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, widget) + width + 2;
    case TButtonKind::Radio:
        return style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, widget) +
               style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, widget) + width + 2;
    default:
        break;
    }
    int icon = 0;
    if (auto* button = qobject_cast<QAbstractButton*>(widget); button && !button->icon().isNull())
        icon = button->iconSize().width() + 4;
    // A push button: its frame and a little air on each side.
    return icon + width + 2 * (style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, widget) + 2);
}

// A text's width as the class library's canvas draws it (labels, group
// boxes and panels are painted with it, glyph by glyph).
int TextWidth(TControl* control, const QString& text)
{
    return CanvasTextWidth(control->GetFont(), QStringToWide(text));
}

// The rightmost column of ink plus one in a scratch drawing (0 for none).
int InkEnd(const QImage& image)
{
    for (int x = image.width() - 1; x >= 0; --x)
        for (int y = 0; y < image.height(); ++y)
            if (qAlpha(image.pixel(x, y)) != 0)
                return x + 1;
    return 0;
}

// Draws `text` as a label that breaks its lines at `wrapWidth` draws it, in
// `font`, and returns how far its ink reaches.
int WrappedInkEnd(TFont* font, const QString& text, int wrapWidth)
{
    const WideString wide = QStringToWide(text);
    const unsigned flags = DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX;
    QImage scratch(1, 1, QImage::Format_ARGB32);
    TCanvas measure;
    measure.SetImage(&scratch);
    measure.Font->Assign(font);
    TRect box(0, 0, wrapWidth, 0);
    measure.DrawTextW(wide, box, flags | DT_CALCRECT);
    measure.ReleasePainter();
    // Room beyond the lines for ink that reaches past their advance.
    QImage image(std::max(1, int(box.Right) + 32), std::max(1, int(box.Bottom) + 8), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    TCanvas canvas;
    canvas.SetImage(&image);
    canvas.Font->Assign(font);
    canvas.Brush->SetStyle(bsClear);
    TRect area(0, 0, wrapWidth, image.height());
    canvas.DrawTextW(wide, area, flags | DT_NOCLIP);
    canvas.ReleasePainter();
    return InkEnd(image);
}

// The texts a label shows: its caption, and the captions of the controls
// it shows in turn (see FitForCaptionsOf).
const char* const CaptionsShownProperty = "LayoutFitCaptionsShown";
// The width a control asked for (see FitToWidth).
const char* const WidthAskedProperty = "LayoutFitWidthAsked";

std::vector<QString> TextsShown(TControl* control)
{
    std::vector<QString> texts{Drawn(control)};
    const QVariant sources = control->property(CaptionsShownProperty);
    if (sources.isValid())
        for (QObject* source : sources.value<QObjectList>())
            if (auto* shown = qobject_cast<TControl*>(source))
                texts.push_back(Drawn(shown));
    return texts;
}

// The box a word-wrapped label's texts need at its width: as wide as its
// widest line (a word wider than the label stands alone on its line) and as
// tall as its most lines.
TSize WrappedTextSize(TCustomLabel* label)
{
    QImage scratch(1, 1, QImage::Format_RGB32);
    TCanvas canvas;
    canvas.SetImage(&scratch);
    canvas.Font->Assign(label->GetFont());
    auto measure = [&](const QString& text, int width) {
        TRect box(0, 0, width, 0);
        canvas.DrawTextW(QStringToWide(text), box, DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | DT_CALCRECT);
        return box;
    };
    std::vector<QString> texts = TextsShown(label);
    std::erase_if(texts, [](const QString& text) { return text.isEmpty(); });
    int width = label->GetWidth();
    for (const QString& text : texts)
        width = std::max(width, int(measure(text, label->GetWidth()).Right));
    // The lines as they break at that width, with the ink of a word wider
    // than the label (it stands alone on its line, past the edge).
    for (const QString& text : texts)
        width = std::max(width, WrappedInkEnd(label->GetFont(), text, width));
    int height = 0;
    for (const QString& text : texts)
        height = std::max(height, int(measure(text, width).Bottom));
    canvas.ReleasePainter();
    return TSize(width, height);
}

TCustomLabel* WrappedLabel(TControl* control)
{
    auto* label = dynamic_cast<TCustomLabel*>(control);
    return label && label->GetWordWrap() && control->GetVisible() ? label : nullptr;
}

// A group box that stands its buttons in columns of equal width itself (a
// radio group, of whichever kind): its number of columns; 0 for any other
// control.
int ButtonColumns(const TControl* control)
{
    if (!dynamic_cast<const TCustomGroupBox*>(control))
        return 0;
    const QVariant columns = control->property("Columns");
    return columns.isValid() ? std::max(columns.toInt(), 1) : 0;
}

// Containers that place their children themselves.
bool ArrangesItsOwn(TWinControl* parent)
{
    return dynamic_cast<TToolBar*>(parent) || dynamic_cast<TCoolBar*>(parent) ||
           dynamic_cast<TCustomStatusBar*>(parent) || ButtonColumns(parent) > 0;
}

bool RightAnchoredOnly(const TControl* control)
{
    const TAnchors anchors = control->GetAnchors();
    return (anchors & akRight) && !(anchors & akLeft);
}

// Where a control's ink ends on the right: a label's text may end before its box.
int InkRight(TControl* control)
{
    auto* label = dynamic_cast<TCustomLabel*>(control);
    if (!label || label->GetWordWrap())
        return control->BoundsRect().Right;
    const int text = std::min(CanvasInkWidth(control->GetFont(), CaptionShown(control)), control->GetWidth());
    switch (label->GetAlignment()) {
    case taRightJustify:
        return control->BoundsRect().Right;
    case taCenter:
        return control->BoundsRect().Right - (control->GetWidth() - text) / 2;
    default:
        return control->GetLeft() + text;
    }
}

// What separates a text from the next control on its line: two blanks.
int TextGap(TControl* control)
{
    const bool text = dynamic_cast<TCustomLabel*>(control) || ButtonKind(control) != TButtonKind::None;
    return text && !Drawn(control).isEmpty() ? TextWidth(control, QStringLiteral("  ")) : 0;
}

bool SameLine(const TRect& a, const TRect& b)
{
    return std::min(a.Bottom, b.Bottom) - std::max(a.Top, b.Top) >= SameLineRows;
}

void Widen(TControl* control, int width)
{
    const int more = width - control->GetWidth();
    if (more <= 0)
        return;
    // A control held at its right edge grows to the left.
    const int left = RightAnchoredOnly(control) ? control->GetLeft() - more : control->GetLeft();
    control->SetBounds(left, control->GetTop(), width, control->GetHeight());
}

// The width a container gives its controls. A page not shown yet has not
// been laid out: it will be as wide as its parent lets it be.
int Room(TWinControl* container)
{
    const int room = container->GetClientRect().Right;
    const TAlign align = container->GetAlign();
    TWinControl* parent = container->GetParent();
    if (room > 0 || !parent || (align != alClient && align != alTop && align != alBottom))
        return room;
    TRect area = parent->GetClientRect();
    parent->AdjustClientRect(area);
    return std::max(int(area.Width()) - (container->GetWidth() - container->GetClientRect().Right), 0);
}

// The control a sub-control (an edit's own label) belongs to and follows:
// its owner, standing beside it in the same parent; null for any other.
TControl* FollowedControl(const TControl* control)
{
    auto* owner = dynamic_cast<TControl*>(control->Owner);
    return owner && owner->GetParent() == control->GetParent() ? owner : nullptr;
}

// Moves a control right; an edit's own label moves by moving its edit, which
// it follows.
void MoveRight(TControl* control, int by)
{
    if (TControl* edit = FollowedControl(control)) {
        edit->SetLeft(edit->GetLeft() + by);
        return;
    }
    control->SetLeft(control->GetLeft() + by);
}

// A tool bar that shows its buttons' captions gives every button the width
// its longest caption needs (beside the picture in a list, else under it),
// and never less than the layout gave: so buttons grown for one language
// come back to the layout's width in a language with shorter captions.
void FitToolButtons(TToolBar* bar)
{
    if (!bar->GetShowCaptions())
        return;
    const char* const layoutWidth = "LayoutButtonWidth";
    if (!bar->property(layoutWidth).isValid())
        bar->setProperty(layoutWidth, bar->GetButtonWidth());
    const int layout = bar->property(layoutWidth).toInt();
    const int picture =
        bar->GetList() && bar->GetImages() ? bar->GetImages()->GetWidth() + ToolButtonPadding : 0;
    int widest = 0;
    for (int i = 0; i < bar->ControlCount(); ++i) {
        auto* button = dynamic_cast<TToolButton*>(bar->Controls(i));
        if (!button || button->GetStyle() == TToolButton::tbsSeparator ||
            button->GetStyle() == TToolButton::tbsDivider)
            continue;
        QString text = WideToQString(bar->ButtonText(button));
        text.remove(QChar('&'));
        // A blank's room on each side keeps it apart from its neighbour's.
        if (!text.isEmpty())
            widest = std::max(widest, TextWidth(bar, text + QStringLiteral("  ")) + picture);
    }
    if (std::max(widest, layout) != bar->GetButtonWidth())
        bar->SetButtonWidth(std::max(widest, layout));
}

// A bar that shows its buttons' captions holds them in one row: how much
// wider it must become for that (0 when the layout breaks the row itself).
int OneRowWider(TToolBar* bar)
{
    if (!bar->GetShowCaptions())
        return 0;
    int left = -1, width = 0;
    for (int i = 0; i < bar->ControlCount(); ++i) {
        TControl* control = bar->Controls(i);
        if (!control->GetVisible())
            continue;
        auto* button = dynamic_cast<TToolButton*>(control);
        if (button && button->GetWrap())
            return 0;
        left = left < 0 ? int(control->GetLeft()) : std::min(left, int(control->GetLeft()));
        width += control->GetWidth();
    }
    return left < 0 ? 0 : std::max(0, left + width - Room(bar));
}

// A bar whose buttons, grown, now wrap below its last row grows down to
// show them; returns how much wider it must become to hold a button wider
// than itself (a bar one button wide).
int HoldButtons(TToolBar* bar)
{
    int right = 0, bottom = 0;
    for (int i = 0; i < bar->ControlCount(); ++i)
        if (TControl* control = bar->Controls(i); control->GetVisible()) {
            right = std::max(right, int(control->BoundsRect().Right));
            bottom = std::max(bottom, int(control->BoundsRect().Bottom));
        }
    const TRect room = bar->GetClientRect();
    if (bottom > room.Bottom)
        bar->SetHeight(bar->GetHeight() + bottom - room.Bottom);
    return std::max(0, right - int(room.Right));
}

// A list view that shows its columns' headers gives each column the room
// its caption needs in its header (the text and the header's margin on each
// side, as the header draws it), and never less than the layout gave, so a
// column grown for one language comes back to the layout's width in a
// language with a shorter caption; a column the layout hides stays hidden.
// Returns the width the view then needs: the layout's, wider by as much as
// its columns grew (a layout whose columns reach past the view keeps them so).
int FitListColumns(TCustomListView* view)
{
    if (view->GetViewStyle() != TCustomListView::vsReport || !view->GetShowColumnHeaders())
        return 0;
    QWidget* widget = view->HandleAllocated() ? ClientWidgetOf(view->WindowHandle()) : nullptr;
    auto* tree = qobject_cast<QTreeView*>(widget);
    if (!tree && widget)
        tree = widget->findChild<QTreeView*>();
    QHeaderView* header = tree ? tree->header() : nullptr;
    const QFontMetrics metrics(header ? header->font() : view->GetFont()->ToQFont());
    QStyle* style = header ? header->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const char* const layoutWidth = "LayoutWidth";
    if (!view->property(layoutWidth).isValid())
        view->setProperty(layoutWidth, view->GetWidth());
    TListColumns* columns = view->GetColumns();
    int grown = 0;
    for (int i = 0; i < columns->Count(); ++i) {
        TListColumn* column = columns->Items(i);
        if (!column->property(layoutWidth).isValid())
            column->setProperty(layoutWidth, column->GetWidth());
        const int layout = column->property(layoutWidth).toInt();
        if (column->GetAutoSize() || layout <= 0)
            continue;
        const QString caption = WideToQString(view->ColumnText(i)).remove(QChar('&'));
        const int width =
            std::max(layout, caption.isEmpty() ? 0 : metrics.horizontalAdvance(caption) + 2 * margin);
        if (width != column->GetWidth())
            column->SetWidth(width);
        grown += width - layout;
    }
    return view->property(layoutWidth).toInt() + grown;
}

// How much wider and taller a container must become to hold its controls.
struct TGrowth {
    int Wider = 0;
    int Taller = 0;
};

// What the layout placed below a control that grew taller (a tool bar whose
// buttons wrap to a new row) moves down with it; what is held at the bottom
// keeps its place there, since the container grows by as much.
void PushDown(TWinControl* parent, TControl* grown, int below, int by)
{
    const TRect column = grown->BoundsRect();
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* control = parent->Controls(i);
        if (control == grown || control->GetAlign() != alNone || control->GetTop() < below ||
            FollowedControl(control))
            continue;
        // Only what stands beneath it, not what stands below it in another column.
        const TRect bounds = control->BoundsRect();
        if (grown->GetAlign() == alNone && (bounds.Right <= column.Left || bounds.Left >= column.Right))
            continue;
        const TAnchors anchors = control->GetAnchors();
        if (!(anchors & akBottom))
            control->SetTop(control->GetTop() + by);
        else if (anchors & akTop)
            control->SetBounds(control->GetLeft(), control->GetTop() + by, control->GetWidth(),
                               std::max(control->GetHeight() - by, 0));
    }
}

// Fits the controls of `parent` and returns how much it must grow to hold
// them. At its widest (the window as wide as its screen) a tool bar's
// buttons wrap to more rows instead.
TGrowth FitContainer(TWinControl* parent, bool atWidest)
{
    if (ArrangesItsOwn(parent)) {
        // Its children are placed by it: they only grow by what they hold.
        for (int i = 0; i < parent->ControlCount(); ++i)
            if (TControl* control = parent->Controls(i); control->IsWindowed())
                Widen(control,
                      control->GetWidth() + FitContainer(static_cast<TWinControl*>(control), atWidest).Wider);
        if (auto* bar = dynamic_cast<TToolBar*>(parent)) {
            FitToolButtons(bar);
            // Its captions stay in one row: no button wraps under the others.
            if (const int wider = OneRowWider(bar); wider > 0 && !atWidest)
                return {wider, 0};
            return {HoldButtons(bar), 0};
        }
        return {};
    }
    const int room = Room(parent);
    // The controls the layout places, each with its place before fitting.
    struct TPlaced {
        TControl* Control;
        TRect Before;
    };
    std::vector<TPlaced> placed;
    int rightmost = 0;
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* control = parent->Controls(i);
        if (control->GetAlign() != alNone)
            continue;
        placed.push_back({control, control->BoundsRect()});
        // A text already out of the container (a label that sized itself to
        // a longer translation) did not reach out by design.
        int right = control->BoundsRect().Right;
        if (CaptionWidthNeeded(control) > 0)
            right = std::min(right, room);
        if (!RightAnchoredOnly(control))
            rightmost = std::max(rightmost, right);
    }
    const int margin = std::clamp(room - rightmost, 0, KeptMargin);

    int more = 0;
    int taller = 0;
    // The containers inside first: they grow by what their own controls need.
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* control = parent->Controls(i);
        if (!control->IsWindowed())
            continue;
        const int heightWas = control->GetHeight();
        const TGrowth growth = FitContainer(static_cast<TWinControl*>(control), atWidest);
        const TAlign align = control->GetAlign();
        if (align == alNone || align == alTop || align == alBottom) {
            if (growth.Taller > 0)
                control->SetHeight(control->GetHeight() + growth.Taller);
            if (const int grew = control->GetHeight() - heightWas; grew > 0) {
                // A bar at the bottom grows upwards into the room the parent gains.
                if (align != alBottom)
                    PushDown(parent, control, control->GetTop() + heightWas, grew);
                taller += grew;
            }
        } else {
            // It takes the parent's height: the parent grows for it.
            taller = std::max(taller, growth.Taller);
        }
        const int inner = growth.Wider;
        if (inner <= 0)
            continue;
        if (align == alNone) {
            Widen(control, control->GetWidth() + inner);
        } else if (align == alTop || align == alBottom || align == alClient) {
            // It spans the parent: the parent grows for it.
            more = std::max(more, inner);
        } else if (align == alLeft || align == alRight) {
            // A column at an edge grows, and the parent with it, so that
            // what fills the rest keeps its room.
            Widen(control, control->GetWidth() + inner);
            more = std::max(more, inner);
        }
    }
    for (const TPlaced& item : placed)
        Widen(item.Control, CaptionWidthNeeded(item.Control));
    // A list view's columns show their captions whole, side by side.
    for (int i = 0; i < parent->ControlCount(); ++i)
        if (auto* view = dynamic_cast<TCustomListView*>(parent->Controls(i))) {
            const int need = FitListColumns(view);
            const TAlign align = view->GetAlign();
            if (align == alNone)
                Widen(view, need);
            else if (align == alTop || align == alBottom || align == alClient)
                more = std::max(more, need - view->GetWidth());
        }
    // A word-wrapped label grows wide enough for its longest word and tall
    // enough for its lines; what stands beneath it moves down.
    for (const TPlaced& item : placed)
        if (TCustomLabel* label = WrappedLabel(item.Control)) {
            const TSize need = WrappedTextSize(label);
            Widen(label, need.cx);
            if (const int grew = need.cy - label->GetHeight(); grew > 0) {
                const int below = label->BoundsRect().Bottom;
                label->SetHeight(need.cy);
                PushDown(parent, label, below, grew);
                taller += grew;
            }
        }

    // Left to right, a text that runs into the next control on its line, or
    // a control that grew into it, moves that control (and so what follows
    // it) to the right. What stood apart in the layout keeps its distance.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const TPlaced& a, const TPlaced& b) { return a.Before.Left < b.Before.Left; });
    for (size_t a = 0; a < placed.size(); ++a) {
        TControl* first = placed[a].Control;
        const TRect& was = placed[a].Before;
        const int gap = TextGap(first);
        const bool grew = first->BoundsRect().Right > was.Right;
        if (!first->GetVisible() || (gap == 0 && !grew))
            continue;
        for (size_t b = a + 1; b < placed.size(); ++b) {
            TControl* next = placed[b].Control;
            const TRect& nextWas = placed[b].Before;
            if (!next->GetVisible() || nextWas.Left < was.Left + was.Width() / 2 ||
                !SameLine(first->BoundsRect(), next->BoundsRect()))
                continue;
            int wanted = gap > 0 ? InkRight(first) + gap : 0;
            if (grew)
                wanted = std::max(wanted, int(first->BoundsRect().Right) +
                                              std::max(0, int(nextWas.Left - was.Right)));
            const int overlap = wanted - next->GetLeft();
            if (overlap <= 0)
                continue;
            if (RightAnchoredOnly(next))
                // It keeps its distance to the right edge: the parent grows.
                more = std::max(more, overlap);
            else
                MoveRight(next, overlap);
        }
    }

    // A scroll box scrolls to what it holds, however much that is (rows a
    // window adds while it is open): it asks nothing of its parent, or every
    // showing would widen the window by what the rows reach.
    if (dynamic_cast<TScrollBox*>(parent))
        return {};
    // The container grows by as much as its controls now reach further than
    // it holds them; what reached out of it by design (a scroller's strip) stays so.
    int reach = 0;
    for (const TPlaced& item : placed)
        if (!RightAnchoredOnly(item.Control))
            reach = std::max(reach, int(item.Control->BoundsRect().Right));
    more = std::max(more, reach + margin - std::max(room, rightmost + margin));
    return {more, taller};
}

} // namespace

// A speed button draws its caption inside its 2-pixel edge, beside its
// picture when the picture stands left or right of it.
int SpeedButtonWidthNeeded(TSpeedButton* button, const QString& caption)
{
    constexpr int Edge = 2, Air = 2;
    int picture = 0;
    TBitmap* glyph = button->GetGlyph();
    if (glyph && !glyph->Empty() &&
        (button->GetLayout() == blGlyphLeft || button->GetLayout() == blGlyphRight))
        picture = glyph->GetWidth() / std::max(1, button->GetNumGlyphs()) + std::max(0, button->GetSpacing());
    return TextWidth(button, caption) + picture + 2 * (Edge + Air);
}

// A page control shows all its tabs in one row when it is as wide as they
// are together: each caption (the texts it holds now, which its tab bar may
// not show yet) with the room around it that its tab bar gives a tab.
int TabsWidthNeeded(TPageControl* pages)
{
    constexpr int Frame = 4;
    QTabBar* tabs = nullptr;
    if (pages->HandleAllocated())
        if (QWidget* widget = ClientWidgetOf(pages->WindowHandle()))
            tabs = widget->findChild<QTabBar*>();
    const QFont font = tabs ? tabs->font() : pages->GetFont()->ToQFont();
    const QFontMetrics metrics(font);
    int room = QApplication::style()->pixelMetric(QStyle::PM_TabBarTabHSpace);
    for (int t = 0; tabs && t < tabs->count(); ++t)
        room = std::max(room,
                        tabs->tabRect(t).width() - metrics.horizontalAdvance(tabs->tabText(t).remove('&')));
    int width = 0;
    for (int p = 0; p < pages->PageCount(); ++p)
        if (pages->Pages(p)->GetTabVisible())
            width += metrics.horizontalAdvance(WideToQString(CaptionShown(pages->Pages(p)))) + room;
    return width > 0 ? width + Frame : 0;
}

void FitToWidth(TControl* Control, int Width)
{
    Control->setProperty(WidthAskedProperty, Width);
}

void FitForCaptionsOf(TControl* Label, const std::vector<TControl*>& Sources)
{
    QObjectList sources(Sources.begin(), Sources.end());
    Label->setProperty(CaptionsShownProperty, QVariant::fromValue(sources));
}

int CaptionWidthNeeded(TControl* Control)
{
    if (const QVariant asked = Control->property(WidthAskedProperty); asked.isValid())
        return asked.toInt();
    if (const TButtonKind kind = ButtonKind(Control); kind != TButtonKind::None)
        return ButtonWidthNeeded(Control, kind);
    if (auto* label = dynamic_cast<TCustomLabel*>(Control)) {
        if (label->GetWordWrap())
            return 0;
        return CanvasInkWidth(Control->GetFont(), CaptionShown(Control));
    }
    if (auto* pages = dynamic_cast<TPageControl*>(Control))
        return TabsWidthNeeded(pages);
    const QString caption = Drawn(Control);
    if (const int columns = ButtonColumns(Control); columns > 0) {
        // Its buttons stand in columns of equal width.
        auto* group = static_cast<TWinControl*>(Control);
        int widest = 0;
        for (int i = 0; i < group->ControlCount(); ++i)
            widest = std::max(widest, CaptionWidthNeeded(group->Controls(i)));
        const int buttons = widest > 0 ? columns * (widest + RadioColumnGap) + RadioGroupFrame : 0;
        return std::max(buttons,
                        caption.isEmpty() ? 0 : TextWidth(Control, caption) + 2 * GroupCaptionIndent);
    }
    if (caption.isEmpty())
        return 0;
    if (dynamic_cast<TCustomGroupBox*>(Control))
        return TextWidth(Control, caption) + 2 * GroupCaptionIndent;
    if (dynamic_cast<TCustomPanel*>(Control))
        return TextWidth(Control, caption) + 2 * (GroupCaptionIndent / 2);
    if (auto* speed = dynamic_cast<TSpeedButton*>(Control))
        return SpeedButtonWidthNeeded(speed, caption);
    return 0;
}

WideString CaptionShown(const TControl* Control)
{
    const QVariant value = Control->property("Caption");
    QString text;
    if (value.metaType() == QMetaType::fromType<std::u16string>())
        text = QString::fromStdU16String(value.value<std::u16string>());
    else if (value.metaType() == QMetaType::fromType<std::string>())
        text = AnsiToQString(value.value<std::string>());
    // "&" marks a hot key, "&&" is one "&".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QChar('&'));
    text.replace(QChar('\x01'), QChar('&'));
    return QStringToWide(text);
}

int CanvasTextWidth(TFont* Font, const WideString& Text)
{
    QImage scratch(1, 1, QImage::Format_RGB32);
    TCanvas canvas;
    canvas.SetImage(&scratch);
    canvas.Font->Assign(Font);
    const int width = canvas.TextExtentW(Text).cx;
    canvas.ReleasePainter();
    return width;
}

int CanvasInkWidth(TFont* Font, const WideString& Text)
{
    QImage scratch(1, 1, QImage::Format_RGB32);
    TCanvas canvas;
    canvas.SetImage(&scratch);
    canvas.Font->Assign(Font);
    const int width = canvas.TextInkEndW(Text);
    canvas.ReleasePainter();
    return width;
}

void FitLayoutToTexts(TWinControl* Window)
{
    if (!Window)
        return;
    const TGrowth growth = FitContainer(Window, false);
    // A window grows no wider than its screen holds it.
    int wider = growth.Wider;
    if (!Window->GetParent() && wider > 0) {
        const int frame = Window->GetWidth() - Window->GetClientWidth();
        const TRect area =
            ScreenAreaFor(Window->GetLeft(), Window->GetTop(), Window->GetWidth(), Window->GetHeight());
        if (area.Width() > 0)
            wider = std::min(wider, std::max(0, area.Width() - frame - Window->GetClientWidth()));
    }
    if (wider > 0)
        Window->SetClientWidth(Window->GetClientWidth() + wider);
    if (growth.Taller > 0)
        Window->SetClientHeight(Window->GetClientHeight() + growth.Taller);
    // What still does not fit in a row at that width wraps: its bar grows
    // for its rows.
    if (wider < growth.Wider)
        if (const TGrowth rows = FitContainer(Window, true); rows.Taller > 0)
            Window->SetClientHeight(Window->GetClientHeight() + rows.Taller);
}
