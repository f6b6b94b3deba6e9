#pragma once
// TCustomForm and TForm: a top-level window (or the child window of a
// multiple-document frame) made from its layout resource. A form class
// TFormX reads ":/forms/FormX.form" in its constructor; after construction
// (NewForm, TApplication::CreateForm) OnCreate runs. A form shows modally on
// a local event loop (ShowModal returns its ModalResult: 1 OK, 2 Cancel, 6
// Yes, 7 No), closes through OnCloseQuery and OnClose, keeps track of the
// focused control (OnEnter/OnExit of controls, OnActivate/OnDeactivate of
// forms) and may see keys before its controls (KeyPreview). A form with
// FormStyle fsMDIForm holds MDI children in its client window (a QMdiArea).
#include "platform/gui/controls/FormBase.h"
#include "platform/gui/controls/GuiTypes.h"
#include "platform/gui/forms/ComponentBinding.h"
#include "platform/gui/graphics/HotKeys.h"

#include <QPointer>

#include <memory>
#include <vector>

class TControlCanvas;
class QEventLoop;

enum TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;
using TShortCutEvent = std::function<void(TMessage& Msg, bool& Handled)>;

class TCustomForm : public TFormBase {
    Q_OBJECT
public:
    enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
    Q_ENUM(TFormStyle)
    enum TPosition {
        poDesigned,
        poDefault,
        poDefaultPosOnly,
        poDefaultSizeOnly,
        poScreenCenter,
        poDesktopCenter,
        poMainFormCenter,
        poOwnerFormCenter
    };
    Q_ENUM(TPosition)
    enum TWindowState { wsNormal, wsMinimized, wsMaximized };
    Q_ENUM(TWindowState)
    enum TBorderIcon { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };
    Q_DECLARE_FLAGS(TBorderIcons, TBorderIcon)
    Q_FLAG(TBorderIcons)
    enum TTileMode { tbHorizontal, tbVertical };
    Q_ENUM(TTileMode)

private:
    Q_PROPERTY(std::string Caption READ GetCaption WRITE SetCaption)
    Q_PROPERTY(GuiTypes::TFormBorderStyle BorderStyle READ GetBorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(TBorderIcons BorderIcons READ GetBorderIcons WRITE SetBorderIcons)
    Q_PROPERTY(TFormStyle FormStyle READ GetFormStyle WRITE SetFormStyle)
    Q_PROPERTY(TPosition Position READ GetPosition WRITE SetPosition)
    Q_PROPERTY(TWindowState WindowState READ GetWindowState WRITE SetWindowState)
    Q_PROPERTY(bool KeyPreview READ GetKeyPreview WRITE SetKeyPreview)
    Q_PROPERTY(TWinControl* ActiveControl READ GetActiveControl WRITE SetActiveControl)
    Q_PROPERTY(TComponent* Menu READ GetMenu WRITE SetMenu)
    Q_PROPERTY(TComponent* WindowMenu READ GetWindowMenu WRITE SetWindowMenu)
    Q_PROPERTY(TTileMode TileMode READ GetTileMode WRITE SetTileMode)
    Q_PROPERTY(int ModalResult READ GetModalResult WRITE SetModalResult STORED false)
    // Values a designer writes that this stand-in takes and ignores.
    Q_PROPERTY(bool OldCreateOrder MEMBER OldCreateOrder)
    Q_PROPERTY(bool Scaled MEMBER Scaled)
    Q_PROPERTY(int PixelsPerInch MEMBER PixelsPerInch)
    Q_PROPERTY(int TextHeight MEMBER TextHeight)

public:
    // A form without a layout (the class library's CreateNew).
    explicit TCustomForm(TComponent* AOwner);
    // A form read from the layout ":/forms/<LayoutName>.form"; a missing
    // layout raises EResNotFound.
    TCustomForm(TComponent* AOwner, const AnsiString& LayoutName);
    ~TCustomForm() override;

    // Reads the form's layout with Read: the form is in its reading state and
    // aligns nothing meanwhile; a layout that makes the form visible shows it
    // once OnCreate has run.
    void ReadFormLayout(const std::function<void()>& Read);

    // Runs OnCreate; NewForm and TApplication::CreateForm call it once the
    // derived constructor has bound its events.
    virtual void AfterConstruction();

    void Show() override;
    void Hide() override;
    void Close() override;
    // False when OnCloseQuery (or an MDI child's) refuses.
    virtual bool CloseQuery();
    // Frees the form once the current message is handled.
    void Release() override;
    int ShowModal();
    void SetFocus() override;
    // Brings the form forward and gives it the focus (as for a user click).
    void BringToFrontAndActivate();

    TBorderStyle GetBorderStyle() const { return BorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    TBorderIcons GetBorderIcons() const { return BorderIcons; }
    void SetBorderIcons(TBorderIcons Value);
    TFormStyle GetFormStyle() const { return FormStyle; }
    void SetFormStyle(TFormStyle Value);
    TPosition GetPosition() const { return Position; }
    void SetPosition(TPosition Value) { Position = Value; }
    TWindowState GetWindowState() const;
    void SetWindowState(TWindowState Value);
    TComponent* GetMenu() const { return Menu; }
    void SetMenu(TComponent* Value);
    TComponent* GetWindowMenu() const { return WindowMenu; }
    void SetWindowMenu(TComponent* Value);
    TTileMode GetTileMode() const { return TileMode; }
    void SetTileMode(TTileMode Value) { TileMode = Value; }

    // Focus.
    TWinControl* GetActiveControl() const override { return ActiveControl; }
    void SetActiveControl(TWinControl* Control) override;
    void FocusControl(TWinControl* Control) override;
    void DefocusControl(TWinControl* Control, bool Removing) override;
    // Moves the focus to Control, sending CM_EXIT and CM_ENTER along the
    // way and CM_ACTIVATE/CM_DEACTIVATE between forms; false when a handler
    // moved the focus elsewhere meanwhile.
    bool SetFocusedControl(TWinControl* Control) override;
    bool Active() const { return FActive; }
    // The form's OnShortCut, its menu, then its action lists see a key
    // first; true when one took it.
    bool IsShortCut(TMessage& Message) override;
    // Alt and a letter that no control took: opens the menu of the bar with
    // that hot key; false when there is none.
    bool OpenMenuOfHotkey(WideChar Key);

    // The canvas on the client area (for OnPaint and for drawing outside it).
    TCanvas* GetCanvas();

    // MDI frame.
    HWND ClientHandle() const { return FClientHandle; }
    int MDIChildCount() const;
    TCustomForm* MDIChildren(int Index) const;
    TCustomForm* ActiveMDIChild() const;
    void Cascade();
    void Tile();
    void Next();
    void Previous();
    void ArrangeIcons();

    // The class library's key events of the form itself.
    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnPaint;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    TShortCutEvent OnShortCut;

    // Binds a member to the component of the layout with that name; raises
    // EComponentError when there is none or it is of another class.
    template <class T> void Bind(T*& Field, const AnsiString& ComponentName)
    {
        BindComponent(this, Field, ComponentName);
    }

    // Puts a widget (a menu bar) between the caption and the client area.
    void SetMenuBarWidget(QWidget* Bar) override;
    QWidget* MenuBarWidget() const override { return MenuBar; }

    void GetChildren(TGetChildProc Proc, TComponent* Root) override;
    bool GetShowing() const override { return FShowing; }
    void AlignControls(TControl* AControl, TRect& Rect) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void DestroyWindowHandle() override;
    void Dispatch(TMessage& Message) override;
    void DefaultHandler(TMessage& Message) override;
    void PaintWindow(TCanvas* DC) override;
    virtual void Paint();
    virtual void DoCreate();
    virtual void DoDestroy();
    virtual void DoShow();
    virtual void DoHide();
    virtual void DoClose(TCloseAction& Action);
    virtual void Activate();
    virtual void Deactivate();
    void UpdateShowing() override;
    void Loaded() override;

    void WMClose(TMessage& Message);
    void WMActivate(TMessage& Message);
    void WMMDIActivate(TMessage& Message);
    void CMActivate(TMessage& Message);
    void CMDeactivate(TMessage& Message);
    void CMShowingChanged(TMessage& Message);
    void CMDialogKey(TMessage& Message);
    void CMRelease(TMessage& Message);
    void CMVisibleChanged(TMessage& Message);

    TBorderStyle BorderStyle = bsSizeable;
    TBorderIcons BorderIcons = TBorderIcons(biSystemMenu) | biMinimize | biMaximize;
    TFormStyle FormStyle = fsNormal;
    TPosition Position = poDesigned;
    TWindowState WindowState = wsNormal;
    TTileMode TileMode = tbHorizontal;
    // Guarded: a control may go with its frame or panel without its form being
    // told (it is not the form's component), and a pointer left to it would
    // be followed when the focus moves next.
    QPointer<TWinControl> ActiveControl;
    QPointer<TWinControl> FocusedControl;
    // The control the layout gives the focus (its ActiveControl), where each
    // showing of a dialog starts; none: the first in the tab order.
    QPointer<TWinControl> DesignedActiveControl;
    TComponent* Menu = nullptr;
    TComponent* WindowMenu = nullptr;
    bool OldCreateOrder = false;
    bool Scaled = true;
    int PixelsPerInch = 96;
    int TextHeight = 13;
    bool FActive = false;
    bool Modal = false;
    bool ShowingNow = false;
    bool Created = false;
    bool ShowAfterCreate = false;
    HWND FClientHandle = nullptr;
    QWidget* MenuBar = nullptr;

    void Notification(TComponent* AComponent, TOperation Operation) override;
    NOTIFIED_OF_REMOVALS_ONLY(TCustomForm);

private:
    void SetActive(bool Value);
    void SetWindowFocus();
    void CloseModal();
    // A closed dialog's focus goes back to where its layout puts it.
    void ForgetFocus();
    void PlaceOnScreen();
    void CreateMdiClient();
    // Puts the main menu's bar on the window, or takes a bar away.
    void UpdateMenuBar();
    friend class TApplication;
    friend class TScreen;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TCustomForm::TBorderIcons)

using TFormStyle = TCustomForm::TFormStyle;
using TPosition = TCustomForm::TPosition;
using TWindowState = TCustomForm::TWindowState;
using TBorderIcons = TCustomForm::TBorderIcons;
using TTileMode = TCustomForm::TTileMode;
inline constexpr TFormStyle fsNormal = TCustomForm::fsNormal, fsMDIChild = TCustomForm::fsMDIChild,
                            fsMDIForm = TCustomForm::fsMDIForm, fsStayOnTop = TCustomForm::fsStayOnTop;
inline constexpr TPosition poDesigned = TCustomForm::poDesigned, poDefault = TCustomForm::poDefault,
                           poScreenCenter = TCustomForm::poScreenCenter,
                           poDesktopCenter = TCustomForm::poDesktopCenter,
                           poMainFormCenter = TCustomForm::poMainFormCenter,
                           poOwnerFormCenter = TCustomForm::poOwnerFormCenter;
inline constexpr TWindowState wsNormal = TCustomForm::wsNormal, wsMinimized = TCustomForm::wsMinimized,
                              wsMaximized = TCustomForm::wsMaximized;
inline constexpr TCustomForm::TBorderIcon biSystemMenu = TCustomForm::biSystemMenu,
                                          biMinimize = TCustomForm::biMinimize,
                                          biMaximize = TCustomForm::biMaximize, biHelp = TCustomForm::biHelp;
inline constexpr TTileMode tbHorizontal = TCustomForm::tbHorizontal, tbVertical = TCustomForm::tbVertical;

// A form whose class is a layout: TFormX reads the layout "FormX".
class TForm : public TCustomForm {
    Q_OBJECT
public:
    explicit TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
    TForm(TComponent* AOwner, const AnsiString& LayoutName) : TCustomForm(AOwner, LayoutName) {}
};

// Makes a form of class T (constructed with the owner) and runs its OnCreate.
template <class T, class... Args> T* NewForm(Args&&... args)
{
    T* form = new T(std::forward<Args>(args)...);
    form->AfterConstruction();
    return form;
}

// The form a control sits on; nullptr when the top of its parents is no form.
TCustomForm* GetParentForm(TControl* Control);
// As GetParentForm, but raises EInvalidOperation when there is none.
TCustomForm* ValidParentForm(TControl* Control);
