/*
 * Manages the fonts a printer holds. It uses PrinterFontSlots rows of controls, each with a name
 * box, a file edit, a pick button, a size label and a download check box, all found by numbered
 * layout names. Get list reads each slot's font name and size, then the used and flash figures,
 * through Link. Delete sends FONT_DELETE and waits before reading the list again. Load sends each
 * checked slot's file under the name in its box and then reads the list again. Each printer
 * operation returns at once unless PrinterModelClass is 1. The rows share handlers, and SlotOf
 * maps the sender back to its row. Wait, set in the constructor, pauses while the window keeps
 * handling its messages.
 */
#include "admin/FormFontManagement.h"

#include "admin/FileDialogs.h"
#include "admin/FontFiles.h"
#include "admin/FontSlots.h"
#include "admin/TrueTypeName.h"
#include "admin/WholeFiles.h"
#include "label/LabelFormBase.h"
#include "label/Preferences.h"
#include "link/PrinterLink.h"
#include "link/PrinterSelection.h"
#include "link/ReplyHelpers.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "platform/gui/forms/Application.h"
#include "platform/gui/forms/Screen.h"
#include "platform/gui/stdctrls/ComboBox.h"
#include "platform/os/Folders.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ShownText.h"
#include "widgets/controls/UniComCtrls.h"
#include "widgets/controls/UniEdit.h"
#include "widgets/controls/UniLabeledEdit.h"
#include "widgets/controls/UniStdCtrls.h"
#include "widgets/dialogs/UniOpenDialog.h"

#include <algorithm>
#include <chrono>
#include <thread>

TFormFontManagement* FormFontManagement = nullptr;

namespace {

constexpr const char* FontDeleteCommand = "FONT_DELETE";
constexpr int WaitStepMs = 20;

// Builds a layout name from a prefix and a slot number; ("_LabelSize", 2) gives "_LabelSize2".
AnsiString Numbered(const char* name, int slot)
{
    return name + std::to_string(slot);
}

} // namespace

TFormFontManagement::TFormFontManagement(TComponent* AOwner)
    : TUniForm(WithDialogClasses(AOwner), "FormFontManagement"), Link(&PrinterLink),
      ShippedFonts(ShippedFontFolder)
{
    // The layout must hold one control of each kind for every suffix from 0 to PrinterFontSlots-1.
    for (int slot = 0; slot < PrinterFontSlots; ++slot) {
        const size_t i = size_t(slot);
        Bind(_LabelFontName[i], Numbered("_LabelFontName", slot));
        Bind(_LabelSize[i], Numbered("_LabelSize", slot));
        Bind(_CheckBoxDownloadFont[i], Numbered("_CheckBoxDownloadFont", slot));
        Bind(_ComboBoxInternalFont[i], Numbered("_ComboBoxInternalFont", slot));
        Bind(_EditFontFile[i], Numbered("_EditFontFile", slot));
        Bind(_ButtonPick[i], Numbered("_ButtonPick", slot));
        Bind(_LabelFileSize[i], Numbered("_LabelFileSize", slot));
        // Every row's box and pick button share one handler, which finds its row with
        // SlotOf(Sender).
        _ComboBoxInternalFont[i]->OnChange = [this](TObject* s) { _ComboBoxInternalFont0Change(s); };
        _ButtonPick[i]->OnClick = [this](TObject* s) { _ButtonPick0Click(s); };
        // A path typed or pasted shows its size as one chosen does.
        _EditFontFile[i]->OnChange = [this, i](TObject*) {
            _LabelFileSize[i]->SetCaption(
                AnsiToWide(std::to_string(FontFileSize(_EditFontFile[i]->GetText()))));
        };
    }
    // The flash total's layout name is "_LabelSize" with no number, unlike the per-slot
    // "_LabelSize0", "_LabelSize1" and so on.
    Bind(_LabelFlashSize, "_LabelSize");
    Bind(_LabelUsed, "_LabelUsed");
    Bind(ButtonGetList, "ButtonGetList");
    Bind(ButtonDelete, "ButtonDelete");
    Bind(ButtonLoad, "ButtonLoad");
    Bind(ButtonDefaultFonts, "ButtonDefaultFonts");
    Bind(ButtonClose, "ButtonClose");
    Bind(LabeledEditUserFontDirectory, "LabeledEditUserFontDirectory");
    Bind(CheckBoxSearchForFont, "CheckBoxSearchForFont");
    Bind(CheckBoxDetectFontName, "CheckBoxDetectFontName");
    Bind(_OpenDialog1, "_OpenDialog1");
    Bind(_StatusBarFonts, "_StatusBarFonts");
    Bind(LabelHeadFontFile, "LabelHeadFontFile");
    OnShow = [this](TObject* s) { FormShow(s); };
    ButtonGetList->OnClick = [this](TObject* s) { ButtonGetListClick(s); };
    ButtonDelete->OnClick = [this](TObject* s) { ButtonDeleteClick(s); };
    ButtonLoad->OnClick = [this](TObject* s) { ButtonLoadClick(s); };
    ButtonDefaultFonts->OnClick = [this](TObject* s) { ButtonDefaultFontsClick(s); };
    ButtonClose->OnClick = [this](TObject* s) { ButtonCloseClick(s); };
    LabeledEditUserFontDirectory->OnChange = [this](TObject* s) { LabeledEditUserFontDirectoryChange(s); };
    // Handles messages and then sleeps 20 ms, until the deadline passes. Wait(100) takes about
    // five steps and can overrun by up to one step plus the time spent on messages.
    Wait = [](int milliseconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < until) {
            Application->ProcessMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(WaitStepMs));
        }
    };
    // Runs after binding, because it fills the combo boxes bound above.
    FormCreate(this);
}

