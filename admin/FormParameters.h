#pragma once
// TFormParameters: "Parameters". Reads every setting of the selected Zelt
// printer, shows the panels its printhead type offers on the "Basic" and
// "Advanced" pages with a help strip that explains the setting under the mouse
// or with the focus, mirrors the printer's front LED, and writes back the
// settings the user changed. A changed setting's panel wears a thick bevel
// until it is written. Printers of other model classes get no pages.
#include "admin/PrinterParameters.h"
#include "widgets/controls/UniForms.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class TPrinterLink;
class TCustomPanel;
class TPageControl;
class TTabSheet;
class TUniLabeledEdit;
class TRadioButton;
class TTrackBar;
class TUniButton;
class TUniLabel;
class TUniCustomComboBox;
class TProgressBar;
class TImage;
class TTimer;
class TControl;
class QWidget;

class TFormParameters : public TUniForm {
    Q_OBJECT
public:
    explicit TFormParameters(TComponent* AOwner);
    ~TFormParameters() override;

    TPageControl* PageControlParameters = nullptr;
    TTabSheet* _TabSheet1 = nullptr;
    TTabSheet* _TabSheet2 = nullptr;

    TUniLabeledEdit* LabeledEditDensity = nullptr;
    TUniLabeledEdit* LabeledEditQuantity = nullptr;
    TUniLabeledEdit* LabeledEditResistance = nullptr;
    TUniLabeledEdit* LabeledEditPrintDebounce = nullptr;
    TUniLabeledEdit* LabeledEditPrintDelay = nullptr;
    TUniLabeledEdit* LabeledEditFoilLength = nullptr;
    TUniLabeledEdit* LabeledEditWarningLength = nullptr;
    TUniLabeledEdit* LabeledEditHours = nullptr;
    TUniLabeledEdit* LabeledEditMinutes = nullptr;
    TUniLabeledEdit* LabeledEditSeconds = nullptr;
    TUniLabeledEdit* LabeledEditDay = nullptr;
    TUniLabeledEdit* LabeledEditMonth = nullptr;
    TUniLabeledEdit* LabeledEditYear = nullptr;
    TUniLabeledEdit* LabeledEditIPAddress = nullptr;
    TUniLabeledEdit* LabeledEditSubnetMask = nullptr;
    TUniLabeledEdit* LabeledEditGateway = nullptr;
    TUniLabeledEdit* LabeledEditOldPassword = nullptr;
    TUniLabeledEdit* LabeledEditNewPassword = nullptr;
    TUniLabeledEdit* LabeledEditConfirmPassword = nullptr;
    TUniLabeledEdit* LabeledEditCurrentPrintCount = nullptr;
    TUniLabeledEdit* LabeledEditSerialNumber = nullptr;
    TUniLabeledEdit* LabeledEditIndexing = nullptr;
    TUniLabeledEdit* LabeledEditSpitDelay = nullptr;
    TUniLabeledEdit* LabeledEditSpitInterval = nullptr;
    TUniLabeledEdit* LabeledEditPrintheadClosing = nullptr;
    TUniLabeledEdit* LabeledEditPrintStretch = nullptr;
    TUniLabeledEdit* LabeledEditPrintsAfterInkLow = nullptr;
    TUniLabeledEdit* LabeledEditSpeed = nullptr;
    TUniLabeledEdit* LabeledEditXOffset = nullptr;
    TUniLabeledEdit* LabeledEditYOffset = nullptr;
    TUniLabeledEdit* LabeledEditFoilSave = nullptr;

