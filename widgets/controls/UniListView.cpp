/*
 * Keeps wide texts beside the class library's 8-bit texts for list view columns, item captions and
 * sub-items, and lets the view show, sort, edit and search with the wide ones. Reads compare the
 * wide copy with the 8-bit text and widen the 8-bit text when they differ. Every wide write runs
 * inside a TWideItemChange, which raises the view's change depth. While the depth is above zero,
 * Change and the getters do not copy the 8-bit text that is being written back over the wide copy.
 * TWideSubItems copies each change to the 8-bit sub-items too, except while GetSubItems rebuilds
 * the wide list from them. FindCaption parks its wide text in ParkedFindText, and OwnerDataFind
 * uses it while the class library searches an owner-data list.
 */
#include "widgets/controls/UniListView.h"

#include "platform/gui/graphics/AnsiText.h"
#include "widgets/controls/UniToolBar.h"
#include "widgets/core/SyncedWideStrings.h"
#include "widgets/core/UniErrors.h"

#include <QFontMetrics>
#include <QString>

namespace {

// Captions compare as the search of the system's list view does: without case.
QString Folded(const WideString& S)
{
    return QString::fromStdU16String(S).toCaseFolded();
}

} // namespace

// ------------------------------------------------------------ TUniListColumn

WideString TUniListColumn::GetCaption()
{
    return GetSyncedWideString(WideCaptionText, TListColumn::GetCaption());
}

void TUniListColumn::SetCaption(const WideString& Value)
{
    // The lambda writes the 8-bit caption through the base class, not through this class's
    // overload.
    SetSyncedWideString(Value, WideCaptionText, TListColumn::GetCaption(),
                        [this](const AnsiString& A) { TListColumn::SetCaption(A); });
}

void TUniListColumn::Assign(TPersistent* Source)
{
    // The base Assign copies the 8-bit caption first; setting the wide caption afterwards lets a
    // Unicode source keep characters that its 8-bit caption cannot hold.
    TListColumn::Assign(Source);
    if (auto* column = qobject_cast<TUniListColumn*>(Source))
        SetCaption(column->GetCaption());
    else if (auto* plain = qobject_cast<TListColumn*>(Source))
        SetCaption(AnsiToWide(plain->GetCaption()));
}

void TUniListColumn::DefineProperties(TFiler* Filer)
{
    TListColumn::DefineProperties(Filer);
    UniPersistent_AfterInherited_DefineProperties(Filer, this);
}

TUniListColumns::TUniListColumns(TCustomListView* ListView) : TListColumns(ListView)
{
    // Makes the collection create TUniListColumn, which is why Add and Items can use static_cast.
    SetItemClass(&TUniListColumn::staticMetaObject, FactoryOf<TUniListColumn>());
}

// ------------------------------------------------------------- TWideSubItems

TStrings* TWideSubItems::Ansi() const
{
    // The base getter is named explicitly because TUniListItem::GetSubItems hides it and returns
    // this wide list.
    return Owner->TListItem::GetSubItems();
}

void TWideSubItems::InsertItem(int Index, const WideString& S, TObject* AObject)
{
    // The guard lasts until return, so a Change raised by the 8-bit insert does not read the
    // sub-items back half-made.
    const TWideItemChange change(Owner->ListView());
    TUniStringList::InsertItem(Index, S, AObject);
    // GetSubItems sets SkipAnsiMirror while it rebuilds from the 8-bit list, which already holds
    // these texts.
    if (!SkipAnsiMirror)
        Ansi()->InsertObject(Index, WideToAnsi(S), AObject);
}

void TWideSubItems::Put(int Index, const WideString& S)
{
    const TWideItemChange change(Owner->ListView());
    TUniStringList::Put(Index, S);
    if (!SkipAnsiMirror)
        Ansi()->Put(Index, WideToAnsi(S));
}

TObject* TWideSubItems::GetObject(int Index) const
{
    if (Index < 0 || Index >= GetCount())
        TUniStringList::GetObject(Index); // raises the list's error
    TStrings* ansi = Ansi();
    // Objects live only in the 8-bit list; a wide index past that list's end gives nullptr.
    return Index < ansi->Count() ? ansi->GetObject(Index) : nullptr;
}

void TWideSubItems::PutObject(int Index, TObject* AObject)
{
    const TWideItemChange change(Owner->ListView());
    if (Index < 0 || Index >= GetCount())
        TUniStringList::PutObject(Index, AObject); // raises the list's error
    TStrings* ansi = Ansi();
    // When the 8-bit list is shorter than the wide one, no object is stored. SkipAnsiMirror is not
    // checked here.
    if (Index < ansi->Count())
        ansi->PutObject(Index, AObject);
}

void TWideSubItems::Clear()
{
    const TWideItemChange change(Owner->ListView());
    TUniStringList::Clear();
    if (!SkipAnsiMirror)
        Ansi()->Clear();
}

