/*
 * Reads a printer's settings over the link, shows them on per-setting panels, marks the panels the
 * user edits, and sends only the marked settings back. The constructor binds the designed controls
 * by name, builds the Settings table that ties each setting to its edits or radio buttons, and
 * wires change, key and help handlers. FormShow resets the window. The first FormActivate then
 * runs ButtonSettingsClick, which reads batch A and, depending on the printhead, batch C or D, and
 * fills the edits through the Fill and Set helpers. ParametersLoaded is false while code fills the
 * edits, so only the user's changes mark a panel. ButtonParametersUpdateClick turns the marked
 * panels into an update plan, sends each step with SendStep, and sorts the outcomes into taken,
 * not taken, not known and not sent.
 */
#include "admin/FormParameters.h"

#include "label/LabelFormBase.h"
#include "link/Login.h"
#include "link/PrinterLink.h"
#include "link/PrinterSelection.h"
#include "link/ReplyHelpers.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "platform/gui/comctrls/PageControl.h"
#include "platform/gui/comctrls/ProgressBar.h"
#include "platform/gui/comctrls/TrackBar.h"
#include "platform/gui/forms/Timer.h"
#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/graphics/Picture.h"
#include "platform/gui/stdctrls/Button.h"
#include "platform/gui/stdctrls/Image.h"
#include "platform/gui/stdctrls/Panel.h"
#include "platform/gui/windows/WindowObject.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/IntConv.h"
#include "platform/rtl/Restore.h"
#include "platform/rtl/ShownText.h"
#include "widgets/controls/UniComboBox.h"
#include "widgets/controls/UniExtCtrls.h"
#include "widgets/controls/UniLabeledEdit.h"
#include "widgets/controls/UniStdCtrls.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <ctime>

// The window in use, or null; the destructor clears it only when this instance is the one it
// points to.
TFormParameters* FormParameters = nullptr;

namespace {

using S = TPrinterSetting;

constexpr int FormWidth = 642;
// A panel's bevel width is the only record of an unsent change: IsMarked compares it with
// MarkedBevel, and ResetPanelSizes and a taken update put back PlainBevel.
constexpr int MarkedBevel = 4;
constexpr int PlainBevel = 1;
constexpr int HelpPictureSize = 16;
// The character OnKeyPress gives for Enter, which the track-bar edits handle.
constexpr char EnterKey = 13;

// The little help sign on every setting's panel.
QImage HelpPicture()
{
    QImage image(HelpPictureSize, HelpPictureSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(20, 70, 150), 1));
    painter.setBrush(QColor(60, 120, 210));
    // Inset by half a pixel so the 1-pixel outline stays inside the 16-pixel image.
    painter.drawEllipse(QRectF(0.5, 0.5, HelpPictureSize - 1, HelpPictureSize - 1));
    QFont font("DejaVu Sans");
    font.setPixelSize(12);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, HelpPictureSize, HelpPictureSize), Qt::AlignCenter, "?");
    return image;
}

// Numbers take digits and the editing keys, offsets a minus sign too; a
// pasted text is checked when it is sent.
void KeepDigitsOnly(char& key, bool signedNumber)
{
    // A minus sign passes only for signed numbers.
    if (signedNumber && key == '-')
        return;
    // Control keys (code below space, such as backspace) pass unchanged. Any other non-digit
    // becomes 0, which drops the key: 'a' gives 0, '7' stays.
    if (static_cast<unsigned char>(key) >= ' ' && (key < '0' || key > '9'))
        key = 0;
}

// Time and date parts are typed as digits too, so they get the same key filter.
bool IsNumberForm(TSettingForm form)
{
    return form == TSettingForm::Number || form == TSettingForm::SignedNumber || form == TSettingForm::Time ||
           form == TSettingForm::Date;
}

} // namespace

