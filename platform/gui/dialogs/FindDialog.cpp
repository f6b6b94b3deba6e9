/*
 * Builds the find and replace dialogs as windows of the program's own window layer. Each is a
 * popup of its own class whose edit fields, check boxes, radio buttons and push buttons are child
 * windows, found by their control identifiers; the labels are painted rather than made as
 * controls. Execute creates the window, copies the properties into the fields through ShowFields,
 * and places it. The class's window procedure routes each WM_COMMAND to Command, which turns
 * button clicks into ReadDialog followed by Find or Replace, and routes WM_CLOSE to ClickCancel.
 * FHandle links object and window: it is set while the dialog is open and cleared before the
 * window is destroyed.
 */
#include "platform/gui/dialogs/FindDialog.h"

#include "platform/gui/controls/ApplicationHooks.h"
#include "platform/gui/graphics/AnsiText.h"
#include "platform/gui/graphics/Color.h"
#include "platform/gui/windows/DialogMessages.h"
#include "platform/gui/windows/SystemClasses.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace {

constexpr const char* DialogClass = "#32770";
constexpr const char* DialogProp = "TFindDialog";
// Client sizes in pixels. The replace dialog is taller by one row, for its second edit field and
// its lower check boxes.
constexpr int ClientWidth = 352;
constexpr int FindClientHeight = 100;
constexpr int ReplaceClientHeight = 134;
constexpr int EditLeft = 86;

// Reads back the pointer that CreateDialogWindow stored with SetProp. A window of the class
// without that property gives null, which DialogProc checks before routing anything.
TFindDialog* DialogOf(HWND Wnd)
{
    return reinterpret_cast<TFindDialog*>(GetProp(Wnd, DialogProp));
}

struct TLabel {
    TRect Bounds;
    const char* Text;
};

// The texts the dialog shows beside its controls.
std::vector<TLabel> Labels(bool Replace, bool Direction)
{
    // Each field label ends 4 pixels left of the edit fields (x 82) and sits on its field's row.
    // The Direction label goes over Up and Down, so only the find dialog draws it, and only while
    // frHideUpDown is clear.
    std::vector<TLabel> labels{{TRect(8, 11, EditLeft - 4, 29), "Find what:"}};
    if (Replace)
        labels.push_back({TRect(8, 41, EditLeft - 4, 59), "Replace with:"});
    else if (Direction)
        labels.push_back({TRect(176, 44, 262, 62), "Direction"});
    return labels;
}

