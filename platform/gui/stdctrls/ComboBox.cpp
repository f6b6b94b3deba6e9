/*
 * Implements the "COMBOBOX" window class on a Qt combo box, and the class library's combo box that
 * drives that window with messages. ComboBoxWndProc passes list-item messages to
 * AnswerListItemMessage and handles the rest itself. CreateComboBoxWidget builds the widget,
 * connects its signals to CBN_ notifications and sets the window's ReadText and ShowText hooks. A
 * QSignalBlocker keeps messages sent by the program silent, and only user-input messages unblock
 * the combo so its signals reach the parent. TCustomComboBox turns Style, Sorted and CharCase into
 * create-time styles, keeps ItemIndex and Text while no window exists, and turns the CBN_ codes of
 * WM_COMMAND back into its events.
 */
#include "platform/gui/stdctrls/ComboBox.h"

#include "platform/gui/graphics/AnsiText.h"
#include "platform/gui/windows/Input.h"
#include "platform/gui/windows/ListWindows.h"
#include "platform/gui/windows/SystemClasses.h"
#include "platform/rtl/Conversions.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStandardItemModel>

#include <algorithm>

namespace {

// ----------------------------------------------------- the COMBOBOX window

// The combo widget tells its parent when its list opens and closes.
class TComboWidget : public QComboBox {
public:
    // Window is the handle whose parent gets the notifications.
    TComboWidget(HWND Window, QWidget* Parent) : QComboBox(Parent), Window(Window) {}

