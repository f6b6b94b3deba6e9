#pragma once
// TFormLabelData: "Label data". The data of the active label that is not an
// object: title, author, description, print quantity, size in millimetres,
// and two optional sets of values kept with the label: its printer (a
// favourite) and its print settings (speed and density).
#include "link/Favourites.h"
#include "widgets/controls/UniForms.h"

#include <functional>

class TFormLabel;
class TUniLabeledEdit;
class TUniButton;
class TUniCheckBox;
class TPanel;
class TLabel;
class TUniLabel;
class TImage;

class TFormLabelData : public TUniForm {
    Q_OBJECT
public:
    explicit TFormLabelData(TComponent* AOwner);

    TUniLabeledEdit* LabeledEditLabelTitle = nullptr;
    TUniLabeledEdit* LabeledEditLabelAuthor = nullptr;
    TUniLabeledEdit* LabeledEditLabelDescription = nullptr;
    TUniLabeledEdit* LabeledEditPrintQuantity = nullptr;
    TUniLabeledEdit* LabeledEditWidthMM = nullptr;
    TUniLabeledEdit* LabeledEditHeightMM = nullptr;
    TUniButton* ButtonReadFromPrinter = nullptr;
    TUniCheckBox* CheckBoxStoreCommunicationSettings = nullptr;
    TPanel* _PanelStoreSettings = nullptr;
    // The favourite's name, in any letters.
    TUniLabel* _LabelFavouriteName = nullptr;
    TLabel* _LabelFavouritePrinter = nullptr;
    TLabel* _LabelFavouriteAddress = nullptr;
    TLabel* _LabelFavouriteSettings = nullptr;
    TLabel* _LabelFavouriteTimeout = nullptr;
    TUniButton* ButtonChooseSetup = nullptr;
    TUniCheckBox* CheckBoxStoreParameters = nullptr;
    TPanel* _PanelStoreParameters = nullptr;
    TImage* _ImageSpeed = nullptr;
    TUniLabeledEdit* LabeledEditSpeed = nullptr;
    TUniLabeledEdit* LabeledEditDensity = nullptr;
    TUniButton* ButtonParametersOK = nullptr;
    TUniButton* ButtonCancel = nullptr;

    // Hooks of the windows above: the favourites window chosen modally (true
    // with a favourite chosen), and a printer's geometry from "Printers.ini"
    // (label height and printhead width in tenths of a millimetre; false for
    // an unknown printer). Without them "Choose printer" and the geometry do
    // nothing.
    std::function<bool(TFavourite& chosen)> ChooseFavourite;
    std::function<bool(const AnsiString& printer, int& labelHeight, int& printheadWidth)> PrinterGeometry;

    // Fills the dialog from a label, and writes it back (after OK, whose
    // checks make every value fit).
    void LoadLabelData(const TFormLabel& label);
    void StoreLabelData(TFormLabel& label);

    void FormShow(TObject* Sender);
    void ButtonReadFromPrinterClick(TObject* Sender);
    void CheckBoxStoreCommunicationSettingsClick(TObject* Sender);
    void ButtonChooseSetupClick(TObject* Sender);
    void CheckBoxStoreParametersClick(TObject* Sender);
    void ButtonParametersOKClick(TObject* Sender);

private:
    void ShowFavourite(const TFavourite& favourite);
    // The favourite the panel shows, as the label is to keep it.
    TFavourite ChosenFavourite;
    void TakeGeometry(const AnsiString& printer);
    bool Loading = false;
};

extern TFormLabelData* FormLabelData;