void TWideSubItems::Delete(int Index)
{
    const TWideItemChange change(Owner->ListView());
    TUniStringList::Delete(Index);
    if (!SkipAnsiMirror)
        Ansi()->Delete(Index);
}

void TWideSubItems::Exchange(int Index1, int Index2)
{
    const TWideItemChange change(Owner->ListView());
    TUniStringList::Exchange(Index1, Index2);
    if (!SkipAnsiMirror)
        Ansi()->Exchange(Index1, Index2);
}

void TWideSubItems::SetUpdateState(bool Updating)
{
    const TWideItemChange change(Owner->ListView());
    TUniStringList::SetUpdateState(Updating);
    // The update state always goes to both lists, whatever SkipAnsiMirror is.
    if (Updating)
        Ansi()->BeginUpdate();
    else
        Ansi()->EndUpdate();
}

// -------------------------------------------------------------- TUniListItem

TUniListItem::TUniListItem(TListItems* Owner) : TListItem(Owner), WideSubItems(new TWideSubItems(this)) {}

TUniListItem::~TUniListItem()
{
    delete WideSubItems;
}

TUniCustomListView* TUniListItem::ListView() const
{
    // The cast gives nullptr when the view is not a TUniCustomListView, and then the guards and
    // ChangingWideItem checks do nothing.
    return dynamic_cast<TUniCustomListView*>(TListItem::ListView());
}

WideString TUniListItem::GetCaption()
{
    // A wide change under way takes no half-made 8-bit caption back.
    if (TUniCustomListView* view = ListView(); view && view->ChangingWideItem())
        return WideCaptionText;
    return GetSyncedWideString(WideCaptionText, TListItem::GetCaption());
}

void TUniListItem::SetCaption(const WideString& Value)
{
    const TWideItemChange change(ListView());
    SetSyncedWideString(Value, WideCaptionText, TListItem::GetCaption(),
                        [this](const AnsiString& A) { TListItem::SetCaption(A); });
}

TWideSubItems* TUniListItem::GetSubItems() const
{
    TStrings* ansi = TListItem::GetSubItems();
    TWideSubItems* wide = WideSubItems;
    // A wide change under way takes no half-made 8-bit sub-items back.
    if (TUniCustomListView* view = ListView(); view && view->ChangingWideItem())
        return wide;
    // Equal counts, and every wide text narrowing to the 8-bit text at the same place, leave the
    // wide list untouched.
    bool same = wide->Count() == ansi->Count();
    for (int i = 0; same && i < ansi->Count(); ++i)
        same = WideToAnsi(wide->Get(i)) == ansi->Get(i);
    if (!same) {
        // Only the wide list is written during the rebuild, because the 8-bit list is its source.
        wide->SkipAnsiMirror = true;
        WideString kept;
        try {
            for (int i = 0; i < ansi->Count(); ++i) {
                const AnsiString text = ansi->Get(i);
                // A wide text that still narrows to the 8-bit text is kept; otherwise the 8-bit
                // text is widened. Example: with 8-bit ["a","x"] and wide ["a","b","c"], the
                // result is "a" kept, the widened "x", and "c" trimmed.
                const bool keep = i < wide->Count() && WideToAnsi(kept = wide->Get(i)) == text;
                const WideString value = keep ? kept : AnsiToWide(text);
                if (i < wide->Count())
                    wide->Put(i, value);
                else
                    wide->AddObject(value, ansi->GetObject(i));
            }
            while (wide->Count() > ansi->Count())
                wide->Delete(wide->Count() - 1);
        } catch (...) {
            // The flag is reset on a throw too; otherwise later changes would stop reaching the
            // 8-bit list.
            wide->SkipAnsiMirror = false;
            throw;
        }
        wide->SkipAnsiMirror = false;
    }
    return wide;
}

void TUniListItem::SetSubItems(TWideStrings* Value)
{
    if (Value)
        WideSubItems->Assign(Value);
}

WideString TUniListItem::SubItemText(int Index)
{
    TStrings* ansi = TListItem::GetSubItems();
    // Range and text are taken from the 8-bit list, so a sub-item that exists only in the wide
    // list gives empty text.
    if (Index < 0 || Index >= ansi->Count())
        return WideString();
    const AnsiString text = ansi->Get(Index);
    if (Index < WideSubItems->Count()) {
        WideString wide = WideSubItems->Get(Index);
        // This only reads, unlike GetSubItems, so DisplayText can call it without rewriting the
        // wide list.
        if (WideToAnsi(wide) == text)
            return wide;
    }
    return AnsiToWide(text);
}

