#pragma once
// What every Unicode control of the layer shares: a Unicode window for a
// windowed control (made and sub-classed here), a wide copy of the caption
// and hint where the class library keeps only 8-bit ones, characters beyond
// the code page delivered whole, and hints in wide text.
//
// The class library keeps Caption, Text and Hint as 8-bit strings; a Unicode
// control reads and writes its texts through the operations below instead,
// so a caption with characters outside the code page reaches the screen
// unchanged.
#include "platform/gui/controls/WinControl.h"
#include "platform/gui/forms/HintWindow.h"
#include "platform/rtl/Types.h"
#include "widgets/core/WideComponentHelper.h"

struct THintInfo;

// ------------------------------------------------------------------ store

// The wide caption and hint of one control; made on the first write, never
// on a read, and freed with the control.
class TWideControlHelper : public TWideComponentHelper {
    Q_OBJECT
public:
    TWideControlHelper(TComponent* Component, TComponentList* List) : TWideComponentHelper(Component, List) {}
    WideString WideCaption;
    WideString WideHint;
};

// The helper of a control, or nullptr; with Create, made when missing.
TWideControlHelper* FindWideControlHelper(TControl* Control, bool Create = false);

// ---------------------------------------------------------- window making

// The CreateWindowHandle of every windowed control of the layer: a Unicode
// window whose default procedure is SubClass's (DefWindowProcW without one),
// sub-classed so that the wide caption arrives with it.
void CreateUnicodeHandle(TWinControl* Control, const TCreateParams& Params, const WideString& SubClass,
                         bool IDEWindow = false);
// Registers the Unicode twin of the class library's window class
// (Params.WinClassName + ".UnicodeClass") and returns its name.
void RegisterUnicodeClass(const TCreateParams& Params, AnsiString& WideWinClassName, bool IDEWindow = false);
// The first procedure of every Unicode class: binds the new window to the
// control being made and parks its trap for SubClassUnicodeControl.
LRESULT InitWndProcW(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// Hooks the control's Unicode window; raises EUniInternalError when the
// window is not Unicode.
void SubClassUnicodeControl(TWinControl* Control, const AnsiString& Caption, bool IDEWindow = false);
// Destroys the control's window and makes a Unicode one in its place.
void ReCreateUnicodeWnd(TWinControl* Control, const WideString& SubClass, bool IDEWindow = false);
// The control whose Unicode window is being made now, else nullptr.
extern TWinControl* CreatingUnicodeHandleFor;
// The message a sub-classed window sends itself to be un-sub-classed.
UINT UNI_WM_DESTROY();
// Set by a shell program: a Unicode control may sit under a foreign Unicode
// window, whose characters arrive with their high byte in the high word.
extern bool _IsShellProgramming;

// ---------------------------------------------------------- text and hint

WideString UniControl_GetText(TControl* Control);
void UniControl_SetText(TControl* Control, const WideString& Value);
// The stored wide caption while the 8-bit text still is its 8-bit form, else Default.
WideString UniControl_GetStoredText(TControl* Control, const WideString& Default);
void UniControl_SetStoredText(TControl* Control, const WideString& Value);
// Whether a layout stores the control's wide caption / hint: not while an
// action link supplies it.
bool UniControl_IsCaptionStored(TControl* Control);
bool UniControl_IsHintStored(TControl* Control);
WideString UniControl_GetHint(TControl* Control);
void UniControl_SetHint(TControl* Control, const WideString& Value);

// The first non-empty wide hint of the control and its parents.
WideString WideGetHint(TControl* Control);
// The text before the first "|" (all of it without one), and after it.
WideString WideGetShortHint(const WideString& Hint);
WideString WideGetLongHint(const WideString& Hint);

// The part of Text a selection (in wide characters) covers.
WideString WideSelectedText(const WideString& Text, int SelStart, int SelLength);

// A list control that takes wide items.
class IWideCustomListControl {
public:
    virtual ~IWideCustomListControl() = default;
    virtual void AddItem(const WideString& Item, TObject* AObject) = 0;
};
// IWideCustomListControl::AddItem when the control has it, else the 8-bit form.
void WideListControl_AddItem(TControl* Control, const WideString& Item, TObject* AObject);

// -------------------------------------------------------- character messages

bool IsTextMessage(const TMessage& Msg);
// A character above 255 moves to the high word and the low word becomes
// 255, so that 8-bit key handlers see 255; RestoreWMCharMsg undoes it.
void MakeWMCharMsgSafeForAnsi(TMessage& Message);
void RestoreWMCharMsg(TMessage& Message);
WideChar GetWideCharFromWMCharMsg(const TMessage& Message);
void SetWideCharForWMCharMsg(TMessage& Message, WideChar Ch);

// ------------------------------------------------------------------- hints

// CM_HINTSHOW: takes the hint window over for wide text and gives the hint
// info the 8-bit form of the wide short hint.
void ProcessCMHintShowMsg(TMessage& Message);

class TUniCustomHintWindow : public THintWindow {
    Q_OBJECT
public:
    explicit TUniCustomHintWindow(TComponent* AOwner);

    WideString GetCaption() { return UniControl_GetText(this); }
    void SetCaption(const WideString& Value) { UniControl_SetText(this, Value); }

    void ActivateHint(TRect Rect, const AnsiString& Hint) override;
    void ActivateHintData(TRect Rect, const AnsiString& Hint, void* Data) override;
    TRect CalcHintRect(int MaxWidth, const AnsiString& Hint, void* Data) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWindowHandle(const TCreateParams& Params) override;
    void Paint() override;
    void Dispatch(TMessage& Message) override;
    // The wide rectangle of a hint, as CalcHintRect measures it.
    TRect CalcWideHintRect(int MaxWidth, const WideString& Hint);
    // Runs Activate with Activating set (and painting blocked, then the
    // window invalidated, when Block), the flags restored whatever happens.
    void Activation(bool Block, const std::function<void()>& Activate);
    bool BlockPaint = false;
};

class TUniHintWindow : public TUniCustomHintWindow {
    Q_OBJECT
public:
    explicit TUniHintWindow(TComponent* AOwner) : TUniCustomHintWindow(AOwner) {}
    using TUniCustomHintWindow::ActivateHint;
    using TUniCustomHintWindow::ActivateHintData;
    using TUniCustomHintWindow::CalcHintRect;
    void ActivateHint(TRect Rect, const WideString& Hint);
    void ActivateHintData(TRect Rect, const WideString& Hint, void* Data);
    TRect CalcHintRect(int MaxWidth, const WideString& Hint, void* Data);
};

// The wide hint of a hint info that ProcessCMHintShowMsg prepared (the
// 8-bit HintStr widened when no wide hint matches it).
WideString WideHintOf(const THintInfo& Info);