// Link points at the shared PrinterLink; every Bind looks up a designed control by its name, so a
// renamed control must be renamed here too.
TFormParameters::TFormParameters(TComponent* AOwner) : TUniForm(AOwner, "FormParameters"), Link(&PrinterLink)
{
    Bind(PageControlParameters, "PageControlParameters");
    Bind(_TabSheet1, "_TabSheet1");
    Bind(_TabSheet2, "_TabSheet2");
    Bind(LabeledEditDensity, "LabeledEditDensity");
    Bind(LabeledEditQuantity, "LabeledEditQuantity");
    Bind(LabeledEditResistance, "LabeledEditResistance");
    Bind(LabeledEditPrintDebounce, "LabeledEditPrintDebounce");
    Bind(LabeledEditPrintDelay, "LabeledEditPrintDelay");
    Bind(LabeledEditFoilLength, "LabeledEditFoilLength");
    Bind(LabeledEditWarningLength, "LabeledEditWarningLength");
    Bind(LabeledEditHours, "LabeledEditHours");
    Bind(LabeledEditMinutes, "LabeledEditMinutes");
    Bind(LabeledEditSeconds, "LabeledEditSeconds");
    Bind(LabeledEditDay, "LabeledEditDay");
    Bind(LabeledEditMonth, "LabeledEditMonth");
    Bind(LabeledEditYear, "LabeledEditYear");
    Bind(LabeledEditIPAddress, "LabeledEditIPAddress");
    Bind(LabeledEditSubnetMask, "LabeledEditSubnetMask");
    Bind(LabeledEditGateway, "LabeledEditGateway");
    Bind(LabeledEditOldPassword, "LabeledEditOldPassword");
    Bind(LabeledEditNewPassword, "LabeledEditNewPassword");
    Bind(LabeledEditConfirmPassword, "LabeledEditConfirmPassword");
    Bind(LabeledEditCurrentPrintCount, "LabeledEditCurrentPrintCount");
    Bind(LabeledEditSerialNumber, "LabeledEditSerialNumber");
    Bind(LabeledEditIndexing, "LabeledEditIndexing");
    Bind(LabeledEditSpitDelay, "LabeledEditSpitDelay");
    Bind(LabeledEditSpitInterval, "LabeledEditSpitInterval");
    Bind(LabeledEditPrintheadClosing, "LabeledEditPrintheadClosing");
    Bind(LabeledEditPrintStretch, "LabeledEditPrintStretch");
    Bind(LabeledEditPrintsAfterInkLow, "LabeledEditPrintsAfterInkLow");
    Bind(LabeledEditSpeed, "LabeledEditSpeed");
    Bind(LabeledEditXOffset, "LabeledEditXOffset");
    Bind(LabeledEditYOffset, "LabeledEditYOffset");
    Bind(LabeledEditFoilSave, "LabeledEditFoilSave");
    Bind(RadioButtonPrintLevelHigh, "RadioButtonPrintLevelHigh");
    Bind(RadioButtonPrintLevelLow, "RadioButtonPrintLevelLow");
    Bind(RadioButtonRelayLevelHigh, "RadioButtonRelayLevelHigh");
    Bind(RadioButtonRelayLevelLow, "RadioButtonRelayLevelLow");
    Bind(RadioButtonInhibitLevelHigh, "RadioButtonInhibitLevelHigh");
    Bind(RadioButtonInhibitLevelLow, "RadioButtonInhibitLevelLow");
    Bind(RadioButtonInkWarningLevelHigh, "RadioButtonInkWarningLevelHigh");
    Bind(RadioButtonInkWarningLevelLow, "RadioButtonInkWarningLevelLow");
    Bind(RadioButtonInkOutLevelHigh, "RadioButtonInkOutLevelHigh");
    Bind(RadioButtonInkOutLevelLow, "RadioButtonInkOutLevelLow");
    Bind(RadioButtonPrintBufferOn, "RadioButtonPrintBufferOn");
    Bind(RadioButtonPrintBufferOff, "RadioButtonPrintBufferOff");
    Bind(RadioButtonNormal, "RadioButtonNormal");
    Bind(RadioButtonMirror, "RadioButtonMirror");
    Bind(RadioButton180, "RadioButton180");
    Bind(RadioButtonMirror180, "RadioButtonMirror180");
    Bind(RadioButtonContinuousRewindOn, "RadioButtonContinuousRewindOn");
    Bind(RadioButtonContinuousRewindOff, "RadioButtonContinuousRewindOff");
    Bind(RadioButtonExternalEncoder, "RadioButtonExternalEncoder");
    Bind(RadioButtonInternalEncoder, "RadioButtonInternalEncoder");
    Bind(RadioButtonContinuouslyOn, "RadioButtonContinuouslyOn");
    Bind(RadioButtonContinuouslyOff, "RadioButtonContinuouslyOff");
    Bind(RadioButtonTraverseFoilOn, "RadioButtonTraverseFoilOn");
    Bind(RadioButtonTraverseFoilOff, "RadioButtonTraverseFoilOff");
    Bind(_TrackBar1, "_TrackBar1");
    Bind(_TrackBar2, "_TrackBar2");
    Bind(_TrackBar3, "_TrackBar3");
    Bind(_TrackBar12, "_TrackBar12");
    Bind(_ComboBoxDateLanguage, "_ComboBoxDateLanguage");
    Bind(ButtonResetFoilLength, "ButtonResetFoilLength");
    Bind(ButtonPCTime, "ButtonPCTime");
    Bind(ButtonPCDate, "ButtonPCDate");
    Bind(ButtonSettings, "ButtonSettings");
    Bind(ButtonClose, "ButtonClose");
    Bind(ButtonParametersUpdate, "ButtonParametersUpdate");
    Bind(_PanelErrorSlots, "_PanelErrorSlots");
    // The labels are numbered from 1: index 0 binds "LabelErrorSlot1".
    for (size_t i = 0; i < LabelErrorSlots.size(); ++i)
        Bind(LabelErrorSlots[i], "LabelErrorSlot" + std::to_string(i + 1));
    Bind(_Panel13, "_Panel13");
    Bind(_ImageLEDSimulation, "_ImageLEDSimulation");
    Bind(_Label124, "_Label124");
    Bind(_Label123, "_Label123");
    Bind(_Label143, "_Label143");
    Bind(_Label131, "_Label131");
    Bind(LabelFoilCount, "LabelFoilCount");
    Bind(_Label21, "_Label21");
    Bind(_Panel1, "_Panel1");
    Bind(_Panel29, "_Panel29");
    Bind(_ProgressBar1, "_ProgressBar1");
    Bind(_TimerLED, "_TimerLED");
    for (const char* row :
         {"_PanelBasicRow1", "_PanelBasicRow2", "_PanelBasicRow3", "_PanelBasicRow4", "_PanelBasicRow5",
          "_PanelBasicRow6", "_PanelAdvancedRow1", "_PanelAdvancedRow2"}) {
        TCustomPanel* panel = nullptr;
        Bind(panel, row);
        Rows.push_back(panel);
        // The panels of a row in their order from the left, as laid out.
        std::vector<TControl*> panels;
        // Collects the row's child panels and sorts them by their left edge; stable_sort keeps the
        // found order for equal lefts. ArrangeRows later relies on this order to close the gaps.
        for (int i = 0; i < panel->ControlCount(); ++i)
            panels.push_back(panel->Controls(i));
        std::stable_sort(panels.begin(), panels.end(),
                         [](TControl* a, TControl* b) { return a->GetLeft() < b->GetLeft(); });
        RowPanels.push_back(panels);
    }

    // Form events and buttons go to the member handlers.
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnActivate = [this](TObject* s) { FormActivate(s); };
    OnDeactivate = [this](TObject* s) { FormDeactivate(s); };
    OnHide = [this](TObject* s) { FormHide(s); };
    ButtonSettings->OnClick = [this](TObject* s) { ButtonSettingsClick(s); };
    ButtonParametersUpdate->OnClick = [this](TObject* s) { ButtonParametersUpdateClick(s); };
    ButtonClose->OnClick = [this](TObject* s) { ButtonCloseClick(s); };
    ButtonPCTime->OnClick = [this](TObject* s) { ButtonPCTimeClick(s); };
    ButtonPCDate->OnClick = [this](TObject* s) { ButtonPCDateClick(s); };
    ButtonResetFoilLength->OnClick = [this](TObject* s) { ButtonResetFoilLengthClick(s); };
    _TimerLED->OnTimer = [this](TObject* s) { _TimerLEDTimer(s); };

    // The three password edits show '*' instead of the typed characters.
    for (TUniLabeledEdit* edit : {LabeledEditOldPassword, LabeledEditNewPassword, LabeledEditConfirmPassword})
        edit->SetPasswordChar(u'*');
    // The order matters. BindTrackBar reads each edit's OnChange, the mark handler set by
    // BindSettings, and chains it; run it first and track-bar edits would never mark their panel.
    // It also replaces the digit filter with its own Enter-aware one. BindHelp needs the panels
    // BindSettings binds.
    BindSettings();
    BindTrackBar(_TrackBar1, LabeledEditDensity);
    BindTrackBar(_TrackBar2, LabeledEditSpeed);
    BindTrackBar(_TrackBar3, LabeledEditFoilSave);
    BindTrackBar(_TrackBar12, LabeledEditPrintStretch);
    BindHelp();
}

TFormParameters::~TFormParameters()
{
    if (FormParameters == this)
        FormParameters = nullptr;
}

