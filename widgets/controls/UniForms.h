#pragma once
// TUniForm, the base of every window of the program: a Unicode window with a
// wide Caption and Hint, read from its layout with the wide texts kept. The
// scroll box and frame of the layer, and the application object UniApplication
// that keeps the wide application title and hint and delivers characters above
// 255 to Unicode windows.
//
// A window class TFormX derives from TUniForm and passes its layout's name:
//     TFormX::TFormX(TComponent* AOwner) : TUniForm(AOwner, "FormX") { Bind(...); }
// The layout names the window's class and its controls ("object FormX: TFormX",
// "object LabelName: TUniLabel"); its strings are UTF-8 and reach the wide
// properties whole.
#include "platform/gui/controls/ScrollingWinControl.h"
#include "platform/gui/forms/Application.h"
#include "platform/gui/forms/Form.h"
#include "platform/gui/forms/Frame.h"
#include "widgets/controls/UniControl.h"
#include "widgets/controls/UniWide.h"

class TUniForm : public TUniWide<TForm> {
    Q_OBJECT
    Q_PROPERTY(std::u16string Caption READ GetCaption WRITE SetCaption)
    Q_PROPERTY(std::u16string Hint READ GetHint WRITE SetHint)
public:
    // A form without a layout.
    explicit TUniForm(TComponent* AOwner);
    // A form read from the layout ":/forms/<LayoutName>.form"; a missing
    // layout raises EResNotFound naming it.
    TUniForm(TComponent* AOwner, const AnsiString& LayoutName);

protected:
    void CreateWindowHandle(const TCreateParams& Params) override;
};

class TUniScrollBox : public TUniWinWide<TScrollBox> {
    Q_OBJECT
    Q_PROPERTY(std::u16string Hint READ GetHint WRITE SetHint)
public:
    explicit TUniScrollBox(TComponent* AOwner) : TUniWinWide<TScrollBox>(AOwner) {}
    // Depth of nested WM_SIZE handling; the class library's handling stops
    // below the 32nd level, so that sizes bouncing between nested boxes end.
    int WMSizeLevel = 0;
    // Levels at which the class library's WM_SIZE handling ran (for tests).
    int WMSizeHandled = 0;

protected:
    void Dispatch(TMessage& Message) override;
};

class TUniCustomFrame : public TUniWinWide<TCustomFrame> {
    Q_OBJECT
    Q_PROPERTY(std::u16string Hint READ GetHint WRITE SetHint)
public:
    explicit TUniCustomFrame(TComponent* AOwner) : TUniWinWide<TCustomFrame>(AOwner) {}
    TUniCustomFrame(TComponent* AOwner, const AnsiString& LayoutName);
};

class TUniFrame : public TUniCustomFrame {
    Q_OBJECT
public:
    using TUniCustomFrame::TUniCustomFrame;
};

// The application's wide title and hint, and the branch of the message loop
// that hands characters above 255 to Unicode windows whole.
class TUniApplication : public TComponent {
    Q_OBJECT
public:
    explicit TUniApplication(TComponent* AOwner);
    ~TUniApplication() override;

    // The application window's messages, before the class library's; true
    // when handled.
    bool WndProc(TMessage& Message);
    WideString GetHint();
    void SetHint(const WideString& Value);
    WideString GetTitle();
    void SetTitle(const WideString& Value);
    WideString ExeName();
    // The wide long hint of the control under the mouse becomes the
    // application hint while its 8-bit form is the class library's hint.
    void DoIdle();
    bool IsDlgMsg(MSG& Msg);
    // For each message the loop takes: true when it delivered a wide
    // character itself (the loop then leaves the message alone).
    bool ProcessMessage(MSG& Msg);
    // While above 0, the loop's messages are left alone (callers that take
    // messages off the queue themselves).
    void EnableManualPeekMessageWithRemove() { ++ManualPeekMessageWithRemove; }
    void DisableManualPeekMessageWithRemove()
    {
        if (ManualPeekMessageWithRemove > 0)
            --ManualPeekMessageWithRemove;
    }

    // When the settings last changed (monotonic milliseconds).
    int64_t SettingChangeTime = 0;

private:
    WideString Hint;
    WideString Title;
    int ManualPeekMessageWithRemove = 0;
    // Where the hooks of the class library's application were installed.
    TApplication* Hooked = nullptr;
    size_t MessageHookIndex = 0;
};

// The one application object of the layer; made on first use.
TUniApplication* UniApplication();
// The wide character of a key equals the caption's hot-key letter, ignoring case.
bool IsWideCharAccel(WORD CharCode, const WideString& Caption);
// Makes the layer's classes known to layouts (and the application object).
void RegisterUniControls();
