// The diagnostics window's Mechanical page: print-cycle profiles built block
// by block, shown as a bar of block pictures, kept in "*._PD" files and sent
// to the printer; and the print-cycle timings the printer measured.
#include "admin/LinkStopButton.h"
#include "diagnostics/FormDiagnostics.h"
#include "diagnostics/PrintCycleProfile.h"
#include "diagnostics/PrintCycleTimings.h"
#include "label/LabelFormBase.h"
#include "label/MainWindowServices.h"
#include "link/PrinterLink.h"
#include "link/PrinterSelection.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "platform/gui/forms/LayoutFit.h"
#include "platform/gui/forms/Timer.h"
#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/graphics/ImageList.h"
#include "platform/gui/graphics/SvgImage.h"
#include "platform/rtl/Conversions.h"
#include "widgets/controls/UniExtCtrls.h"
#include "widgets/controls/UniLabeledEdit.h"
#include "widgets/controls/UniRadioGroup.h"
#include "widgets/controls/UniStdCtrls.h"
#include "widgets/controls/UniToolBar.h"
#include "widgets/dialogs/UniOpenDialog.h"

#include <QPainter>

#include <algorithm>

namespace {

// Side in pixels of every block picture. The image list is sized to it, and the up and pressed SVG
// pictures are both rendered at it.
constexpr int BlockPictureSize = 36;
// The picture bar's buttons; with captions they widen to their text.
constexpr int PictureButtonWidth = 39;
// Height of a picture-bar button without captions. With captions shown, CaptionHeight is added, so
// 38 + 18 = 56.
constexpr int PictureButtonHeight = 38;
constexpr int CaptionHeight = 18;
// Rough width of one caption character, used to widen the buttons. A longest caption of 10
// characters gives 10 × 7 + 8 = 78, which wins over the 39 of PictureButtonWidth.
constexpr int CaptionCharacterWidth = 7;
// Caption of the print button on the class-1 page. The laid-out caption is saved in
// PrintLayoutCaption before this replaces it, so ShowMechanicalPageAsLaidOut can restore it.
constexpr const char* PrintClass1Caption = "PRINT - Syntax: Intermittent P[] Continuous P[Speed]";

// The letters the radio groups give, by item.
const char* const MotorLetters[] = {"C", "F", "B"};
// Each table is indexed by the radio group's item index, so the letters must stay in the order of
// the group's items.
const char* const DirectionLetters[] = {"F", "R"};
const char* const SwitchLetters[] = {"O", "F"};
const char* const StateLetters[] = {"U", "D"};

// Gives the letter of the group's chosen item. N comes from the array, so an item beyond the table
// gives an empty string, and so does no choice (index -1); BlockText then gets an empty value.
template <size_t N> AnsiString Choice(TUniRadioGroup* group, const char* const (&letters)[N])
{
    const int item = group->GetItemIndex();
    return item >= 0 && size_t(item) < N ? AnsiString(letters[item]) : AnsiString();
}

// The block's place in the block list: its pictures are 2 x place (up) and
// 2 x place + 1 (pressed) of the page's image list.
int BlockPicture(int tag, bool pressed)
{
    // Linear search by tag in the order of ProfileBlocks. LoadMechanicalPictures fills the image
    // list in this same order, two pictures per block. The third block (i = 2) therefore has
    // picture 4 up and 5 pressed.
    const std::vector<TProfileBlock>& blocks = ProfileBlocks();
    for (size_t i = 0; i < blocks.size(); ++i)
        if (blocks[i].Tag == tag)
            return int(2 * i) + (pressed ? 1 : 0);
    // No block carries this tag.
    return -1;
}

// Builds the pressed picture at the size of the up picture: a rounded, filled and outlined
// rectangle, with the up picture painted over it.
QImage PressedPicture(const QImage& up)
{
    // A new QImage holds undefined pixels, so it is filled transparent before painting; otherwise
    // the corners outside the rounded rectangle would show garbage.
    QImage pressed(up.size(), QImage::Format_ARGB32_Premultiplied);
    pressed.fill(Qt::transparent);
    QPainter painter(&pressed);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x9c, 0xc3, 0xe6));
    painter.setPen(QPen(QColor(0x1f, 0x5f, 0x9f), 2));
    // The rectangle is inset 1 pixel so its 2-pixel pen stays inside the image. For 36 pixels it
    // spans 1 to 35.
    painter.drawRoundedRect(QRectF(1, 1, up.width() - 2, up.height() - 2), 5, 5);
    // Drawn after the rectangle so the block picture lies on top of it.
    painter.drawImage(0, 0, up);
    return pressed;
}

} // namespace

