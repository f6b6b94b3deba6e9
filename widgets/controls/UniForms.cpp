/*
 * Builds the layer's forms, frames and scroll boxes, and one wide companion of the application.
 * Forms and frames register the layer's controls and then read their layout themselves, so the
 * layout's texts land in the wide properties. The companion is made on the first call of
 * UniApplication and hooks the application's main window, its message loop and its idle time.
 * Through these hooks it notes setting changes and runs the layer's hint action in place of the
 * class library's one. It also keeps the wide hint and title in step with the 8-bit ones and
 * delivers WM_CHAR characters above 255 to Unicode windows itself.
 */
#include "widgets/controls/UniForms.h"

#include "platform/gui/forms/Screen.h"
#include "platform/rtl/AnsiStrings.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/StrUtils.h"
#include "widgets/controls/UniActnList.h"
#include "widgets/controls/UniMenus.h"
#include "widgets/core/SyncedWideStrings.h"
#include "widgets/core/UniFiler.h"
#include "widgets/core/WideCommandLine.h"
#include "widgets/core/WideConversions.h"

#include <chrono>

namespace {

int64_t MonotonicMilliseconds()
{
    // 64 bits of a monotonic clock: no wrap after 49.7 days.
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

// ------------------------------------------------------------------- form

TUniForm::TUniForm(TComponent* AOwner) : TUniWide<TForm>(AOwner)
{
    RegisterUniControls();
}

TUniForm::TUniForm(TComponent* AOwner, const AnsiString& LayoutName) : TUniWide<TForm>(nullptr)
{
    // The layout is read here, not in a base constructor, so that the wide
    // properties of this class take its texts.
    RegisterUniControls();
    // The owner goes to ReadRootLayout, since the base constructor was given nullptr.
    ReadFormLayout([&] { ReadRootLayout(this, AOwner, LayoutName); });
}

void TUniForm::CreateWindowHandle(const TCreateParams& Params)
{
    // Params is const, so a copy drops WS_EX_LAYERED; the empty SubClass makes DefWindowProcW the
    // default procedure.
    TCreateParams copy = Params;
    copy.ExStyle &= ~WS_EX_LAYERED;
    CreateUnicodeHandle(this, copy, u"", false);
}

// ------------------------------------------------------------- scroll box

void TUniScrollBox::Dispatch(TMessage& Message)
{
    if (Message.Msg != WM_SIZE) {
        TScrollBox::Dispatch(Message);
        return;
    }
    // WMSizeLevel counts WM_SIZE nested within itself: levels 1 to 31 are handled and counted in
    // WMSizeHandled, and the 32nd and deeper are dropped, which bounds the depth.
    ++WMSizeLevel;
    try {
        if (WMSizeLevel < 32) {
            ++WMSizeHandled;
            TScrollBox::Dispatch(Message);
        }
    } catch (...) {
        // An exception still lowers the level before it travels on, so later WM_SIZE messages are
        // not dropped.
        --WMSizeLevel;
        throw;
    }
    --WMSizeLevel;
}

// ------------------------------------------------------------------ frame

TUniCustomFrame::TUniCustomFrame(TComponent* AOwner, const AnsiString& LayoutName)
    : TUniWinWide<TCustomFrame>(nullptr)
{
    RegisterUniControls();
    // The owner goes to ReadRootLayout, not to the base, which got nullptr.
    ReadRootLayout(this, AOwner, LayoutName);
}

// ------------------------------------------------------------ application

TUniApplication* UniApplication()
{
    // Lives for the whole run, as the application does.
    static TUniApplication* application = new TUniApplication(nullptr);
    return application;
}

TUniApplication::TUniApplication(TComponent* AOwner) : TComponent(AOwner)
{
    // Set at construction, so the time is known before any WM_SETTINGCHANGE.
    SettingChangeTime = MonotonicMilliseconds();
    // Without an application object nothing is hooked, and the wide hint and title live only here.
    if (!Application)
        return;
    Hooked = Application;
    // Each hook reaches the single instance through UniApplication() rather than capturing this.
    Application->HookMainWindow([](TMessage& m) { return UniApplication()->WndProc(m); });
    Application->MessageHooks.push_back([](MSG& Msg) {
        TUniApplication* uni = UniApplication();
        // WM_CHAR is taken over only while ManualPeekMessageWithRemove is zero.
        return uni->ManualPeekMessageWithRemove == 0 && uni->ProcessMessage(Msg);
    });
    Application->IdleHooks.push_back([] { UniApplication()->DoIdle(); });
}

TUniApplication::~TUniApplication() = default;

bool TUniApplication::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_SETTINGCHANGE:
        SettingChangeTime = MonotonicMilliseconds();
        // Returns false so that the main window still handles the message.
        return false;
    case CM_ACTIONEXECUTE: {
        // The message carries the action as the class library's basic action.
        auto* action = reinterpret_cast<TBasicAction*>(Message.LParam);
        // Only a plain THintAction, not a subclass, whose 8-bit hint equals the narrowed wide hint
        // is replaced; any other action goes on unhandled.
        auto* hint = qobject_cast<THintAction*>(action);
        // Only the class library's own hint action, not the layer's.
        if (!hint || hint->metaObject() != &THintAction::staticMetaObject ||
            hint->GetHint() != WideToAnsi(GetHint()))
            return false;
        // Result 1 marks the action as executed; the layer's hint action carries the wide hint
        // instead.
        Message.Result = 1;
        TUniHintAction wide(this);
        wide.SetHint(GetHint());
        wide.Execute();
        return true;
    }
    default:
        return false;
    }
}

