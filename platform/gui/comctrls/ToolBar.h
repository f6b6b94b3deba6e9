#pragma once
// TToolBar and TToolButton. A tool bar lays its controls out in a row (and
// further rows when they do not fit, or where a button says Wrap): tool
// buttons at ButtonWidth x ButtonHeight (separators at their own width, an
// AutoSize button of a bar that shows captions as wide as its caption),
// other controls at their own size, in the order of their places. Buttons
// show a picture of the bar's image lists and, with ShowCaptions, their
// caption (the text comes from the bar's ButtonText, where the Unicode
// layer gives its wide captions). A check button stays down when clicked;
// adjacent Grouped check buttons are down one at a time. A drop-down
// button shows its menu (DropdownMenu, or the sub-items of MenuItem).
//
// A bar whose DragKind is dkDock can be docked on a cool bar or float in a
// small tool window of its own (ManualDock, ManualFloat, or dragged there
// by the user with DragMode dmAutomatic); OnEndDock names where it went.
#include "platform/gui/controls/CustomControl.h"
#include "platform/gui/controls/FormBase.h"
#include "platform/gui/controls/GraphicControl.h"
#include "platform/gui/graphics/ImageList.h"
#include "platform/gui/menus/ActnList.h"
#include "platform/gui/menus/Menus.h"

#include <vector>

class TToolBar;

class TToolButton : public TGraphicControl {
    Q_OBJECT
public:
    enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };
    Q_ENUM(TToolButtonStyle)

private:
    Q_PROPERTY(std::string Caption READ GetCaption WRITE SetCaption)
    Q_PROPERTY(TToolButtonStyle Style READ GetStyle WRITE SetStyle)
    Q_PROPERTY(int ImageIndex READ GetImageIndex WRITE SetImageIndex)
    Q_PROPERTY(bool Down READ GetDown WRITE SetDown)
    Q_PROPERTY(bool Grouped READ GetGrouped WRITE SetGrouped)
    Q_PROPERTY(bool AllowAllUp MEMBER AllowAllUp)
    Q_PROPERTY(bool Indeterminate READ GetIndeterminate WRITE SetIndeterminate)
    Q_PROPERTY(bool Marked READ GetMarked WRITE SetMarked)
    Q_PROPERTY(bool Wrap READ GetWrap WRITE SetWrap)
    Q_PROPERTY(TPopupMenu* DropdownMenu READ GetDropdownMenu WRITE SetDropdownMenu)
    Q_PROPERTY(TMenuItem* MenuItem READ GetMenuItem WRITE SetMenuItem)

public:
    explicit TToolButton(TComponent* AOwner);
    ~TToolButton() override;

    TToolButtonStyle GetStyle() const { return Style; }
    void SetStyle(TToolButtonStyle Value);
    int GetImageIndex() const { return ImageIndex; }
    void SetImageIndex(int Value);
    bool GetDown() const { return Down; }
    // Down in a group puts the others of the group up.
    void SetDown(bool Value);
    bool GetGrouped() const { return Grouped; }
    void SetGrouped(bool Value);
    bool AllowAllUp = false;
    bool GetIndeterminate() const { return Indeterminate; }
    void SetIndeterminate(bool Value);
    bool GetMarked() const { return Marked; }
    void SetMarked(bool Value);
    bool GetWrap() const { return Wrap; }
    void SetWrap(bool Value);
    TPopupMenu* GetDropdownMenu() const { return DropdownMenu; }
    void SetDropdownMenu(TPopupMenu* Value);
    TMenuItem* GetMenuItem() const { return MenuItem; }
    // The button shows the item's caption, hint and state, and clicks it.
    virtual void SetMenuItem(TMenuItem* Value);

    bool IsSeparator() const { return Style == tbsSeparator || Style == tbsDivider; }
    // The bar the button sits on (nullptr elsewhere).
    TToolBar* ToolBar() const;
    // Its place among the bar's controls.
    int Index() const;
    // Shows the drop-down menu below the button; false when it has none.
    bool CheckMenuDropdown();
    // A check button turns down (or up); then OnClick, else the action or
    // the menu item.
    void Click() override;

    void SetParent(TWinControl* AParent) override;
    // AutoSize: as wide as the caption the bar shows on it.
    void SetAutoSize(bool Value) override;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Dispatch(TMessage& Message) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    NOTIFIED_OF_REMOVALS_ONLY(TToolButton);
    // An action's check puts the button down, its picture is the button's.
    void ActionChange(TObject* Sender, bool CheckDefaults) override;
    TControlActionLink* CreateActionLink() override;

