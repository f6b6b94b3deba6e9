/*
 * Gives class-library controls a Unicode window, wide text and wide hints. CreateUnicodeHandle
 * registers a ".UnicodeClass" copy of the control's window class. That class starts at
 * InitWndProcW, which parks a trap for the control being created. SubClassUnicodeControl then puts
 * the trap into the window procedure, the control's WindowProc and its DefWndProc. The trap packs
 * characters above 255 into WM_CHAR for the 8-bit handlers and unpacks them for the window. When
 * the window ends, the trap keeps its wide text in a per-control helper and parks for the next
 * window. The hint windows draw and measure wide text.
 */
#include "widgets/controls/UniControl.h"

#include "platform/gui/controls/GraphicControl.h"
#include "platform/gui/forms/Application.h"
#include "platform/gui/graphics/Gdi.h"
#include "platform/gui/menus/ActnList.h"
#include "platform/rtl/AnsiStrings.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StrUtils.h"
#include "widgets/controls/UniMenus.h"
#include "widgets/core/SyncedWideStrings.h"
#include "widgets/core/UniApiDraw.h"
#include "widgets/core/UniErrors.h"
#include "widgets/core/UniGraphics.h"
#include "widgets/core/UniPlatform.h"

#include <set>

// Set only while CreateWindowExW runs in CreateUnicodeHandle, so WM_NOTIFYFORMAT can answer for
// the window being made.
TWinControl* CreatingUnicodeHandleFor = nullptr;
// When true, IME characters to a child EDIT are posted, and MakeWMCharMsgSafeForAnsi accepts a
// high word.
bool _IsShellProgramming = false;

namespace {

TComponentList& WideControlHelpers()
{
    // Made once and never freed.
    static TComponentList* list = new TComponentList(true);
    return *list;
}

AnsiString EightBitText(TControl* Control)
{
    return Control->GetText();
}

} // namespace

UINT UNI_WM_DESTROY()
{
    // Registered once per process. A trap's WindowProc that sees this message takes the trap off
    // its control.
    static const UINT message = RegisterWindowMessage("UniUnicodeLayer.DestroyWindow");
    return message;
}

TWideControlHelper* FindWideControlHelper(TControl* Control, bool Create)
{
    // With Create, a missing helper is made and added to the list.
    auto* helper = static_cast<TWideControlHelper*>(FindWideComponentHelper(&WideControlHelpers(), Control));
    if (!helper && Create)
        helper = new TWideControlHelper(Control, &WideControlHelpers());
    return helper;
}

// ------------------------------------------------------------------- trap

namespace {

class TWinControlTrap;

// Traps whose window went while their control lives on, waiting for the
// control's next window (not owning).
std::vector<TWinControlTrap*>& PendingRecreateWndTrapList()
{
    static std::vector<TWinControlTrap*> list;
    return list;
}

// Every trap by its control, so that a control has one at most.
std::map<TWinControl*, TWinControlTrap*>& Traps()
{
    static std::map<TWinControl*, TWinControlTrap*> traps;
    return traps;
}

// Sits between a control and its Unicode window: first in the window's
// procedure chain, first in the control's WindowProc chain, and the
// control's default procedure, so that characters above 255 get through the
// class library's 8-bit key handling whole and the window's wide text
// survives a new window.
class TWinControlTrap : public TComponent {
public:
    // Asks to be told when the control is freed, so Notification can forget it.
    explicit TWinControlTrap(TWinControl* AControl) : TComponent(nullptr), Control(AControl)
    {
        Control->FreeNotification(this);
        Traps()[Control] = this;
    }
    // Control is null here when the control was freed first.
    ~TWinControlTrap() override
    {
        Unpark();
        if (Control) {
            Traps().erase(Control);
            Control->RemoveFreeNotification(this);
        }
    }

