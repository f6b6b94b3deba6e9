#pragma once
// TScrollBar: a scroll bar on its own (the system's "SCROLLBAR" window, a Qt
// scroll bar). The user's scrolling comes as OnScroll with what was done
// (a line, a page, the thumb dragged or let go) and the position it leads
// to, which the handler may change; then the bar takes it. OnChange runs
// whenever Position changes, from the user or the program.
#include "platform/gui/controls/RangeControl.h"

class TScrollBar : public TRangeControl {
    Q_OBJECT
public:
    enum TScrollBarKind { sbHorizontal, sbVertical };
    Q_ENUM(TScrollBarKind)
    enum TScrollCode {
        scLineUp,
        scLineDown,
        scPageUp,
        scPageDown,
        scPosition,
        scTrack,
        scTop,
        scBottom,
        scEndScroll
    };
    Q_ENUM(TScrollCode)

private:
    Q_PROPERTY(TScrollBarKind Kind READ GetKind WRITE SetKind)
    Q_PROPERTY(int SmallChange READ GetSmallChange WRITE SetSmallChange)
    Q_PROPERTY(int LargeChange READ GetLargeChange WRITE SetLargeChange)
    Q_PROPERTY(int PageSize READ GetPageSize WRITE SetPageSize)

public:
    explicit TScrollBar(TComponent* AOwner);

    TScrollBarKind GetKind() const { return Kind; }
    void SetKind(TScrollBarKind Value);
    int GetSmallChange() const { return SmallChange; }
    void SetSmallChange(int Value);
    int GetLargeChange() const { return LargeChange; }
    void SetLargeChange(int Value);
    int GetPageSize() const { return PageSize; }
    void SetPageSize(int Value);
    void SetPosition(int Value) override;
    void SetParams(int APosition, int AMin, int AMax);

    TNotifyEvent OnChange;
    std::function<void(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos)> OnScroll;

    // The user scrolled (called by the window): ScrollPos is where the
    // window would go.
    void UserScrolled(TScrollCode Code, int ScrollPos);

protected:
    void CreateParams(TCreateParams& Params) override;
    void UpdateWidget() override;
    virtual void Scroll(TScrollCode ScrollCode, int& ScrollPos);
    virtual void Change();

private:
    TScrollBarKind Kind = sbHorizontal;
    int SmallChange = 1;
    int LargeChange = 1;
    int PageSize = 0;
};

using TScrollCode = TScrollBar::TScrollCode;