private:
    friend class TToolBar;
    // The other grouped check buttons next to this one.
    std::vector<TToolButton*> GroupMembers();
    bool OnArrow(int X) const;
    TToolButtonStyle Style = tbsButton;
    int ImageIndex = -1;
    bool Down = false;
    bool Grouped = false;
    bool Indeterminate = false;
    bool Marked = false;
    bool Wrap = false;
    TPopupMenu* DropdownMenu = nullptr;
    TMenuItem* MenuItem = nullptr;
    bool Pressed = false;
    bool Hot = false;
};

// The link of a tool button: down while its action is checked.
class TToolButtonActionLink : public TDownButtonActionLink<TToolButton> {
public:
    using TDownButtonActionLink<TToolButton>::TDownButtonActionLink;
};

using TToolButtonStyle = TToolButton::TToolButtonStyle;
inline constexpr TToolButtonStyle tbsButton = TToolButton::tbsButton, tbsCheck = TToolButton::tbsCheck,
                                  tbsDropDown = TToolButton::tbsDropDown,
                                  tbsSeparator = TToolButton::tbsSeparator,
                                  tbsDivider = TToolButton::tbsDivider;

using TEndDragEvent = std::function<void(TObject* Sender, TObject* Target, int X, int Y)>;

class TToolBar : public TCustomControl {
    Q_OBJECT
public:
    enum TEdgeBorder { ebLeft = 1, ebTop = 2, ebRight = 4, ebBottom = 8 };
    Q_DECLARE_FLAGS(TEdgeBorders, TEdgeBorder)
    Q_FLAG(TEdgeBorders)
    enum TDragKind { dkDrag, dkDock };
    Q_ENUM(TDragKind)
    enum TDragMode { dmManual, dmAutomatic };
    Q_ENUM(TDragMode)

private:
    Q_PROPERTY(std::string Caption READ GetCaption WRITE SetCaption)
    Q_PROPERTY(int ButtonWidth READ GetButtonWidth WRITE SetButtonWidth)
    Q_PROPERTY(int ButtonHeight READ GetButtonHeight WRITE SetButtonHeight)
    Q_PROPERTY(TImageList* Images READ GetImages WRITE SetImages)
    Q_PROPERTY(TImageList* DisabledImages READ GetDisabledImages WRITE SetDisabledImages)
    Q_PROPERTY(TImageList* HotImages READ GetHotImages WRITE SetHotImages)
    Q_PROPERTY(bool ShowCaptions READ GetShowCaptions WRITE SetShowCaptions)
    Q_PROPERTY(bool List READ GetList WRITE SetList)
    Q_PROPERTY(bool Flat READ GetFlat WRITE SetFlat)
    Q_PROPERTY(int Indent READ GetIndent WRITE SetIndent)
    Q_PROPERTY(bool Wrapable READ GetWrapable WRITE SetWrapable)
    Q_PROPERTY(bool Transparent MEMBER Transparent)
    Q_PROPERTY(TEdgeBorders EdgeBorders READ GetEdgeBorders WRITE SetEdgeBorders)
    Q_PROPERTY(TDragKind DragKind READ GetDragKind WRITE SetDragKind)
    Q_PROPERTY(TDragMode DragMode READ GetDragMode WRITE SetDragMode)
    Q_PROPERTY(TMainMenu* Menu READ GetMenu WRITE SetMenu)

public:
    explicit TToolBar(TComponent* AOwner);
    ~TToolBar() override;

