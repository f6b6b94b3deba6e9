#pragma once
// TFormFontManagement: "Font Management". The eight font slots of a printer
// of the Zelt family: reads which fonts the printer holds and how much font
// memory they use, lets the user choose for each slot a font installed on the
// computer or any TrueType file, sends the ticked slots' fonts, fills the
// first slots with the fonts that come with the program, and deletes the
// printer's fonts after asking.
#include "link/FontList.h"
#include "platform/rtl/Types.h"
#include "widgets/controls/UniForms.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TUniLabel;
class TUniCheckBox;
class TUniEdit;
class TUniButton;
class TUniLabeledEdit;
class TComboBox;
class TUniOpenDialog;
class TPrinterLink;
class TUniStatusBar;

class TFormFontManagement : public TUniForm {
    Q_OBJECT
public:
    explicit TFormFontManagement(TComponent* AOwner);
    ~TFormFontManagement() override;

    template <class T> using TSlots = std::array<T*, PrinterFontSlots>;
    TSlots<TUniLabel> _LabelFontName{};
    TSlots<TUniLabel> _LabelSize{};
    TSlots<TUniCheckBox> _CheckBoxDownloadFont{};
    TSlots<TComboBox> _ComboBoxInternalFont{};
    TSlots<TUniEdit> _EditFontFile{};
    TSlots<TUniButton> _ButtonPick{};
    TUniLabel* LabelHeadFontFile = nullptr;
    TSlots<TUniLabel> _LabelFileSize{};
    TUniLabel* _LabelFlashSize = nullptr; // "_LabelSize" of the layout: the font flash size
    TUniLabel* _LabelUsed = nullptr;
    TUniButton* ButtonGetList = nullptr;
    TUniButton* ButtonDelete = nullptr;
    TUniButton* ButtonLoad = nullptr;
    TUniButton* ButtonDefaultFonts = nullptr;
    TUniButton* ButtonClose = nullptr;
    TUniLabeledEdit* LabeledEditUserFontDirectory = nullptr;
    TUniCheckBox* CheckBoxSearchForFont = nullptr;
    TUniCheckBox* CheckBoxDetectFontName = nullptr;
    TUniOpenDialog* _OpenDialog1 = nullptr;
    // What the window last sent where.
    TUniStatusBar* _StatusBarFonts = nullptr;

    // The link the window sends through.
    TPrinterLink* Link;
    // How the window waits for the printer to clear its font memory; tests
    // put a wait of their own in.
    std::function<void(int milliseconds)> Wait;
    // The printer clears its font memory in this time after "FONT_DELETE".
    static constexpr int DeleteWaitMs = 4000;
    // Where "Default Fonts" takes the font files the program carries from.
    std::string ShippedFonts;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void ButtonGetListClick(TObject* Sender);
    void ButtonDeleteClick(TObject* Sender);
    void ButtonLoadClick(TObject* Sender);
    void ButtonDefaultFontsClick(TObject* Sender);
    void ButtonCloseClick(TObject* Sender);
    void LabeledEditUserFontDirectoryChange(TObject* Sender);
    // One handler each for all eight slots; the sender's slot is its tag or
    // its place in the slot arrays.
    void _ComboBoxInternalFont0Change(TObject* Sender);
    void _ButtonPick0Click(TObject* Sender);

    // Sends one font file under a font name (the printer link frames it as a
    // font); false when nothing was sent or the printer refused it.
    bool DownloadFont(const WideString& fileName, const AnsiString& fontName);
    // The size of a font file, -1 when it does not exist.
    int64_t FontFileSize(const WideString& fileName);
    // The size as text and the family name the file gives.
    void FontFileInfo(const WideString& fileName, AnsiString& sizeText, AnsiString& fontName);
    // Puts a font file into a slot: its path, size and (when detecting) name.
    // True when the file is over 256 KiB (the caller warns).
    bool TakeFontFile(int slot, const WideString& fileName, bool takeName);
    // The warning for one file over 256 KiB.
    void WarnLargeFont();
    // Two ticked slots that would send the same font name: the printer
    // keeps one font of a name, so the second would replace the first.
    // False (with the slots and the name) when there are none.
    bool SameNameTwice(int& first, int& second, AnsiString& name);

private:
    int SlotOf(TObject* Sender) const;
};

extern TFormFontManagement* FormFontManagement;
