/*
 * Edits the label-wide data of a TFormLabel. LoadLabelData fills the controls with Loading set,
 * the two checkboxes show or hide their panels, and ButtonParametersOKClick checks size, speed,
 * density and favourite name before mrOk, after which StoreLabelData writes the values back. The
 * label keeps sizes in whole tenths of a millimetre; TenthsOfMm and MmText convert to and from the
 * millimetres shown. The favourite the label will keep lives in ChosenFavourite, set only through
 * ShowFavourite.
 */
#include "app/dialogs/FormLabelData.h"

#include "label/ScriptKeywords.h"
#include "localisation/MessageNumbers.h"

#include "app/dialogs/DialogSupport.h"
#include "label/FormLabel.h"
#include "label/MainWindowServices.h"
#include "link/PrinterLink.h"
#include "link/PrinterSelection.h"
#include "link/ReplyHelpers.h"
#include "localisation/MessageTexts.h"
#include "platform/gui/stdctrls/Image.h"
#include "platform/gui/stdctrls/Label.h"
#include "platform/gui/stdctrls/Panel.h"
#include "platform/os/CodePages.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatConv.h"
#include "platform/rtl/IntConv.h"
#include "platform/rtl/ShownText.h"
#include "widgets/controls/UniLabeledEdit.h"
#include "widgets/controls/UniStdCtrls.h"

#include <cmath>

TFormLabelData* FormLabelData = nullptr;

namespace {

// Upper limits in millimetres checked by OK; the lower limit is one tenth after rounding.
constexpr double MaxLabelHeightMm = 500;
constexpr double MaxLabelWidthMm = 2000;
// Speed and density written back when storing print settings is switched off.
constexpr const char* DefaultSpeed = "160";
constexpr const char* DefaultDensity = "50";

// Millimetres as the label keeps them: whole tenths.
int TenthsOfMm(double mm)
{
    // std::lround rounds halves away from zero: 12.34 mm gives 123, 12.36 gives 124, and 0.04
    // gives 0, which OK refuses.
    return int(std::lround(mm * 10));
}

AnsiString MmText(int tenths)
{
    // Back to millimetres for display: 123 tenths gives 12.3 as FloatToStr writes it.
    return FloatToStr(tenths * 0.1);
}

} // namespace

TFormLabelData::TFormLabelData(TComponent* AOwner) : TUniForm(AOwner, "FormLabelData")
{
    Bind(LabeledEditLabelTitle, "LabeledEditLabelTitle");
    Bind(LabeledEditLabelAuthor, "LabeledEditLabelAuthor");
    Bind(LabeledEditLabelDescription, "LabeledEditLabelDescription");
    Bind(LabeledEditPrintQuantity, "LabeledEditPrintQuantity");
    Bind(LabeledEditWidthMM, "LabeledEditWidthMM");
    Bind(LabeledEditHeightMM, "LabeledEditHeightMM");
    Bind(ButtonReadFromPrinter, "ButtonReadFromPrinter");
    Bind(CheckBoxStoreCommunicationSettings, "CheckBoxStoreCommunicationSettings");
    Bind(_PanelStoreSettings, "_PanelStoreSettings");
    Bind(_LabelFavouriteName, "_LabelFavouriteName");
    Bind(_LabelFavouritePrinter, "_LabelFavouritePrinter");
    Bind(_LabelFavouriteAddress, "_LabelFavouriteAddress");
    Bind(_LabelFavouriteSettings, "_LabelFavouriteSettings");
    Bind(_LabelFavouriteTimeout, "_LabelFavouriteTimeout");
    Bind(ButtonChooseSetup, "ButtonChooseSetup");
    Bind(CheckBoxStoreParameters, "CheckBoxStoreParameters");
    Bind(_PanelStoreParameters, "_PanelStoreParameters");
    Bind(_ImageSpeed, "_ImageSpeed");
    Bind(LabeledEditSpeed, "LabeledEditSpeed");
    Bind(LabeledEditDensity, "LabeledEditDensity");
    Bind(ButtonParametersOK, "ButtonParametersOK");
    Bind(ButtonCancel, "ButtonCancel");
    OnShow = [this](TObject* sender) { FormShow(sender); };
    ButtonReadFromPrinter->OnClick = [this](TObject* sender) { ButtonReadFromPrinterClick(sender); };
    CheckBoxStoreCommunicationSettings->OnClick = [this](TObject* sender) {
        CheckBoxStoreCommunicationSettingsClick(sender);
    };
    ButtonChooseSetup->OnClick = [this](TObject* sender) { ButtonChooseSetupClick(sender); };
    CheckBoxStoreParameters->OnClick = [this](TObject* sender) { CheckBoxStoreParametersClick(sender); };
    ButtonParametersOK->OnClick = [this](TObject* sender) { ButtonParametersOKClick(sender); };
}