// Binds the page's controls by name, then wires the events. The twelve block buttons share one
// click handler that tells them apart by Tag. The four value edits and four radio groups share one
// handler that rebuilds the block text.
void TFormDiagnostics::BindMechanicalControls()
{
    Bind(_ToolBarBlocks, "_ToolBarBlocks");
    Bind(ToolButtonBrakes, "ToolButtonBrakes");
    Bind(ToolButtonAccelerate, "ToolButtonAccelerate");
    Bind(ToolButtonSolenoid, "ToolButtonSolenoid");
    Bind(ToolButtonWait, "ToolButtonWait");
    Bind(ToolButtonDecelerate, "ToolButtonDecelerate");
    Bind(ToolButtonPrint, "ToolButtonPrint");
    Bind(ToolButtonMoveDistance, "ToolButtonMoveDistance");
    Bind(ToolButtonMoveTime, "ToolButtonMoveTime");
    Bind(ToolButtonMoveToSetPoint, "ToolButtonMoveToSetPoint");
    Bind(ToolButtonEngageFoil, "ToolButtonEngageFoil");
    Bind(ToolButtonSolenoidOut, "ToolButtonSolenoidOut");
    Bind(ToolButtonSolenoidIn, "ToolButtonSolenoidIn");
    Bind(_LabelBlockSyntax, "_LabelBlockSyntax");
    Bind(LabeledEditMechanicalBlock, "LabeledEditMechanicalBlock");
    Bind(RadioGroupMotors, "RadioGroupMotors");
    Bind(RadioGroupDirection, "RadioGroupDirection");
    Bind(RadioGroupSwitch, "RadioGroupSwitch");
    Bind(RadioGroupState, "RadioGroupState");
    Bind(_PanelStartSpeed, "_PanelStartSpeed");
    Bind(_PanelEndSpeed, "_PanelEndSpeed");
    Bind(_PanelDistance, "_PanelDistance");
    Bind(_PanelTime, "_PanelTime");
    Bind(LabeledEditStartSpeed, "LabeledEditStartSpeed");
    Bind(LabeledEditEndSpeed, "LabeledEditEndSpeed");
    Bind(LabeledEditDistance, "LabeledEditDistance");
    Bind(LabeledEditTime, "LabeledEditTime");
    Bind(ToolButtonAddBlock, "ToolButtonAddBlock");
    Bind(ToolButtonNewProfile, "ToolButtonNewProfile");
    Bind(ToolButtonCopyProfile, "ToolButtonCopyProfile");
    Bind(ToolButtonSwapProfile, "ToolButtonSwapProfile");
    Bind(ToolButtonOpenProfile, "ToolButtonOpenProfile");
    Bind(ToolButtonSaveProfile, "ToolButtonSaveProfile");
    Bind(ToolButtonSendProfile, "ToolButtonSendProfile");
    Bind(ToolButtonGetPrintcyleInformation, "ToolButtonGetPrintcyleInformation");
    Bind(LabeledEditMechanicalString, "LabeledEditMechanicalString");
    Bind(LabeledEditMechanicalTemp, "LabeledEditMechanicalTemp");
    Bind(CheckBoxWithBlockText, "CheckBoxWithBlockText");
    Bind(_ToolBar3, "_ToolBar3");
    Bind(_Timer1, "_Timer1");
    Bind(_OpenDialogPrintCycleString, "_OpenDialogPrintCycleString");
    Bind(_SaveDialogPrintCycleString, "_SaveDialogPrintCycleString");
    Bind(_PanelPrintCycleTimings, "_PanelPrintCycleTimings");
    Bind(_ImagePrintCycle, "_ImagePrintCycle");
    // Labels are bound in TimingRows order, so TimingLabels[i] belongs to TimingRows[i] when the
    // timings are read.
    for (size_t i = 0; i < TimingRows.size(); ++i)
        Bind(TimingLabels[i], TimingRows[i].Label);

    for (TUniToolButton* button : BlockButtons())
        button->OnClick = [this](TObject* s) { ToolButtonBrakesClick(s); };
    // The syntax line shows the chosen block's caption: it has room for the longest.
    {
        // Kept in one local so that begin and end come from the same array; two calls to
        // BlockButtons would return two different temporaries.
        const std::array<TUniToolButton*, 12> blocks = BlockButtons();
        FitForCaptionsOf(_LabelBlockSyntax, std::vector<TControl*>(blocks.begin(), blocks.end()));
    }
    // Any change to a value rebuilds the block text at once.
    for (TUniLabeledEdit* edit :
         {LabeledEditStartSpeed, LabeledEditEndSpeed, LabeledEditDistance, LabeledEditTime})
        edit->OnChange = [this](TObject* s) { LabeledEditStartSpeedChange(s); };
    for (TUniRadioGroup* group : {RadioGroupMotors, RadioGroupDirection, RadioGroupSwitch, RadioGroupState})
        group->OnClick = [this](TObject* s) { LabeledEditStartSpeedChange(s); };
    ToolButtonAddBlock->OnClick = [this](TObject* s) { ToolButtonAddBlockClick(s); };
    ToolButtonNewProfile->OnClick = [this](TObject* s) { ToolButtonNewProfileClick(s); };
    ToolButtonCopyProfile->OnClick = [this](TObject* s) { ToolButtonCopyProfileClick(s); };
    ToolButtonSwapProfile->OnClick = [this](TObject* s) { ToolButtonSwapProfileClick(s); };
    ToolButtonOpenProfile->OnClick = [this](TObject* s) { ToolButtonOpenProfileClick(s); };
    ToolButtonSaveProfile->OnClick = [this](TObject* s) { ToolButtonSaveProfileClick(s); };
    ToolButtonSendProfile->OnClick = [this](TObject* s) { ToolButtonSendProfileClick(s); };
    ToolButtonGetPrintcyleInformation->OnClick = [this](TObject* s) {
        ToolButtonGetPrintcyleInformationClick(s);
    };
    // Editing the profile and switching captions both lead to the same delayed redraw of the
    // picture bar.
    LabeledEditMechanicalString->OnChange = [this](TObject* s) { LabeledEditMechanicalStringChange(s); };
    CheckBoxWithBlockText->OnClick = [this](TObject* s) { LabeledEditMechanicalStringChange(s); };
    _Timer1->OnTimer = [this](TObject* s) { _Timer1Timer(s); };
}