    // Saves each procedure it replaces so UnSubClass can put it back. WindowProc is hooked only
    // when the chain does not already reach this trap, so the trap never wraps itself.
    void SubClass(bool AIDEWindow)
    {
        Handle = Control->WindowHandle();
        PrevWin32Proc = GetWindowProc(Handle);
        PrevDefWin32Proc = Control->DefWndProc;
        SetWindowProc(Handle, [this](HWND h, UINT m, WPARAM w, LPARAM l) { return Win32Proc(h, m, w, l); });
        Control->DefWndProc = [this](HWND h, UINT m, WPARAM w, LPARAM l) { return DefWin32Proc(h, m, w, l); };
        if (!ChainHoldsHook()) {
            WindowProcSaved = Control->WindowProc;
            Control->WindowProc = [this](TMessage& m) { WindowProc(m); };
            Hooked = true;
        }
        IDEWindow = AIDEWindow;
    }

    // Waits in the list for the control's next window.
    void Park() { PendingRecreateWndTrapList().push_back(this); }
    void Unpark()
    {
        auto& list = PendingRecreateWndTrapList();
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }

    TWinControl* Control;

protected:
    // When the control is freed, the trap deletes itself. If a Win32Proc call is still running, it
    // marks itself instead, for EndWin32Proc to delete.
    void Notification(TComponent* AComponent, TOperation Operation) override
    {
        TComponent::Notification(AComponent, Operation);
        if (Operation != opRemove || AComponent != Control)
            return;
        Traps().erase(Control);
        Control = nullptr;
        if (Win32ProcLevel == 0)
            delete this;
        else
            DestroyTrap = true;
    }

private:
    // Sends message 0 through the WindowProc chain with TestingWindowProc set. The trap's
    // WindowProc, if reached, sets FoundWindowProc. Without Hooked the answer is false.
    bool ChainHoldsHook()
    {
        if (!Control->WindowProc || !Hooked)
            return false;
        TestingWindowProc = true;
        FoundWindowProc = false;
        TMessage probe{0, 0, 0, 0};
        Control->WindowProc(probe);
        TestingWindowProc = false;
        return FoundWindowProc;
    }

    // Counts nested calls so the trap is not deleted under a running one. It also records the
    // message so WindowProc can tell it came from the window.
    LRESULT Win32Proc(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam)
    {
        ++Win32ProcLevel;
        LastWin32Msg = Msg;
        LRESULT result = 0;
        try {
            result = CallWindowProcW(PrevWin32Proc, Wnd, Msg, wParam, lParam);
        } catch (...) {
            EndWin32Proc();
            throw;
        }
        // The trap may go inside the call (its control freed there).
        EndWin32Proc();
        return result;
    }

    void EndWin32Proc()
    {
        if (--Win32ProcLevel == 0 && DestroyTrap)
            delete this;
    }

    // Message 0 during ChainHoldsHook shows the chain reaches here.
    void WindowProc(TMessage& Message)
    {
        if (TestingWindowProc && Message.Msg == 0)
            FoundWindowProc = true;
        TWinControl* control = Control;
        if (!control)
            return;
        if (!control->HandleAllocated()) {
            control->WndProc(Message);
            return;
        }
        // Non-zero only just after Win32Proc. It is cleared so a later Perform is not taken for a
        // window message.
        const bool cameFromWindow = LastWin32Msg != 0;
        LastWin32Msg = 0;
        if (Message.Msg == CM_HINTSHOW)
            ProcessCMHintShowMsg(Message);
        if (IsTextMessage(Message) && !cameFromWindow) {
            // 8-bit text from the class library's Perform: the window
            // converts between its buffer and the wide window text.
            Message.Result = SendMessageA(Handle, Message.Msg, Message.WParam, Message.LParam);
        } else {
            // Packs characters above 255 for the 8-bit handlers; DefWin32Proc unpacks them for the
            // window.
            if (Message.Msg == WM_CHAR)
                MakeWMCharMsgSafeForAnsi(Message);
            if (WindowProcSaved)
                WindowProcSaved(Message);
            else
                control->WndProc(Message);
        }
        // Control is read again because the handling above can free the control.
        if (Message.Msg == UNI_WM_DESTROY() && Control)
            UnSubClass();
    }

