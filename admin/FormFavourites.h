#pragma once
// TFormFavourites: "Printers". Lists the favourite printers (named
// connections), creates, edits, deletes and selects them, and keeps them in
// "Port.ini". Its list is the program's favourites list for the whole run.
#include "widgets/controls/UniForms.h"

class TUniListView;
class TListItem;
class TUniButton;
class TUniLabel;
class TFavouriteList;
class TFormCommunications;

class TFormFavourites : public TUniForm {
    Q_OBJECT
public:
    explicit TFormFavourites(TComponent* AOwner);
    ~TFormFavourites() override;

    TUniListView* ListViewFavourites = nullptr;
    TUniButton* ButtonNew = nullptr;
    TUniButton* ButtonEdit = nullptr;
    TUniButton* ButtonDelete = nullptr;
    TUniButton* ButtonSelected = nullptr;
    TUniLabel* LabelCurrent = nullptr;
    TUniLabel* _LabelFavourite = nullptr;

    // The list shown and the editor of one favourite.
    TFavouriteList* Favourites;
    TFormCommunications* Communications = nullptr;
    // Set when the list was changed since the window was shown.
    uint8_t Modified = 0;

    // Empties the list and reads "Port.ini".
    void LoadFavourites();
    // Writes the list to "Port.ini"; says so when it cannot.
    void SaveFavourites();
    // Takes the favourite from the communications window into row `item`
    // (-1: a new row).
    void StoreFavourite(int item);
    // The row chosen, -1 for none.
    int SelectedRow();
    // The name of the chosen row (empty for none).
    WideString SelectedName();
    // Shows the window modally with `current` beside "Current": the printer
    // the caller chooses for (the program's current printer, or a monitor
    // tile's). Every caller names it, so the field never keeps another's.
    int ShowModalFor(const WideString& current);

    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void ButtonNewClick(TObject* Sender);
    void ButtonEditClick(TObject* Sender);
    void ButtonDeleteClick(TObject* Sender);
    void ListViewFavouritesSelectItem(TObject* Sender, TListItem* Item, bool Selected);
    void ButtonSelectedClick(TObject* Sender);

private:
    // Shows the list's rows again.
    void ShowRows();
    void EnableRowButtons();
};

extern TFormFavourites* FormFavourites;