// The twelve block buttons in a fixed order. Their pictures are found by tag, not by this order.
std::array<TUniToolButton*, 12> TFormDiagnostics::BlockButtons() const
{
    return {ToolButtonBrakes,         ToolButtonAccelerate, ToolButtonSolenoid,     ToolButtonWait,
            ToolButtonDecelerate,     ToolButtonPrint,      ToolButtonMoveDistance, ToolButtonMoveTime,
            ToolButtonMoveToSetPoint, ToolButtonEngageFoil, ToolButtonSolenoidOut,  ToolButtonSolenoidIn};
}

// Creates the form-owned image list and adds, for each profile block, an up and a pressed picture,
// at 2i and 2i + 1 as BlockPicture expects. Both toolbars share the list. The resource name is
// built from the block's lower-cased letter.
void TFormDiagnostics::LoadMechanicalPictures()
{
    _ImageListBlocks = new TImageList(this);
    _ImageListBlocks->SetWidth(BlockPictureSize);
    _ImageListBlocks->SetHeight(BlockPictureSize);
    for (const TProfileBlock& block : ProfileBlocks()) {
        const AnsiString resource =
            ":/icons/block-" + AnsiString(1, char(std::tolower(block.Letter))) + ".svg";
        const QImage up = SvgImage(resource, BlockPictureSize, BlockPictureSize);
        _ImageListBlocks->AddImage(up);
        _ImageListBlocks->AddImage(PressedPicture(up));
    }
    _ToolBarBlocks->SetImages(_ImageListBlocks);
    _ToolBar3->SetImages(_ImageListBlocks);
    // Runs after the toolbars have the list, so each button gets its image index. Only a button
    // whose tag is 0 shows as pressed.
    ShowBlockPictures(0);
    // The print-cycle picture is rendered at the image control's size at this moment.
    TBitmap cycle;
    cycle.SetImage(
        SvgImage(":/icons/print-cycle.svg", _ImagePrintCycle->GetWidth(), _ImagePrintCycle->GetHeight()));
    _ImagePrintCycle->GetPicture()->SetGraphic(&cycle);
}