void TFormParameters::BindSettings()
{
    // Store the controls in the Settings slot indexed by the setting's value.
    auto edits = [this](S setting, std::vector<TUniLabeledEdit*> list) {
        Settings[size_t(setting)].Edits = list;
    };
    auto buttons = [this](S setting, std::vector<TRadioButton*> list) {
        Settings[size_t(setting)].Buttons = list;
    };
    edits(S::Density, {LabeledEditDensity});
    edits(S::PrintQuantity, {LabeledEditQuantity});
    edits(S::Resistance, {LabeledEditResistance});
    edits(S::PrintDebounce, {LabeledEditPrintDebounce});
    edits(S::PrintDelay, {LabeledEditPrintDelay});
    edits(S::FoilLength, {LabeledEditFoilLength});
    edits(S::WarningLength, {LabeledEditWarningLength});
    buttons(S::PrintLevel, {RadioButtonPrintLevelHigh, RadioButtonPrintLevelLow});
    buttons(S::RelayLevel, {RadioButtonRelayLevelHigh, RadioButtonRelayLevelLow});
    buttons(S::InhibitLevel, {RadioButtonInhibitLevelHigh, RadioButtonInhibitLevelLow});
    buttons(S::LowInkLevel, {RadioButtonInkWarningLevelHigh, RadioButtonInkWarningLevelLow});
    buttons(S::InkOutLevel, {RadioButtonInkOutLevelHigh, RadioButtonInkOutLevelLow});
    buttons(S::PrintBuffer, {RadioButtonPrintBufferOn, RadioButtonPrintBufferOff});
    buttons(S::LabelOrientation,
            {RadioButtonNormal, RadioButtonMirror, RadioButton180, RadioButtonMirror180});
    edits(S::Time, {LabeledEditHours, LabeledEditMinutes, LabeledEditSeconds});
    edits(S::Date, {LabeledEditDay, LabeledEditMonth, LabeledEditYear});
    edits(S::Network, {LabeledEditIPAddress, LabeledEditSubnetMask, LabeledEditGateway});
    edits(S::Password, {LabeledEditOldPassword, LabeledEditNewPassword, LabeledEditConfirmPassword});
    edits(S::PrintCount, {LabeledEditCurrentPrintCount});
    edits(S::SerialNumber, {LabeledEditSerialNumber});
    buttons(S::ContinuousRewind, {RadioButtonContinuousRewindOn, RadioButtonContinuousRewindOff});
    edits(S::Indexing, {LabeledEditIndexing});
    edits(S::SpitDelay, {LabeledEditSpitDelay});
    edits(S::SpitInterval, {LabeledEditSpitInterval});
    edits(S::PrintheadClosing, {LabeledEditPrintheadClosing});
    edits(S::PrintStretch, {LabeledEditPrintStretch});
    edits(S::InkLowPrints, {LabeledEditPrintsAfterInkLow});
    edits(S::Speed, {LabeledEditSpeed});
    buttons(S::Encoder, {RadioButtonExternalEncoder, RadioButtonInternalEncoder});
    buttons(S::Continuously, {RadioButtonContinuouslyOn, RadioButtonContinuouslyOff});
    edits(S::XOffset, {LabeledEditXOffset});
    edits(S::YOffset, {LabeledEditYOffset});
    buttons(S::TraverseFoil, {RadioButtonTraverseFoilOn, RadioButtonTraverseFoilOff});
    edits(S::FoilSave, {LabeledEditFoilSave});

    // For every setting, binds its panel by the name SettingInfo gives. Each edit change or button
    // click then marks the panel, but only while ParametersLoaded is true, so filling from a read
    // never marks.
    for (int i = 0; i < PrinterSettingCount; ++i) {
        const S setting = SettingAt(i);
        const TSettingInfo& info = SettingInfo(setting);
        TSettingControls& controls = Settings[size_t(i)];
        Bind(controls.Panel, info.Panel);
        auto mark = [this, setting](TObject*) {
            if (ParametersLoaded)
                MarkChanged(setting);
        };
        for (TUniLabeledEdit* edit : controls.Edits) {
            edit->OnChange = mark;
            // The signed flag is captured by value per edit: only SignedNumber edits accept '-'.
            if (IsNumberForm(info.Form))
                edit->OnKeyPress = [signedNumber = info.Form == TSettingForm::SignedNumber](
                                       TObject*, char& key) { KeepDigitsOnly(key, signedNumber); };
        }
        for (TRadioButton* button : controls.Buttons)
            button->OnClick = mark;
    }
    // The date language combo is in no edit or button list, so it marks its setting through its
    // own handler under the same ParametersLoaded rule.
    _ComboBoxDateLanguage->OnChange = [this](TObject*) {
        if (ParametersLoaded)
            MarkChanged(S::DateLanguage);
    };
}

void TFormParameters::BindTrackBar(TTrackBar* bar, TUniLabeledEdit* edit)
{
    // Moving the bar writes its position into the edit. The edit's handler then finds the value
    // equal to the position and does not set it back, so the two never loop: bar at 40 gives "40",
    // and 40 equals the position, so nothing more happens.
    bar->OnChange = [bar, edit](TObject*) { edit->SetText(AnsiToWide(IntToStr(bar->GetPosition()))); };
    // The bar follows a value as it is typed, while it is a whole number
    // within its range written plainly; the typed text is never rewritten.
    // Enter puts any number on the bar, kept within its ends.
    edit->OnChange = [bar, edit, changed = edit->OnChange](TObject* sender) {
        if (changed)
            changed(sender);
        const AnsiString text = WideToAnsi(edit->GetText());
        const std::optional<int> value = NumberValue(text);
        // Only a plainly written value moves the bar: "007" parses as 7, but IntToStr gives "7",
        // so the bar stays and the text is left as typed. "7" within the range moves it.
        if (value && IntToStr(*value) == text && *value >= bar->GetMin() && *value <= bar->GetMax() &&
            *value != bar->GetPosition())
            bar->SetPosition(*value);
    };
    // Enter is swallowed (key 0) and puts any parsed number on the bar. The bar keeps it within
    // its ends and its OnChange writes the kept value back into the edit. A text that does not
    // parse gets a message. Other keys go through the unsigned digit filter.
    edit->OnKeyPress = [bar, edit](TObject*, char& key) {
        if (key == EnterKey) {
            key = 0;
            const AnsiString text = WideToAnsi(edit->GetText());
            if (std::optional<int> position = NumberValue(text))
                bar->SetPosition(*position);
            else
                LabelShowMessage(NotAnIntegerText(edit->GetText()));
        } else {
            KeepDigitsOnly(key, false);
        }
    };
}

