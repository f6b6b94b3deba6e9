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
#include "localisation/MessageTexts.h"
#include "platform/gui/forms/Application.h"
#include "platform/gui/stdctrls/ComboBox.h"
#include "platform/os/Folders.h"
#include "platform/rtl/Conversions.h"
#include "widgets/controls/UniEdit.h"
#include "widgets/controls/UniLabeledEdit.h"
#include "widgets/controls/UniStdCtrls.h"
#include "widgets/dialogs/UniOpenDialog.h"

#include <algorithm>
#include <chrono>
#include <thread>

TFormFontManagement* FormFontManagement = nullptr;

namespace {

constexpr int TextFontOver256K = 128;
constexpr const char* FontDeleteCommand = "FONT_DELETE";
constexpr int WaitStepMs = 20;

AnsiString Numbered(const char* name, int slot)
{
    return name + std::to_string(slot);
}

} // namespace

TFormFontManagement::TFormFontManagement(TComponent* AOwner)
    : TUniForm(WithDialogClasses(AOwner), "FormFontManagement"), Link(&PrinterLink),
      ShippedFonts(ShippedFontFolder)
{
    for (int slot = 0; slot < PrinterFontSlots; ++slot) {
        const size_t i = size_t(slot);
        Bind(_LabelFontName[i], Numbered("_LabelFontName", slot));
        Bind(_LabelSize[i], Numbered("_LabelSize", slot));
        Bind(_CheckBoxDownloadFont[i], Numbered("_CheckBoxDownloadFont", slot));
        Bind(_ComboBoxInternalFont[i], Numbered("_ComboBoxInternalFont", slot));
        Bind(_EditFontFile[i], Numbered("_EditFontFile", slot));
        Bind(_ButtonPick[i], Numbered("_ButtonPick", slot));
        Bind(_LabelFileSize[i], Numbered("_LabelFileSize", slot));
        _ComboBoxInternalFont[i]->OnChange = [this](TObject* s) { _ComboBoxInternalFont0Change(s); };
        _ButtonPick[i]->OnClick = [this](TObject* s) { _ButtonPick0Click(s); };
    }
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
    OnShow = [this](TObject* s) { FormShow(s); };
    ButtonGetList->OnClick = [this](TObject* s) { ButtonGetListClick(s); };
    ButtonDelete->OnClick = [this](TObject* s) { ButtonDeleteClick(s); };
    ButtonLoad->OnClick = [this](TObject* s) { ButtonLoadClick(s); };
    ButtonDefaultFonts->OnClick = [this](TObject* s) { ButtonDefaultFontsClick(s); };
    ButtonClose->OnClick = [this](TObject* s) { ButtonCloseClick(s); };
    LabeledEditUserFontDirectory->OnChange = [this](TObject* s) { LabeledEditUserFontDirectoryChange(s); };
    Wait = [](int milliseconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < until) {
            Application->ProcessMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(WaitStepMs));
        }
    };
    FormCreate(this);
}

TFormFontManagement::~TFormFontManagement()
{
    if (FormFontManagement == this)
        FormFontManagement = nullptr;
}

void TFormFontManagement::FormCreate(TObject*)
{
    for (TComboBox* box : _ComboBoxInternalFont)
        FillSlotFontBox(box);
}

void TFormFontManagement::FormShow(TObject*)
{
    LabeledEditUserFontDirectory->SetText(AnsiToWide(Preferences.DefaultFontDirectory));
}

int TFormFontManagement::SlotOf(TObject* Sender) const
{
    for (int slot = 0; slot < PrinterFontSlots; ++slot) {
        const size_t i = size_t(slot);
        if (Sender == _ComboBoxInternalFont[i] || Sender == _ButtonPick[i])
            return slot;
    }
    return -1;
}

void TFormFontManagement::ButtonGetListClick(TObject*)
{
    if (PrinterModelClass != 1)
        return;
    TPrinterFontTexts names, sizes;
    if (!ReadFontList(names, sizes))
        return;
    for (size_t i = 0; i < size_t(PrinterFontSlots); ++i) {
        _LabelFontName[i]->SetCaption(AnsiToWide(names[i]));
        _LabelSize[i]->SetCaption(AnsiToWide(sizes[i]));
    }
    AnsiString reply;
    if (!Link->SendAndLookForReply("READ_FONT_USED", reply))
        return;
    _LabelUsed->SetCaption(AnsiToWide(ReplyValue(reply)));
    if (Link->SendAndLookForReply("READ_FONT_SIZE", reply))
        _LabelFlashSize->SetCaption(AnsiToWide(ReplyValue(reply)));
}