    LRESULT DefWin32Proc(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam)
    {
        switch (Msg) {
        // 2 is NFR_UNICODE and 1 is NFR_ANSI. The asking child counts as Unicode if its window is,
        // or if it is the window being created.
        case WM_NOTIFYFORMAT: {
            const auto asking = reinterpret_cast<HWND>(wParam);
            const bool unicode =
                Win32PlatformIsUnicode &&
                (IsWindowUnicode(asking) ||
                 (CreatingUnicodeHandleFor && CreatingUnicodeHandleFor->WindowHandle() == asking));
            return unicode ? 2 : 1;
        }
        // Unpacks the character MakeWMCharMsgSafeForAnsi packed before the window sees it.
        case WM_CHAR: {
            TMessage m{Msg, wParam, lParam, 0};
            RestoreWMCharMsg(m);
            return CallWindowProcW(PrevDefWin32Proc, Wnd, Msg, m.WParam, m.LParam);
        }
        // IME characters are sent to the same window as WM_CHAR, so they are packed too. Under
        // _IsShellProgramming, an EDIT child of the control gets them posted instead.
        case WM_IME_CHAR:
            if (_IsShellProgramming && SameText(GetWindowClassName(Wnd), "EDIT") && Control &&
                GetParent(Wnd) == Control->WindowHandle()) {
                PostMessage(Wnd, WM_CHAR, wParam, lParam);
                return 0;
            }
            return SendMessageW(Wnd, WM_CHAR, wParam, lParam);
        case WM_DESTROY: {
            // Read before UnSubClass puts back the control's default procedure.
            const WNDPROC next = PrevDefWin32Proc;
            if (Control)
                UnSubClass();
            return CallWindowProcW(next, Wnd, Msg, wParam, lParam);
        }
        default:
            return CallWindowProcW(PrevDefWin32Proc, Wnd, Msg, wParam, lParam);
        }
    }

    // Keeps the window's wide text while the control lives on and puts back each replaced
    // procedure. Then it parks the trap for the next window, or, for an IDE window, marks it for
    // deletion.
    void UnSubClass()
    {
        TWinControl* control = Control;
        const bool destroying = control->ComponentState & csDestroying;
        if (!destroying)
            UniControl_SetStoredText(control, UniControl_GetText(control));
        if (Hooked) {
            control->WindowProc = WindowProcSaved;
            Hooked = false;
        }
        control->DefWndProc = PrevDefWin32Proc;
        // A window going with its control keeps the control's procedure off it.
        if (!destroying)
            SetWindowProc(Handle, PrevWin32Proc);
        if (IDEWindow)
            DestroyTrap = true;
        else if (!destroying)
            Park();
    }

    HWND Handle = nullptr;
    WNDPROC PrevWin32Proc;
    WNDPROC PrevDefWin32Proc;
    TWndMethod WindowProcSaved;
    bool Hooked = false;
    // Non-zero between a Win32Proc call and the WindowProc it leads to.
    UINT LastWin32Msg = 0;
    // Depth of nested Win32Proc calls.
    int Win32ProcLevel = 0;
    bool IDEWindow = false;
    // Delete when Win32ProcLevel drops to 0.
    bool DestroyTrap = false;
    bool TestingWindowProc = false;
    bool FoundWindowProc = false;
};

// The parked trap of a control (taken out of the list), else a new one.
TWinControlTrap* FindOrCreateWinControlTrap(TWinControl* Control)
{
    // Looks from the end, so the most recently parked trap of the control is taken first. Next
    // comes a live trap from Traps, and last a new one.
    auto& list = PendingRecreateWndTrapList();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if ((*it)->Control == Control) {
            TWinControlTrap* trap = *it;
            // std::next(it).base() is the forward iterator of the element it points at.
            list.erase(std::next(it).base());
            return trap;
        }
    auto found = Traps().find(Control);
    if (found != Traps().end())
        return found->second;
    return new TWinControlTrap(Control);
}

// The Unicode classes this layer registered (with InitWndProcW).
std::set<AnsiString>& UnicodeClasses()
{
    static std::set<AnsiString> names;
    return names;
}

} // namespace

