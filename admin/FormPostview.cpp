/*
 * Shows a picture at one of several read-back depths fetched from the printer, or a picture file
 * the user opens. All actions share the one picture held by `_ImagePicture`. A depth button's tag
 * selects the request, and `ShowReadBack` decodes the reply at the printer's dots per mm. It
 * writes one conversion to the temporary file and shows another, and `FitPicture` then sizes the
 * image control unless stretching is on. Saving, copying to the clipboard and opening a file all
 * act on whatever picture is currently shown.
 */
#include "admin/FormPostview.h"

#include "admin/FileDialogs.h"
#include "admin/PictureFiles.h"
#include "admin/PostviewPicture.h"
#include "admin/PrinterTools.h"
#include "admin/WholeFiles.h"
#include "label/LabelFormBase.h"
#include "label/MainWindowServices.h"
#include "label/Preferences.h"
#include "label/PrinterDotsPerMm.h"
#include "link/PrinterLink.h"
#include "link/PrinterSelection.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "platform/gui/forms/LayoutFit.h"
#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/graphics/Clipboard.h"
#include "platform/gui/stdctrls/Image.h"
#include "platform/gui/windows/Input.h"
#include "platform/os/FileReplace.h"
#include "platform/os/Folders.h"
#include "platform/os/LastError.h"
#include "platform/rtl/AnsiStrings.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "widgets/controls/UniComCtrls.h"
#include "widgets/controls/UniStdCtrls.h"
#include "widgets/controls/UniToolBar.h"
#include "widgets/dialogs/UniOpenDialog.h"

#include <QBuffer>
#include <QImage>

#include <filesystem>

// The destructor clears this only when it still points at the window being destroyed.
TFormPostview* FormPostview = nullptr;

namespace {

// Resolved to a full path by `PostviewTempPath` through `NativePath`.
constexpr const char* TempPictureName = "PostTemp.bmp";
// Appended by `SavePicture` to names whose extension is neither this nor the PNG one.
constexpr const char16_t* BitmapExtension = u".bmp";
// Compared with the key code in `FormKeyDown` together with the Ctrl state.
constexpr WORD KeyF = 'F';

} // namespace

std::string PostviewTempPath()
{
    return NativePath(TempPictureName);
}

// `Link` starts as the global `PrinterLink` and is public, so it can be pointed elsewhere after
// construction.
TFormPostview::TFormPostview(TComponent* AOwner)
    : TUniForm(WithDialogClasses(AOwner), "FormPostview"), Link(&PrinterLink)
{
    Bind(ToolButtonOpenPicture, "ToolButtonOpenPicture");
    Bind(ToolButtonSavePicture, "ToolButtonSavePicture");
    Bind(ToolButtonForcePrint, "ToolButtonForcePrint");
    Bind(ToolButtonCopyBitmapToClipboard, "ToolButtonCopyBitmapToClipboard");
    Bind(ToolButtonRatio11, "ToolButtonRatio11");
    Bind(ToolButtonRatio12, "ToolButtonRatio12");
    Bind(ToolButtonRatio14, "ToolButtonRatio14");
    Bind(ToolButtonRatio116, "ToolButtonRatio116");
    Bind(ToolButtonClose, "ToolButtonClose");
    Bind(CheckBoxStretch, "CheckBoxStretch");
    Bind(_ScrollBoxPostview, "_ScrollBoxPostview");
    Bind(_ImagePicture, "_ImagePicture");
    Bind(_SavePictureDialogSaveBitmap, "_SavePictureDialogSaveBitmap");
    Bind(_OpenPictureDialogLoadBitmap, "_OpenPictureDialogLoadBitmap");
    Bind(_StatusBarPostview, "_StatusBarPostview");
    OnShow = [this](TObject* s) { FormShow(s); };
    OnKeyDown = [this](TObject* s, WORD& key, TShiftState shift) { FormKeyDown(s, key, shift); };
    // All four depth buttons share one handler, which tells them apart only by their tag.
    for (TUniToolButton* button :
         {ToolButtonRatio11, ToolButtonRatio12, ToolButtonRatio14, ToolButtonRatio116})
        button->OnClick = [this](TObject* s) { ToolButtonRatio11Click(s); };
    ToolButtonForcePrint->OnClick = [this](TObject* s) { ToolButtonForcePrintClick(s); };
    ToolButtonOpenPicture->OnClick = [this](TObject* s) { ToolButtonOpenPictureClick(s); };
    ToolButtonSavePicture->OnClick = [this](TObject* s) { ToolButtonSavePictureClick(s); };
    ToolButtonCopyBitmapToClipboard->OnClick = [this](TObject* s) {
        ToolButtonCopyBitmapToClipboardClick(s);
    };
    CheckBoxStretch->OnClick = [this](TObject* s) { CheckBoxStretchClick(s); };
    CloseOnEscape(this, ToolButtonClose);
}