void TFormFontManagement::ButtonDeleteClick(TObject*)
{
    if (PrinterModelClass != 1)
        return;
    // One click would erase every font the printer holds.
    if (LabelAskYesNo(MessageText(TextDeleteAllFonts)) != mrYes)
        return;
    AnsiString reply;
    Link->SendNoReply(FontDeleteCommand, reply);
    Wait(DeleteWaitMs);
    ButtonGetListClick(this);
}

void TFormFontManagement::ButtonLoadClick(TObject*)
{
    for (size_t i = 0; i < size_t(PrinterFontSlots); ++i)
        if (_CheckBoxDownloadFont[i]->IsChecked() &&
            !DownloadFont(_EditFontFile[i]->GetText(), _ComboBoxInternalFont[i]->GetText()))
            break;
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
    if (!BuildFontDownloadCommand(fontName, font, command)) {
        LabelShowMessage(MessageText(TextFontNameUnusable, {fileName, AnsiToWide(fontName)}));
        return false;
    }
    AnsiString reply;
    return Link->SendAndLookForReply(command, reply);
}

int64_t TFormFontManagement::FontFileSize(const WideString& fileName)
{
    const int64_t size = FileSizeOrMissing(NativePathFromWide(fileName));
    if (size > FontSizeWarningBytes)
        LabelShowMessage(MessageTexts[TextFontOver256K]);
    return size;
}

void TFormFontManagement::FontFileInfo(const WideString& fileName, AnsiString& sizeText, AnsiString& fontName)
{
    sizeText = std::to_string(FontFileSize(fileName));
    fontName = TrueTypeFamilyNameOfFile(NativePathFromWide(fileName));
}

void TFormFontManagement::TakeFontFile(int slot, const WideString& fileName, bool takeName)
{
    const size_t i = size_t(slot);
    _EditFontFile[i]->SetText(fileName);
    AnsiString sizeText, fontName;
    FontFileInfo(fileName, sizeText, fontName);
    _LabelFileSize[i]->SetCaption(AnsiToWide(sizeText));
    if (takeName)
        _ComboBoxInternalFont[i]->SetText(fontName);
}

void TFormFontManagement::ButtonDefaultFontsClick(TObject*)
{
    // The files come into the data folder when first asked for; one the
    // user has put there instead is kept.
    if (InstallDefaultFontFiles(ShippedFonts) < 0)
        LabelShowMessage(MessageText(TextDefaultFontsNotInstalled));
    for (int slot = 0; slot < DefaultFontSlots; ++slot)
        TakeFontFile(slot, AnsiToWide(Utf8ToAnsi(NativePath(DefaultFontFile(slot)))), true);
}

void TFormFontManagement::ButtonCloseClick(TObject*)
{
    Close();
}

void TFormFontManagement::LabeledEditUserFontDirectoryChange(TObject*)
{
    const WideString folder = LabeledEditUserFontDirectory->GetText();
    Preferences.DefaultFontDirectory = WideToAnsi(folder);
    _OpenDialog1->SetInitialDir(folder);
}

void TFormFontManagement::_ComboBoxInternalFont0Change(TObject* Sender)
{
    const int slot = SlotOf(Sender);
    if (slot < 0 || !CheckBoxSearchForFont->IsChecked())
        return;
    const size_t i = size_t(slot);
    AnsiString fileName;
    if (!FindFontFile(_ComboBoxInternalFont[i]->GetText(), fileName))
        return;
    _EditFontFile[i]->SetText(AnsiToWide(fileName));
    _LabelFileSize[i]->SetCaption(AnsiToWide(std::to_string(FontFileSize(AnsiToWide(fileName)))));
}

void TFormFontManagement::_ButtonPick0Click(TObject* Sender)
{
    const int slot = SlotOf(Sender);
    if (slot < 0 || !_OpenDialog1->Execute())
        return;
    TakeFontFile(slot, _OpenDialog1->GetFileName(), CheckBoxDetectFontName->IsChecked());
}
