#pragma once
// Owner-drawn items of list and combo windows. The window's Qt view asks
// the control to draw each item (CN_DRAWITEM with a DRAWITEMSTRUCT whose
// device context draws through the view's own painter) and, for items of
// varying height, to measure it (CN_MEASUREITEM). On Windows the parent
// receives WM_DRAWITEM and reflects it to the control; here the view sends
// the reflected message to the control at once.
#include "platform/gui/graphics/Canvas.h"
#include "platform/gui/windows/Messages.h"

#include <QStyledItemDelegate>

#include <functional>

constexpr UINT ODT_LISTBOX = 2;
constexpr UINT ODT_COMBOBOX = 3;
constexpr UINT ODA_DRAWENTIRE = 0x1;
constexpr UINT ODA_SELECT = 0x2;
constexpr UINT ODA_FOCUS = 0x4;
constexpr UINT ODS_SELECTED = 0x1;
constexpr UINT ODS_GRAYED = 0x2;
constexpr UINT ODS_DISABLED = 0x4;
constexpr UINT ODS_CHECKED = 0x8;
constexpr UINT ODS_FOCUS = 0x10;
constexpr UINT ODS_DEFAULT = 0x20;
constexpr UINT ODS_COMBOBOXEDIT = 0x1000;

struct DRAWITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0;
    UINT itemAction = 0;
    UINT itemState = 0;
    HWND hwndItem = nullptr;
    HDC hDC = nullptr;
    TRect rcItem;
    LPARAM itemData = 0;
};

struct MEASUREITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0;
    UINT itemWidth = 0;
    UINT itemHeight = 0;
    LPARAM itemData = 0;
};

// The class library's item state: the same bits as the ODS_ values.
enum TOwnerDrawStateFlag : unsigned {
    odSelected = ODS_SELECTED,
    odGrayed = ODS_GRAYED,
    odDisabled = ODS_DISABLED,
    odChecked = ODS_CHECKED,
    odFocused = ODS_FOCUS,
    odDefault = ODS_DEFAULT,
    odComboBoxEdit = ODS_COMBOBOXEDIT,
};
using TOwnerDrawState = unsigned;

// A canvas that draws through a painter of someone else's (a view's paint
// event); pixels cannot be read back unless the painter draws on an image.
class TItemCanvas : public TCanvas {
public:
    explicit TItemCanvas(QPainter* Painter);
    ~TItemCanvas() override;

protected:
    QPaintDevice* PaintDevice() override;
    QImage* PaintImage() override;
    QPainter* OpenPainter() override;
    void ClosePainter() override;

private:
    QPainter* Painter;
};

// The delegate of an owner-drawn list or combo view. It asks its window's
// control to draw (and measure) while OwnerDrawn says so, else Qt draws.
class TOwnerDrawDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    TOwnerDrawDelegate(HWND Window, UINT ControlType, QObject* Parent);
    // The delegate of a list or combo window's View: owner drawn while the
    // window has FixedStyle or VariableStyle, each item measured with
    // VariableStyle, the items' data in Model.
    static TOwnerDrawDelegate* ForListWindow(HWND Window, UINT ControlType, QWidget* View,
                                             QAbstractItemModel* Model, DWORD FixedStyle,
                                             DWORD VariableStyle);

    std::function<bool()> OwnerDrawn;
    // True when each item is measured (else the fixed height).
    std::function<bool()> VariableHeight;
    std::function<int()> FixedHeight;
    // The item's data (what LB_GETITEMDATA / CB_GETITEMDATA answer).
    std::function<LPARAM(int Index)> ItemData;
    // Whether the user may edit an item's text (no editor opens otherwise).
    std::function<bool(const QModelIndex& Index)> MayEdit;

    void paint(QPainter* Painter, const QStyleOptionViewItem& Option,
               const QModelIndex& Index) const override;
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
    QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem& Option,
                          const QModelIndex& Index) const override;

private:
    HWND Window;
    UINT ControlType;
};

class TControl;
using TDrawItemProc = std::function<void(int Index, const TRect& Rect, TOwnerDrawState State)>;
using TMeasureItemProc = std::function<void(int Index, int& Height)>;

// A control's answer to CN_DRAWITEM: its canvas draws on the item's device
// context in the control's font and colour (the highlight colours for a
// selected item), Draw paints the item (an index below 0 only fills), and
// with FocusRect a focused item gets its focus rectangle.
void DrawOwnerItem(TCanvas* Canvas, TControl* Control, TMessage& Message, bool FocusRect,
                   const TDrawItemProc& Draw);
// A control's answer to CN_MEASUREITEM: Measure may change DefaultHeight.
void MeasureOwnerItem(TCanvas* Canvas, TControl* Control, TMessage& Message, int DefaultHeight,
                      const TMeasureItemProc& Measure);

// Sends a reflected owner-draw message to the control of a window (or the
// window message to its parent when it has no control).
LRESULT SendOwnerDrawMessage(HWND Window, UINT ReflectedMsg, void* Struct);