TFormPostview::~TFormPostview()
{
    if (FormPostview == this)
        FormPostview = nullptr;
}

void TFormPostview::FormShow(TObject*)
{
    _StatusBarPostview->SetSimpleText(WideString());
    if (Preferences.ClearPostview) {
        // An empty sheet of the window's colour, the size the picture had.
        TBitmap blank;
        // Each side is at least 1 pixel, so an image control of zero size still gets a usable
        // bitmap.
        blank.SetSize(std::max(1, _ImagePicture->GetWidth()), std::max(1, _ImagePicture->GetHeight()));
        blank.Canvas->Brush->SetColor(GetColor());
        blank.Canvas->FillRect(TRect(0, 0, blank.GetWidth(), blank.GetHeight()));
        _ImagePicture->GetPicture()->SetGraphic(&blank);
    }
    // The extra depth button is shown only for model class 1, and only the first time, since once
    // visible the test fails.
    if (PrinterModelClass == 1 && !ToolButtonRatio12->GetVisible()) {
        ToolButtonRatio12->SetVisible(true);
        // One more button on the bar: the window makes room for it in the row.
        FitLayoutToTexts(this);
    }
}

void TFormPostview::FormKeyDown(TObject*, WORD& Key, TShiftState Shift)
{
    // Any other key, or F without Ctrl, passes through untouched.
    if (Key == KeyF && (Shift & ssCtrl))
        ToolButtonForcePrintClick(this);
}

void TFormPostview::ToolButtonRatio11Click(TObject* Sender)
{
    // Other model classes get a message and no request is sent.
    if (PrinterModelClass != 1) {
        LabelShowMessage(MessageTexts[TextNoPostview]);
        return;
    }
    auto* button = dynamic_cast<TComponent*>(Sender);
    // A sender that is not a component counts as tag 0, and any tag `IsPostviewTag` rejects ends
    // the click silently.
    const int tag = button ? button->GetTag() : 0;
    if (!IsPostviewTag(tag))
        return;
    AnsiString reply;
    // A failed exchange or an empty reply leaves the current picture as it was.
    if (!Link->SendAndLookForReply(PostviewCommand(tag), reply) || reply.empty())
        return;
    ShowReadBack(reply, tag);
}

bool TFormPostview::ShowReadBack(const AnsiString& reply, int tag)
{
    TPostviewPicture picture;
    WideString problem;
    // On refusal the decoder's own wording is shown and nothing is written or displayed.
    if (!DecodePostview(reply, tag, picture, problem, GetPrinterDotsPerMm())) {
        LabelShowMessage(problem);
        return false;
    }
    TBitmap bitmap;
    // The picture is converted twice, with the last argument false for the kept file and true for
    // the shown bitmap, so the file and the display need not match.
    PostviewToBitmap(picture, &bitmap, false);
    const QByteArray file = bitmap.SaveToMemory();
    if (!ReplaceFileContents(PostviewTempPath(), file.constData(), size_t(file.size())))
        LabelShowMessage(MessageText(TextPostviewNotKept, {AnsiToWide(Utf8ToAnsi(PostviewTempPath()))}));
    PostviewToBitmap(picture, &bitmap, true);
    _ImagePicture->GetPicture()->SetGraphic(&bitmap);
    FitPicture();
    return true;
}