    void showPopup() override
    {
        // CBN_DROPDOWN goes out before the list opens, so a handler can still fill the items it
        // will show.
        NotifyParent(Window, CBN_DROPDOWN);
        QComboBox::showPopup();
    }
    void hidePopup() override
    {
        // CBN_CLOSEUP follows the close, so its handler sees the list already hidden.
        QComboBox::hidePopup();
        NotifyParent(Window, CBN_CLOSEUP);
    }

private:
    HWND Window;
};

// Selects an item (-1: none) and shows it, as CB_SETCURSEL does.
void SetCurrent(QComboBox* combo, int index)
{
    combo->setCurrentIndex(index);
    // Clearing the edit line leaves the edit styles with an empty text along with no selection.
    if (index < 0 && combo->lineEdit())
        combo->lineEdit()->clear();
}

// Windows positions in the edit line: start and end of the selection.
std::pair<int, int> EditSelection(QLineEdit* edit)
{
    // With a selection, the end is the start plus the selected length; otherwise both ends are the
    // caret. Example: "hello" with "ell" selected gives {1, 4}.
    if (edit->hasSelectedText()) {
        const int start = edit->selectionStart();
        return {start, start + int(edit->selectedText().size())};
    }
    return {edit->cursorPosition(), edit->cursorPosition()};
}

// Takes Windows-style ends. A start of -1 removes the selection, and an end of -1 or past the text
// means the end of the text. Both ends are clamped so the end never comes before the start.
// Example: on "abc", (0, -1) selects all three characters and (5, 1) becomes an empty selection at
// 3.
void SetEditSelection(QLineEdit* edit, int start, int end)
{
    const int length = int(edit->text().size());
    if (start == -1) {
        edit->deselect();
        return;
    }
    if (end == -1 || end > length)
        end = length;
    start = std::clamp(start, 0, length);
    end = std::clamp(end, start, length);
    edit->setSelection(start, end - start);
}

// Types one character as the user would. For an edit line it sends a synthesized key event, so the
// widget's own signals, and with them CBN_EDITCHANGE, fire. For a drop-down list it chooses an
// item.
void TypeChar(HWND Wnd, QComboBox* combo, QChar ch)
{
    const DWORD style = StyleOf(Wnd);
    if (QLineEdit* edit = combo->lineEdit()) {
        // Code 8 is backspace; every other control code below 32 is dropped.
        if (ch.unicode() == 8) {
            SendKeyToWidget(edit, QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
            return;
        }
        if (ch.unicode() < 32)
            return;
        // The case styles convert each typed character before it reaches the edit line; this path
        // does not touch text set by code.
        if (style & CBS_UPPERCASE)
            ch = ch.toUpper();
        else if (style & CBS_LOWERCASE)
            ch = ch.toLower();
        SendKeyToWidget(edit, QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        return;
    }
    // A drop-down list picks the next item that begins with the character.
    if (ch.unicode() < 32)
        return;
    const int found = FindListItem(combo->count(), TItemModelItems(combo->model()).Texts(),
                                   combo->currentIndex(), QString(ch), false);
    // Setting the index only when it changes avoids a second CBN_SELCHANGE for the item already
    // chosen.
    if (found >= 0 && found != combo->currentIndex())
        combo->setCurrentIndex(found);
}

// F4, Alt+Down and Alt+Up open the list, or close it when it is open.
void ToggleList(QComboBox* combo)
{
    // The popup view's visibility is the open state; CB_GETDROPPEDSTATE and CB_SHOWDROPDOWN read
    // it the same way.
    if (combo->view()->isVisible())
        combo->hidePopup();
    else
        combo->showPopup();
}

// The "COMBOBOX" window procedure. A handle without a widget goes to the default procedure. The
// shared list code answers the list-item messages first, and everything else falls to the switch.
LRESULT ComboBoxWndProc(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    auto* combo = ListWidgetOf<QComboBox>(Wnd);
    if (!combo)
        return DefWindowProcA(Wnd, Msg, wParam, lParam);
    const DWORD style = StyleOf(Wnd);
    QLineEdit* edit = combo->lineEdit();
    // What the program does makes no notifications; what the user does, does.
    const QSignalBlocker block(combo);
    TItemModelItems items(combo->model());
    const bool adding = Msg == CB_ADDSTRING || Msg == CB_INSERTSTRING;
    // The edit text is read before an add, since Qt selects the first item added to an empty combo
    // and that replaces the text.
    const QString shown = edit && adding ? edit->text() : QString();
    if (LRESULT result = 0;
        AnswerListItemMessage(Wnd, items, ComboItemMessages, style & CBS_SORT, Msg, wParam, lParam, result)) {
        // Qt would show the first item added; Windows keeps what is there.
        if (adding && result >= 0 && combo->count() == 1) {
            // Example: adding "a" to an empty drop-down combo whose edit shows "xy" leaves no item
            // selected and "xy" still in the edit line.
            combo->setCurrentIndex(-1);
            if (edit)
                edit->setText(shown);
        }
        return result;
    }
    switch (Msg) {
    case WM_GETDLGCODE:
        // DLGC_HASSETSEL is reported only by the edit styles, since only they have a selection to
        // set.
        return DLGC_WANTARROWS | DLGC_WANTCHARS | (edit ? DLGC_HASSETSEL : 0);
    case WM_KEYDOWN: {
        const WORD vk = WORD(wParam);
        // Key input comes from the user, so unblocking lets currentIndexChanged and textEdited
        // notify the parent. The blocker restores the earlier state when the procedure returns.
        combo->blockSignals(false);
        // VK_F1 + 3 is F4.
        if (vk == VK_F1 + 3) {
            ToggleList(combo);
            return 0;
        }
        switch (vk) {
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT:
            // Arrow and page keys go to the combo itself, which moves the current item.
            SendKeyToWidget(combo, QEvent::KeyPress, QtKeyFromVirtualKey(vk), Qt::NoModifier);
            return 0;
        case VK_LEFT:
        case VK_RIGHT:
        case VK_HOME:
        case VK_END:
        case VK_DELETE:
            // Caret keys go to the edit line with Shift and Ctrl kept, so selecting and word jumps
            // work; a drop-down list uses only Home and End.
            if (edit)
                SendKeyToWidget(edit, QEvent::KeyPress, QtKeyFromVirtualKey(vk),
                                CurrentModifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
            else if (vk == VK_HOME || vk == VK_END)
                SendKeyToWidget(combo, QEvent::KeyPress, QtKeyFromVirtualKey(vk), Qt::NoModifier);
            return 0;
        default:
            return 0;
        }
    }
    case WM_SYSKEYDOWN:
        // Alt+Down and Alt+Up (held Alt makes them system keys) open and close the list as F4 does.
        if (wParam == VK_DOWN || wParam == VK_UP) {
            combo->blockSignals(false);
            ToggleList(combo);
            return 0;
        }
        return DefWindowProcA(Wnd, Msg, wParam, lParam);
    case WM_KEYUP:
        return 0;
    case WM_CHAR:
        combo->blockSignals(false);
        // TypedTextOfMessage can give several characters for one message; each is typed in turn.
        for (QChar ch : TypedTextOfMessage(Wnd, wParam))
            TypeChar(Wnd, combo, ch);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_MOUSEWHEEL:
        combo->blockSignals(false);
        // Mouse input reaches the widget as it comes; with signals on, the user's picks notify the
        // parent.
        ForwardInput();
        return 0;
    case WM_SETREDRAW:
        combo->setUpdatesEnabled(wParam != 0);
        return 0;
    case CB_GETCURSEL:
        // Qt's -1 for no selection becomes CB_ERR.
        return combo->currentIndex() < 0 ? CB_ERR : combo->currentIndex();
    case CB_SETCURSEL:
        // An index out of range, including -1, clears the selection and reports CB_ERR.
        if (!items.Valid(wParam)) {
            SetCurrent(combo, -1);
            return CB_ERR;
        }
        SetCurrent(combo, int(wParam));
        return LRESULT(wParam);
    case CB_SELECTSTRING: {
        // wParam is the index to search after, read as signed so -1 searches from the start. A
        // match is selected and its index returned; otherwise the selection stays and
        // FindListItem's result is returned as it is.
        const int found = FindListItem(combo->count(), items.Texts(), int(LPARAM(wParam)),
                                       WideToQString(MessageTextOf(Wnd, lParam)), false);
        if (found >= 0)
            SetCurrent(combo, found);
        return found;
    }
    case CB_SHOWDROPDOWN:
        // The popup is shown or hidden only when its state differs, so CBN_DROPDOWN and
        // CBN_CLOSEUP are not sent twice.
        if (wParam && !combo->view()->isVisible())
            combo->showPopup();
        else if (!wParam && combo->view()->isVisible())
            combo->hidePopup();
        return 1;
    case CB_GETDROPPEDSTATE:
        return combo->view()->isVisible() ? 1 : 0;
    case CB_LIMITTEXT:
        if (edit)
            edit->setMaxLength(wParam == 0 ? 32767 : int(std::min<WPARAM>(wParam, 32767)));
        return 1;
    case CB_GETEDITSEL:
    case EM_GETSEL: {
        if (!edit)
            return CB_ERR;
        const auto [start, end] = EditSelection(edit);
        // Either pointer may be null. The return value packs both ends into 16-bit words, so
        // positions past 65535 are cut off there.
        if (wParam)
            *reinterpret_cast<DWORD*>(wParam) = DWORD(start);
        if (lParam)
            *reinterpret_cast<DWORD*>(lParam) = DWORD(end);
        return MakeLParam(WORD(start), WORD(end));
    }
    case CB_SETEDITSEL:
        if (!edit)
            return CB_ERR;
        // The ends are read as signed 16-bit halves, so 0xFFFF becomes -1; MakeLParam(0, 0xFFFF)
        // therefore selects the whole text.
        SetEditSelection(edit, short(lParam & 0xFFFF), short((uintptr_t(lParam) >> 16) & 0xFFFF));
        return 1;
    case EM_SETSEL:
        if (!edit)
            return CB_ERR;
        // EM_SETSEL carries the ends in wParam and lParam as full ints instead.
        SetEditSelection(edit, int(LPARAM(wParam)), int(lParam));
        return 0;
    case EM_REPLACESEL:
        if (edit)
            edit->insert(WideToQString(MessageTextOf(Wnd, lParam)));
        return 0;
    case CB_SETITEMHEIGHT:
        // The height is only stored on the widget as the "ItemHeight" property; CB_GETITEMHEIGHT
        // answers with FixedItemHeight.
        combo->setProperty("ItemHeight", int(lParam));
        return CB_OKAY;
    case CB_GETITEMHEIGHT:
        return FixedItemHeight(combo);
    case CB_GETTOPINDEX:
        // The list keeps no top index: reads give 0, and CB_SETTOPINDEX only checks that its index
        // is valid.
        return 0;
    case CB_SETTOPINDEX:
        return items.Valid(wParam) ? CB_OKAY : CB_ERR;
    case CB_SETDROPPEDWIDTH:
        combo->view()->setMinimumWidth(int(wParam));
        return LRESULT(wParam);
    case CB_GETDROPPEDWIDTH:
        // The reply is the larger of the set minimum and the combo's width. Example: a minimum of
        // 100 on a combo 145 wide reports 145.
        return std::max(combo->view()->minimumWidth(), combo->width());
    default:
        return DefWindowProcA(Wnd, Msg, wParam, lParam);
    }
}

// Builds the widget of a new "COMBOBOX" window from its style and binds the window's text hooks to
// it.
QWidget* CreateComboBoxWidget(TWindowObject* w, QWidget* parent)
{
    const HWND h = w->Handle();
    auto* combo = new TComboWidget(h, parent);
    // The low two style bits pick the kind. Only CBS_DROPDOWN and CBS_SIMPLE make the combo
    // editable.
    const DWORD kind = w->Style & 0x3;
    combo->setEditable(kind == CBS_DROPDOWN || kind == CBS_SIMPLE);
    // NoInsert keeps Enter from adding the typed text as an item, so items change only through
    // messages.
    combo->setInsertPolicy(QComboBox::NoInsert);
    // Completion and key search are the program's business (or none).
    if (combo->isEditable())
        combo->setCompleter(nullptr);
    // Duplicates are allowed, so the list can hold equal strings as a Windows list does.
    combo->setDuplicatesEnabled(true);
    combo->setItemDelegate(TOwnerDrawDelegate::ForListWindow(h, ODT_COMBOBOX, combo, combo->model(),
                                                             CBS_OWNERDRAWFIXED, CBS_OWNERDRAWVARIABLE));
    // Qt also emits this signal for index changes made by code. The procedure's blocker silences
    // those, so the parent hears only the user's picks.
    QObject::connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), combo, [h] {
        NotifyParent(h, CBN_SELCHANGE);
        NotifyParent(h, CBN_SELENDOK);
    });
    if (QLineEdit* edit = combo->lineEdit()) {
        // textEdited fires only for user edits, not for setText, so ShowText and the code-page
        // correction below send no notifications.
        QObject::connect(edit, &QLineEdit::textEdited, combo, [h, edit] {
            TWindowObject* window = WindowFromHandle(h);
            // An ANSI window holds only what its code page can.
            if (window && !window->Unicode) {
                // A character outside the window's code page comes back changed; the text is then
                // replaced and the caret put back where it was.
                const QString fixed = WideToQString(ThroughCodePage(QStringToWide(edit->text())));
                if (fixed != edit->text()) {
                    const int caret = edit->cursorPosition();
                    edit->setText(fixed);
                    edit->setCursorPosition(caret);
                }
            }
            NotifyParent(h, CBN_EDITUPDATE);
            NotifyParent(h, CBN_EDITCHANGE);
        });
        w->ReadText = [edit] { return QStringToWide(edit->text()); };
        w->ShowText = [edit](const WideString& text) {
            // Blocking the edit's signals keeps WM_SETTEXT from looking like user typing.
            const QSignalBlocker block(edit);
            edit->setText(WideToQString(text));
        };
    } else {
        w->ReadText = [combo] { return QStringToWide(combo->currentText()); };
        w->ShowText = [h, combo](const WideString& text) {
            const QSignalBlocker block(combo);
            // The text selects the item FindListItem finds searching from the start. An empty text
            // clears the selection, and a text that matches nothing leaves the selection as it
            // was.
            const int found = FindListItem(combo->count(), TItemModelItems(combo->model()).Texts(), -1,
                                           WideToQString(text), true);
            if (found >= 0 || text.empty())
                combo->setCurrentIndex(found);
            (void)h;
        };
    }
    return combo;
}

} // namespace

void RegisterComboBoxClass()
{
    // Passes the window procedure, the widget factory, the messages whose lParam carries item
    // text, and the messages that read an item's text and its length.
    RegisterListWindowClass(
        "COMBOBOX", ComboBoxWndProc, CreateComboBoxWidget,
        {CB_ADDSTRING, CB_INSERTSTRING, CB_FINDSTRING, CB_FINDSTRINGEXACT, CB_SELECTSTRING}, CB_GETLBTEXT,
        CB_GETLBTEXTLEN);
}

// --------------------------------------------------------- TComboBoxStrings

TComboBoxStrings::TComboBoxStrings(TCustomComboBox* ComboBox)
    : TWindowListStrings(ComboBox, ComboItemMessages), ComboBox(ComboBox)
{
}

void TComboBoxStrings::Clear()
{
    // The text is read before clearing and written back afterwards, so the edit styles keep their
    // edit text; a drop-down list is left with no text.
    const AnsiString text = ComboBox->GetText();
    TWindowListStrings::Clear();
    if (ComboBox->HasEdit())
        ComboBox->SetText(text);
}

// ---------------------------------------------------------- TCustomComboBox

TCustomComboBox::TCustomComboBox(TComponent* AOwner)
    : TCustomListControl(AOwner), Items(new TComboBoxStrings(this))
{
    // The window reports picks itself (CBN_SELCHANGE).
    ControlStyle = csSetCaption | csDoubleClicks | csFixedHeight;
    Width = 145;
    Height = 21;
}

TCustomComboBox::~TCustomComboBox()
{
    // Items is created in the constructor and deleted here.
    delete Items;
}

QComboBox* TCustomComboBox::ComboWidget() const
{
    // Null while there is no window; settings made then are applied in CreateWnd.
    return HandleAllocated() ? ListWidgetOf<QComboBox>(WindowHandle()) : nullptr;
}

void TCustomComboBox::SetStyle(TComboBoxStyle Value)
{
    // Style goes into the window's create style, so a change recreates the window; setting the
    // same value does nothing.
    if (Style == Value)
        return;
    Style = Value;
    RecreateWnd();
}

void TCustomComboBox::SetItems(TStrings* Value)
{
    Items->Assign(Value);
}

int TCustomComboBox::GetItemIndex()
{
    // Without a window, or while loading, the answer comes from SaveItemIndex.
    if (!HandleAllocated() || (ComponentState & csLoading))
        return SaveItemIndex;
    return int(Perform(CB_GETCURSEL, 0, 0));
}

void TCustomComboBox::SetItemIndex(int Value)
{
    if (!HandleAllocated() || (ComponentState & csLoading)) {
        SaveItemIndex = Value;
        return;
    }
    // CB_SETCURSEL is sent only on a change. An index set by code sends no notification, since the
    // procedure blocks signals.
    if (GetItemIndex() != Value)
        Perform(CB_SETCURSEL, WPARAM(Value), 0);
}

void TCustomComboBox::SetSorted(bool Value)
{
    if (Sorted == Value)
        return;
    Sorted = Value;
    RecreateWnd();
}

void TCustomComboBox::SetDropDownCount(int Value)
{
    // Values below 1 become 1. With no window, the count is applied in CreateWnd.
    DropDownCount = std::max(Value, 1);
    if (QComboBox* combo = ComboWidget())
        combo->setMaxVisibleItems(DropDownCount);
}

void TCustomComboBox::SetMaxLength(int Value)
{
    // Negative lengths become 0, which CB_LIMITTEXT turns into its largest limit.
    MaxLength = std::max(Value, 0);
    if (HandleAllocated())
        Perform(CB_LIMITTEXT, WPARAM(MaxLength), 0);
}

int TCustomComboBox::GetItemHeight()
{
    // Owner-drawn styles report the stored height; all other styles ask the window.
    if (HandleAllocated() && Style != csOwnerDrawFixed && Style != csOwnerDrawVariable)
        return int(Perform(CB_GETITEMHEIGHT, 0, 0));
    return ItemHeight;
}

void TCustomComboBox::SetItemHeight(int Value)
{
    // Heights of 0 or less are ignored. The value reaches the window at once if it exists, and
    // otherwise in CreateWnd for the owner-drawn styles.
    if (Value <= 0)
        return;
    ItemHeight = Value;
    if (HandleAllocated())
        Perform(CB_SETITEMHEIGHT, 0, Value);
}

void TCustomComboBox::SetCharCase(TEditCharCase Value)
{
    if (CharCase == Value)
        return;
    CharCase = Value;
    RecreateWnd();
}

bool TCustomComboBox::GetDroppedDown()
{
    return HandleAllocated() && Perform(CB_GETDROPPEDSTATE, 0, 0) != 0;
}

void TCustomComboBox::SetDroppedDown(bool Value)
{
    // HandleNeeded creates the window first, so the list can be opened even before the control has
    // a window.
    HandleNeeded();
    Perform(CB_SHOWDROPDOWN, Value ? 1 : 0, 0);
}

int TCustomComboBox::GetSelStart()
{
    // Reads as 0 when there is no window.
    DWORD start = 0;
    if (HandleAllocated())
        Perform(CB_GETEDITSEL, WPARAM(&start), 0);
    return int(start);
}

void TCustomComboBox::SetSelStart(int Value)
{
    HandleNeeded();
    Perform(CB_SETEDITSEL, 0, MakeLParam(WORD(Value), WORD(Value)));
}

int TCustomComboBox::GetSelLength()
{
    DWORD start = 0, end = 0;
    if (HandleAllocated())
        Perform(CB_GETEDITSEL, WPARAM(&start), LPARAM(&end));
    // Example: a selection from 2 to 5 gives a length of 3.
    return int(end) - int(start);
}

void TCustomComboBox::SetSelLength(int Value)
{
    HandleNeeded();
    // The current start is read first, so the selection grows from it. Example: start 2 and Value
    // 3 send ends 2 and 5.
    const int start = GetSelStart();
    Perform(CB_SETEDITSEL, 0, MakeLParam(WORD(start), WORD(start + Value)));
}

AnsiString TCustomComboBox::GetSelText()
{
    const AnsiString text = GetText();
    // The start is clamped to the text so substr never starts past its end, and a negative length
    // counts as 0.
    const int start = std::clamp(GetSelStart(), 0, int(text.size()));
    return text.substr(size_t(start), size_t(std::max(GetSelLength(), 0)));
}

void TCustomComboBox::SetSelText(const AnsiString& Value)
{
    HandleNeeded();
    // EM_REPLACESEL acts only on an edit line; a drop-down list ignores it.
    Perform(EM_REPLACESEL, 0, LPARAM(Value.c_str()));
}

void TCustomComboBox::SelectAll()
{
    if (HandleAllocated())
        Perform(CB_SETEDITSEL, 0, MakeLParam(0, 0xFFFF));
}

void TCustomComboBox::Clear()
{
    // The text is cleared before the items, so the text that TComboBoxStrings::Clear writes back
    // is empty.
    SetText("");
    Items->Clear();
}

void TCustomComboBox::AddItem(const AnsiString& Item, TObject* AObject)
{
    Items->AddObject(Item, AObject);
}

void TCustomComboBox::CreateParams(TCreateParams& Params)
{
    TCustomListControl::CreateParams(Params);
    // The class is registered before a window is created from it.
    RegisterComboBoxClass();
    CreateSubClass(Params, "COMBOBOX");
    // Items are always held as strings by the window (CBS_HASSTRINGS).
    Params.Style |= WS_VSCROLL | CBS_HASSTRINGS | CBS_AUTOHSCROLL;
    // The owner-drawn styles are drop-down lists that also carry an owner-draw flag.
    switch (Style) {
    case csDropDown:
        Params.Style |= CBS_DROPDOWN;
        break;
    case csSimple:
        Params.Style |= CBS_SIMPLE;
        break;
    case csDropDownList:
        Params.Style |= CBS_DROPDOWNLIST;
        break;
    case csOwnerDrawFixed:
        Params.Style |= CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED;
        break;
    case csOwnerDrawVariable:
        Params.Style |= CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE;
        break;
    }
    if (Sorted)
        Params.Style |= CBS_SORT;
    if (CharCase == ecUpperCase)
        Params.Style |= CBS_UPPERCASE;
    else if (CharCase == ecLowerCase)
        Params.Style |= CBS_LOWERCASE;
}

void TCustomComboBox::CreateWnd()
{
    // The text waits for the items (adding the first would replace it).
    const AnsiString text = Text;
    TCustomListControl::CreateWnd();
    // Items go over first, so the index and text set below can refer to them.
    Items->GiveItemsToWindow();
    if (QComboBox* combo = ComboWidget())
        combo->setMaxVisibleItems(DropDownCount);
    if (MaxLength > 0)
        Perform(CB_LIMITTEXT, WPARAM(MaxLength), 0);
    if (Style == csOwnerDrawFixed || Style == csOwnerDrawVariable)
        Perform(CB_SETITEMHEIGHT, 0, ItemHeight);
    // Outside loading, a saved index chooses the item; otherwise an edit combo gets its saved text
    // back. The saved index is cleared in every case, so later reads go to the window.
    if (!(ComponentState & csLoading) && SaveItemIndex >= 0)
        Perform(CB_SETCURSEL, WPARAM(SaveItemIndex), 0);
    else if (HasEdit())
        Perform(WM_SETTEXT, 0, LPARAM(text.c_str()));
    SaveItemIndex = -1;
}

void TCustomComboBox::DestroyWnd()
{
    // The index and text are saved before the window goes, so CreateWnd can restore them in the
    // next window.
    SaveItemIndex = GetItemIndex();
    // The class library keeps the text of the edit line across the new window.
    Text = GetText();
    // The items are handled while the window still exists, before the base destroys it.
    Items->KeepWindowItems();
    TCustomListControl::DestroyWnd();
}

void TCustomComboBox::Loaded()
{
    TCustomListControl::Loaded();
    // Applies a saved index once loading ends, if the window already exists.
    if (HandleAllocated() && SaveItemIndex >= 0)
        Perform(CB_SETCURSEL, WPARAM(SaveItemIndex), 0);
}

void TCustomComboBox::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case WM_SETTEXT:
        // A drop-down list waiting for its window has the text of its chosen
        // item, and a text chooses the item, as its window will show.
        if (!HandleAllocated() && !HasEdit())
            ListTextWithoutWindow(Message);
        break;
    default:
        break;
    }
    TCustomListControl::Dispatch(Message);
}