// explain must be a std::function because it calls itself for every child of a windowed control.
void TFormParameters::BindHelp()
{
    // Drawn once: the sign is the same for every panel and every window.
    static const QImage picture = HelpPicture();
    // Every control of a setting's panel explains the setting.
    std::function<void(TControl*, int)> explain = [&](TControl* control, int entry) {
        auto show = [this, entry] { ShowHelp(MessageTexts[size_t(entry)]); };
        control->OnMouseMove = [show](TObject*, TShiftState, int, int) { show(); };
        // Windowed controls other than panels also explain on OnEnter, so moving the keyboard
        // focus into an edit shows its help as well.
        if (auto* windowed = qobject_cast<TWinControl*>(control)) {
            if (!qobject_cast<TCustomPanel*>(control))
                windowed->OnEnter = [show](TObject*) { show(); };
            for (int i = 0; i < windowed->ControlCount(); ++i)
                explain(windowed->Controls(i), entry);
        }
        // Every image on a setting's panel becomes the help sign, except the LED simulation image,
        // which the LED timer draws into.
        if (auto* image = qobject_cast<TImage*>(control); image && image != _ImageLEDSimulation) {
            image->GetPicture()->GetBitmap()->SetImage(picture);
            image->SetTransparent(true);
        }
    };
    // Each setting panel explains its own help entry; the error-slot and printer-data panels get
    // fixed entries.
    for (int i = 0; i < PrinterSettingCount; ++i)
        explain(Settings[size_t(i)].Panel, SettingInfo(SettingAt(i)).HelpEntry);
    explain(_PanelErrorSlots, TextErrorSlotsHelp);
    explain(_Panel13, TextPrinterDataHelp);
    ButtonSettings->OnMouseMove = [this](TObject*, TShiftState, int, int) {
        ShowHelp(MessageTexts[TextGetSettingsHelp]);
    };
    ButtonClose->OnMouseMove = [this](TObject*, TShiftState, int, int) {
        ShowHelp(MessageTexts[TextCloseHelp]);
    };
    ButtonParametersUpdate->OnMouseMove = [this](TObject*, TShiftState, int, int) {
        ShowHelp(MessageTexts[TextUpdateHelp]);
    };
    // The background clears the strip.
    auto clear = [this](TObject*, TShiftState, int, int) { ShowHelp(WideString()); };
    // Moving over the form, the strip panels or a row's own background shows the note again.
    OnMouseMove = clear;
    _Panel1->OnMouseMove = clear;
    _Panel29->OnMouseMove = clear;
    for (TCustomPanel* row : Rows)
        row->OnMouseMove = clear;
}

void TFormParameters::ShowHelp(const WideString& text)
{
    // _Panel1 is the help strip. An empty text shows Note instead, so a note stays visible
    // whenever no help is shown.
    if (auto* strip = qobject_cast<TUniCustomPanel*>(_Panel1))
        strip->SetCaption(text.empty() ? Note : text);
}

void TFormParameters::SetNote(const WideString& note)
{
    // Storing the note and showing an empty help text puts the new note on the strip at once.
    Note = note;
    ShowHelp(WideString());
}

// Gives the help a control would show by calling its mouse-move handler and reading the strip,
// then putting back the strip's previous caption. It returns empty for a null control or one
// without a handler. The strip cast is not checked here.
WideString TFormParameters::HelpTextOf(TControl* control) const
{
    WideString shown;
    if (control && control->OnMouseMove) {
        auto* strip = qobject_cast<TUniCustomPanel*>(_Panel1);
        const WideString before = strip->GetCaption();
        control->OnMouseMove(control, TShiftState(), 0, 0);
        shown = strip->GetCaption();
        strip->SetCaption(before);
    }
    return shown;
}

int TFormParameters::ShowParameters()
{
    return ShowModal();
}

bool TFormParameters::IsMarked(TPrinterSetting setting) const
{
    return SettingPanel(setting)->GetBevelWidth() == MarkedBevel;
}

void TFormParameters::MarkChanged(TPrinterSetting setting)
{
    SettingPanel(setting)->SetBevelWidth(MarkedBevel);
}

void TFormParameters::ResetPanelSizes()
{
    // Stops marking until a read has filled everything (ButtonSettingsClick sets it true again at
    // its end), then unmarks every panel.
    ParametersLoaded = false;
    for (const TSettingControls& controls : Settings)
        controls.Panel->SetBevelWidth(PlainBevel);
}

void TFormParameters::FormCreate(TObject*)
{
    // Opens on the first page, fixed to FormWidth wide, with the height following the content.
    PageControlParameters->SetActivePage(_TabSheet1);
    SetWidth(FormWidth);
    SetAutoSize(true);
}

void TFormParameters::FormShow(TObject*)
{
    // Until a read succeeds, the settings pages and the update button stay hidden.
    ReleaseSize();
    PageControlParameters->SetVisible(false);
    ButtonParametersUpdate->SetVisible(false);
    ResetPanelSizes();
    ClearPasswordEdits();
    // The date language list is rebuilt on every show from six message texts starting at
    // MessageLanguageNames; its selection comes from the read.
    TUniStrings* items = _ComboBoxDateLanguage->GetItems();
    items->Clear();
    for (int entry = MessageLanguageNames; entry < MessageLanguageNames + 6; ++entry)
        items->Add(MessageTexts[size_t(entry)]);
    // With its window made now, the read's choice of a language is kept even
    // while the "Advanced" page has never been shown.
    _ComboBoxDateLanguage->HandleNeeded();
    SetNote(WideString());
    // The read itself waits for the first activation (ReadOnActivate), so it starts only once the
    // window is on screen.
    Loaded = false;
    ReadOnActivate = true;
    SettleOnScreen();
}

void TFormParameters::FormActivate(TObject*)
{
    // Only the first activation after showing reads: a message box of the
    // link takes the focus and gives it back, and must not start another read.
    if (ReadOnActivate) {
        ReadOnActivate = false;
        ButtonSettingsClick(this);
    } else if (Loaded) {
        _TimerLED->SetEnabled(true);
    }
}

void TFormParameters::FormDeactivate(TObject*)
{
    // The LED animation runs only while the window is active.
    _TimerLED->SetEnabled(false);
}

void TFormParameters::FormHide(TObject*)
{
    _TimerLED->SetEnabled(false);
    ReadOnActivate = false;
    ClearPasswordEdits();
}

void TFormParameters::ButtonCloseClick(TObject*)
{
    SetModalResult(mrCancel);
}

void TFormParameters::ClearPasswordEdits()
{
    // TRestore holds ParametersLoaded false for this scope and restores it on return, so emptying
    // the password edits does not mark the password panel.
    TRestore<bool> quiet(ParametersLoaded, false);
    for (TUniLabeledEdit* edit : Controls(S::Password).Edits)
        edit->SetText(WideString());
}

// ---------------------------------------------------------------- reading

void TFormParameters::SetPanelShown(TPrinterSetting setting, bool shown)
{
    SettingPanel(setting)->SetVisible(shown);
}

// Example: a row whose panels are 100, 80 and 120 wide, with the middle one hidden, places the
// first at 0 and the third at 100.
void TFormParameters::ArrangeRows()
{
    // A hidden panel leaves no gap: the row's panels follow each other in
    // their order from the left.
    for (const std::vector<TControl*>& panels : RowPanels) {
        int left = 0;
        for (TControl* panel : panels)
            if (panel->GetVisible()) {
                panel->SetLeft(left);
                left += panel->GetWidth();
            }
    }
}

bool TFormParameters::ReadBatch(TReadBatch batch, AnsiString& reply, bool ignoreErrors)
{
    const AnsiString command = ReadBatchCommand(batch);
    // With ignoreErrors, an error reply still counts as a reply, so the fields that came are kept;
    // otherwise an error fails the batch. reply is filled in both cases.
    return ignoreErrors ? Link->SendIgnoreErrorReply(command, reply)
                        : Link->SendAndLookForReply(command, reply);
}