void SetCheck(HWND Button, bool Checked)
{
    ::SendMessage(Button, BM_SETCHECK, Checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

// A null handle, as Item gives for a control the dialog lacks, reads as unchecked without any
// message being sent.
bool Checked(HWND Button)
{
    return Button && ::SendMessage(Button, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

} // namespace

TFindDialog::TFindDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}

// FHandle is cleared before DestroyWindow so that messages sent during destruction no longer match
// it in DialogProc. Unlike Close, this neither resets the application's dialog handle nor raises
// OnClose.
TFindDialog::~TFindDialog()
{
    if (!FHandle)
        return;
    const HWND h = FHandle;
    FHandle = nullptr;
    DestroyWindow(h);
}

// Looks the control up by its GWL_ID among the dialog window's children. Gives null when the
// dialog is closed or has no such control, such as the replace field in the find dialog.
HWND TFindDialog::Item(int Id) const
{
    const TWindowObject* w = WindowFromHandle(FHandle);
    if (!w)
        return nullptr;
    for (HWND child : w->Children)
        if (GetWindowLongPtr(child, GWL_ID) == Id)
            return child;
    return nullptr;
}

void TFindDialog::CreateDialogWindow()
{
    WNDCLASS existing;
    // Registers the class only on first use, with DialogProc as its procedure and the button face
    // colour as its background.
    if (!GetClassInfo(DialogClass, &existing)) {
        RegisterSystemClasses();
        WNDCLASS wc;
        wc.lpszClassName = DialogClass;
        wc.lpfnWndProc = DialogProc;
        wc.hbrBackground = COLOR_BTNFACE + 1;
        RegisterSystemClass(wc);
    }
    const bool replace = IsReplaceDialog();
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    // The window is sized so that its client area is ClientWidth by the dialog's client height,
    // adding the frame and caption that NonClientFor gives for this style.
    const TRect frame = TWindowObject::NonClientFor(style, WS_EX_DLGMODALFRAME, false);
    const int width = ClientWidth + frame.Left + frame.Right;
    const int height = (replace ? ReplaceClientHeight : FindClientHeight) + frame.Top + frame.Bottom;
    FHandle = CreateWindowExW(WS_EX_DLGMODALFRAME, DialogClass, replace ? u"Replace" : u"Find", style, 0, 0,
                              width, height, nullptr);
    if (!FHandle)
        throw EOSError("Cannot create the find dialog", 1400);
    // Stores the object's pointer on the window for DialogOf; without it, DialogProc routes
    // nothing to the object.
    SetProp(FHandle, DialogProp, LPARAM(this));
    auto control = [this](const char* Class, const char16_t* Text, DWORD Style, const TRect& r, int Id,
                          DWORD ExStyle = 0) {
        CreateWindowExW(ExStyle, Class, Text, WS_CHILD | WS_VISIBLE | Style, r.Left, r.Top, r.Width(),
                        r.Height(), FHandle, Id);
    };
    const DWORD edit = WS_TABSTOP | ES_AUTOHSCROLL;
    control("EDIT", u"", edit, TRect(EditLeft, 8, 262, 30), FindIdFindWhat, WS_EX_CLIENTEDGE);
    if (replace)
        control("EDIT", u"", edit, TRect(EditLeft, 38, 262, 60), FindIdReplaceWith, WS_EX_CLIENTEDGE);
    // Check boxes sit below the edit fields: at y 44 under the one field of the find dialog, at 74
    // under the two of the replace dialog, with the second box 26 pixels lower.
    const int checks = replace ? 74 : 44;
    control("BUTTON", u"Match &whole word only", WS_TABSTOP | BS_AUTOCHECKBOX,
            TRect(8, checks, 170, checks + 20), FindIdWholeWord);
    control("BUTTON", u"Match &case", WS_TABSTOP | BS_AUTOCHECKBOX, TRect(8, checks + 26, 170, checks + 46),
            FindIdMatchCase);
    // Only the find dialog has Up and Down; WS_GROUP on Up starts their radio group.
    if (!replace) {
        control("BUTTON", u"&Up", WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, TRect(176, 66, 216, 86),
                FindIdUp);
        control("BUTTON", u"&Down", BS_AUTORADIOBUTTON, TRect(218, 66, 266, 86), FindIdDown);
    }
    control("BUTTON", u"&Find Next", WS_TABSTOP | BS_DEFPUSHBUTTON, TRect(270, 8, 344, 32), IDOK);
    // The push buttons stack down the right edge, 30 pixels apart from y 38. In the find dialog
    // Cancel lands at 38; in the replace dialog it lands at 98, under Replace (38) and Replace All
    // (68).
    int y = 38;
    if (replace) {
        control("BUTTON", u"&Replace", WS_TABSTOP | BS_PUSHBUTTON, TRect(270, y, 344, y + 24), FindIdReplace);
        y += 30;
        control("BUTTON", u"Replace &All", WS_TABSTOP | BS_PUSHBUTTON, TRect(270, y, 344, y + 24),
                FindIdReplaceAll);
        y += 30;
    }
    control("BUTTON", u"Cancel", WS_TABSTOP | BS_PUSHBUTTON, TRect(270, y, 344, y + 24), IDCANCEL);
}

// Copies FindText, ReplaceText and Options into the open window's controls and shows or enables
// each option box from its frHide and frDisable flags. It then runs the EN_CHANGE handling so the
// buttons match the find text, and repaints so the Direction label follows frHideUpDown.
void TFindDialog::ShowFields()
{
    if (!FHandle)
        return;
    SetWindowTextW(Item(FindIdFindWhat), FindText.c_str());
    if (const HWND replace = Item(FindIdReplaceWith))
        SetWindowTextW(replace, ReplaceText.c_str());
    SetCheck(Item(FindIdWholeWord), Options & frWholeWord);
    SetCheck(Item(FindIdMatchCase), Options & frMatchCase);
    // Up is checked exactly when frDown is clear, so just one of the two radio buttons is on.
    SetCheck(Item(FindIdUp), !(Options & frDown));
    SetCheck(Item(FindIdDown), Options & frDown);
    auto show = [this](std::initializer_list<int> Ids, TFindOption Hide, TFindOption Disable) {
        for (int id : Ids)
            if (const HWND item = Item(id)) {
                ShowWindow(item, (Options & Hide) ? SW_HIDE : SW_SHOW);
                EnableWindow(item, !(Options & Disable));
            }
    };
    show({FindIdWholeWord}, frHideWholeWord, frDisableWholeWord);
    show({FindIdMatchCase}, frHideMatchCase, frDisableMatchCase);
    show({FindIdUp, FindIdDown}, frHideUpDown, frDisableUpDown);
    Command(FindIdFindWhat, EN_CHANGE);
    InvalidateRect(FHandle, nullptr, 1);
}

// An open dialog is only brought to the front and keeps its fields. A handle that is no longer a
// window is dropped and the dialog is made anew.
bool TFindDialog::Execute()
{
    if (FHandle && IsWindow(FHandle)) {
        if (QWidget* w = WidgetOf(FHandle))
            RaiseWidget(w);
        return true;
    }
    FHandle = nullptr;
    CreateDialogWindow();
    ShowFields();
    SetPosition(Position);
    if (ApplicationHooks().SetDialogHandle)
        ApplicationHooks().SetDialogHandle(FHandle);
    DoShow();
    if (const TCommonDialogAnswerer answerer = CurrentAnswerer()) {
        bool stays = false;
        // An exception from the answerer closes the dialog before passing on, so the window made
        // for it does not outlive the failure.
        try {
            stays = answerer(this);
        } catch (...) {
            Close();
            throw;
        }
        if (!stays)
            Close();
        // The answerer may itself have closed the dialog through Cancel, so the result is read
        // from FHandle rather than from stays.
        return IsOpen();
    }
    // Without an answerer the window is shown to the user with the whole find text selected, so
    // that typing replaces it.
    ShowWindow(FHandle, SW_SHOW);
    const HWND find = Item(FindIdFindWhat);
    SetFocus(find);
    ::SendMessage(find, EM_SETSEL, 0, -1);
    return true;
}

void TFindDialog::CloseDialog()
{
    // Posts rather than closes, so a call from inside one of the dialog's own handlers does not
    // destroy the window while its message is still being handled. WM_CLOSE then reaches
    // ClickCancel.
    if (FHandle)
        PostMessage(FHandle, WM_CLOSE, 0, 0);
}

void TFindDialog::Close()
{
    if (!FHandle)
        return;
    const HWND h = FHandle;
    FHandle = nullptr;
    // Clears the application's dialog handle only if it is still this window, so a handle set by
    // another dialog since then is left in place.
    if (ApplicationHooks().DialogHandle && ApplicationHooks().DialogHandle() == h &&
        ApplicationHooks().SetDialogHandle)
        ApplicationHooks().SetDialogHandle(nullptr);
    DestroyWindow(h);
    DoClose();
}

AnsiString TFindDialog::GetFindText() const
{
    return WideToAnsi(FindText);
}

void TFindDialog::SetFindText(const AnsiString& Value)
{
    SetWideFindText(AnsiToWide(Value));
}

void TFindDialog::SetWideFindText(const WideString& Value)
{
    FindText = Value;
    if (FHandle)
        SetWindowTextW(Item(FindIdFindWhat), Value.c_str());
}

AnsiString TReplaceDialog::GetReplaceText() const
{
    return WideToAnsi(ReplaceText);
}

void TReplaceDialog::SetReplaceText(const AnsiString& Value)
{
    SetWideReplaceText(AnsiToWide(Value));
}

void TReplaceDialog::SetWideReplaceText(const WideString& Value)
{
    ReplaceText = Value;
    if (FHandle)
        SetWindowTextW(Item(FindIdReplaceWith), Value.c_str());
}

void TFindDialog::SetOptions(TFindOptions Value)
{
    Options = Value;
    ShowFields();
}

TPoint TFindDialog::GetPosition()
{
    // While the dialog is open, the window's own position counts, since the user may have moved
    // it; while it is closed, the last value set counts.
    if (!FHandle)
        return Position;
    TRect r;
    GetWindowRect(FHandle, &r);
    return TPoint(r.Left, r.Top);
}

void TFindDialog::SetPosition(const TPoint& Value)
{
    Position = Value;
    if (!FHandle)
        return;
    TRect r;
    GetWindowRect(FHandle, &r);
    TPoint at = Value;
    // With no window there, this uses a 1024 by 768 area. Example: on a 1920 by 1080 screen at 0,
    // 0, a window 360 by 170 goes to x (1920 - 360) / 2 = 780 and y (1080 - 170) / 3 = 303.
    if (Value.X == -1 && Value.Y == -1) {
        // Centred over the screen of the active window, a third of the way down.
        QScreen* screen = QGuiApplication::primaryScreen();
        if (QWidget* active = QApplication::activeWindow(); active && active->screen())
            screen = active->screen();
        const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
        at = TPoint(area.left() + (area.width() - r.Width()) / 2,
                    area.top() + (area.height() - r.Height()) / 3);
    }
    SetWindowPos(FHandle, nullptr, at.X, at.Y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int TFindDialog::GetLeft()
{
    return GetPosition().X;
}

void TFindDialog::SetLeft(int Value)
{
    // SetLeft keeps the current top and SetTop the current left, each read through GetPosition.
    SetPosition(TPoint(Value, GetTop()));
}

int TFindDialog::GetTop()
{
    return GetPosition().Y;
}

void TFindDialog::SetTop(int Value)
{
    SetPosition(TPoint(GetLeft(), Value));
}

// While the window is open, the texts and the three user-set flags are replaced by what the
// controls show. The flags are cleared first, so an unchecked box clears its flag. With or without
// a window, the button flags are then reset to Pressed alone: frDown | frReplace pressed with
// frFindNext gives frDown | frFindNext.
void TFindDialog::ReadDialog(TFindOptions Pressed)
{
    if (FHandle) {
        FindText = GetWindowTextWide(Item(FindIdFindWhat));
        if (const HWND replace = Item(FindIdReplaceWith))
            ReplaceText = GetWindowTextWide(replace);
        Options &= ~TFindOptions(frWholeWord | frMatchCase | frDown);
        if (Checked(Item(FindIdWholeWord)))
            Options |= frWholeWord;
        if (Checked(Item(FindIdMatchCase)))
            Options |= frMatchCase;
        // The replace dialog searches down.
        if (IsReplaceDialog() || Checked(Item(FindIdDown)))
            Options |= frDown;
    }
    Options &= ~TFindOptions(frFindNext | frReplace | frReplaceAll);
    Options |= Pressed;
}

void TFindDialog::ClickFindNext()
{
    ReadDialog(frFindNext);
    Find();
}

void TFindDialog::PressReplace(bool All)
{
    ReadDialog(All ? frReplaceAll : frReplace);
    Replace();
}

void TReplaceDialog::ClickReplace()
{
    PressReplace(false);
}

void TReplaceDialog::ClickReplaceAll()
{
    PressReplace(true);
}

void TFindDialog::ClickCancel()
{
    Close();
}

void TFindDialog::Find()
{
    if (OnFind)
        OnFind(this);
}

// The find dialog has no replace buttons, so here PressReplace only updates the properties.
void TFindDialog::Replace() {}

void TReplaceDialog::Replace()
{
    if (OnReplace)
        OnReplace(this);
}

// Id is the control identifier and Code its notification, both split from WM_COMMAND's wParam in
// DialogProc.
void TFindDialog::Command(int Id, WORD Code)
{
    switch (Id) {
    case IDOK:
        if (Code == BN_CLICKED)
            ClickFindNext();
        break;
    case IDCANCEL:
        if (Code == BN_CLICKED)
            ClickCancel();
        break;
    case FindIdReplace:
    case FindIdReplaceAll:
        if (Code == BN_CLICKED)
            PressReplace(Id == FindIdReplaceAll);
        break;
    case FindIdUp:
    case FindIdDown:
        // Both radio buttons are set on each click, so the pair stays exclusive whichever one was
        // pressed.
        if (Code == BN_CLICKED) {
            SetCheck(Item(FindIdUp), Id == FindIdUp);
            SetCheck(Item(FindIdDown), Id == FindIdDown);
        }
        break;
    case FindIdFindWhat:
        // Nothing to find, nothing to press.
        if (Code == EN_CHANGE) {
            // Find Next, Replace and Replace All are enabled only while the find field holds text.
            // Item gives null for the replace buttons the find dialog lacks, and those are
            // skipped.
            const bool any = GetWindowTextLengthW(Item(FindIdFindWhat)) > 0;
            for (int id : {IDOK, FindIdReplace, FindIdReplaceAll})
                if (const HWND button = Item(id))
                    EnableWindow(button, any);
        }
        break;
    default:
        break;
    }
}

LRESULT TFindDialog::DialogProc(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    TFindDialog* dialog = DialogOf(Wnd);
    switch (Msg) {
    case WM_COMMAND:
        // Only messages for the window the object still holds are routed. An exception from a
        // handler goes to the application's handler when there is one, instead of unwinding
        // through the window procedure.
        if (dialog && dialog->FHandle == Wnd) {
            try {
                dialog->Command(int(wParam & 0xFFFF), WORD((wParam >> 16) & 0xFFFF));
            } catch (...) {
                if (ApplicationHooks().HandleException)
                    ApplicationHooks().HandleException(dialog);
                else
                    throw;
            }
        }
        return 0;
    case WM_CLOSE:
        // A window no longer tied to a dialog is simply destroyed.
        if (dialog && dialog->FHandle == Wnd)
            dialog->ClickCancel();
        else
            DestroyWindow(Wnd);
        return 0;
    case WM_PAINT: {
        TWindowObject* w = WindowFromHandle(Wnd);
        // Labels are drawn into the window's backing image, which is first filled with the button
        // face colour. Clearing Invalid marks the whole window as painted.
        if (!w || w->Backing.isNull())
            return 0;
        QPainter painter(&w->Backing);
        painter.fillRect(w->Backing.rect(), ToQColor(clBtnFace));
        painter.setPen(ToQColor(clBtnText));
        painter.setFont(QApplication::font());
        const bool replace = dialog && dialog->IsReplaceDialog();
        const bool direction = dialog && !(dialog->Options & frHideUpDown);
        for (const TLabel& label : Labels(replace, direction))
            painter.drawText(label.Bounds.ToQRect(), Qt::AlignLeft | Qt::AlignVCenter,
                             QString::fromLatin1(label.Text));
        w->Invalid = QRegion();
        return 0;
    }
    default:
        return DefWindowProcW(Wnd, Msg, wParam, lParam);
    }
}