// Sets the page up for class-1 printers. Eight block buttons are shown, while the set-point block,
// the timing button and the timing panel are hidden. The print button gets the class-1 syntax
// caption.
void TFormDiagnostics::ShowMechanicalPageForClass1()
{
    // The laid-out caption is saved only the first time. On a later call the button already
    // carries the class-1 caption, which must not overwrite the saved one.
    if (!PrintLayoutCaption)
        PrintLayoutCaption = ToolButtonPrint->GetCaption();
    for (TUniToolButton* button :
         {ToolButtonBrakes, ToolButtonAccelerate, ToolButtonDecelerate, ToolButtonMoveDistance,
          ToolButtonMoveTime, ToolButtonEngageFoil, ToolButtonSolenoidOut, ToolButtonSolenoidIn})
        button->SetVisible(true);
    ToolButtonMoveToSetPoint->SetVisible(false);
    ToolButtonGetPrintcyleInformation->SetVisible(false);
    _PanelPrintCycleTimings->SetVisible(false);
    ToolButtonPrint->SetCaption(AnsiToWide(PrintClass1Caption));
}

// Undoes ShowMechanicalPageForClass1. The caption is restored only if one was saved, that is only
// after the class-1 page was shown.
void TFormDiagnostics::ShowMechanicalPageAsLaidOut()
{
    // A Zelt printer shown before hid these; every other printer has them.
    ToolButtonMoveToSetPoint->SetVisible(true);
    ToolButtonGetPrintcyleInformation->SetVisible(true);
    _PanelPrintCycleTimings->SetVisible(true);
    if (PrintLayoutCaption)
        ToolButtonPrint->SetCaption(*PrintLayoutCaption);
}

// ---------------------------------------------------------------- building a block

void TFormDiagnostics::ShowBlockPictures(int pressedTag)
{
    // Exactly the buttons whose tag equals pressedTag are set down with their pressed picture;
    // every other button goes up.
    for (TUniToolButton* button : BlockButtons()) {
        const bool pressed = button->GetTag() == pressedTag;
        button->SetDown(pressed);
        button->SetImageIndex(BlockPicture(button->GetTag(), pressed));
    }
}

// Shared handler of the block buttons. A sender that is no button, or whose tag has no block, is
// ignored. CurrentBlockTag is set before LabeledEditStartSpeedChange runs, because that method
// builds the text of the block it names.
void TFormDiagnostics::ToolButtonBrakesClick(TObject* Sender)
{
    auto* button = dynamic_cast<TUniToolButton*>(Sender);
    if (!button || !BlockOfTag(button->GetTag()))
        return;
    ShowBlockPictures(button->GetTag());
    CurrentBlockTag = button->GetTag();
    _LabelBlockSyntax->SetCaption(button->GetCaption());
    // Bit mask of the block's parameters for this printer class. Each bit shows one control; with
    // only ParameterTime set, only the time panel stays visible.
    const unsigned shown = BlockParameters(CurrentBlockTag, PrinterModelClass);
    RadioGroupMotors->SetVisible(shown & ParameterMotor);
    RadioGroupDirection->SetVisible(shown & ParameterDirection);
    RadioGroupSwitch->SetVisible(shown & ParameterSwitch);
    RadioGroupState->SetVisible(shown & ParameterState);
    _PanelStartSpeed->SetVisible(shown & ParameterStartSpeed);
    _PanelEndSpeed->SetVisible(shown & ParameterEndSpeed);
    _PanelDistance->SetVisible(shown & ParameterDistance);
    _PanelTime->SetVisible(shown & ParameterTime);
    LabeledEditStartSpeedChange(Sender);
}