void TFormParameters::SetNumber(TUniLabeledEdit* edit, const AnsiString& value)
{
    // A value that does not parse as a number leaves the edit with its previous text.
    if (NumberValue(value))
        edit->SetText(AnsiToWide(value));
}

void TFormParameters::SetNumber(TPrinterSetting setting, const AnsiString& value)
{
    // The setting's own validation (SettingNumberValue) decides; the value goes to the setting's
    // first edit.
    if (SettingNumberValue(setting, value))
        Controls(setting).Edits[0]->SetText(AnsiToWide(value));
}

void TFormParameters::SetText(TUniLabeledEdit* edit, const AnsiString& reply, const char* key)
{
    AnsiString value;
    // FindReplyField tells a missing key apart from an empty value: a missing key leaves the edit
    // unchanged.
    if (FindReplyField(reply, key, value))
        edit->SetText(AnsiToWide(value));
}

void TFormParameters::SetTwoState(TPrinterSetting setting, const AnsiString& value)
{
    // Buttons[0] is the on or high button and Buttons[1] the off or low one, as BindSettings lists
    // them; an unparsable value checks neither.
    if (std::optional<bool> on = TwoStateValue(value))
        Controls(setting).Buttons[*on ? 0 : 1]->SetCheckedState(true);
}

void TFormParameters::SetTrackBar(TTrackBar* bar, TUniLabeledEdit* edit)
{
    // The bar keeps the value within its range and writes it back.
    if (std::optional<int> position = NumberValue(WideToAnsi(edit->GetText())))
        bar->SetPosition(*position);
}

// Fills the first batch while ParametersLoaded is false, so none of these edits marks its panel.
// The LED timer starts with the status read here.
void TFormParameters::FillBatchA(const AnsiString& reply)
{
    auto field = [&reply](const char* key) { return ReplyField(reply, key); };
    SetNumber(LabeledEditPrintDelay, field("READ_PRINT_DELAY"));
    SetNumber(LabeledEditPrintDebounce, field("READ_PRINT_DEBOUNCE"));
    SetTwoState(S::PrintLevel, field("READ_PRINT_LEVEL"));
    SetTwoState(S::RelayLevel, field("READ_RELAY_LEVEL"));
    SetTwoState(S::InhibitLevel, field("READ_INHIBIT_LEVEL"));
    SetTwoState(S::PrintBuffer, field("READ_PRINT_BUFFER"));
    // The index picks one of the four orientation buttons in their BindSettings order: normal,
    // mirror, 180, mirror 180.
    if (std::optional<int> orientation = OrientationValue(field("READ_LABEL_ORIENTATION")))
        Controls(S::LabelOrientation).Buttons[size_t(*orientation)]->SetCheckedState(true);
    if (std::optional<uint32_t> status = LedStatusValue(field("READ_LED_STATUS")))
        PrinterLedStatus = *status;
    _TimerLED->SetEnabled(true);
    _Label123->SetCaption(ShownText(field("READ_LABEL_TITLE")));
    _Label124->SetCaption(ShownText(field("READ_PRINTER_VERSION") + ", " + field("READ_PIC_VERSION")));
    SetNumber(LabeledEditQuantity, field("READ_PRINT_QUANTITY"));
    SetNumber(LabeledEditCurrentPrintCount, field("READ_PRINT_COUNT"));
    // Time parts go to the hours, minutes and seconds edits in order; a reply that does not parse
    // leaves all three as they were.
    if (std::optional<TClockFields> time = TimeValue(field("READ_TIME"))) {
        LabeledEditHours->SetText(AnsiToWide(time->First));
        LabeledEditMinutes->SetText(AnsiToWide(time->Second));
        LabeledEditSeconds->SetText(AnsiToWide(time->Third));
    }
    if (std::optional<TClockFields> date = DateValue(field("READ_DATE"))) {
        LabeledEditDay->SetText(AnsiToWide(date->First));
        LabeledEditMonth->SetText(AnsiToWide(date->Second));
        LabeledEditYear->SetText(AnsiToWide(date->Third));
    }
    if (std::optional<int> language = DateLanguageIndex(field("READ_DATE_LANGUAGE")))
        _ComboBoxDateLanguage->SetItemIndex(*language);
    SetText(LabeledEditSerialNumber, reply, "READ_PRINTHEAD_SERIAL");
    // Progress goes to 30 before batch A, 60 after it and 100 after batch B.
    _ProgressBar1->SetPosition(60);
    SetNumber(S::XOffset, field("READ_X_OFFSET"));
    SetNumber(S::YOffset, field("READ_Y_OFFSET"));
}

void TFormParameters::FillBatchB(const AnsiString& reply)
{
    auto field = [&reply](const char* key) { return ReplyField(reply, key); };
    SetTwoState(S::InkOutLevel, field("READ_INK_OUT_LEVEL"));
    SetTwoState(S::LowInkLevel, field("READ_LOW_INK_LEVEL"));
    _Label21->SetCaption(ShownText(field("READ_ON_TIME")));
    // Reply keys count from 0 and labels from 1: slot index 0 shows "1. " followed by
    // READ_ERROR_SLOT_0.
    for (size_t i = 0; i < LabelErrorSlots.size(); ++i)
        LabelErrorSlots[i]->SetCaption(AnsiToWide(std::to_string(i + 1) + ". ") +
                                       ShownText(field(("READ_ERROR_SLOT_" + std::to_string(i)).c_str())));
    // A printer without a network port has no address to tell.
    ReadIpAddress = field("READ_IP_ADDRESS");
    // ReadIpAddress is kept for ConfirmAddressChange, which compares a new address with it.
    _Label143->SetCaption(MessageTexts[ReadIpAddress.empty() ? TextNo : TextYes]);
    SetText(LabeledEditIPAddress, reply, "READ_IP_ADDRESS");
    SetText(LabeledEditSubnetMask, reply, "READ_SUBNET_MASK");
    SetText(LabeledEditGateway, reply, "READ_GATEWAY");
    _ProgressBar1->SetPosition(100);
}

// The printhead-closing and spit panels, hidden before every read, show only when READ_POROUS is
// exactly "0"; otherwise their edits are not filled.
void TFormParameters::FillBatchC(const AnsiString& reply)
{
    auto field = [&reply](const char* key) { return ReplyField(reply, key); };
    SetNumber(LabeledEditPrintsAfterInkLow, field("READ_INK_LOW_PRINTS"));
    SetNumber(LabeledEditSpeed, field("READ_SPEED"));
    // The edit is filled first, then the bar takes its value and writes back its in-range
    // position.
    SetTrackBar(_TrackBar2, LabeledEditSpeed);
    if (field("READ_POROUS") == "0") {
        for (S setting : {S::PrintheadClosing, S::SpitDelay, S::SpitInterval})
            SetPanelShown(setting, true);
        SetNumber(LabeledEditPrintheadClosing, field("READ_PRINTHEAD_CLOSING"));
        SetNumber(LabeledEditSpitDelay, field("READ_SPIT_DELAY"));
        SetNumber(LabeledEditSpitInterval, field("READ_SPIT_INTERVAL"));
    }
    SetNumber(LabeledEditPrintStretch, field("READ_PRINT_STRETCH"));
    SetTrackBar(_TrackBar12, LabeledEditPrintStretch);
    SetTwoState(S::Encoder, field("READ_ENCODER"));
    SetTwoState(S::Continuously, field("READ_CONTINUOUSLY_PRINT"));
}