// Keeps SaveItemIndex and Text in step for a drop-down list that has no window.
void TCustomComboBox::ListTextWithoutWindow(const TMessage& Message)
{
    const auto item = [this](int index) { return WideToQString(AnsiToWide(Items->Get(index))); };
    if (Message.Msg == WM_SETTEXT) {
        // A null lParam is read as an empty text.
        const AnsiString text = Message.LParam ? reinterpret_cast<const char*>(Message.LParam) : "";
        // Example: with items "a" and "b", WM_SETTEXT "b" sets SaveItemIndex to 1 and Text to "b";
        // "c" leaves SaveItemIndex as it was.
        const int found = FindListItem(Items->Count(), item, -1, WideToQString(AnsiToWide(text)), true);
        // Only a text that is an item chooses; the window keeps its choice
        // for any other, and so does a control between two windows.
        if (found >= 0)
            SaveItemIndex = found;
    }
    // Items kept elsewhere while there is no window (a Unicode list keeps
    // them wide) leave the text as the control keeps it.
    if (SaveItemIndex >= Items->Count())
        return;
    // With no item chosen, the text is empty.
    Text = SaveItemIndex >= 0 ? Items->Get(SaveItemIndex) : AnsiString();
}

void TCustomComboBox::CNCommand(TMessage& Message)
{
    // The notification code is the high word of wParam.
    switch (Message.WParamHi()) {
    case CBN_DBLCLK:
        DblClick();
        break;
    case CBN_EDITCHANGE:
        Change();
        break;
    case CBN_DROPDOWN:
        DropDown();
        break;
    case CBN_SELCHANGE:
        // A pick runs Click, then Select, which runs OnSelect if it is set and Change otherwise.
        // So OnChange runs for a pick only when OnSelect is unset.
        Click();
        Select();
        break;
    case CBN_CLOSEUP:
        CloseUp();
        break;
    default:
        break;
    }
}

void TCustomComboBox::Change()
{
    // Changed runs before the handler.
    Changed();
    if (OnChange)
        OnChange(this);
}

void TCustomComboBox::Select()
{
    if (OnSelect)
        OnSelect(this);
    else
        Change();
}

void TCustomComboBox::DropDown()
{
    if (OnDropDown)
        OnDropDown(this);
}

void TCustomComboBox::CloseUp()
{
    if (OnCloseUp)
        OnCloseUp(this);
}

void TCustomComboBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State)
{
    // A handler replaces the default drawing entirely.
    if (OnDrawItem) {
        OnDrawItem(this, Index, Rect, State);
        return;
    }
    Canvas->FillRect(Rect);
    // The default fills the rect and writes the item text 2 pixels in; an index out of range gets
    // only the fill.
    if (Index >= 0 && Index < Items->Count())
        Canvas->TextOutW(Rect.Left + 2, Rect.Top, ItemText(Index));
}

WideString TCustomComboBox::ItemText(int Index)
{
    // Items are 8-bit; AnsiToWide converts them for drawing.
    return AnsiToWide(Items->Get(Index));
}