TFormFontManagement::~TFormFontManagement()
{
    if (FormFontManagement == this)
        FormFontManagement = nullptr;
}

void TFormFontManagement::FormCreate(TObject*)
{
    // Every slot's box gets the same list of font names.
    for (TComboBox* box : _ComboBoxInternalFont)
        FillSlotFontBox(box);
}

void TFormFontManagement::FormShow(TObject*)
{
    // The file buttons say what their column's heading says, in the language
    // shown: the language files keep no texts of "_" controls.
    for (TUniButton* pick : _ButtonPick)
        pick->SetHint(LabelHeadFontFile->GetHint());
    LabeledEditUserFontDirectory->SetText(Preferences.DefaultFontDirectory);
    // Clears the status line left from the last time the window was shown.
    _StatusBarFonts->SetSimpleText(WideString());
}

int TFormFontManagement::SlotOf(TObject* Sender) const
{
    // Any sender that is not a slot's box or pick button gives -1, and the handlers then do
    // nothing.
    for (int slot = 0; slot < PrinterFontSlots; ++slot) {
        const size_t i = size_t(slot);
        if (Sender == _ComboBoxInternalFont[i] || Sender == _ButtonPick[i])
            return slot;
    }
    return -1;
}

void TFormFontManagement::ButtonGetListClick(TObject*)
{
    // Other printer classes get no message; the labels keep what they showed.
    if (PrinterModelClass != 1)
        return;
    TPrinterFontTexts names, sizes;
    // If the list cannot be read, the slot labels stay as they were.
    if (!ReadFontList(names, sizes))
        return;
    for (size_t i = 0; i < size_t(PrinterFontSlots); ++i) {
        _LabelFontName[i]->SetCaption(ShownText(names[i]));
        _LabelSize[i]->SetCaption(ShownText(sizes[i]));
    }
    AnsiString reply;
    // If the used figure gets no reply, the flash size is not asked for.
    if (!Link->SendAndLookForReply("READ_FONT_USED", reply))
        return;
    _LabelUsed->SetCaption(ShownText(ReplyValue(reply)));
    if (Link->SendAndLookForReply("READ_FONT_SIZE", reply))
        _LabelFlashSize->SetCaption(ShownText(ReplyValue(reply)));
}