void TUniListItem::Assign(TPersistent* Source)
{
    auto* item = qobject_cast<TUniListItem*>(Source);
    if (!item) {
        // A source that is not a Unicode item is copied only by the base class.
        TListItem::Assign(Source);
        return;
    }
    SetCaption(item->GetCaption());
    SetData(item->GetData());
    SetImageIndex(item->GetImageIndex());
    SetIndent(item->GetIndent());
    SetOverlayIndex(item->GetOverlayIndex());
    SetStateIndex(item->GetStateIndex());
    // The source's wide sub-items as it shows them, objects with them.
    WideSubItems->BeginUpdate();
    WideSubItems->Clear();
    TStrings* from = item->TListItem::GetSubItems();
    for (int i = 0; i < from->Count(); ++i)
        WideSubItems->AddObject(item->SubItemText(i), from->GetObject(i));
    WideSubItems->EndUpdate();
    SetChecked(item->GetChecked());
}

// -------------------------------------------------------- TUniCustomListView

TUniCustomListView::TUniCustomListView(TComponent* AOwner) : TUniWinWide<TCustomListView>(AOwner) {}

void TUniCustomListView::CreateWindowHandle(const TCreateParams& Params)
{
    CreateUnicodeHandle_ComCtl(this, Params, u"SysListView32");
}

TListItems* TUniCustomListView::CreateListItems()
{
    return new TUniListItems(this);
}

TListColumns* TUniCustomListView::CreateListColumns()
{
    return new TUniListColumns(this);
}

TListItem* TUniCustomListView::CreateListItem()
{
    // This is the default class; OnCreateItemClass may replace it or clear it.
    TListItemClass itemClass = [](TListItems* Owner) -> TListItem* { return new TUniListItem(Owner); };
    if (OnCreateItemClass)
        OnCreateItemClass(this, itemClass);
    // The unique_ptr deletes the new item if the check below throws.
    std::unique_ptr<TListItem> item(itemClass ? itemClass(GetItems()) : nullptr);
    // A cleared class (nullptr) fails this check too.
    if (!dynamic_cast<TUniListItem*>(item.get()))
        throw EUniInternalError(
            "Internal Error: OnCreateItemClass.ItemClass must inherit from TUniListItem.");
    return item.release();
}

void TUniCustomListView::Change(TListItem* Item, TItemChange What)
{
    // Only text changes not made by a wide setter are taken in. The getters are called for their
    // syncing, and their results are not used.
    if (What == ctText && !ChangingWideItem())
        if (auto* item = dynamic_cast<TUniListItem*>(Item)) {
            item->GetCaption();
            item->GetSubItems();
        }
    // OnChange runs after the sync, so it reads wide copies that already match.
    TCustomListView::Change(Item, What);
}

void TUniCustomListView::BeginChangingWideItem()
{
    ++WideChangeDepth;
}

void TUniCustomListView::EndChangingWideItem()
{
    if (WideChangeDepth > 0)
        --WideChangeDepth;
}

WideString TUniCustomListView::DisplayText(TListItem* Item, int SubItem)
{
    auto* item = dynamic_cast<TUniListItem*>(Item);
    if (!item)
        return TCustomListView::DisplayText(Item, SubItem);
    // Column 0 is the caption; SubItem n reads sub-item n-1, so SubItem 2 gives SubItemText(1).
    return SubItem == 0 ? item->GetCaption() : item->SubItemText(SubItem - 1);
}

WideString TUniCustomListView::ColumnText(int Index)
{
    if (Index < 0 || Index >= GetColumns()->Count())
        return WideString();
    return Column(Index)->GetCaption();
}

int TUniCustomListView::CompareItems(TListItem* Item1, TListItem* Item2, int Data)
{
    if (TCustomListView::OnCompare)
        return TCustomListView::CompareItems(Item1, Item2, Data);
    // Data is not used here; locale-aware comparison of the captions gives a negative, zero or
    // positive result.
    return QString::localeAwareCompare(QString::fromStdU16String(DisplayText(Item1, 0)),
                                       QString::fromStdU16String(DisplayText(Item2, 0)));
}

void TUniCustomListView::Edited(TListItem* Item, const WideString& Text)
{
    auto* item = dynamic_cast<TUniListItem*>(Item);
    if (!item) {
        TCustomListView::Edited(Item, Text);
        return;
    }
    // Copied because a handler may change the text.
    WideString text = Text;
    if (OnEdited) {
        OnEdited(this, item, text);
    } else if (TCustomListView::OnEdited) {
        AnsiString ansi = WideToAnsi(text);
        TCustomListView::OnEdited(this, item, ansi);
        // The 8-bit handler edits the narrowed text, so characters the code page lacks are lost
        // when it is widened back.
        text = AnsiToWide(ansi);
    }
    // The caption is set in every case, even when no handler changed the text.
    item->SetCaption(text);
}