void TFormParameters::FillBatchD(const AnsiString& reply)
{
    auto field = [&reply](const char* key) { return ReplyField(reply, key); };
    // Rewind and indexing show only when READ_MOTION is exactly "1".
    if (field("READ_MOTION") == "1") {
        SetPanelShown(S::ContinuousRewind, true);
        SetTwoState(S::ContinuousRewind, field("READ_REWIND"));
        SetPanelShown(S::Indexing, true);
        SetNumber(LabeledEditIndexing, field("READ_FOIL_INDEX"));
    }
    SetTwoState(S::TraverseFoil, field("READ_TRAVERSE_FOIL"));
    SetNumber(LabeledEditFoilSave, field("READ_FOILSAVE"));
    SetTrackBar(_TrackBar3, LabeledEditFoilSave);
    SetNumber(LabeledEditDensity, field("READ_DENSITY"));
    SetTrackBar(_TrackBar1, LabeledEditDensity);
    // A roll of no length is no length the printer can have.
    if (std::optional<int> length = NumberValue(field("READ_FOIL_LENGTH")); length && *length > 0)
        LabeledEditFoilLength->SetText(AnsiToWide(field("READ_FOIL_LENGTH")));
    SetNumber(LabeledEditWarningLength, field("READ_LOW_FOIL_LENGTH"));
    _Label131->SetCaption(ShownText(field("READ_FOIL_LEFT")));
    SetNumber(LabeledEditResistance, field("READ_PRINTHEAD_RESISTANCE"));
}

void TFormParameters::ButtonSettingsClick(TObject*)
{
    // No second read or update starts while one is running.
    if (Reading || Updating)
        return;
    // A read puts the printer's values over the user's: changes not yet sent
    // go only when the user says so.
    if (const std::vector<WideString> unsent = MarkedNames();
        !unsent.empty() && LabelAskYesNo(DiscardChangesQuestion(unsent)) != mrYes)
        return;
    // Reading stays true until return, whatever path leaves the method.
    TRestore<bool> reading(Reading, true);
    ReleaseSize();
    PageControlParameters->SetVisible(false);
    ButtonParametersUpdate->SetVisible(false);
    // The optional panels start hidden; the printhead type and batch fields show the ones this
    // printer has. The second list is always shown.
    for (S setting :
         {S::TraverseFoil, S::FoilSave, S::Password, S::SpitDelay, S::SpitInterval, S::Continuously,
          S::Indexing, S::ContinuousRewind, S::Density, S::FoilLength, S::WarningLength, S::Resistance,
          S::PrintheadClosing, S::InkOutLevel, S::Encoder, S::PrintStretch, S::InkLowPrints, S::Speed})
        SetPanelShown(setting, false);
    for (S setting : {S::PrintLevel, S::RelayLevel, S::InhibitLevel, S::PrintBuffer, S::Network,
                      S::PrintDebounce, S::XOffset, S::YOffset, S::LowInkLevel})
        SetPanelShown(setting, true);
    _PanelErrorSlots->SetVisible(true);
    _Label131->SetVisible(false);
    LabelFoilCount->SetVisible(false);
    _ProgressBar1->SetPosition(0);
    // Unmarks everything and stops marking while code fills the edits.
    ResetPanelSizes();
    // The caption as the window's language gives it, unless it is still the
    // one a read made: a language chosen since then has put its own there.
    if (GetCaption() != ReadCaption)
        ParametersBaseCaption = GetCaption();
    // Until the printer says its type the caption names none (not the type
    // of the printer read before).
    SetCaption(ParametersBaseCaption);
    ReadCaption.clear();
    SetNote(WideString());
    Loaded = false;
    try {
        AnsiString reply;
        // Only model class 1 is read. Any other gets a note: pick a printer, or this printer's
        // settings cannot be read.
        if (PrinterModelClass != 1) {
            SetNote(CurrentFavourite.empty() ? MessageTexts[TextPrinterMustBeSelected]
                                             : NoSettingsOfThisPrinterText(CurrentFavouriteShownName()));
        } else if (!ReadBatch(TReadBatch::A, reply, false)) {
            SetNote(NoSettingsReadText());
        } else {
            Loaded = true;
            ReadCaption = ParametersCaption(ParametersBaseCaption, ReplyField(reply, "READ_PRINTER_TYPE"));
            SetCaption(ReadCaption);
            _ProgressBar1->SetPosition(30);
            FillBatchA(reply);
            // Batch B is taken as far as it came: an unknown command's error
            // costs only its own value.
            ReadBatch(TReadBatch::B, reply, true);
            FillBatchB(reply);
            // The printhead type comes from batch B's reply. An ink head adds its panels and batch
            // C, a foil head adds its panels and batch D, and any other type reads neither.
            const AnsiString printhead = ReplyField(reply, "READ_PRINTHEAD_TYPE");
            if (printhead == InkPrinthead) {
                for (S setting : {S::InkOutLevel, S::Encoder, S::PrintStretch, S::InkLowPrints, S::Speed})
                    SetPanelShown(setting, true);
                if (ReadBatch(TReadBatch::C, reply, false))
                    FillBatchC(reply);
            } else if (printhead == FoilPrinthead) {
                _Label131->SetVisible(true);
                LabelFoilCount->SetVisible(true);
                for (S setting : {S::Density, S::FoilLength, S::WarningLength, S::LowInkLevel, S::Resistance})
                    SetPanelShown(setting, true);
                if (ReadBatch(TReadBatch::D, reply, false))
                    FillBatchD(reply);
            }
        }
    } catch (const std::exception& error) {
        // Whatever went wrong, the window stays usable with what was read.
        LabelShowMessage(ShownText(AnsiString(error.what()), TShownLines::Kept));
    }
    // Reached after success, failure or an exception: rows close their gaps and the window sizes
    // itself to what is shown.
    _ProgressBar1->SetPosition(0);
    ArrangeRows();
    if (Loaded) {
        PageControlParameters->SetVisible(true);
        ButtonParametersUpdate->SetVisible(true);
    }
    SettleOnScreen();
    // Marking starts only now, after every fill, so from here only the user's edits mark panels.
    ParametersLoaded = true;
}

QWidget* TFormParameters::ReleaseSize()
{
    // Null before the window has a handle; otherwise the top-level frame. Its limits are cleared
    // so auto-size can grow or shrink the window past the fixed size of the last read.
    QWidget* frame = HandleAllocated() ? WidgetOf(Handle()) : nullptr;
    if (!frame)
        return nullptr;
    frame = frame->window();
    frame->setMinimumSize(0, 0);
    frame->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    return frame;
}