void TFormFontManagement::ButtonDeleteClick(TObject*)
{
    if (PrinterModelClass != 1)
        return;
    // One click would erase every font the printer holds.
    if (LabelAskYesNo(MessageText(TextDeleteAllFonts)) != mrYes)
        return;
    AnsiString reply;
    // No answer is awaited; the fixed DeleteWaitMs pause stands in for the printer's busy time.
    Link->SendNoReply(FontDeleteCommand, reply);
    {
        // The printer is busy clearing its fonts: the window says so while it waits.
        const TCursor cursor = Screen->GetCursor();
        Screen->SetCursor(crHourGlass);
        Wait(DeleteWaitMs);
        Screen->SetCursor(cursor);
    }
    // Reads the list again so the rows show what the printer has left.
    ButtonGetListClick(this);
}

bool TFormFontManagement::SameNameTwice(int& first, int& second, AnsiString& name)
{
    // Each pair a<b is checked once. Only pairs where both slots are checked and both have a file
    // count; if slots 0 and 3 both say "Arial", first is 0 and second is 3.
    for (int a = 0; a < PrinterFontSlots; ++a)
        for (int b = a + 1; b < PrinterFontSlots; ++b) {
            const size_t i = size_t(a), j = size_t(b);
            if (!_CheckBoxDownloadFont[i]->IsChecked() || !_CheckBoxDownloadFont[j]->IsChecked() ||
                _EditFontFile[i]->GetText().empty() || _EditFontFile[j]->GetText().empty())
                continue;
            const AnsiString nameA = _ComboBoxInternalFont[i]->GetText();
            // The printer tells fonts apart by their names as they are sent.
            if (!nameA.empty() && nameA == _ComboBoxInternalFont[j]->GetText()) {
                first = a;
                second = b;
                name = nameA;
                return true;
            }
        }
    return false;
}

void TFormFontManagement::ButtonLoadClick(TObject*)
{
    int first = 0, second = 0;
    AnsiString name;
    // Checked before the model class, so the clash is reported for any printer. The message
    // numbers the slots from 1.
    if (SameNameTwice(first, second, name)) {
        LabelShowMessage(
            WideFormat(MessageTexts[TextFontNameTwice], {first + 1, second + 1, ShownText(name)}));
        return;
    }
    if (PrinterModelClass != 1)
        return;
    int sent = 0;
    // Slots go in order. The first failing slot stops the rest, and then the list is not read
    // again and no status is shown.
    for (size_t i = 0; i < size_t(PrinterFontSlots); ++i) {
        if (!_CheckBoxDownloadFont[i]->IsChecked())
            continue;
        const WideString file = _EditFontFile[i]->GetText();
        if (!DownloadFont(file, _ComboBoxInternalFont[i]->GetText()))
            return;
        // Only slots whose file exists with a size above zero are counted. A checked slot with no
        // path passes DownloadFont but is not counted.
        if (!file.empty() && FontFileSize(file) > 0)
            ++sent;
    }
    // What the printer holds now, and how much went.
    ButtonGetListClick(this);
    _StatusBarFonts->SetSimpleText(MessageText(TextFontsSent, {CurrentFavouriteShownName(), sent}));
}

bool TFormFontManagement::DownloadFont(const WideString& fileName, const AnsiString& fontName)
{
    if (PrinterModelClass != 1)
        return false;
    std::string font;
    // A slot without a file (or whose file has gone) sends nothing.
    if (fileName.empty() || !ReadWholeFile(NativePathFromWide(fileName), font))
        return true;
    AnsiString command;
    // A font name the command cannot carry stops the whole load, after a message naming both the
    // file and the font.
    if (!BuildFontDownloadCommand(fontName, font, command)) {
        LabelShowMessage(MessageText(TextFontNameUnusable, {ShownText(fileName), ShownText(fontName)}));
        return false;
    }
    AnsiString reply;
    return Link->SendAndLookForReply(command, reply);
}