TUniListItem* TUniCustomListView::FindCaption(int StartIndex, const WideString& Value, bool Partial,
                                              bool Inclusive, bool Wrap)
{
    if (GetOwnerData()) {
        // The class library asks OwnerDataFind, which takes the parked text.
        const WideString* parked = ParkedFindText;
        // The previous pointer is saved, so a nested FindCaption gives the outer search its text
        // back.
        ParkedFindText = &Value;
        try {
            TListItem* found =
                TCustomListView::FindCaption(StartIndex, WideToAnsi(Value), Partial, Inclusive, Wrap);
            ParkedFindText = parked;
            return static_cast<TUniListItem*>(found);
        } catch (...) {
            ParkedFindText = parked;
            throw;
        }
    }
    TUniListItems* items = GetItems();
    const int count = items->Count();
    // A search that is not inclusive starts one past StartIndex, and negative starts become 0.
    // StartIndex -1 gives 0; StartIndex 3 with Inclusive gives 3.
    const int first = std::max(Inclusive ? StartIndex : StartIndex + 1, 0);
    const QString wanted = Folded(Value);
    auto matches = [&](int r) {
        const QString caption = Folded(items->Item(r)->GetCaption());
        return Partial ? caption.startsWith(wanted) : caption == wanted;
    };
    for (int r = first; r < count; ++r)
        if (matches(r))
            return items->Item(r);
    // Wrapping goes from the top up to first, so no item is tested twice. With count 10 and first
    // 4, items 4..9 are tested, then 0..3.
    if (Wrap)
        for (int r = 0; r < std::min(first, count); ++r)
            if (matches(r))
                return items->Item(r);
    return nullptr;
}

int TUniCustomListView::OwnerDataFind(TItemFind Find, const AnsiString& FindString,
                                      const TPoint& FindPosition, void* FindData, int StartIndex,
                                      TSearchDirection Direction, bool Wrap)
{
    // ParkedFindText is set only during FindCaption; for other callers the 8-bit string is
    // widened.
    const WideString text = ParkedFindText ? *ParkedFindText : AnsiToWide(FindString);
    return OwnerDataFindW(Find, text, FindPosition, FindData, StartIndex, Direction, Wrap);
}

int TUniCustomListView::OwnerDataFindW(TItemFind Find, const WideString& FindString,
                                       const TPoint& FindPosition, void* FindData, int StartIndex,
                                       TSearchDirection Direction, bool Wrap)
{
    int index = -1;
    // The wide handler comes first and the 8-bit one gets the narrowed text. With neither handler
    // set, the answer is -1.
    if (OnDataFind)
        OnDataFind(this, Find, FindString, FindPosition, FindData, StartIndex, Direction, Wrap, index);
    else if (TCustomListView::OnDataFind)
        TCustomListView::OnDataFind(this, Find, WideToAnsi(FindString), FindPosition, FindData, StartIndex,
                                    Direction, Wrap, index);
    return index;
}

bool TUniCustomListView::OwnerDataFetch(TListItem* Item, TItemRequest Request)
{
    // The item is filled afresh: no wide text of the item asked before.
    if (auto* item = dynamic_cast<TUniListItem*>(Item)) {
        item->WideCaptionText.clear();
        // Clear goes through TWideSubItems, so the 8-bit sub-items are emptied too before the
        // fetch fills them.
        item->GetSubItems()->Clear();
    }
    return OwnerDataFetchW(Item, Request);
}

bool TUniCustomListView::OwnerDataFetchW(TListItem* Item, TItemRequest Request)
{
    return TCustomListView::OwnerDataFetch(Item, Request);
}

int TUniCustomListView::StringWidth(const WideString& S)
{
    // Pixel width of the text in the control's font, measured with Qt.
    return QFontMetrics(GetFont()->ToQFont()).horizontalAdvance(QString::fromStdU16String(S));
}

void TUniCustomListView::AddItem(const WideString& Caption, TObject* AObject)
{
    // CreateListItem makes every item a TUniListItem, which makes this cast and the one in InfoTip
    // hold.
    TUniListItem* item = GetItems()->Add();
    item->SetCaption(Caption);
    item->SetData(AObject);
}

void TUniCustomListView::CopySelection(TCustomListControl* Destination)
{
    TUniListItems* items = GetItems();
    for (int i = 0; i < items->Count(); ++i) {
        TUniListItem* item = items->Item(i);
        // Only selected items are copied, in list order, with their data as the object.
        if (item->GetSelected())
            WideListControl_AddItem(Destination, item->GetCaption(), static_cast<TObject*>(item->GetData()));
    }
}

WideString TUniCustomListView::InfoTip(TListItem* Item)
{
    if (!OnInfoTipWide)
        return TCustomListView::InfoTip(Item);
    // The tip starts as CutCaption's wide text, and the handler may replace it.
    WideString tip = CutCaption(Item);
    OnInfoTipWide(this, static_cast<TUniListItem*>(Item), tip);
    return tip;
}