void TFormDiagnostics::LabeledEditStartSpeedChange(TObject*)
{
    // Every value is collected, whether its control is visible or not; BlockText decides which
    // ones the block uses.
    TBlockValues values;
    values.Motor = Choice(RadioGroupMotors, MotorLetters);
    values.Direction = Choice(RadioGroupDirection, DirectionLetters);
    values.Switch = Choice(RadioGroupSwitch, SwitchLetters);
    values.State = Choice(RadioGroupState, StateLetters);
    values.StartSpeed = WideToAnsi(LabeledEditStartSpeed->GetText());
    values.EndSpeed = WideToAnsi(LabeledEditEndSpeed->GetText());
    values.Distance = WideToAnsi(LabeledEditDistance->GetText());
    values.Time = WideToAnsi(LabeledEditTime->GetText());
    // When BlockText gives no text, the block edit keeps its previous text.
    if (const std::optional<AnsiString> block = BlockText(CurrentBlockTag, values, PrinterModelClass))
        LabeledEditMechanicalBlock->SetText(AnsiToWide(*block));
}

// ---------------------------------------------------------------- the profile

void TFormDiagnostics::ToolButtonAddBlockClick(TObject*)
{
    // Appends the block with no separator, so the profile is the plain concatenation of the blocks
    // added.
    LabeledEditMechanicalString->SetText(LabeledEditMechanicalString->GetText() +
                                         LabeledEditMechanicalBlock->GetText());
}

void TFormDiagnostics::ToolButtonNewProfileClick(TObject*)
{
    LabeledEditMechanicalString->SetText(u"");
}

void TFormDiagnostics::ToolButtonCopyProfileClick(TObject*)
{
    // Copy and swap work with the spare field as a second profile.
    LabeledEditMechanicalTemp->SetText(LabeledEditMechanicalString->GetText());
}

void TFormDiagnostics::ToolButtonSwapProfileClick(TObject*)
{
    const WideString former = LabeledEditMechanicalString->GetText();
    LabeledEditMechanicalString->SetText(LabeledEditMechanicalTemp->GetText());
    // The former profile passes through WideToAnsi and back before it goes into the spare field.
    // The spare field's text moves into the profile as it is.
    LabeledEditMechanicalTemp->SetText(AnsiToWide(WideToAnsi(former)));
}

void TFormDiagnostics::ToolButtonOpenProfileClick(TObject*)
{
    // Cancelling the dialog, an unreadable file or a file with control characters each leave the
    // profile edit unchanged.
    if (!_OpenDialogPrintCycleString->Execute())
        return;
    const TProfileFile file = ReadProfileFile(WideToAnsi(_OpenDialogPrintCycleString->GetFileName()));
    if (!file.Error.empty()) {
        LabelShowMessage(file.Error);
        return;
    }
    const WideString profile = AnsiToWide(file.Text);
    // A profile goes to the printer after a command word: a line break in
    // it would add commands of its own.
    if (HasControlCharacters(profile)) {
        LabelShowMessage(MessageText(TextNoProfileFile, {_OpenDialogPrintCycleString->GetFileName()}));
        return;
    }
    LabeledEditMechanicalString->SetText(profile);
}

void TFormDiagnostics::ToolButtonSaveProfileClick(TObject*)
{
    if (!_SaveDialogPrintCycleString->Execute())
        return;
    const WideString name = _SaveDialogPrintCycleString->GetFileName();
    // Written as Ansi text; a failed write names the file in the message.
    if (!WriteProfileFile(WideToAnsi(name), WideToAnsi(LabeledEditMechanicalString->GetText())))
        LabelShowMessage(MessageText(TextFileNotWritten, {name}));
}