void RegisterUnicodeClass(const TCreateParams& Params, AnsiString& WideWinClassName, bool IDEWindow)
{
    // A class "X" gives "X.UnicodeClass". The key also tells IDE windows apart.
    WideWinClassName = Params.WinClassName + ".UnicodeClass";
    const AnsiString key = UpperCase(WideWinClassName) + (IDEWindow ? "/IDE" : "");
    WNDCLASS existing;
    // A class registered here with the same IDE choice is reused. One registered otherwise is
    // unregistered and registered anew with the right procedure.
    if (GetClassInfo(WideWinClassName, &existing)) {
        if (UnicodeClasses().count(key))
            return;
        if (!UnregisterClass(WideWinClassName))
            RaiseLastOSError();
    }
    WNDCLASS wc = Params.WindowClass;
    wc.lpszClassName = WideWinClassName;
    // IDE windows start at InitWndProc directly, without a parked trap.
    wc.lpfnWndProc = IDEWindow ? WNDPROC(InitWndProc) : WNDPROC(InitWndProcW);
    if (!RegisterClassW(wc))
        RaiseLastOSError();
    UnicodeClasses().insert(key);
}

LRESULT InitWndProcW(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    // Runs on the window's first message while CreationControl names the control being made. The
    // trap is parked so SubClassUnicodeControl finds it.
    if (TWinControl* control = CreationControl) {
        FindOrCreateWinControlTrap(control)->Park();
        // A child window with no ID gets its own handle as ID.
        if ((GetWindowLongPtr(Wnd, GWL_STYLE) & WS_CHILD) && GetWindowLongPtr(Wnd, GWL_ID) == 0)
            SetWindowLongPtr(Wnd, GWL_ID, reinterpret_cast<LONG_PTR>(Wnd));
    }
    // Binds the window to the control (its handle, its MainWndProc).
    return InitWndProc(Wnd, Msg, wParam, lParam);
}

void CreateUnicodeHandle(TWinControl* Control, const TCreateParams& Params, const WideString& SubClass,
                         bool IDEWindow)
{
    // The system class's procedure; the class library's parameters carry it
    // already when the control sub-classes a system class of its own.
    WNDCLASS sub;
    if (!SubClass.empty() && GetClassInfo(WideToAnsi(SubClass), &sub) && sub.lpfnWndProc)
        Control->DefWndProc = sub.lpfnWndProc;
    else if (Params.WindowClass.lpfnWndProc)
        Control->DefWndProc = Params.WindowClass.lpfnWndProc;
    else
        Control->DefWndProc = DefWindowProcW;
    AnsiString name;
    RegisterUnicodeClass(Params, name, IDEWindow);
    // Cleared on both exits, including an exception.
    CreatingUnicodeHandleFor = Control;
    HWND handle = nullptr;
    try {
        handle = CreateWindowExW(Params.ExStyle, name, nullptr, Params.Style, Params.X, Params.Y,
                                 Params.Width, Params.Height, Params.WndParent, 0, Params.Param);
    } catch (...) {
        CreatingUnicodeHandleFor = nullptr;
        throw;
    }
    CreatingUnicodeHandleFor = nullptr;
    // InitWndProc binds the handle to the control; a handle the control does not hold raises the
    // last OS error.
    if (!handle || Control->WindowHandle() != handle)
        RaiseLastOSError();
    // The window was made without text; the text is set here, after subclassing.
    SubClassUnicodeControl(Control, Params.Caption, IDEWindow);
}

void SubClassUnicodeControl(TWinControl* Control, const AnsiString& Caption, bool IDEWindow)
{
    if (!IsWindowUnicode(Control->WindowHandle()))
        throw EUniInternalError("Internal Error: SubClassUnicodeControl.Control is not Unicode.");
    // A parked trap leaves the list for reuse. A stored wide caption whose 8-bit form matches
    // Caption wins over Caption.
    TWinControlTrap* trap = FindOrCreateWinControlTrap(Control);
    trap->Unpark();
    trap->SubClass(IDEWindow);
    UniControl_SetText(Control, UniControl_GetStoredText(Control, AnsiToWide(Caption)));
}