    int GetButtonWidth() const { return ButtonWidth; }
    void SetButtonWidth(int Value);
    int GetButtonHeight() const { return ButtonHeight; }
    void SetButtonHeight(int Value);
    TImageList* GetImages() const { return Images; }
    void SetImages(TImageList* Value);
    TImageList* GetDisabledImages() const { return DisabledImages; }
    void SetDisabledImages(TImageList* Value);
    TImageList* GetHotImages() const { return HotImages; }
    void SetHotImages(TImageList* Value);
    bool GetShowCaptions() const { return ShowCaptions; }
    void SetShowCaptions(bool Value);
    bool GetList() const { return List; }
    void SetList(bool Value);
    bool GetFlat() const { return Flat; }
    void SetFlat(bool Value);
    int GetIndent() const { return Indent; }
    void SetIndent(int Value);
    bool GetWrapable() const { return Wrapable; }
    void SetWrapable(bool Value);
    bool Transparent = false;
    TEdgeBorders GetEdgeBorders() const { return EdgeBorders; }
    void SetEdgeBorders(TEdgeBorders Value);
    TDragKind GetDragKind() const { return DragKind; }
    void SetDragKind(TDragKind Value) { DragKind = Value; }
    TDragMode GetDragMode() const { return DragMode; }
    void SetDragMode(TDragMode Value) { DragMode = Value; }
    TMainMenu* GetMenu() const { return Menu; }
    // A button per top-level item of the menu (the bar's buttons go).
    virtual void SetMenu(TMainMenu* Value);
    // The kind of button SetMenu makes for a menu item (the Unicode layer
    // makes its own).
    virtual TToolButton* CreateMenuButton() { return new TToolButton(this); }

    // The bar's tool buttons in their order (other controls left out).
    int ButtonCount() const;
    TToolButton* Buttons(int Index) const;
    // The text a button shows; the Unicode layer gives its wide captions here.
    virtual WideString ButtonText(TToolButton* Button);
    // The width a button takes in its row: ButtonWidth, or for an AutoSize
    // button on a bar that shows captions its caption's with a blank's room
    // on each side (and its picture beside it in a list), without the arrow
    // of a drop-down button.
    int ButtonWidthOf(TToolButton* Button);
    // Lays the controls out again (done by itself after every change).
    void RepositionButtons();

    // Docking.
    bool Floating() const;
    // The cool bar (or other dock site) the bar sits on; nullptr when floating.
    TWinControl* HostDockSite() const override;
    // Puts the bar on a dock site; OnEndDock follows.
    bool ManualDock(TWinControl* NewDockSite) override;
    // Lets the bar float with its client area at a screen rectangle.
    bool ManualFloat(const TRect& ScreenPos) override;
    TEndDragEvent OnEndDock;
    TNotifyEvent OnStartDock;

    void AlignControls(TControl* AControl, TRect& Rect) override;
    void Loaded() override;

protected:
    friend class TToolButton;
    void Paint() override;
    void Dispatch(TMessage& Message) override;
    bool CanAutoSize(int& NewWidth, int& NewHeight) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    NOTIFIED_OF_REMOVALS_ONLY(TToolBar);
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void InsertButton(TControl* Control);
    void RemoveButton(TControl* Control);
    // The dock site under a screen point (a cool bar that takes bars).
    TWinControl* DockSiteAt(const TPoint& ScreenPoint);
    void DoEndDock(TObject* Target, int X, int Y);

private:
    void SetImageList(TImageList*& Field, TImageList* Value);
    // Controls in their order, separators and other controls included.
    std::vector<TControl*> Order;
    int ButtonWidth = 23;
    int ButtonHeight = 22;
    TImageList* Images = nullptr;
    TImageList* DisabledImages = nullptr;
    TImageList* HotImages = nullptr;
    bool ShowCaptions = false;
    bool List = false;
    bool Flat = false;
    int Indent = 0;
    bool Wrapable = true;
    TEdgeBorders EdgeBorders = TEdgeBorders(ebTop);
    TDragKind DragKind = dkDrag;
    TDragMode DragMode = dmManual;
    TMainMenu* Menu = nullptr;
    TFormBase* FloatHost = nullptr;
    bool Repositioning = false;
    // Height the rows need, set by the last layout.
    int RowsExtent = -1;
    // The user's drag of the bar.
    bool DragPending = false;
    bool Dragging = false;
    TPoint DragStart;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TToolBar::TEdgeBorders)

// Makes the small window a floating tool bar lives in (a TToolDockForm);
// installed by the forms. Without it a tool bar does not float.
extern std::function<TFormBase*()> ToolDockFormHook;