    TRadioButton* RadioButtonPrintLevelHigh = nullptr;
    TRadioButton* RadioButtonPrintLevelLow = nullptr;
    TRadioButton* RadioButtonRelayLevelHigh = nullptr;
    TRadioButton* RadioButtonRelayLevelLow = nullptr;
    TRadioButton* RadioButtonInhibitLevelHigh = nullptr;
    TRadioButton* RadioButtonInhibitLevelLow = nullptr;
    TRadioButton* RadioButtonInkWarningLevelHigh = nullptr;
    TRadioButton* RadioButtonInkWarningLevelLow = nullptr;
    TRadioButton* RadioButtonInkOutLevelHigh = nullptr;
    TRadioButton* RadioButtonInkOutLevelLow = nullptr;
    TRadioButton* RadioButtonPrintBufferOn = nullptr;
    TRadioButton* RadioButtonPrintBufferOff = nullptr;
    TRadioButton* RadioButtonNormal = nullptr;
    TRadioButton* RadioButtonMirror = nullptr;
    TRadioButton* RadioButton180 = nullptr;
    TRadioButton* RadioButtonMirror180 = nullptr;
    TRadioButton* RadioButtonContinuousRewindOn = nullptr;
    TRadioButton* RadioButtonContinuousRewindOff = nullptr;
    TRadioButton* RadioButtonExternalEncoder = nullptr;
    TRadioButton* RadioButtonInternalEncoder = nullptr;
    TRadioButton* RadioButtonContinuouslyOn = nullptr;
    TRadioButton* RadioButtonContinuouslyOff = nullptr;
    TRadioButton* RadioButtonTraverseFoilOn = nullptr;
    TRadioButton* RadioButtonTraverseFoilOff = nullptr;

    TTrackBar* _TrackBar1 = nullptr;
    TTrackBar* _TrackBar2 = nullptr;
    TTrackBar* _TrackBar3 = nullptr;
    TTrackBar* _TrackBar12 = nullptr;
    TUniCustomComboBox* _ComboBoxDateLanguage = nullptr;

    TUniButton* ButtonResetFoilLength = nullptr;
    TUniButton* ButtonPCTime = nullptr;
    TUniButton* ButtonPCDate = nullptr;
    TUniButton* ButtonSettings = nullptr;
    TUniButton* ButtonClose = nullptr;
    TUniButton* ButtonParametersUpdate = nullptr;

    TCustomPanel* _PanelErrorSlots = nullptr;
    std::array<TUniLabel*, 10> LabelErrorSlots{};
    TCustomPanel* _Panel13 = nullptr;
    TImage* _ImageLEDSimulation = nullptr;
    TUniLabel* _Label124 = nullptr; // "Software"
    TUniLabel* _Label123 = nullptr; // "Label"
    TUniLabel* _Label143 = nullptr; // "Network fitted"
    TUniLabel* _Label131 = nullptr; // "Current foil count"
    TUniLabel* LabelFoilCount = nullptr;
    TUniLabel* _Label21 = nullptr;    // "On Time"
    TCustomPanel* _Panel1 = nullptr;  // the help strip
    TCustomPanel* _Panel29 = nullptr; // the button row
    TProgressBar* _ProgressBar1 = nullptr;
    TTimer* _TimerLED = nullptr;

    // The link the window reads and writes through.
    TPrinterLink* Link;
    // Draws the next step of an LED sequence on an image and sets or stops
    // its timer: the LED help window's ShowLEDSequence, installed when the
    // program makes this window. Without it the mirror stays blank.
    std::function<void(int sequence, TImage* image, TTimer* timer)> ShowLEDSequence;
    // The LED status word of the last read.
    uint32_t PrinterLedStatus = 0;
    // False from the start of a read to its end: filling the controls then
    // marks nothing.
    bool ParametersLoaded = false;

    // The panel of a setting, whose bevel width is its change mark.
    TCustomPanel* SettingPanel(TPrinterSetting setting) const { return Controls(setting).Panel; }
    bool IsMarked(TPrinterSetting setting) const;
    void MarkChanged(TPrinterSetting setting);
    // Every setting's mark cleared; ParametersLoaded false.
    void ResetPanelSizes();
    // The help text a control shows in the help strip; empty for a control
    // without one.
    WideString HelpTextOf(TControl* control) const;