void TFormParameters::SettleOnScreen()
{
    // The window sizes itself to what the read shows: once that is known it
    // is placed in the middle of the desktop, and its size is fixed until the
    // next read (a dialog the user cannot stretch or maximise).
    QWidget* frame = ReleaseSize();
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // Centred on the screen: a 642-wide window on a 1920-wide screen goes to left 639. max(0, …)
    // keeps the top-left corner on screen when the window is larger than the screen.
    SetBounds(std::max(0, (screenWidth - GetWidth()) / 2), std::max(0, (screenHeight - GetHeight()) / 2),
              GetWidth(), GetHeight());
    if (frame)
        frame->setFixedSize(frame->size());
}

void TFormParameters::_TimerLEDTimer(TObject*)
{
    // Without a sequence player installed, the timer turns itself off.
    if (!ShowLEDSequence) {
        _TimerLED->SetEnabled(false);
        return;
    }
    ShowLEDSequence(LedSequenceOfStatus(PrinterLedStatus), _ImageLEDSimulation, _TimerLED);
}

// ---------------------------------------------------------------- clock buttons

namespace {

std::tm LocalTime(const std::function<int64_t()>& now)
{
    // Now, when set, gives seconds since the epoch; otherwise the system clock gives them.
    // localtime_r turns them into local clock parts.
    const time_t seconds = now ? time_t(now())
                               : time_t(std::chrono::duration_cast<std::chrono::seconds>(
                                            std::chrono::system_clock::now().time_since_epoch())
                                            .count());
    std::tm parts{};
    localtime_r(&seconds, &parts);
    return parts;
}

} // namespace

// The clock buttons mark their panel even when the edits already showed the
// PC's values: the user asked for the printer's clock to be set.
void TFormParameters::ButtonPCTimeClick(TObject*)
{
    const std::tm now = LocalTime(Now);
    LabeledEditHours->SetText(AnsiToWide(IntToStr(now.tm_hour)));
    LabeledEditMinutes->SetText(AnsiToWide(IntToStr(now.tm_min)));
    LabeledEditSeconds->SetText(AnsiToWide(IntToStr(now.tm_sec)));
    if (ParametersLoaded)
        MarkChanged(S::Time);
}

void TFormParameters::ButtonPCDateClick(TObject*)
{
    const std::tm now = LocalTime(Now);
    LabeledEditDay->SetText(AnsiToWide(IntToStr(now.tm_mday)));
    // tm_mon counts from 0 and tm_year from 1900, so month 0 shows as "1" and the year gets 1900
    // added.
    LabeledEditMonth->SetText(AnsiToWide(IntToStr(now.tm_mon + 1)));
    LabeledEditYear->SetText(AnsiToWide(IntToStr(now.tm_year + 1900)));
    if (ParametersLoaded)
        MarkChanged(S::Date);
}

void TFormParameters::ButtonResetFoilLengthClick(TObject*)
{
    // Only marks the panel, so the next update sends the foil length even when its edit is
    // unchanged.
    if (ParametersLoaded)
        MarkChanged(S::FoilLength);
}

// ---------------------------------------------------------------- update

TSettingChange TFormParameters::ChangeOf(TPrinterSetting setting) const
{
    TSettingChange change{setting, {}};
    const TSettingControls& controls = Controls(setting);
    switch (SettingInfo(setting).Form) {
    case TSettingForm::TwoState:
        // "1" when the first (on or high) button is checked, else "0".
        change.Fields = {controls.Buttons[0]->IsChecked() ? u"1" : u"0"};
        break;
    case TSettingForm::Orientation: {
        int checked = 0;
        // The index of the last checked button; 0 when none is checked.
        for (size_t i = 0; i < controls.Buttons.size(); ++i)
            if (controls.Buttons[i]->IsChecked())
                checked = int(i);
        change.Fields = {AnsiToWide(std::to_string(checked))};
        break;
    }
    case TSettingForm::DateLanguage:
        // The printer counts languages from 1: item 0 is sent as "1", and no selection (-1) as
        // "0".
        change.Fields = {AnsiToWide(std::to_string(_ComboBoxDateLanguage->GetItemIndex() + 1))};
        break;
    default:
        // Other forms send their edits' texts in BindSettings order, unchecked here;
        // BuildUpdatePlan validates them.
        for (TUniLabeledEdit* edit : controls.Edits)
            change.Fields.push_back(edit->GetText());
        break;
    }
    return change;
}

WideString TFormParameters::FieldName(TPrinterSetting setting, int field) const
{
    const TSettingControls& controls = Controls(setting);
    // A field index beyond the edits (buttons or the combo) falls back to the whole setting's
    // name.
    if (size_t(field) < controls.Edits.size())
        return controls.Edits[size_t(field)]->GetEditLabel()->GetCaption();
    return SettingName(setting);
}

WideString TFormParameters::SettingName(TPrinterSetting setting) const
{
    // The name the window shows: its edits' captions, or the caption label
    // of its panel ("_PanelPrintLevel" has "_LabelPrintLevel").
    const TSettingControls& controls = Controls(setting);
    WideString name;
    for (TUniLabeledEdit* edit : controls.Edits)
        name += (name.empty() ? u"" : u" / ") + edit->GetEditLabel()->GetCaption();
    if (!name.empty())
        return name;
    const AnsiString panel = SettingInfo(setting).Panel;
    // The label name is "_Label" followed by the panel name without "_Panel". With no such label,
    // the static caption from SettingInfo is used.
    if (auto* label =
            qobject_cast<TUniLabel*>(FindComponent("_Label" + panel.substr(std::string("_Panel").size()))))
        return label->GetCaption();
    return AnsiToWide(SettingInfo(setting).Caption);
}

std::vector<WideString> TFormParameters::MarkedNames() const
{
    std::vector<WideString> names;
    // Only settings that can be written count; their names go into the question before a read
    // discards them.
    for (int i = 0; i < PrinterSettingCount; ++i)
        if (SettingIsWritten(SettingAt(i)) && IsMarked(SettingAt(i)))
            names.push_back(SettingName(SettingAt(i)));
    return names;
}

void TFormParameters::FocusField(const TFieldRefusal& refusal)
{
    const TSettingControls& controls = Controls(refusal.Setting);
    // Refusals of fields without an edit (buttons or the combo) are not focused.
    if (size_t(refusal.Field) >= controls.Edits.size())
        return;
    TUniLabeledEdit* edit = controls.Edits[size_t(refusal.Field)];
    // Every tab sheet among the edit's parents is made active, so a field on a page not in view
    // comes into view.
    for (TWinControl* parent = edit->GetParent(); parent; parent = parent->GetParent())
        if (auto* sheet = qobject_cast<TTabSheet*>(parent))
            PageControlParameters->SetActivePage(sheet);
    if (GetShowing() && edit->CanFocus())
        edit->SetFocus();
}

