/*
 * Implements the wide combo box's behaviour as free operations on the class library's combo box,
 * so any combo-based control can use them, with TUniCustomComboBox routing its own messages into
 * them. Typed characters reach Dispatch as WM_CHAR. The list style goes to auto-search, which
 * carries FilterText and LastKeyTime from call to call. The edit styles go to auto-complete. Both
 * search through UniCombo_FindItem, select and show through UniCombo_SelectItem, and zero the
 * character when they use it. DestroyWnd saves the items, text and index, and CreateWnd then gives
 * them to the next window.
 */
#include "widgets/controls/UniComboBox.h"

#include "platform/rtl/Conversions.h"
#include "widgets/core/UniErrors.h"

#include <chrono>

namespace {

bool HasEditLine(TCustomComboBox* Combo)
{
    // csDropDown and csSimple have an edit line; csDropDownList has none, so selection text and
    // completion do not apply to it.
    return Combo->GetStyle() == csDropDown || Combo->GetStyle() == csSimple;
}

bool UnicodeCombo(TCustomComboBox* Combo)
{
    // Picks the W or A form of a message: only a wide window takes a wide string pointer.
    return Combo->HandleAllocated() && IsWindowUnicode(Combo->WindowHandle());
}

} // namespace

// Only the difference between two readings means anything, as in the auto-search delay check.
std::function<int64_t()> UniCombo_TickCount = [] {
    return int64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now().time_since_epoch())
                       .count());
};

// ----------------------------------------------------- TUniComboBoxStrings

TUniComboBoxStrings::TUniComboBoxStrings(TCustomComboBox* AComboBox)
    : TUniListControlStrings(AComboBox, AComboBox->GetItems(), ComboItemMessages), ComboBox(AComboBox)
{
}

void TUniComboBoxStrings::Clear()
{
    // A window that is not Unicode clears through the base class as usual.
    if (!UnicodeWindow()) {
        TUniListControlStrings::Clear();
        return;
    }
    // The wide text is read before CB_RESETCONTENT and written back after it.
    const WideString text = UniControl_GetText(ComboBox);
    SendW(CB_RESETCONTENT, 0, 0);
    UniControl_SetText(ComboBox, text);
    ComboBox->Update();
}

// --------------------------------------------------------------- selection

WideString UniCombo_GetSelText(TCustomComboBox* Combo, TUniStrings*)
{
    // The list style has no edit line, so its selection is empty.
    if (!HasEditLine(Combo))
        return {};
    // SelStart and SelLength index the wide text directly: text "Hello", start 1, length 3 gives
    // "ell".
    return WideSelectedText(UniControl_GetText(Combo), Combo->GetSelStart(), Combo->GetSelLength());
}

void UniCombo_SetSelText(TCustomComboBox* Combo, const WideString& Value)
{
    if (!HasEditLine(Combo))
        return;
    // EM_REPLACESEL needs a window, and the W or A choice needs its handle.
    Combo->HandleNeeded();
    // A Unicode window takes the wide string whole; otherwise the text goes, converted to 8-bit,
    // through the base SelText setter.
    if (IsWindowUnicode(Combo->WindowHandle()))
        SendMessageW(Combo->WindowHandle(), EM_REPLACESEL, 0, LPARAM(Value.c_str()));
    else
        Combo->SetSelText(WideToAnsi(Value));
}

// ------------------------------------------------------------------ search

int UniCombo_FindItem(TCustomComboBox* Combo, const WideString& Text, int StartPos, bool UniqueMatchOnly)
{
    // An IUniComboSearch combo box searches its own items. Otherwise CB_FINDSTRING is used; it
    // needs a window and returns a negative CB_ERR on no match, which is turned into -1.
    auto find = [Combo, &Text](int start) -> int {
        if (auto* search = dynamic_cast<IUniComboSearch*>(Combo))
            return search->FindString(Text, start);
        if (!Combo->HandleAllocated())
            return -1;
        const LRESULT found =
            UnicodeCombo(Combo)
                ? SendMessageW(Combo->WindowHandle(), CB_FINDSTRING, WPARAM(start), LPARAM(Text.c_str()))
                : SendMessageA(Combo->WindowHandle(), CB_FINDSTRING, WPARAM(start),
                               LPARAM(WideToAnsi(Text).c_str()));
        return found < 0 ? -1 : int(found);
    };
    if (!UniqueMatchOnly)
        return find(StartPos);
    // The search wraps: only a match that finds itself again is unique.
    const int first = find(-1);
    // Items "Apple" and "Apricot" with Text "Ap": the first search finds 0 and the search after 0
    // finds 1, so the result is -1. With "Apple" alone, the search after 0 wraps back to 0 and 0
    // is returned.
    return first >= 0 && find(first) == first ? first : -1;
}