void ReCreateUnicodeWnd(TWinControl* Control, const WideString&, bool)
{
    // The control's own CreateWindowHandle makes the Unicode window again.
    const bool wasFocused = Control->Focused();
    // RecreateWnd makes a new window, which is focused again if the old one was.
    Control->RecreateWnd();
    if (wasFocused && Control->HandleAllocated())
        ::SetFocus(Control->WindowHandle());
}

// ----------------------------------------------------------- text and hint

WideString WideSelectedText(const WideString& Text, int SelStart, int SelLength)
{
    // Negative start and length count as 0, and a start at or past the end gives empty. substr
    // clips the length: "abc", 1, 10 gives "bc".
    const size_t start = size_t(std::max(SelStart, 0));
    if (start >= Text.size())
        return {};
    return Text.substr(start, size_t(std::max(SelLength, 0)));
}

WideString UniControl_GetStoredText(TControl* Control, const WideString& Default)
{
    // The stored text counts while the class library's 8-bit text (given
    // widened as Default) is still its 8-bit form.
    TWideControlHelper* helper = FindWideControlHelper(Control);
    // If the 8-bit text was changed after the wide text was stored, the 8-bit forms differ and
    // Default wins.
    if (!helper || WideToAnsi(helper->WideCaption) != WideToAnsi(Default))
        return Default;
    return helper->WideCaption;
}

void UniControl_SetStoredText(TControl* Control, const WideString& Value)
{
    FindWideControlHelper(Control, true)->WideCaption = Value;
    const AnsiString ansi = WideToAnsi(Value);
    // The 8-bit text follows the wide one, as GetStoredText's check needs.
    if (EightBitText(Control) != ansi)
        Control->SetText(ansi);
}

WideString UniControl_GetText(TControl* Control)
{
    // A Unicode window is read directly. A control without a window uses the stored text. A
    // non-window control uses its helper, kept in step with its 8-bit text. Otherwise the 8-bit
    // text is widened.
    auto* win = qobject_cast<TWinControl*>(Control);
    if (win && win->HandleAllocated() && IsWindowUnicode(win->WindowHandle()))
        return GetWindowTextWide(win->WindowHandle());
    if (win && !win->HandleAllocated())
        return UniControl_GetStoredText(Control, AnsiToWide(EightBitText(Control)));
    if (!win) {
        if (TWideControlHelper* helper = FindWideControlHelper(Control))
            return GetSyncedWideString(helper->WideCaption, EightBitText(Control));
    }
    return AnsiToWide(EightBitText(Control));
}

void UniControl_SetText(TControl* Control, const WideString& Value)
{
    auto* win = qobject_cast<TWinControl*>(Control);
    if (!win) {
        TWideControlHelper* helper = FindWideControlHelper(Control, true);
        SetSyncedWideString(Value, helper->WideCaption, EightBitText(Control),
                            [Control](const AnsiString& s) { Control->SetText(s); });
    } else if (win->HandleAllocated() && IsWindowUnicode(win->WindowHandle())) {
        // The text is written, and CM_TEXTCHANGED sent, only when it differs.
        if (UniControl_GetText(Control) != Value) {
            SetWindowTextW(win->WindowHandle(), Value.c_str());
            Control->Perform(CM_TEXTCHANGED, 0, 0);
        }
    } else if (!win->HandleAllocated()) {
        UniControl_SetStoredText(Control, Value);
    } else {
        Control->SetText(WideToAnsi(Value));
    }
}

bool UniControl_IsCaptionStored(TControl* Control)
{
    // Not stored when an action link supplies it.
    return !Control->ActionLink || !Control->ActionLink->IsCaptionLinked();
}

bool UniControl_IsHintStored(TControl* Control)
{
    return !Control->ActionLink || !Control->ActionLink->IsHintLinked();
}

