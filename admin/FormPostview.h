#pragma once
// TFormPostview: "Postview". Asks a printer of the Zelt family for the
// picture it has rendered for printing, at one of four depths, and shows it;
// the picture can be stretched to the window, saved as a bitmap, replaced by
// another picture, copied to the clipboard, and the printer can be made to
// print ("Force print", Ctrl+F).
#include "platform/rtl/Types.h"
#include "widgets/controls/UniForms.h"

class TUniToolButton;
class TUniCheckBox;
class TImage;
class TUniOpenDialog;
class TUniSaveDialog;
class TPrinterLink;
class TUniStatusBar;

class TFormPostview : public TUniForm {
    Q_OBJECT
public:
    explicit TFormPostview(TComponent* AOwner);
    ~TFormPostview() override;

    TUniToolButton* ToolButtonOpenPicture = nullptr;
    TUniToolButton* ToolButtonSavePicture = nullptr;
    TUniToolButton* ToolButtonForcePrint = nullptr;
    TUniToolButton* ToolButtonCopyBitmapToClipboard = nullptr;
    TUniToolButton* ToolButtonRatio11 = nullptr;
    TUniToolButton* ToolButtonRatio12 = nullptr;
    TUniToolButton* ToolButtonRatio14 = nullptr;
    TUniToolButton* ToolButtonRatio116 = nullptr;
    TUniToolButton* ToolButtonClose = nullptr;
    TUniCheckBox* CheckBoxStretch = nullptr;
    TUniScrollBox* _ScrollBoxPostview = nullptr;
    TImage* _ImagePicture = nullptr;
    TUniSaveDialog* _SavePictureDialogSaveBitmap = nullptr;
    TUniOpenDialog* _OpenPictureDialogLoadBitmap = nullptr;
    // What the window last asked of which printer.
    TUniStatusBar* _StatusBarPostview = nullptr;

    // The link the window asks through.
    TPrinterLink* Link;

    void FormShow(TObject* Sender);
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    // Reads back at the depth of the sender's tag (1, 2, 4 or 8).
    void ToolButtonRatio11Click(TObject* Sender);
    void ToolButtonForcePrintClick(TObject* Sender);
    void ToolButtonOpenPictureClick(TObject* Sender);
    void ToolButtonSavePictureClick(TObject* Sender);
    void ToolButtonCopyBitmapToClipboardClick(TObject* Sender);
    void CheckBoxStretchClick(TObject* Sender);

    // Shows a read-back reply of depth `tag` and keeps it as "PostTemp.bmp"
    // in the data folder; false (after a message) when the reply is refused.
    bool ShowReadBack(const AnsiString& reply, int tag);
    // Saves the picture as a bitmap under `fileName` (".bmp" added when it
    // has another extension); false after a message when it cannot.
    bool SavePicture(const WideString& fileName);
    // Shows a picture file (bitmap or JPEG); false after a message.
    bool OpenPicture(const WideString& fileName);

private:
    // The picture control takes the size of its picture, unless stretched.
    void FitPicture();
};

extern TFormPostview* FormPostview;

// The temporary picture of the last read-back, in the data folder.
std::string PostviewTempPath();