bool UniCombo_SelectItem(TCustomComboBox* Combo, TUniStrings* Items, const WideString& Text,
                         bool UniqueMatchOnly, bool PreserveDataEntryCase)
{
    // Always searched from the top (-1).
    const int index = UniCombo_FindItem(Combo, Text, -1, UniqueMatchOnly);
    if (index < 0)
        return false;
    const WideString item = Items->Get(index);
    // Decided before SetItemIndex changes both the index and the text. For csDropDown the edit
    // text can differ from the item at the same index, so the change is judged on the text.
    const bool changed =
        Combo->GetStyle() == csDropDown ? item != UniControl_GetText(Combo) : index != Combo->GetItemIndex();
    Combo->SetItemIndex(index);
    if (HasEditLine(Combo)) {
        // Text "ap" and item "Apple" show "ap" + "ple" = "apple". SelStart 2 and SelLength 3 then
        // select "ple", so the next key replaces the completion.
        const WideString shown =
            PreserveDataEntryCase ? Text + item.substr(std::min(Text.size(), item.size())) : item;
        UniControl_SetText(Combo, shown);
        Combo->SetSelStart(int(Text.size()));
        Combo->SetSelLength(int(shown.size()) - int(Text.size()));
    }
    // Only this class's combo boxes get Click and Change (the friend declaration gives access),
    // and only when the choice changed.
    if (changed) {
        if (auto* uni = dynamic_cast<TUniCustomComboBox*>(Combo)) {
            uni->Click();
            uni->Change();
        }
    }
    return true;
}

// The text and its selection are read before the list opens and written back after it.
void UniCombo_DropDown_PreserveSelection(TCustomComboBox* Combo)
{
    const WideString text = UniControl_GetText(Combo);
    const int start = Combo->GetSelStart();
    const int length = Combo->GetSelLength();
    Combo->SetDroppedDown(true);
    UniControl_SetText(Combo, text);
    Combo->SetSelStart(start);
    Combo->SetSelLength(length);
}

void UniCombo_AutoSearchKeyPress(TCustomComboBox* Combo, TUniStrings* Items, TMessage& Message,
                                 WideString& FilterText, int64_t& LastKeyTime)
{
    // The wide character, unpacked from the form MakeWMCharMsgSafeForAnsi gives WM_CHAR.
    WideChar ch = GetWideCharFromWMCharMsg(Message);
    switch (ch) {
    // Backspace shortens the search text by one character, and the key still goes on to the
    // window.
    case 8:
        if (!FilterText.empty())
            FilterText.pop_back();
        break;
    // Tab closes a list that auto-drop-down opened.
    case 9:
        if (Combo->GetAutoDropDown() && Combo->GetDroppedDown())
            Combo->SetDroppedDown(false);
        break;
    // Escape goes on unchanged and leaves the search text alone.
    case 27:
        break;
    default: {
        if (Combo->GetAutoDropDown() && !Combo->GetDroppedDown())
            Combo->SetDroppedDown(true);
        const int64_t now = UniCombo_TickCount();
        // A monotonic clock: no wrap to compare across.
        if (now - LastKeyTime >= UniComboAutoSearchDelay)
            FilterText.clear();
        // With a 1250 ms delay, keys at 0, 400 and 2000 ms: the first two build a two-letter
        // search, and the third starts anew.
        LastKeyTime = now;
        // FilterText grows only when the longer text matches. A key that matches nothing leaves it
        // as it was and reaches the window.
        if (UniCombo_SelectItem(Combo, Items, FilterText + ch, false, true)) {
            FilterText += ch;
            // 0 tells Dispatch the key was used.
            ch = 0;
        }
        break;
    }
    }
    // Writes the character, perhaps zeroed, back in packed form.
    SetWideCharForWMCharMsg(Message, ch);
}

void UniCombo_AutoCompleteKeyPress(TCustomComboBox* Combo, TUniStrings* Items, TMessage& Message,
                                   bool UniqueMatchOnly, bool PreserveDataEntryCase)
{
    if (!HasEditLine(Combo))
        throw EUniInternalError("Internal Error: UniCombo_AutoCompleteKeyPress is only for csSimple and "
                                "csDropDown style combo boxes.");
    WideChar ch = GetWideCharFromWMCharMsg(Message);
    switch (ch) {
    case 8:
    // Deleting keys pass on without completion.
    case 27:
        break;
    case 9:
        if (Combo->GetAutoDropDown() && Combo->GetDroppedDown())
            Combo->SetDroppedDown(false);
        break;
    default: {
        // Opens the list without losing the selection that the next lines read.
        if (Combo->GetAutoDropDown() && !Combo->GetDroppedDown())
            UniCombo_DropDown_PreserveSelection(Combo);
        // The key replaces the selection, so the new text is what stands before it plus the key.
        // Text "apple" with "ple" selected (start 2) and key 'r' gives "apr".
        const WideString text = UniControl_GetText(Combo);
        const int start = Combo->GetSelStart();
        // Only what is typed at the end completes.
        if (start + Combo->GetSelLength() == int(text.size()) &&
            UniCombo_SelectItem(Combo, Items, text.substr(0, size_t(start)) + ch, UniqueMatchOnly,
                                PreserveDataEntryCase))
            ch = 0;
        break;
    }
    }
    // The character goes back packed, 0 when completion used it.
    SetWideCharForWMCharMsg(Message, ch);
}

