/*
 * The window's rows are a view of Favourites->Items. Every change to that vector (load, store,
 * erase) is followed by ShowRows, which rebuilds the list and re-enables the row buttons from the
 * selection. New and Edit fill the communications window, show it modally and, on OK, copy its
 * settings into a row through StoreFavourite. Modified is cleared at each show and set to 1 by
 * New, Edit and Delete before they check anything, and closing writes the file only when it is 1.
 * Choosing a row ends the modal call with mrOk, so the caller can read SelectedName.
 */
#include "admin/FormFavourites.h"

#include "admin/FormCommunications.h"
#include "label/LabelFormBase.h"
#include "link/Favourites.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "platform/gui/comctrls/ListView.h"
#include "platform/rtl/Conversions.h"
#include "widgets/controls/CloseOnEscape.h"
#include "widgets/controls/UniListView.h"
#include "widgets/controls/UniStdCtrls.h"

TFormFavourites* FormFavourites = nullptr;

namespace {

// A new favourite starts as a network printer on this port with this time-out.
constexpr const char* NewFavouriteSettings = "1024";
constexpr const char* NewFavouriteTimeout = "10";

} // namespace

// Favourites points at FavouriteList rather than owning a list, so what is loaded or edited here
// is that shared list.
TFormFavourites::TFormFavourites(TComponent* AOwner)
    : TUniForm(AOwner, "FormFavourites"), Favourites(&FavouriteList)
{
    Bind(ListViewFavourites, "ListViewFavourites");
    Bind(ButtonNew, "ButtonNew");
    Bind(ButtonEdit, "ButtonEdit");
    Bind(ButtonDelete, "ButtonDelete");
    Bind(ButtonSelected, "ButtonSelected");
    Bind(LabelCurrent, "LabelCurrent");
    Bind(_LabelFavourite, "_LabelFavourite");
    OnShow = [this](TObject* s) { FormShow(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    ButtonNew->OnClick = [this](TObject* s) { ButtonNewClick(s); };
    ButtonEdit->OnClick = [this](TObject* s) { ButtonEditClick(s); };
    // A double-click on a row edits it, the same as the Edit button.
    ListViewFavourites->OnDblClick = [this](TObject* s) { ButtonEditClick(s); };
    ButtonDelete->OnClick = [this](TObject* s) { ButtonDeleteClick(s); };
    ButtonSelected->OnClick = [this](TObject* s) { ButtonSelectedClick(s); };
    ListViewFavourites->OnSelectItem = [this](TObject* s, TListItem* i, bool on) {
        ListViewFavouritesSelectItem(s, i, on);
    };
    CloseOnEscape(this);
}

TFormFavourites::~TFormFavourites()
{
    // The global is cleared only when it still names this window, so destroying another instance
    // leaves it alone.
    if (FormFavourites == this)
        FormFavourites = nullptr;
}

void TFormFavourites::ShowRows()
{
    TUniListItems* items = ListViewFavourites->GetItems();
    items->BeginUpdate();
    items->Clear();
    // After the name come printer, address, settings and time-out, in that order, so the list
    // view's columns must follow the same order.
    for (const TFavourite& favourite : Favourites->Items) {
        TUniListItem* item = items->Add();
        item->SetCaption(favourite.Name);
        TWideSubItems* sub = item->GetSubItems();
        for (const AnsiString* value :
             {&favourite.Printer, &favourite.Address, &favourite.Settings, &favourite.Timeout})
            sub->Add(AnsiToWide(*value));
    }
    items->EndUpdate();
    // Clear leaves no row chosen, so this disables Selected, Edit and Delete until a row is picked
    // again.
    EnableRowButtons();
}

void TFormFavourites::EnableRowButtons()
{
    const bool chosen = SelectedRow() >= 0;
    ButtonSelected->SetEnabled(chosen);
    ButtonEdit->SetEnabled(chosen);
    ButtonDelete->SetEnabled(chosen);
}

int TFormFavourites::SelectedRow()
{
    TListItem* item = ListViewFavourites->GetSelected();
    return item ? item->GetIndex() : -1;
}

WideString TFormFavourites::SelectedName()
{
    int row = SelectedRow();
    // A row index outside Items gives an empty name, just as having no row chosen does.
    return row >= 0 && row < int(Favourites->Items.size()) ? Favourites->Items[size_t(row)].Name
                                                           : WideString();
}

void TFormFavourites::LoadFavourites()
{
    Favourites->LoadFavourites();
    ShowRows();
}

void TFormFavourites::SaveFavourites()
{
    if (Favourites->SaveFavourites())
        return;
    // A read-only file was said once already.
    if (const WideString said = Favourites->NotKeptText(WideString(), true); !said.empty())
        LabelShowWarning(said);
}

void TFormFavourites::StoreFavourite(int item)
{
    Favourites->StoreFavourite(item, *Communications);
    ShowRows();
    // For a new favourite `item` is -1, so the check fails and no row is selected by this call.
    if (item >= 0 && item < ListViewFavourites->GetItems()->Count())
        ListViewFavourites->GetItems()->Item(item)->SetSelected(true);
}

int TFormFavourites::ShowModalFor(const WideString& current)
{
    _LabelFavourite->SetCaption(current);
    return ShowModal();
}

void TFormFavourites::FormShow(TObject*)
{
    // Printers the file would not take stay in the list for the session.
    if (Favourites->NotSaved)
        ShowRows();
    else
        LoadFavourites();
    // Reset after loading, so reading the file does not count as a change.
    Modified = 0;
}

void TFormFavourites::FormClose(TObject*, TCloseAction&)
{
    // The file is written only when New, Edit or Delete was pressed since the window was shown.
    if (Modified == 1)
        SaveFavourites();
}

void TFormFavourites::ButtonNewClick(TObject*)
{
    Modified = 1;
    // A new favourite's form starts as a network printer on port "1024" with time-out "10".
    Communications->NewConnection(NewFavouriteTimeout, NewFavouriteSettings);
    if (Communications->ShowModal() != mrOk)
        return;
    StoreFavourite(-1);
    // The list shows the new printer at once: a file that will not keep it
    // is said where it is added, not found out at the next start.
    if (const WideString said = Favourites->NotKeptText(Favourites->Items.back().Name, false); !said.empty())
        LabelShowWarning(said);
}

void TFormFavourites::ButtonEditClick(TObject*)
{
    Modified = 1;
    int row = SelectedRow();
    if (row < 0)
        return;
    // A copy, because StoreFavourite(row) later rewrites this element of Items.
    const TFavourite favourite = Favourites->Items[size_t(row)];
    Communications->ApplyConnection(favourite.Name, favourite.Printer, favourite.Timeout, favourite.Settings,
                                    favourite.Address);
    // Cancel leaves the row unchanged, but Modified is already 1, so closing still writes the
    // file.
    if (Communications->ShowModal() == mrOk)
        StoreFavourite(row);
}

void TFormFavourites::ButtonDeleteClick(TObject*)
{
    Modified = 1;
    int row = SelectedRow();
    if (row < 0)
        return;
    // The view's rows were built one for one from Items, so the view's row index is also the
    // vector index.
    Favourites->Items.erase(Favourites->Items.begin() + row);
    ShowRows();
}

void TFormFavourites::ListViewFavouritesSelectItem(TObject*, TListItem*, bool)
{
    EnableRowButtons();
}

void TFormFavourites::ButtonSelectedClick(TObject*)
{
    // Ends the modal call with mrOk. The button is enabled only while a row is chosen, so
    // SelectedName then gives a name.
    SetModalResult(mrOk);
}