void TFormDiagnostics::ToolButtonSendProfileClick(TObject*)
{
    const WideString profile = LabeledEditMechanicalString->GetText();
    // The same control-character rule as when opening a file applies, because the profile follows
    // a command word.
    if (HasControlCharacters(profile)) {
        RefuseEntry(MessageText(TextEntryProfile));
        return;
    }
    const AnsiString text = WideToAnsi(profile);
    // SendCommand gets two forms of the command, each followed by the profile text.
    SendCommand("R43" + text, "PRINT_CYCLE " + text);
}

void TFormDiagnostics::LabeledEditMechanicalStringChange(TObject*)
{
    // A timer that runs already is not started again: the bar follows the
    // first of a series of changes two seconds later.
    _Timer1->SetEnabled(true);
}

void TFormDiagnostics::_Timer1Timer(TObject*)
{
    // Disabled first, so one series of changes redraws the bar only once.
    _Timer1->SetEnabled(false);
    const bool captions = CheckBoxWithBlockText->IsChecked();
    _ToolBar3->SetShowCaptions(captions);
    // Deletes from the last button down, so the count shrinks and no index shifts while the loop
    // runs.
    while (_ToolBar3->ButtonCount() > 0)
        delete _ToolBar3->Buttons(_ToolBar3->ButtonCount() - 1);
    const std::vector<TBlockPicture> pictures =
        ProfilePictures(WideToAnsi(LabeledEditMechanicalString->GetText()));
    // Length in characters of the longest caption. It sets the common button width when captions
    // are shown.
    size_t longest = 0;
    for (const TBlockPicture& picture : pictures)
        longest = std::max(longest, picture.Caption.size());
    _ToolBar3->SetButtonHeight(PictureButtonHeight + (captions ? CaptionHeight : 0));
    _ToolBar3->SetButtonWidth(captions
                                  ? std::max(PictureButtonWidth, int(longest) * CaptionCharacterWidth + 8)
                                  : PictureButtonWidth);
    // Buttons go left to right in profile order, one button width apart; the third starts at 2 ×
    // 39 = 78 without captions.
    int left = 0;
    for (const TBlockPicture& picture : pictures) {
        auto* button = new TUniToolButton(this);
        button->SetCaption(AnsiToWide(picture.Caption));
        button->SetHint(AnsiToWide(picture.Caption));
        // Picture holds a block tag. An unknown tag gives image index -1.
        button->SetImageIndex(BlockPicture(picture.Picture, false));
        button->SetLeft(left);
        button->SetParent(_ToolBar3);
        left += _ToolBar3->GetButtonWidth();
    }
}

// ---------------------------------------------------------------- print-cycle timings

void TFormDiagnostics::ToolButtonGetPrintcyleInformationClick(TObject*)
{
    // Ignores a second click while an exchange runs. TDone's destructor closes the link, hides the
    // stop button and clears the flag on every return and on any exception. Because of that,
    // Exchanging is set before `done` exists.
    if (Exchanging)
        return;
    Exchanging = true;
    struct TDone {
        TFormDiagnostics* Window;
        ~TDone()
        {
            ::CloseLink();
            Window->StopButton->Show(false);
            Window->Exchanging = false;
        }
    } done{this};
    // The stop button shows before the link opens and for the whole exchange.
    StopButton->Show(true);
    ::OpenLink();
    // Each answered row fills its label. A failed first row ends the whole query, as does any
    // failed row after stop was pressed. Any other failed row leaves its label as it was, and the
    // loop goes on.
    for (size_t i = 0; i < TimingRows.size(); ++i) {
        const TTimingRow& row = TimingRows[i];
        // These have no keyword form: the printer is asked by the escape form.
        if (::Transact(ChooseCommand(row.Escape, "", ""), DiagnosticsReply))
            TimingLabels[i]->SetCaption(TimingText(row.Format, Value()));
        else if (i == 0 || PrinterLink.Stopped())
            return;
    }
}