void TFormPostview::FitPicture()
{
    if (CheckBoxStretch->IsChecked())
        return;
    TPicture* picture = _ImagePicture->GetPicture();
    // The control takes the picture size plus one pixel each way, so a 400×300 picture gives a
    // 401×301 control.
    _ImagePicture->SetBounds(_ImagePicture->GetLeft(), _ImagePicture->GetTop(), picture->GetWidth() + 1,
                             picture->GetHeight() + 1);
}

void TFormPostview::ToolButtonForcePrintClick(TObject*)
{
    AnsiString reply;
    // The status bar names the current favourite only when the exchange succeeded; a failure
    // leaves it unchanged.
    if (Link->SendAndLookForReply(ChooseCommand("\x1bX12", "REQUEST_PRINT", ""), reply))
        _StatusBarPostview->SetSimpleText(MessageText(TextPrintRequested, {CurrentFavouriteShownName()}));
}

void TFormPostview::CheckBoxStretchClick(TObject*)
{
    const bool stretch = CheckBoxStretch->IsChecked();
    _ImagePicture->SetStretch(stretch);
    // The label fills the window in its own proportions, never distorted.
    _ImagePicture->SetProportional(stretch);
    // While stretched, client alignment sizes the control; turning stretch off returns it to
    // `alNone`, and `FitPicture` restores the picture's size.
    _ImagePicture->SetAlign(stretch ? alClient : alNone);
    if (!stretch)
        FitPicture();
}

void TFormPostview::ToolButtonOpenPictureClick(TObject*)
{
    if (_OpenPictureDialogLoadBitmap->Execute())
        OpenPicture(_OpenPictureDialogLoadBitmap->GetFileName());
}

bool TFormPostview::OpenPicture(const WideString& fileName)
{
    try {
        LoadPictureFile(_ImagePicture->GetPicture(), fileName);
    } catch (const Exception& error) {
        LabelShowMessage(MessageText(TextPictureNotShown, {fileName, PictureErrorReason(error)}));
        return false;
    }
    FitPicture();
    return true;
}

void TFormPostview::ToolButtonSavePictureClick(TObject*)
{
    if (_SavePictureDialogSaveBitmap->Execute())
        SavePicture(_SavePictureDialogSaveBitmap->GetFileName());
}

bool TFormPostview::SavePicture(const WideString& fileName)
{
    TGraphic* graphic = _ImagePicture->GetPicture()->GetGraphic();
    // A missing or empty graphic is refused before any dialog result is used.
    if (!graphic || graphic->Empty()) {
        LabelShowMessage(MessageText(TextNoPictureToSave));
        return false;
    }
    // Whatever the picture came from, it is saved as a PNG picture or a
    // bitmap under a name that says so.
    const WideString extension = LowerExtension(fileName);
    const bool png = extension == PngExtension;
    // For example, "label.jpg" becomes "label.jpg.bmp" and is written as a bitmap, while
    // "label.png" is written as PNG under its own name.
    const WideString name = png || extension == BitmapExtension ? fileName : fileName + BitmapExtension;
    QByteArray file;
    if (png) {
        QBuffer buffer(&file);
        buffer.open(QIODevice::WriteOnly);
        graphic->ToQImage().save(&buffer, "PNG");
    } else {
        TBitmap bitmap;
        bitmap.SetImage(graphic->ToQImage());
        file = bitmap.SaveToMemory();
    }
    if (!ReplaceFileContents(NativePathFromWide(name), file.constData(), size_t(file.size()))) {
        LabelShowMessage(
            WideFormat(MessageTexts[TextPictureNotSaved], {name, SysErrorMessage(GetLastError())}));
        return false;
    }
    return true;
}

void TFormPostview::ToolButtonCopyBitmapToClipboardClick(TObject*)
{
    // Copies whatever is shown, whether a read-back or an opened file.
    Clipboard()->Assign(_ImagePicture->GetPicture());
}
