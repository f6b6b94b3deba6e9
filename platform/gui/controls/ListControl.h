#pragma once
// TCustomListControl: what list boxes and combo boxes share: a selected
// index, items with objects, and owner drawing. An owner-drawn item is
// drawn on the control's Canvas (OnDrawItem, else the control's own
// drawing) and measured by OnMeasureItem when items have their own height.
#include "platform/gui/controls/OwnerDraw.h"
#include "platform/gui/controls/WinControl.h"

using TDrawItemEvent =
    std::function<void(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State)>;
using TMeasureItemEvent = std::function<void(TWinControl* Control, int Index, int& Height)>;

class TCustomListControl : public TWinControl {
    Q_OBJECT
public:
    explicit TCustomListControl(TComponent* AOwner);
    ~TCustomListControl() override;

    virtual int GetItemIndex() = 0;
    virtual void SetItemIndex(int Value) = 0;
    virtual void AddItem(const AnsiString& Item, TObject* AObject) = 0;
    virtual void Clear() = 0;
    // Whether new items go to their sorted place.
    virtual bool IsSorted() const = 0;

    // The canvas of owner drawing (and of measuring at any time).
    TCanvas* GetCanvas() const { return Canvas; }
    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;

protected:
    void Dispatch(TMessage& Message) override;
    // Draws one item: OnDrawItem, else the control's own drawing of ItemText.
    virtual void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) = 0;
    // The text an item is drawn with (a text-provider hook: the Unicode layer
    // gives its wide item here); the default is the 8-bit item through the
    // code page.
    virtual WideString ItemText(int Index) = 0;
    virtual void MeasureItem(int Index, int& Height);
    // The window's notification to its parent (CN_COMMAND, its code in the
    // high word of WParam); not while the control goes.
    virtual void CNCommand(TMessage&) {}
    // Whether a focused item gets its focus rectangle after drawing.
    virtual bool DrawsFocusRect() const { return false; }

    TCanvas* Canvas;
    int ItemHeight = 16;

private:
    QImage MeasureImage;
};