bool TFormParameters::ConfirmAddressChange(const TUpdatePlan& plan)
{
    const TUpdateStep* network = plan.Find(S::Network);
    // Asks only when the plan changes the network setting and the link communicates using mode 1;
    // otherwise the change needs no confirmation.
    if (!network || !Link->Controls || Link->Controls->CommunicateUsing() != 1)
        return true;
    // The new address is the first command's text after the "SET_IP_ADDRESS " prefix. The read
    // address, when it is an IP address, goes through PadIpAddress before the comparison; an equal
    // address sends without asking.
    const AnsiString address = network->Commands[0].substr(std::string("SET_IP_ADDRESS ").size());
    const AnsiString before = IsIpAddress(ReadIpAddress) ? PadIpAddress(ReadIpAddress) : ReadIpAddress;
    if (address == before)
        return true;
    return LabelAskYesNo(AddressChangeQuestion(address)) == mrYes;
}

TFormParameters::TSettingEnd TFormParameters::EndOfLastExchange() const
{
    // Maps how the link's last exchange ended: answered gives Taken, unanswered gives NotKnown,
    // and anything else gives NotTaken.
    switch (Link->LastEnd()) {
    case TPrinterLink::TExchangeEnd::Answered:
        return TSettingEnd::Taken;
    case TPrinterLink::TExchangeEnd::Unanswered:
        return TSettingEnd::NotKnown;
    default:
        return TSettingEnd::NotTaken;
    }
}

TFormParameters::TSettingEnd TFormParameters::EndOfFirstExchange(TSettingEnd otherwise) const
{
    // NotSent only when the last exchange never went out, meaning the printer was left untouched;
    // otherwise the given result.
    return Link->LastEnd() == TPrinterLink::TExchangeEnd::NotSent ? TSettingEnd::NotSent : otherwise;
}

TFormParameters::TSettingEnd TFormParameters::SendStep(const TUpdateStep& step)
{
    AnsiString reply;
    // The password step sends two commands. The first reads the printer's password into a
    // TSecretText, which is checked against the typed old one. The second sets the new password,
    // and the edits are emptied only after it is taken.
    if (step.Setting == S::Password) {
        // A failed read keeps the password's mark and its edits for another
        // try: reading changes nothing.
        TSecretText printerPassword;
        if (!Link->SendAndLookForReply(step.Commands[0], printerPassword.Value))
            return EndOfFirstExchange(TSettingEnd::NotTaken);
        // A wrong old password keeps the mark and the new password: the old
        // one is typed again.
        if (!OldPasswordMatches(printerPassword.Value, step.OldPassword)) {
            LabelShowMessage(PasswordWrongText());
            TRestore<bool> quiet(ParametersLoaded, false);
            LabeledEditOldPassword->SetText(WideString());
            return TSettingEnd::NotTaken;
        }
        TSecretText echo;
        if (!Link->SendAndLookForReply(step.Commands[1], echo.Value))
            return EndOfLastExchange();
        ClearPasswordEdits();
        return TSettingEnd::Taken;
    }
    if (!Link->SendAndLookForReply(step.Commands[0], reply))
        return EndOfFirstExchange(EndOfLastExchange());
    // For foil length, the second command's reply value goes to the foil-left label. Whether that
    // second command is answered does not change the result.
    if (step.Setting == S::FoilLength) {
        if (Link->SendAndLookForReply(step.Commands[1], reply))
            _Label131->SetCaption(ShownText(ReplyValue(reply)));
        return TSettingEnd::Taken;
    }
    // The network's commands go in turn, each only after the one before was
    // taken: one refused leaves the setting not taken as a whole.
    for (size_t i = 1; i < step.Commands.size(); ++i)
        if (!Link->SendAndLookForReply(step.Commands[i], reply))
            return EndOfLastExchange();
    return TSettingEnd::Taken;
}

void TFormParameters::ButtonParametersUpdateClick(TObject*)
{
    // Only model class 1 is written, and never during a read or another update.
    if (PrinterModelClass != 1 || Updating || Reading)
        return;
    TRestore<bool> updating(Updating, true);
    std::vector<TSettingChange> changes;
    // Builds one change per writable setting whose panel is marked.
    for (int i = 0; i < PrinterSettingCount; ++i)
        if (SettingIsWritten(SettingAt(i)) && IsMarked(SettingAt(i)))
            changes.push_back(ChangeOf(SettingAt(i)));
    if (changes.empty())
        return;
    TUpdatePlan plan;
    std::optional<TFieldRefusal> refusal = BuildUpdatePlan(
        changes, plan, [this](TPrinterSetting setting, int field) { return FieldName(setting, field); });
    // Password changes are wiped right after planning, whether or not the plan was refused, so the
    // typed passwords do not stay in the change list.
    for (TSettingChange& change : changes)
        if (change.Setting == S::Password)
            WipeChange(change);
    // A refused field sends nothing: the message shows and the field's edit gets the focus.
    if (refusal) {
        LabelShowMessage(refusal->Message);
        FocusField(*refusal);
        return;
    }
    if (!ConfirmAddressChange(plan))
        return;
    // A plan that removes the password goes ahead only on Yes.
    if (PlanRemovesPassword(plan) && LabelAskYesNo(RemovePasswordQuestion()) != mrYes)
        return;
    std::vector<WideString> taken, notTaken, notKnown, notSent;
    int done = 0;
    bool linkLost = false;
    for (const TUpdateStep& step : plan.Steps) {
        // Once the link broke or the user stopped, nothing more is sent:
        // each setting would only wait for its own time-out.
        if (linkLost) {
            notSent.push_back(SettingName(step.Setting));
            continue;
        }
        const TSettingEnd end = SendStep(step);
        if (end == TSettingEnd::Taken) {
            // A taken setting loses its mark. Every other outcome keeps the mark for another try.
            SettingPanel(step.Setting)->SetBevelWidth(PlainBevel);
            taken.push_back(SettingName(step.Setting));
        } else {
            (end == TSettingEnd::NotKnown  ? notKnown
             : end == TSettingEnd::NotSent ? notSent
                                           : notTaken)
                .push_back(SettingName(step.Setting));
            const TPrinterLink::TExchangeEnd last = Link->LastEnd();
            // The link counts as lost when the user stopped it, or the last exchange was not sent
            // or not answered; every later step is then listed as not sent.
            linkLost = Link->Stopped() || last == TPrinterLink::TExchangeEnd::NotSent ||
                       last == TPrinterLink::TExchangeEnd::Unanswered;
        }
        // Integer progress: with three steps it goes to 33, 66 and then 100.
        _ProgressBar1->SetPosition(int(++done * 100 / plan.Steps.size()));
    }
    _ProgressBar1->SetPosition(0);
    // Full success only changes the note; anything else also shows the summary as a message.
    if (notTaken.empty() && notKnown.empty() && notSent.empty()) {
        SetNote(EverySettingTakenText());
    } else {
        const WideString summary = UpdateSummaryText(taken, notTaken, notKnown, notSent);
        SetNote(summary);
        LabelShowMessage(summary);
    }
}
