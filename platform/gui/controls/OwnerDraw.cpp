/*
 * Bridges Qt item views and the owner-draw messages of list and combo windows. When the view
 * paints or sizes a row, TOwnerDrawDelegate fills a DRAWITEMSTRUCT or MEASUREITEMSTRUCT and passes
 * it through SendOwnerDrawMessage to the window's control. That control's Dispatch answers with
 * DrawOwnerItem or MeasureOwnerItem. The draw struct carries the handle of a TItemCanvas that
 * wraps the view's painter, so the control draws straight into the view's paint event. A window
 * without a control sends the unreflected message to its parent instead.
 */
#include "platform/gui/controls/OwnerDraw.h"

#include "platform/gui/controls/WinControl.h"
#include "platform/gui/windows/ListWindows.h"

#include <QPainter>

#include <algorithm>

TItemCanvas::TItemCanvas(QPainter* Painter) : Painter(Painter) {}

TItemCanvas::~TItemCanvas()
{
    // While this class is still itself: its ClosePainter must not free the painter.
    ReleasePainter();
}

QPaintDevice* TItemCanvas::PaintDevice()
{
    return Painter ? Painter->device() : nullptr;
}

QImage* TItemCanvas::PaintImage()
{
    // dynamic_cast yields null when the painter draws on a widget or any device other than a
    // QImage, so pixels can be read back only from images.
    return Painter ? dynamic_cast<QImage*>(Painter->device()) : nullptr;
}

QPainter* TItemCanvas::OpenPainter()
{
    // Returns null once the view's painter has ended, so the canvas draws nothing rather than use
    // an inactive painter.
    if (!Painter || !Painter->isActive())
        return nullptr;
    // Each open saves the painter's state and ClosePainter restores it, so pens and brushes the
    // canvas sets do not outlast one drawing call on the shared painter.
    Painter->save();
    return Painter;
}

void TItemCanvas::ClosePainter()
{
    if (Painter && Painter->isActive())
        Painter->restore();
}

LRESULT SendOwnerDrawMessage(HWND Window, UINT ReflectedMsg, void* Struct)
{
    if (TWinControl* control = FindControl(Window)) {
        // A control on its way out draws nothing more.
        if (control->ComponentState & csDestroying)
            return 0;
        try {
            return control->Perform(ReflectedMsg, 0, LPARAM(Struct));
        } catch (...) {
            // Drawing runs inside Qt's paint event: nothing may escape it.
            ApplicationHandleException(control);
            return 0;
        }
    }
    // Subtracting CN_BASE turns the reflected code back into the plain window message, for example
    // CN_DRAWITEM back into WM_DRAWITEM.
    return ::SendMessage(GetParent(Window), ReflectedMsg - CN_BASE, 0, LPARAM(Struct));
}

TOwnerDrawDelegate::TOwnerDrawDelegate(HWND Window, UINT ControlType, QObject* Parent)
    : QStyledItemDelegate(Parent), Window(Window), ControlType(ControlType)
{
}

TOwnerDrawDelegate* TOwnerDrawDelegate::ForListWindow(HWND Window, UINT ControlType, QWidget* View,
                                                      QAbstractItemModel* Model, DWORD FixedStyle,
                                                      DWORD VariableStyle)
{
    auto* delegate = new TOwnerDrawDelegate(Window, ControlType, View);
    // Each lambda reads the window's style when it is called, so a style change takes effect at
    // the next paint or size query without a new delegate.
    delegate->OwnerDrawn = [Window, FixedStyle, VariableStyle] {
        return (StyleOf(Window) & (FixedStyle | VariableStyle)) != 0;
    };
    delegate->VariableHeight = [Window, VariableStyle] { return (StyleOf(Window) & VariableStyle) != 0; };
    delegate->FixedHeight = [View] { return FixedItemHeight(View); };
    delegate->ItemData = [Model](int i) {
        const TItemModelItems items(Model);
        // A row outside the model's count gives 0 instead of reading past the items.
        return i >= 0 && i < items.Count() ? items.Data(i) : LPARAM(0);
    };
    return delegate;
}

void TOwnerDrawDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option,
                               const QModelIndex& Index) const
{
    // Qt draws the row itself when owner drawing is off or the window handle is no longer valid.
    if (!OwnerDrawn || !OwnerDrawn() || !IsWindow(Window)) {
        QStyledItemDelegate::paint(Painter, Option, Index);
        return;
    }
    TItemCanvas canvas(Painter);
    DRAWITEMSTRUCT item;
    item.CtlType = ControlType;
    item.CtlID = UINT(GetWindowLongPtr(Window, GWL_ID));
    item.itemID = UINT(Index.row());
    item.itemAction = ODA_DRAWENTIRE;
    if (Option.state & QStyle::State_Selected)
        item.itemState |= ODS_SELECTED;
    if (Option.state & QStyle::State_HasFocus)
        item.itemState |= ODS_FOCUS;
    if (!(Option.state & QStyle::State_Enabled))
        item.itemState |= ODS_DISABLED;
    item.hwndItem = Window;
    item.hDC = canvas.GetHandle();
    // QRect's right() and bottom() are inclusive while rcItem's edges are exclusive, so a row
    // covering pixels 0 to 19 gets Bottom 20.
    item.rcItem =
        TRect(Option.rect.left(), Option.rect.top(), Option.rect.right() + 1, Option.rect.bottom() + 1);
    item.itemData = ItemData ? ItemData(Index.row()) : 0;
    // What the handler leaves set on the painter (a pattern brush, a raster
    // operation) must not reach the view's own drawing after the item.
    Painter->save();
    SendOwnerDrawMessage(Window, CN_DRAWITEM, &item);
    Painter->restore();
}

QSize TOwnerDrawDelegate::sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const
{
    QSize size = QStyledItemDelegate::sizeHint(Option, Index);
    if (!OwnerDrawn || !OwnerDrawn())
        return size;
    // Only variable-height windows ask the control. itemHeight starts at FixedHeight, or at Qt's
    // hint without one, and the handler may change it.
    if (VariableHeight && VariableHeight() && IsWindow(Window)) {
        MEASUREITEMSTRUCT item;
        item.CtlType = ControlType;
        item.CtlID = UINT(GetWindowLongPtr(Window, GWL_ID));
        item.itemID = UINT(Index.row());
        item.itemHeight = UINT(FixedHeight ? FixedHeight() : size.height());
        item.itemData = ItemData ? ItemData(Index.row()) : 0;
        SendOwnerDrawMessage(Window, CN_MEASUREITEM, &item);
        size.setHeight(int(item.itemHeight));
    } else if (FixedHeight) {
        size.setHeight(FixedHeight());
    }
    return size;
}

QWidget* TOwnerDrawDelegate::createEditor(QWidget* Parent, const QStyleOptionViewItem& Option,
                                          const QModelIndex& Index) const
{
    // Without MayEdit, every item follows Qt's own editor creation.
    if (MayEdit && !MayEdit(Index))
        return nullptr;
    return QStyledItemDelegate::createEditor(Parent, Option, Index);
}

void DrawOwnerItem(TCanvas* Canvas, TControl* Control, TMessage& Message, bool FocusRect,
                   const TDrawItemProc& Draw)
{
    auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
    // Only the low 16 bits, the ODS_ flags, are kept as the item state.
    const TOwnerDrawState state = item->itemState & 0xFFFF;
    Canvas->SetHandle(item->hDC);
    Canvas->Font->Assign(Control->GetFont());
    Canvas->Brush->SetColor(Control->GetColor());
    Canvas->Brush->SetStyle(bsSolid);
    // itemID is unsigned. As an int, 0xFFFFFFFF becomes -1, meaning no item: there is no
    // highlight, and the rectangle is only filled with the control's colour.
    if ((state & odSelected) && int(item->itemID) >= 0) {
        Canvas->Brush->SetColor(clHighlight);
        Canvas->Font->SetColor(clHighlightText);
    }
    try {
        if (int(item->itemID) >= 0)
            Draw(int(item->itemID), item->rcItem, state);
        else
            Canvas->FillRect(item->rcItem);
        if (FocusRect && (state & odFocused))
            Canvas->DrawFocusRect(item->rcItem);
    } catch (...) {
        // The handle is cleared on both paths, so the canvas does not keep the item's device
        // context after this call.
        Canvas->SetHandle(nullptr);
        throw;
    }
    Canvas->SetHandle(nullptr);
    // A result of 1 tells the sender that the item was drawn.
    Message.Result = 1;
}

void MeasureOwnerItem(TCanvas* Canvas, TControl* Control, TMessage& Message, int DefaultHeight,
                      const TMeasureItemProc& Measure)
{
    auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
    int height = DefaultHeight;
    Canvas->Font->Assign(Control->GetFont());
    Measure(int(item->itemID), height);
    // The height is at least 1: a handler that sets 0 or a negative value gets a one-pixel row.
    item->itemHeight = UINT(std::max(height, 1));
    Message.Result = 1;
}