WideString UniControl_GetHint(TControl* Control)
{
    if (TWideControlHelper* helper = FindWideControlHelper(Control))
        return GetSyncedWideString(helper->WideHint, Control->GetHint());
    return AnsiToWide(Control->GetHint());
}

void UniControl_SetHint(TControl* Control, const WideString& Value)
{
    TWideControlHelper* helper = FindWideControlHelper(Control, true);
    SetSyncedWideString(Value, helper->WideHint, Control->GetHint(),
                        [Control](const AnsiString& s) { Control->SetHint(s); });
}

WideString WideGetHint(TControl* Control)
{
    // The first non-empty hint found walking up the parents.
    for (TControl* c = Control; c; c = c->GetParent()) {
        const WideString hint = UniControl_GetHint(c);
        if (!hint.empty())
            return hint;
    }
    return {};
}

WideString WideGetShortHint(const WideString& Hint)
{
    // "Open|Opens a file" gives "Open" here and "Opens a file" as the long hint. With no bar, both
    // are the whole hint.
    const size_t bar = Hint.find(u'|');
    return bar == WideString::npos ? Hint : Hint.substr(0, bar);
}

WideString WideGetLongHint(const WideString& Hint)
{
    const size_t bar = Hint.find(u'|');
    return bar == WideString::npos ? Hint : Hint.substr(bar + 1);
}

void WideListControl_AddItem(TControl* Control, const WideString& Item, TObject* AObject)
{
    if (auto* list = dynamic_cast<IWideCustomListControl*>(Control)) {
        list->AddItem(Item, AObject);
        return;
    }
    // The class library's AddItem is a method of its list controls; without
    // one the control takes the 8-bit text.
    const QMetaObject* mo = Control->metaObject();
    // Found by signature through the meta-object; a control without that method gets nothing.
    if (mo->indexOfMethod("AddItem(std::string,TObject*)") >= 0)
        QMetaObject::invokeMethod(Control, "AddItem", Q_ARG(std::string, WideToAnsi(Item)),
                                  Q_ARG(TObject*, AObject));
}

// ------------------------------------------------------ character messages

bool IsTextMessage(const TMessage& Msg)
{
    return Msg.Msg == WM_SETTEXT || Msg.Msg == WM_GETTEXT || Msg.Msg == WM_GETTEXTLENGTH;
}

namespace {

// The message's shape is a precondition; checked in every build.
void CheckCharMessage(const TMessage& Message, const char* Operation)
{
    if (Message.Msg != WM_CHAR)
        throw EUniInternalError(AnsiString("Internal Error: ") + Operation + " expects WM_CHAR.");
}

} // namespace

void MakeWMCharMsgSafeForAnsi(TMessage& Message)
{
    CheckCharMessage(Message, "MakeWMCharMsgSafeForAnsi");
    WORD lo = Message.WParamLo();
    const WORD hi = Message.WParamHi();
    // A high word is accepted only under _IsShellProgramming, where it is joined to the low byte
    // as one character.
    if (hi != 0) {
        if (!_IsShellProgramming)
            throw EUniInternalError("Internal Error: MakeWMCharMsgSafeForAnsi expects an empty high word.");
        lo = WORD((hi << 8) | lo);
    }
    WPARAM w = lo;
    // 0x0416 becomes high word 0x0416 and low word 255. The 8-bit handlers see 255, and the wide
    // character is read back from the high word.
    if (lo > 255)
        w = (WPARAM(lo) << 16) | 255;
    // Only the low 32 bits of WParam are replaced.
    Message.WParam = (Message.WParam & ~WPARAM(0xFFFFFFFF)) | w;
}

void RestoreWMCharMsg(TMessage& Message)
{
    CheckCharMessage(Message, "RestoreWMCharMsg");
    WORD lo = Message.WParamLo();
    const WORD hi = Message.WParamHi();
    // Only the 255 marker with a high word unpacks; 0x41 with high word 0 stays.
    if (hi != 0 && lo == 255)
        lo = hi;
    Message.WParam = (Message.WParam & ~WPARAM(0xFFFFFFFF)) | lo;
}