int64_t TFormFontManagement::FontFileSize(const WideString& fileName)
{
    return FileSizeOrMissing(NativePathFromWide(fileName));
}

void TFormFontManagement::WarnLargeFont()
{
    LabelShowMessage(MessageTexts[TextFontOver256K]);
}

void TFormFontManagement::FontFileInfo(const WideString& fileName, AnsiString& sizeText, AnsiString& fontName)
{
    sizeText = std::to_string(FontFileSize(fileName));
    // The name offered for the font is the TrueType family name read from the file itself.
    fontName = TrueTypeFamilyNameOfFile(NativePathFromWide(fileName));
}

bool TFormFontManagement::TakeFontFile(int slot, const WideString& fileName, bool takeName)
{
    const size_t i = size_t(slot);
    _EditFontFile[i]->SetText(fileName);
    AnsiString sizeText, fontName;
    FontFileInfo(fileName, sizeText, fontName);
    _LabelFileSize[i]->SetCaption(AnsiToWide(sizeText));
    if (takeName)
        _ComboBoxInternalFont[i]->SetText(fontName);
    // True when the file is larger than FontSizeWarningBytes; the callers then show the large-font
    // warning.
    return FontFileSize(fileName) > FontSizeWarningBytes;
}

void TFormFontManagement::ButtonDefaultFontsClick(TObject*)
{
    // The files come into the data folder when first asked for; one the
    // user has put there instead is kept.
    if (InstallDefaultFontFiles(ShippedFonts) < 0)
        LabelShowMessage(MessageText(TextDefaultFontsNotInstalled));
    // Only the first DefaultFontSlots slots are filled. They always take the font's name from the
    // file, whatever the detect box says.
    for (int slot = 0; slot < DefaultFontSlots; ++slot) {
        const WideString file = AnsiToWide(Utf8ToAnsi(NativePath(DefaultFontFile(slot))));
        if (TakeFontFile(slot, file, true))
            WarnLargeFont();
    }
}

void TFormFontManagement::ButtonCloseClick(TObject*)
{
    Close();
}

void TFormFontManagement::LabeledEditUserFontDirectoryChange(TObject*)
{
    const WideString folder = LabeledEditUserFontDirectory->GetText();
    // Each edit is stored in Preferences at once, not when the window closes.
    Preferences.DefaultFontDirectory = folder;
    _OpenDialog1->SetInitialDir(folder);
}

void TFormFontManagement::_ComboBoxInternalFont0Change(TObject* Sender)
{
    const int slot = SlotOf(Sender);
    // Looking for a file happens only while the search box is checked.
    if (slot < 0 || !CheckBoxSearchForFont->IsChecked())
        return;
    const size_t i = size_t(slot);
    AnsiString fileName;
    // When no file matches the name, the row's file and size are left as they were.
    if (!FindFontFile(_ComboBoxInternalFont[i]->GetText(), fileName))
        return;
    _EditFontFile[i]->SetText(AnsiToWide(fileName));
    const int64_t size = FontFileSize(AnsiToWide(fileName));
    _LabelFileSize[i]->SetCaption(AnsiToWide(std::to_string(size)));
    if (size > FontSizeWarningBytes)
        WarnLargeFont();
}

void TFormFontManagement::_ButtonPick0Click(TObject* Sender)
{
    const int slot = SlotOf(Sender);
    // A cancelled dialog leaves the slot unchanged.
    if (slot < 0 || !_OpenDialog1->Execute())
        return;
    const WideString file = _OpenDialog1->GetFileName();
    // The name box takes the font's own name only while the detect box is checked.
    if (TakeFontFile(slot, file, CheckBoxDetectFontName->IsChecked()))
        WarnLargeFont();
}