void TFormLabelData::FormShow(TObject*)
{
    // Reading from the printer is hidden for model classes 2 and 3; speed and its image are hidden
    // for class 1.
    ButtonReadFromPrinter->SetVisible(PrinterModelClass != 2 && PrinterModelClass != 3);
    LabeledEditSpeed->SetVisible(PrinterModelClass != 1);
    _ImageSpeed->SetVisible(PrinterModelClass != 1);
}

void TFormLabelData::ButtonReadFromPrinterClick(TObject*)
{
    // The button does nothing for any class but 1, even where FormShow leaves it visible.
    if (PrinterModelClass != 1)
        return;
    AnsiString reply;
    // The version request only has to be answered, since its reply is not used; any failed request
    // stops here with both boxes unchanged.
    if (!SendAndLookForReply("READ_PRINTER_VERSION", reply))
        return;
    AnsiString height, width;
    if (!SendAndLookForReply("READ_PRINTAREA_HEIGHT", height) ||
        !SendAndLookForReply("READ_PRINTAREA_WIDTH", width))
        return;
    try {
        // Both values are parsed before either box is written, so a bad width also leaves the
        // height as it was.
        const double heightMm = AnsiStrToFloatDot(ReplyValue(height));
        const double widthMm = AnsiStrToFloatDot(ReplyValue(width));
        LabeledEditHeightMM->SetText(AnsiToWide(FloatToStr(heightMm)));
        LabeledEditWidthMM->SetText(AnsiToWide(FloatToStr(widthMm)));
    } catch (const EConvertError&) {
        // A reply that holds no number leaves the boxes as they were.
    }
}

void TFormLabelData::ShowFavourite(const TFavourite& favourite)
{
    // The name may come from a label file and the rest from "Port.ini": each
    // is shown as any text from outside is, and the label keeps the name as
    // it stands.
    ChosenFavourite = favourite;
    _LabelFavouriteName->SetCaption(ShownText(favourite.Name));
    _LabelFavouritePrinter->SetCaption(ShownAnsiText(favourite.Printer));
    _LabelFavouriteAddress->SetCaption(ShownAnsiText(favourite.Address));
    _LabelFavouriteSettings->SetCaption(ShownAnsiText(favourite.Settings));
    _LabelFavouriteTimeout->SetCaption(ShownAnsiText(favourite.Timeout));
}

void TFormLabelData::TakeGeometry(const AnsiString& printer)
{
    int labelHeight = 0, printheadWidth = 0;
    // An unset hook or unknown printer leaves both boxes alone; e.g. a head width of 1040 tenths
    // is shown as 104.
    if (PrinterGeometry && PrinterGeometry(printer, labelHeight, printheadWidth)) {
        LabeledEditHeightMM->SetText(AnsiToWide(MmText(labelHeight)));
        LabeledEditWidthMM->SetText(AnsiToWide(MmText(printheadWidth)));
    }
}

void TFormLabelData::CheckBoxStoreCommunicationSettingsClick(TObject*)
{
    const bool store = CheckBoxStoreCommunicationSettings->IsChecked();
    // The panel always follows the checkbox; filling it is skipped while loading, because
    // LoadLabelData shows the label's own favourite.
    _PanelStoreSettings->SetVisible(store);
    if (!store || Loading)
        return;
    TFavourite favourite;
    // Ticking starts from the current favourite, looked up by name, or from an empty one; the size
    // is taken from its printer only with a current favourite and the form shown.
    if (!CurrentFavourite.empty()) {
        favourite.Name = CurrentFavourite;
        FindFavourite(CurrentFavourite, favourite.Printer, favourite.Timeout, favourite.Settings,
                      favourite.Address);
    }
    ShowFavourite(favourite);
    if (!CurrentFavourite.empty() && GetVisible())
        TakeGeometry(favourite.Printer);
}

void TFormLabelData::ButtonChooseSetupClick(TObject*)
{
    TFavourite chosen;
    // No hook, or a cancelled chooser, keeps the shown favourite and size.
    if (!ChooseFavourite || !ChooseFavourite(chosen))
        return;
    ShowFavourite(chosen);
    TakeGeometry(chosen.Printer);
}

void TFormLabelData::CheckBoxStoreParametersClick(TObject*)
{
    const bool store = CheckBoxStoreParameters->IsChecked();
    _PanelStoreParameters->SetVisible(store);
    // Unticking puts back 160 and 50, which show if it is ticked again; ticking keeps whatever the
    // edits hold.
    if (!store) {
        LabeledEditSpeed->SetText(AnsiToWide(DefaultSpeed));
        LabeledEditDensity->SetText(AnsiToWide(DefaultDensity));
    }
}