WideChar GetWideCharFromWMCharMsg(const TMessage& Message)
{
    const WORD lo = Message.WParamLo();
    const WORD hi = Message.WParamHi();
    return WideChar(lo == 255 && hi != 0 ? hi : lo);
}

void SetWideCharForWMCharMsg(TMessage& Message, WideChar Ch)
{
    // Writes the raw character and packs it again, so 0 stays 0.
    Message.WParam = (Message.WParam & ~WPARAM(0xFFFFFFFF)) | Ch;
    MakeWMCharMsgSafeForAnsi(Message);
}

// ------------------------------------------------------------------- hints

void ProcessCMHintShowMsg(TMessage& Message)
{
    auto* info = reinterpret_cast<THintInfo*>(Message.LParam);
    if (!info || !Win32PlatformIsUnicode)
        return;
    // A null class counts as the plain THintWindow, which is swapped for TUniCustomHintWindow. A
    // custom class not derived from it is left alone.
    const QMetaObject* cls = info->HintWindowClass ? info->HintWindowClass : &THintWindow::staticMetaObject;
    const bool plain = cls == &THintWindow::staticMetaObject;
    if (!plain && !cls->inherits(&TUniCustomHintWindow::staticMetaObject))
        return;
    if (plain)
        info->HintWindowClass = &TUniCustomHintWindow::staticMetaObject;
    // HintData pointing at the info itself is the mark IsPreparedHint checks.
    info->HintData = info;
    // The 8-bit form, so WideHintOf can tell whether HintStr was replaced later.
    info->HintStr = WideToAnsi(WideGetShortHint(WideGetHint(info->HintControl)));
}

WideString WideHintOf(const THintInfo& Info)
{
    const WideString shortHint = WideGetShortHint(WideGetHint(Info.HintControl));
    // If HintStr is still the 8-bit short hint, the wide one is used. If a shortcut was added as
    // "%s (%s)", the wide shortcut text is added instead. Otherwise HintStr is widened.
    if (WideToAnsi(shortHint) == Info.HintStr)
        return shortHint;
    if (Application && Application->HintShortCuts)
        if (auto* action = qobject_cast<TCustomAction*>(Info.HintControl->GetAction());
            action && action->GetShortCut() != 0 &&
            Info.HintStr == Format("%s (%s)", {WideToAnsi(shortHint), ShortCutToText(action->GetShortCut())}))
            return shortHint + u" (" + WideShortCutToText(action->GetShortCut()) + u")";
    return AnsiToWide(Info.HintStr);
}

namespace {

bool IsPreparedHint(void* Data)
{
    auto* info = static_cast<THintInfo*>(Data);
    return Win32PlatformIsUnicode && info && info->HintData == info && info->HintWindowClass &&
           info->HintWindowClass->inherits(&TUniCustomHintWindow::staticMetaObject);
}

constexpr UINT HintTextFlags = DT_LEFT | DT_WORDBREAK | DT_NOPREFIX;

} // namespace

TUniCustomHintWindow::TUniCustomHintWindow(TComponent* AOwner) : THintWindow(AOwner) {}

void TUniCustomHintWindow::CreateParams(TCreateParams& Params)
{
    THintWindow::CreateParams(Params);
    // Drop shadow only where Win32PlatformIsXP.
    if (Win32PlatformIsXP)
        Params.WindowClass.style |= CS_DROPSHADOW;
}

void TUniCustomHintWindow::CreateWindowHandle(const TCreateParams& Params)
{
    CreateUnicodeHandle(this, Params, u"", false);
}

void TUniCustomHintWindow::Paint()
{
    // An activation blocks painting until the wide caption is set.
    if (BlockPaint)
        return;
    TRect r = GetClientRect();
    r.Left += 2;
    r.Top += 2;
    TCanvas* canvas = GetCanvas();
    canvas->Font->SetColor(clInfoText);
    const WideString text = GetCaption();
    Uni_DrawTextW(canvas->GetHandle(), text.c_str(), int(text.size()), &r,
                  DrawTextBiDiModeFlagsReadingOnly() | HintTextFlags);
}