WideString TUniApplication::GetHint()
{
    if (!Application)
        return Hint;
    // When the 8-bit hint equals the narrowed long hint of the control under the mouse, that wide
    // hint is taken, restoring characters lost in narrowing.
    if (TControl* under = Application->MouseControl()) {
        const WideString wide = WideGetLongHint(WideGetHint(under));
        if (WideToAnsi(wide) == Application->GetHint())
            Hint = wide;
    }
    return GetSyncedWideString(Hint, Application->GetHint());
}

void TUniApplication::SetHint(const WideString& Value)
{
    if (!Application) {
        Hint = Value;
        return;
    }
    SetSyncedWideString(Value, Hint, Application->GetHint(),
                        [](const AnsiString& s) { Application->SetHint(s); });
}

WideString TUniApplication::GetTitle()
{
    // No application window here: the wide title keeps step with the 8-bit one.
    if (!Application)
        return Title;
    return GetSyncedWideString(Title, Application->GetTitle());
}

void TUniApplication::SetTitle(const WideString& Value)
{
    if (!Application) {
        Title = Value;
        return;
    }
    SetSyncedWideString(Value, Title, Application->GetTitle(),
                        [](const AnsiString& s) { Application->SetTitle(s); });
}

WideString TUniApplication::ExeName()
{
    // Read from the wide command line, so a path outside the code page stays whole.
    return WideParamStr(0);
}

void TUniApplication::DoIdle()
{
    if (!Application || !Application->MouseControl())
        return;
    // Each idle pass refreshes the wide hint from the control under the mouse, on the same test as
    // GetHint.
    const WideString wide = WideGetLongHint(WideGetHint(Application->MouseControl()));
    if (WideToAnsi(wide) == Application->GetHint())
        SetHint(wide);
}

bool TUniApplication::IsDlgMsg(MSG& Msg)
{
    // The open find or replace dialog, when there is one.
    const HWND dialog = Application ? Application->GetDialogHandle() : nullptr;
    if (!dialog)
        return false;
    // The dialog's own character width chooses IsDialogMessageW or IsDialogMessageA.
    return IsWindowUnicode(dialog) ? IsDialogMessageW(dialog, &Msg) : IsDialogMessageA(dialog, &Msg);
}

bool TUniApplication::ProcessMessage(MSG& Msg)
{
    if (!Application)
        return false;
    // E.g. 0x263A sent to a Unicode window is taken here, while 'a' (0x61) goes the usual way.
    if (Msg.message != WM_CHAR || (Msg.wParam & 0xFFFF) < 256 || !IsWindowUnicode(Msg.hwnd))
        return false;
    bool handled = false;
    if (Application->OnMessage)
        Application->OnMessage(Msg, handled);
    // OnMessage sees the message first; then the hint is cancelled, and the message goes straight
    // to the window unless it was handled or the open find or replace dialog took it. Returning
    // true ends the loop's handling.
    Application->CancelHint();
    if (!handled && !IsDlgMsg(Msg))
        SendMessage(Msg.hwnd, Msg.message, Msg.wParam, Msg.lParam);
    return true;
}

// ------------------------------------------------------------------ keys

bool IsWideCharAccel(WORD CharCode, const WideString& Caption)
{
    const WideString hot = WideGetHotkey(Caption);
    // The key's character is matched case-insensitively against the caption's hotkey; a caption
    // without a hotkey never matches.
    return !hot.empty() && WideSameText(WideString(1, WideChar(KeyUnicode(CharCode))), hot);
}
