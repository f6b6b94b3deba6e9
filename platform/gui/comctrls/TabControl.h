#pragma once
// TCustomTabControl and TTabControl: a row of tabs over a display area.
// The tabs are a Qt tab bar the control keeps at the edge TabPosition
// names; the control itself takes the clicks: a click on another tab asks
// OnChanging (which may refuse), selects it and runs OnChange. Alt and a
// tab's hot key select it the same way. Setting TabIndex from the program
// runs neither. The client rectangle of the control is the display area.
#include "platform/gui/controls/CustomControl.h"
#include "platform/gui/graphics/ImageList.h"
#include "platform/rtl/StringList.h"

#include <QPointer>
#include <QTabBar>

using TTabChangingEvent = std::function<void(TObject* Sender, bool& AllowChange)>;
using TTabGetImageEvent = std::function<void(TObject* Sender, int TabIndex, int& ImageIndex)>;

class TCustomTabControl : public TCustomControl {
    Q_OBJECT
public:
    enum TTabPosition { tpTop, tpBottom, tpLeft, tpRight };
    Q_ENUM(TTabPosition)
    enum TTabStyle { tsTabs, tsButtons, tsFlatButtons };
    Q_ENUM(TTabStyle)

private:
    Q_PROPERTY(TTabPosition TabPosition READ GetTabPosition WRITE SetTabPosition)
    Q_PROPERTY(int TabHeight READ GetTabHeight WRITE SetTabHeight)
    Q_PROPERTY(int TabWidth READ GetTabWidth WRITE SetTabWidth)
    Q_PROPERTY(TTabStyle Style READ GetStyle WRITE SetStyle)
    Q_PROPERTY(TImageList* Images READ GetImages WRITE SetImages)
    Q_PROPERTY(bool MultiLine MEMBER MultiLine)
    Q_PROPERTY(bool HotTrack MEMBER HotTrack)
    Q_PROPERTY(bool RaggedRight MEMBER RaggedRight)

public:
    explicit TCustomTabControl(TComponent* AOwner);
    ~TCustomTabControl() override;

    TTabPosition GetTabPosition() const { return TabPosition; }
    void SetTabPosition(TTabPosition Value);
    int GetTabHeight() const { return TabHeight; }
    void SetTabHeight(int Value);
    int GetTabWidth() const { return TabWidth; }
    void SetTabWidth(int Value);
    TTabStyle GetStyle() const { return Style; }
    void SetStyle(TTabStyle Value);
    TImageList* GetImages() const { return Images; }
    void SetImages(TImageList* Value);
    bool MultiLine = false;
    bool HotTrack = false;
    bool RaggedRight = false;

    // The number of tabs and the selected one (-1: none).
    virtual int TabCount() const = 0;
    int GetTabIndex() const { return TabIndex; }
    // Selects a tab without OnChanging and OnChange (-1: none).
    virtual void SetTabIndex(int Value);
    // The text a tab shows; the Unicode layer gives its wide texts here.
    virtual WideString TabText(int Index) = 0;
    // The tab at a client point (-1: none), and a tab's rectangle.
    int IndexOfTabAt(int X, int Y);
    TRect TabRect(int Index);
    // The area under (or beside) the tabs.
    TRect DisplayRect();
    // Shows the tabs anew (their number, texts and images changed).
    void UpdateTabs();

    TNotifyEvent OnChange;
    TTabChangingEvent OnChanging;
    TTabGetImageEvent OnGetImageIndex;

    void AdjustClientRect(TRect& Rect) override;

protected:
    void CreateWnd() override;
    void Paint() override;
    void Dispatch(TMessage& Message) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    NOTIFIED_OF_REMOVALS_ONLY(TCustomTabControl);
    virtual bool CanChange();
    virtual void Change();
    // Whether a tab may be chosen (a page control's hidden pages may not).
    virtual bool CanShowTab(int) { return true; }
    // The user (or a hot key) chooses a tab: OnChanging, then OnChange.
    void ChooseTab(int Index);
    virtual int GetImageIndex(int TabIndex);
    QTabBar* TabBar() const { return Bar; }
    int TabIndex = -1;

private:
    void PlaceTabBar();
    TTabPosition TabPosition = tpTop;
    int TabHeight = 0;
    int TabWidth = 0;
    TTabStyle Style = tsTabs;
    TImageList* Images = nullptr;
    QPointer<QTabBar> Bar;
};

using TTabPosition = TCustomTabControl::TTabPosition;
inline constexpr TTabPosition tpTop = TCustomTabControl::tpTop, tpBottom = TCustomTabControl::tpBottom,
                              tpLeft = TCustomTabControl::tpLeft, tpRight = TCustomTabControl::tpRight;

// Tabs without pages: Tabs holds their captions.
class TTabControl : public TCustomTabControl {
    Q_OBJECT
    Q_PROPERTY(TStrings* Tabs READ GetTabs WRITE SetTabs)
    Q_PROPERTY(int TabIndex READ GetTabIndex WRITE SetTabIndex)
public:
    explicit TTabControl(TComponent* AOwner);
    ~TTabControl() override;

    TStrings* GetTabs() const { return Tabs; }
    void SetTabs(TStrings* Value);
    int TabCount() const override;
    WideString TabText(int Index) override;
    void Loaded() override;

private:
    TStringList* Tabs;
};