void TUniCustomHintWindow::Dispatch(TMessage& Message)
{
    // A text change outside activation sizes the window to the wide text, 4 taller, and the base
    // class is not called.
    if (Message.Msg == CM_TEXTCHANGED && !Activating) {
        const TRect r = CalcWideHintRect(0x7FFF, GetCaption());
        SetWidth(r.Right);
        SetHeight(r.Bottom + 4);
        return;
    }
    THintWindow::Dispatch(Message);
}

void TUniCustomHintWindow::Activation(bool Block, const std::function<void()>& Activate)
{
    // Both flags are put back on every exit, so nested activations keep the outer values. With
    // Block, one Invalidate paints after the caption is set.
    const bool wasActivating = Activating;
    const bool wasBlocked = BlockPaint;
    Activating = true;
    BlockPaint = BlockPaint || Block;
    try {
        Activate();
    } catch (...) {
        Activating = wasActivating;
        BlockPaint = wasBlocked;
        throw;
    }
    Activating = wasActivating;
    BlockPaint = wasBlocked;
    if (Block)
        Invalidate();
}

void TUniCustomHintWindow::ActivateHint(TRect Rect, const AnsiString& Hint)
{
    Activation(false, [&] { THintWindow::ActivateHint(Rect, Hint); });
}

void TUniCustomHintWindow::ActivateHintData(TRect Rect, const AnsiString& Hint, void* Data)
{
    if (!IsPreparedHint(Data)) {
        THintWindow::ActivateHintData(Rect, Hint, Data);
        return;
    }
    // The base class sets an 8-bit caption, then the wide caption replaces it while painting is
    // blocked.
    Activation(true, [&] {
        THintWindow::ActivateHintData(Rect, Hint, Data);
        // A copy, so Data keeps its own HintStr.
        THintInfo copy = *static_cast<THintInfo*>(Data);
        copy.HintStr = Hint;
        SetCaption(WideHintOf(copy));
    });
}

TRect TUniCustomHintWindow::CalcWideHintRect(int MaxWidth, const WideString& Hint)
{
    // Width is limited to MaxWidth, and height starts at 0 for DT_CALCRECT to grow.
    TRect r(0, 0, MaxWidth, 0);
    // Measured as on the screen's device context, window or not.
    QImage scratch(1, 1, QImage::Format_RGB32);
    TCanvas canvas;
    canvas.Font->Assign(Font);
    canvas.SetImage(&scratch);
    Uni_DrawTextW(canvas.GetHandle(), Hint.c_str(), -1, &r,
                  DT_CALCRECT | HintTextFlags | DrawTextBiDiModeFlagsReadingOnly());
    // The image is detached before it goes out of scope.
    canvas.SetImage(nullptr);
    // Margins: 6 across, 2 down.
    r.Right += 6;
    r.Bottom += 2;
    return r;
}

TRect TUniCustomHintWindow::CalcHintRect(int MaxWidth, const AnsiString& Hint, void* Data)
{
    if (!IsPreparedHint(Data))
        return THintWindow::CalcHintRect(MaxWidth, Hint, Data);
    THintInfo copy = *static_cast<THintInfo*>(Data);
    copy.HintStr = Hint;
    return CalcWideHintRect(MaxWidth, WideHintOf(copy));
}

void TUniHintWindow::ActivateHint(TRect Rect, const WideString& Hint)
{
    // The wide caption is set before the base class activates.
    SetCaption(Hint);
    Activation(false, [&] { THintWindow::ActivateHint(Rect, WideToAnsi(Hint)); });
}

void TUniHintWindow::ActivateHintData(TRect Rect, const WideString& Hint, void* Data)
{
    Activation(true, [&] {
        // Set first, while painting is blocked, then the base class gets the 8-bit form.
        SetCaption(Hint);
        THintWindow::ActivateHintData(Rect, WideToAnsi(Hint), Data);
    });
}

TRect TUniHintWindow::CalcHintRect(int MaxWidth, const WideString& Hint, void*)
{
    return CalcWideHintRect(MaxWidth, Hint);
}