    // Shows the window modally for the current printer: it reads the printer
    // when it first becomes active.
    int ShowParameters();

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormActivate(TObject* Sender);
    void FormDeactivate(TObject* Sender);
    void FormHide(TObject* Sender);
    void ButtonSettingsClick(TObject* Sender);
    void ButtonParametersUpdateClick(TObject* Sender);
    void ButtonCloseClick(TObject* Sender);
    void ButtonPCTimeClick(TObject* Sender);
    void ButtonPCDateClick(TObject* Sender);
    void ButtonResetFoilLengthClick(TObject* Sender);
    void _TimerLEDTimer(TObject* Sender);

    // The clock "PC Time" and "PC Date" read (seconds since the epoch);
    // the system's when empty. Tests fix it.
    std::function<int64_t()> Now;

private:
    struct TSettingControls {
        TCustomPanel* Panel = nullptr;
        std::vector<TUniLabeledEdit*> Edits;
        // Two states: the High, On or External button, then the other;
        // orientation: the four in the order of their numbers.
        std::vector<TRadioButton*> Buttons;
    };
    const TSettingControls& Controls(TPrinterSetting setting) const { return Settings[size_t(setting)]; }
    void BindSettings();
    void BindHelp();
    void BindTrackBar(TTrackBar* bar, TUniLabeledEdit* edit);
    void ShowHelp(const WideString& text);
    void SetNote(const WideString& note);
    void ArrangeRows();
    // Centres the window on the desktop at the size its contents give it, and
    // keeps that size.
    void SettleOnScreen();
    // Lets the window take the size of its contents again; its frame.
    QWidget* ReleaseSize();
    void SetPanelShown(TPrinterSetting setting, bool shown);

    // The read, batch by batch; false when a batch failed.
    bool ReadBatch(TReadBatch batch, AnsiString& reply, bool ignoreErrors);
    void FillBatchA(const AnsiString& reply);
    void FillBatchB(const AnsiString& reply);
    void FillBatchC(const AnsiString& reply);
    void FillBatchD(const AnsiString& reply);
    void SetNumber(TUniLabeledEdit* edit, const AnsiString& value);
    // A setting of one edit, by the number form of the setting.
    void SetNumber(TPrinterSetting setting, const AnsiString& value);
    void SetText(TUniLabeledEdit* edit, const AnsiString& reply, const char* key);
    void SetTwoState(TPrinterSetting setting, const AnsiString& value);
    void SetTrackBar(TTrackBar* bar, TUniLabeledEdit* edit);

    // The update.
    TSettingChange ChangeOf(TPrinterSetting setting) const;
    // Names as the window shows them, in the user's language: of a field
    // (its edit's caption), and of a setting.
    WideString FieldName(TPrinterSetting setting, int field) const;
    WideString SettingName(TPrinterSetting setting) const;
    std::vector<WideString> MarkedNames() const;
    bool ConfirmAddressChange(const TUpdatePlan& plan);
    // What became of a setting an update sent.
    enum class TSettingEnd { Taken, NotTaken, NotKnown, NotSent };
    TSettingEnd SendStep(const TUpdateStep& step);
    TSettingEnd EndOfLastExchange() const;
    // The end of a step whose first command failed: nothing of it reached
    // the printer when that command did not go out.
    TSettingEnd EndOfFirstExchange(TSettingEnd otherwise) const;
    void ClearPasswordEdits();
    void FocusField(const TFieldRefusal& refusal);

    std::array<TSettingControls, PrinterSettingCount> Settings;
    std::vector<TCustomPanel*> Rows;
    std::vector<std::vector<TControl*>> RowPanels;
    // The window's caption in the user's language, and the caption the last
    // read made of it with the printer's type.
    WideString ParametersBaseCaption;
    WideString ReadCaption;
    // What the help strip shows when no control explains itself: the outcome
    // of the last read or update.
    WideString Note;
    // Set on show: the first activation afterwards reads the printer.
    bool ReadOnActivate = false;
    bool Reading = false;
    bool Updating = false;
    // Batch A succeeded in the last read: the pages show.
    bool Loaded = false;
    // The printer's address as the last read gave it.
    AnsiString ReadIpAddress;
};

extern TFormParameters* FormParameters;