void TFormLabelData::ButtonParametersOKClick(TObject*)
{
    // Everything is checked before the caller applies anything.
    try {
        const double height = AnsiStrToFloatDot(WideToAnsi(LabeledEditHeightMM->GetText()));
        const double width = AnsiStrToFloatDot(WideToAnsi(LabeledEditWidthMM->GetText()));
        // Height 600 fails the 500 limit, and 0.04 rounds to 0 tenths and fails the lower limit.
        if (height > MaxLabelHeightMm || width > MaxLabelWidthMm || TenthsOfMm(height) < 1 ||
            TenthsOfMm(width) < 1) {
            ShowDialogMessage(TextLabelSizeLimits);
            return;
        }
        if (CheckBoxStoreParameters->IsChecked()) {
            // Speed and density must parse only when they are stored; a hidden speed edit skips
            // its range check.
            const int speed = StrToInt(WideToAnsi(LabeledEditSpeed->GetText()));
            const int density = StrToInt(WideToAnsi(LabeledEditDensity->GetText()));
            // Values the printers refuse would be stored but never printed.
            if (LabeledEditSpeed->GetVisible() && !SpeedRange.Holds(speed)) {
                LabelShowWarning(MessageText(TextSpeedRange, {SpeedRange.Minimum, SpeedRange.Maximum}));
                return;
            }
            if (!DensityRange.Holds(density)) {
                LabelShowWarning(MessageText(TextDensityRange, {DensityRange.Minimum, DensityRange.Maximum}));
                return;
            }
        }
    } catch (const EConvertError& error) {
        // Any EConvertError from the parses shows its message and keeps the dialog open.
        LabelShowWarning(AnsiToWide(error.Message));
        return;
    }
    // The label text names its favourite in the code page: "?" in its place
    // would name another printer, or none.
    if (CheckBoxStoreCommunicationSettings->IsChecked()) {
        const WideString& name = ChosenFavourite.Name;
        if (const WideString outside = FirstCharacterOutsideCodePage(name); !outside.empty()) {
            LabelShowWarning(MessageText(TextFavouriteOutsideCodePage,
                                         {ShownText(name), ShownText(outside), int(GetACP())}));
            return;
        }
    }
    SetModalResult(mrOk);
}

void TFormLabelData::LoadLabelData(const TFormLabel& label)
{
    // Loading makes the store-settings click skip its lookup, so the favourite shown below stays
    // the label's own.
    Loading = true;
    LabeledEditLabelTitle->SetText(label.TitleShown());
    LabeledEditLabelAuthor->SetText(AnsiToWide(label.Author));
    LabeledEditLabelDescription->SetText(AnsiToWide(label.Description));
    LabeledEditPrintQuantity->SetText(AnsiToWide(label.PrintQuantity));
    LabeledEditHeightMM->SetText(AnsiToWide(MmText(label.LabelHeight)));
    LabeledEditWidthMM->SetText(AnsiToWide(MmText(label.LabelWidth)));
    CheckBoxStoreParameters->SetCheckedState(label.HasLinkSettings != 0);
    // Without stored settings the speed and density edits keep their previous text.
    if (label.HasLinkSettings) {
        LabeledEditDensity->SetText(AnsiToWide(IntToStr(label.Density)));
        LabeledEditSpeed->SetText(AnsiToWide(IntToStr(label.Speed)));
    }
    TFavourite favourite;
    // The name is looked up to fill printer, address, settings and timeout; an empty name shows an
    // empty favourite.
    if (!label.Favourite.empty()) {
        favourite.Name = AnsiToWide(label.Favourite);
        FindFavourite(favourite.Name, favourite.Printer, favourite.Timeout, favourite.Settings,
                      favourite.Address);
    }
    ShowFavourite(favourite);
    CheckBoxStoreCommunicationSettings->SetCheckedState(!label.Favourite.empty());
    _PanelStoreSettings->SetVisible(!label.Favourite.empty());
    Loading = false;
}

void TFormLabelData::StoreLabelData(TFormLabel& label)
{
    // A title the code page cannot hold is shown whole; printers keep the
    // name they had for the label.
    if (const WideString title = LabeledEditLabelTitle->GetText(); title != label.TitleShown())
        label.GiveTitle(title, label.Title);
    label.Author = WideToAnsi(LabeledEditLabelAuthor->GetText());
    label.Description = WideToAnsi(LabeledEditLabelDescription->GetText());
    label.PrintQuantity = WideToAnsi(LabeledEditPrintQuantity->GetText());
    // Stored in tenths by the same rounding OK checked.
    label.LabelHeight = TenthsOfMm(AnsiStrToFloatDot(WideToAnsi(LabeledEditHeightMM->GetText())));
    label.LabelWidth = TenthsOfMm(AnsiStrToFloatDot(WideToAnsi(LabeledEditWidthMM->GetText())));
    // Each store marks the label modified and updates its caption, even when nothing changed.
    label.LabelModified = 1;
    label.UpdateCaption();
    label.HasLinkSettings = CheckBoxStoreParameters->IsChecked() ? 1 : 0;
    // Without stored settings the label keeps its previous speed and density, flagged off by
    // HasLinkSettings 0.
    if (label.HasLinkSettings) {
        label.Density = StrToInt(WideToAnsi(LabeledEditDensity->GetText()));
        label.Speed = StrToInt(WideToAnsi(LabeledEditSpeed->GetText()));
    }
    // OK made sure the code page holds the name.
    label.Favourite = CheckBoxStoreCommunicationSettings->IsChecked() ? WideToAnsi(ChosenFavourite.Name) : "";
}
