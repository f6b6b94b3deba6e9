/*
 * Keeps the wide texts of a tab control in step with the class library's 8-bit tab list, and makes
 * page controls show the wide captions of Unicode sheets, including sheets made for docked
 * controls. TUniTabStrings checks indexes against the 8-bit list, which owns the count and the
 * objects. Its Wide vector can be shorter than that list; a tab without a wide entry reads as its
 * 8-bit text widened. Put, Insert and Delete change the wide entries before the 8-bit list,
 * because the 8-bit change leads the control to read the texts back.
 */
#include "widgets/controls/UniTabControl.h"

#include "platform/gui/controls/FormBase.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "widgets/core/SyncedWideStrings.h"

namespace {

// Format strings for the range errors. Each %d receives the index, and the %s receives the tab
// text in 8-bit form.
const char* const sTabFailRetrieve = "Failed to retrieve tab at index %d";
const char* const sTabFailSet = "Failed to set tab \"%s\" at index %d";

[[noreturn]] void FailSet(const WideString& S, int Index)
{
    // The message takes the 8-bit form of the text, since Format works on 8-bit strings.
    throw EListError(Format(sTabFailSet, {WideToAnsi(S), Index}));
}

} // namespace

// ------------------------------------------------------------ TUniTabStrings

WideString TUniTabStrings::Get(int Index) const
{
    // Checked against the 8-bit list, which alone holds the true tab count.
    if (Index < 0 || Index >= AnsiTabs->Count())
        throw EListError(Format(sTabFailRetrieve, {Index}));
    // A tab added to the 8-bit list directly has no wide entry, so its 8-bit text is widened.
    if (size_t(Index) >= Wide.size())
        return AnsiToWide(AnsiTabs->Get(Index));
    return GetSyncedWideString(Wide[size_t(Index)], AnsiTabs->Get(Index));
}

void TUniTabStrings::Put(int Index, const WideString& S)
{
    if (Index < 0 || Index >= AnsiTabs->Count())
        FailSet(S, Index);
    // Pads with empty entries so Index is addressable. For example, with 2 wide entries and 5
    // tabs, Wide grows to 5.
    if (Wide.size() < size_t(AnsiTabs->Count()))
        Wide.resize(size_t(AnsiTabs->Count()));
    // The wide text first: the 8-bit change makes the control ask for it.
    Wide[size_t(Index)] = S;
    AnsiTabs->Put(Index, WideToAnsi(S));
    // Has the control re-read the tabs, since Put changes the text of a tab that already exists.
    Control->TabsChanged();
}

void TUniTabStrings::Insert(int Index, const WideString& S)
{
    if (Index < 0 || Index > AnsiTabs->Count())
        FailSet(S, Index);
    // Pads up to Index so the insert lands at the right place. For example, with 1 wide entry and
    // Index 3, Wide is padded to 3 and the new text becomes the fourth entry.
    if (Wide.size() < size_t(Index))
        Wide.resize(size_t(Index));
    Wide.insert(Wide.begin() + Index, S);
    // If the 8-bit insert throws, the wide entry just added is removed again, keeping both lists
    // at the same positions.
    try {
        AnsiTabs->Insert(Index, WideToAnsi(S));
    } catch (...) {
        Wide.erase(Wide.begin() + Index);
        throw;
    }
}

void TUniTabStrings::Clear()
{
    Wide.clear();
    AnsiTabs->Clear();
}

void TUniTabStrings::Delete(int Index)
{
    // The wide text goes first: the 8-bit change makes the control ask for
    // the texts that stay.
    if (Index >= 0 && Index < AnsiTabs->Count() && size_t(Index) < Wide.size())
        Wide.erase(Wide.begin() + Index);
    AnsiTabs->Delete(Index);
}

void TUniTabStrings::SetUpdateState(bool Updating)
{
    // Update nesting is forwarded to the 8-bit list, which does the actual repainting.
    if (Updating)
        AnsiTabs->BeginUpdate();
    else
        AnsiTabs->EndUpdate();
}

// ------------------------------------------------------ TUniCustomTabControl

TUniCustomTabControl::TUniCustomTabControl(TComponent* AOwner)
    : TUniTabWide<TTabControl>(AOwner),
      WideTabs(std::make_unique<TUniTabStrings>(this, TTabControl::GetTabs()))
{
}

TUniCustomTabControl::~TUniCustomTabControl() = default;

// ----------------------------------------------------------- TUniPageControl

WideString TUniPageControl::TabText(int Index)
{
    // Sheets that are not Unicode sheets fall back to the class library's 8-bit caption.
    if (auto* sheet = dynamic_cast<TUniTabSheet*>(TabSheet(Index)))
        return sheet->GetCaption();
    return TPageControl::TabText(Index);
}

void TUniPageControl::NameDockSheet(TTabSheet* Sheet, TControl* Client)
{
    auto* sheet = dynamic_cast<TUniTabSheet*>(Sheet);
    // Only a docked form on a Unicode sheet gives its wide text. Any other pairing is named the
    // 8-bit way.
    if (sheet && dynamic_cast<TFormBase*>(Client))
        sheet->SetCaption(UniControl_GetText(Client));
    else
        TPageControl::NameDockSheet(Sheet, Client);
}

void TUniPageControl::DockClientTextChanged(TTabSheet* Sheet, TControl* Client, const TDockNotifyRec& Notify)
{
    auto* sheet = dynamic_cast<TUniTabSheet*>(Sheet);
    if (!sheet) {
        TPageControl::DockClientTextChanged(Sheet, Client, Notify);
        return;
    }
    // The notify record says whether LParam points to UTF-16 text. Otherwise it is read as an
    // 8-bit string through the code page, and a zero LParam gives an empty text.
    const WideString text = Notify.WideText ? WideString(reinterpret_cast<const WideChar*>(Notify.MsgLParam))
                            : Notify.MsgLParam ? AnsiToWide(reinterpret_cast<const char*>(Notify.MsgLParam))
                                               : WideString();
    // When there is no line break, find_first_of gives npos and the whole text stays. For example,
    // "Log\r\nmore" becomes "Log".
    sheet->SetCaption(text.substr(0, text.find_first_of(u"\r\n")));
}
