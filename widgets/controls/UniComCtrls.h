#pragma once
// The small common controls (track bar, progress bar, up-down, date-time
// picker, month calendar, page scroller) as Unicode common-control windows
// with wide hints, and the status bar with wide panel texts and a wide
// simple text.
#include "platform/gui/comctrls/DateTimePicker.h"
#include "platform/gui/comctrls/MonthCalendar.h"
#include "platform/gui/comctrls/PageScroller.h"
#include "platform/gui/comctrls/ProgressBar.h"
#include "platform/gui/comctrls/StatusBar.h"
#include "platform/gui/comctrls/TrackBar.h"
#include "platform/gui/comctrls/UpDown.h"
#include "widgets/controls/UniToolBar.h"
#include "widgets/controls/UniWide.h"

// A class library's common control on a Unicode window of its system class.
template <class Base> class TUniComCtlWide : public TUniWinWide<Base> {
public:
    TUniComCtlWide(TComponent* AOwner, const char16_t* WindowClass)
        : TUniWinWide<Base>(AOwner), WindowClass(WindowClass)
    {
    }

protected:
    void CreateWindowHandle(const TCreateParams& Params) override
    {
        CreateUnicodeHandle_ComCtl(this, Params, WindowClass);
    }

private:
    const char16_t* WindowClass;
};

class TUniTrackBar : public TUniComCtlWide<TTrackBar> {
    Q_OBJECT
    Q_PROPERTY(std::u16string Hint READ GetHint WRITE SetHint)
public:
    explicit TUniTrackBar(TComponent* AOwner) : TUniComCtlWide<TTrackBar>(AOwner, u"msctls_trackbar32") {}
};

class TUniProgressBar : public TUniComCtlWide<TProgressBar> {
    Q_OBJECT
    Q_PROPERTY(std::u16string Hint READ GetHint WRITE SetHint)
public:
    explicit TUniProgressBar(TComponent* AOwner) : TUniComCtlWide<TProgressBar>(AOwner, u"msctls_progress32")
    {
    }
};

class TUniCustomUpDown : public TUniComCtlWide<TCustomUpDown> {
    Q_OBJECT
    Q_PROPERTY(std::u16string Hint READ GetHint WRITE SetHint)
public:
    explicit TUniCustomUpDown(TComponent* AOwner) : TUniComCtlWide<TCustomUpDown>(AOwner, u"msctls_updown32")
    {
    }
};

class TUniUpDown : public TUniCustomUpDown {
    Q_OBJECT
public:
    explicit TUniUpDown(TComponent* AOwner) : TUniCustomUpDown(AOwner) {}
};

class TUniDateTimePicker : public TUniComCtlWide<TDateTimePicker> {
    Q_OBJECT
    Q_PROPERTY(std::u16string Hint READ GetHint WRITE SetHint)
public:
    explicit TUniDateTimePicker(TComponent* AOwner)
        : TUniComCtlWide<TDateTimePicker>(AOwner, u"SysDateTimePick32")
    {
    }

protected:
    // Checked stays what it was across a new window.
    void CreateWnd() override;
};

class TUniMonthCalendar : public TUniComCtlWide<TMonthCalendar> {
    Q_OBJECT
    Q_PROPERTY(std::u16string Hint READ GetHint WRITE SetHint)
    Q_PROPERTY(double Date READ GetDate WRITE SetDate)
public:
    explicit TUniMonthCalendar(TComponent* AOwner) : TUniComCtlWide<TMonthCalendar>(AOwner, u"SysMonthCal32")
    {
    }

    // A whole day: the time of day is dropped both ways.
    TDateTime GetDate() const;
    void SetDate(TDateTime Value);
};

class TUniPageScroller : public TUniComCtlWide<TPageScroller> {
    Q_OBJECT
    Q_PROPERTY(std::u16string Hint READ GetHint WRITE SetHint)
public:
    explicit TUniPageScroller(TComponent* AOwner) : TUniComCtlWide<TPageScroller>(AOwner, u"SysPager") {}
};

// ---------------------------------------------------------------- status bar

// WideValue with TABs added at, or characters taken from, its start until it
// begins with as many TABs as AnsiValue (the status bar's alignment marks).
WideString SyncLeadingTabs(const WideString& WideValue, const WideString& AnsiValue);

class TUniStatusPanel : public TStatusPanel {
    Q_OBJECT
    Q_PROPERTY(std::u16string Text READ GetText WRITE SetText)
public:
    explicit TUniStatusPanel(TCollection* Collection = nullptr) : TStatusPanel(Collection) {}

    WideString GetText();
    void SetText(const WideString& Value);
    using TStatusPanel::SetText;
    // The inherited copy, then the wide text of a Unicode panel.
    void Assign(TPersistent* Source) override;
    void DefineProperties(TFiler* Filer) override;

    WideString WideText;
};

class TUniCustomStatusBar : public TUniComCtlWide<TCustomStatusBar> {
    Q_OBJECT
    Q_PROPERTY(std::u16string SimpleText READ GetSimpleText WRITE SetSimpleText)
    Q_PROPERTY(std::u16string Hint READ GetHint WRITE SetHint)
public:
    // The bar's panels are TUniStatusPanel.
    explicit TUniCustomStatusBar(TComponent* AOwner);

    TUniStatusPanel* Panel(int Index) const
    {
        return static_cast<TUniStatusPanel*>(GetPanels()->Items(Index));
    }
    TUniStatusPanel* AddPanel() { return static_cast<TUniStatusPanel*>(GetPanels()->Add()); }
    // The wide simple text, its leading TABs those of the 8-bit one.
    WideString GetSimpleText();
    void SetSimpleText(const WideString& Value);
    using TCustomStatusBar::SetSimpleText;
    // A Unicode hint action's wide hint goes to the first panel, or to the
    // simple text with a simple panel or no panels.
    bool ExecuteAction(TObject* Action) override;
    // A Unicode panel's wide text (the simple text for -1), with the TABs
    // the panel's alignment adds.
    WideString PanelText(int Index) override;

    WideString WideSimpleText;

protected:
    // The tip over a panel whose text shows cut is its whole text.
    void Dispatch(TMessage& Message) override;

private:
    // The bar's own tip, while it shows a cut text instead.
    WideString OwnTip;
    bool TipShowsCutText = false;
};

class TUniStatusBar : public TUniCustomStatusBar {
    Q_OBJECT
public:
    explicit TUniStatusBar(TComponent* AOwner) : TUniCustomStatusBar(AOwner) {}
};