// ------------------------------------------------------- TUniCustomComboBox

TUniCustomComboBox::TUniCustomComboBox(TComponent* AOwner)
    : TUniWinWide<TCustomComboBox>(AOwner), Items(new TUniComboBoxStrings(this))
{
}

TUniCustomComboBox::~TUniCustomComboBox()
{
    // Items is owned here; the constructor made it.
    delete Items;
}

void TUniCustomComboBox::AddItem(const WideString& Item, TObject* AObject)
{
    // Goes through the wide list, not the 8-bit AddItem.
    Items->AddObject(Item, AObject);
}

void TUniCustomComboBox::CopySelection(TCustomListControl* Destination)
{
    const int index = GetItemIndex();
    // Nothing is copied without a destination or a selection.
    if (Destination && index >= 0)
        WideListControl_AddItem(Destination, Items->Get(index), Items->GetObject(index));
}

void TUniCustomComboBox::CreateWnd()
{
    // The items come back before the text (a drop-down list shows only an
    // item's text) and before the selected index.
    const WideString text = UniControl_GetText(this);
    // Taken and cleared before the base CreateWnd, so only the code below applies it, after
    // GiveItemsToWindow.
    const int index = SaveItemIndex;
    SaveItemIndex = -1;
    TCustomComboBox::CreateWnd();
    // A window that is not Unicode gets its items and text from the base class.
    if (!IsWindowUnicode(WindowHandle()))
        return;
    Items->GiveItemsToWindow();
    if (index != -1 && Items->GetCount() > 0)
        Perform(CB_SETCURSEL, WPARAM(std::min(index, Items->GetCount() - 1)), 0);
    // A drop-down list chosen before its window existed shows that item: the
    // text kept from then is empty and would choose none again.
    if (GetStyle() != csDropDownList || GetItemIndex() < 0)
        UniControl_SetText(this, UniControl_GetStoredText(this, text));
}

void TUniCustomComboBox::DestroyWnd()
{
    // When the control itself is going, nothing is kept for a next window.
    if (ComponentState & csDestroying) {
        TCustomComboBox::DestroyWnd();
        return;
    }
    // Text and index are read while the window still holds them. KeepWindowItems copies the items
    // out before the base class destroys the window.
    const WideString text = UniControl_GetText(this);
    const int index = GetItemIndex();
    Items->KeepWindowItems();
    TCustomComboBox::DestroyWnd();
    // Set after the base call, so these are the values CreateWnd finds.
    SaveItemIndex = index;
    UniControl_SetStoredText(this, text);
}

void TUniCustomComboBox::Dispatch(TMessage& Message)
{
    if (Message.Msg != WM_CHAR) {
        TUniWinWide<TCustomComboBox>::Dispatch(Message);
        return;
    }
    // Drop-down list: auto-search may zero the key, and the window gets it only if a character is
    // left.
    if (!HasEdit()) {
        if (GetAutoComplete())
            UniCombo_AutoSearchKeyPress(this, Items, Message, FilterText, LastKeyTime);
        if (GetWideCharFromWMCharMsg(Message) != 0)
            TUniWinWide<TCustomComboBox>::Dispatch(Message);
        return;
    }
    // The edit line: the 8-bit key handlers first, then completion, then
    // the window; a key consumed on the way goes no further.
    if (DoKeyPress(Message))
        return;
    // Completion works on a copy, so Message keeps the original key for DefaultHandler while the
    // copy shows whether completion used it.
    TMessage copy = Message;
    DoEditCharMsg(copy);
    const WideChar ch = GetWideCharFromWMCharMsg(copy);
    if (ch == 0)
        return;
    // Enter or Escape with the list open only closes it.
    if ((ch == 13 || ch == 27) && GetDroppedDown()) {
        SetDroppedDown(false);
        return;
    }
    // Only a key unused on the way reaches the window, as the original message.
    DefaultHandler(Message);
}

void TUniCustomComboBox::DoEditCharMsg(TMessage& Message)
{
    // Subclasses choose the completion options by overriding the two getters.
    if (GetAutoComplete())
        UniCombo_AutoCompleteKeyPress(this, Items, Message, GetAutoComplete_UniqueMatchOnly(),
                                      GetAutoComplete_PreserveDataEntryCase());
}

void TUniCustomComboBox::CNCommand(TMessage& Message)
{
    // Only selection changes are handled here.
    if (Message.WParamHi() != CBN_SELCHANGE) {
        TCustomComboBox::CNCommand(Message);
        return;
    }
    const int index = GetItemIndex();
    // The edit line is given the wide item before Click and Select, so handlers read the whole
    // item.
    if (index >= 0)
        UniControl_SetText(this, Items->Get(index));
    Click();
    Select();
}
