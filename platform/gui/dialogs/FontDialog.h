#pragma once
// The font dialog on Qt's: Font is what it starts with and, when the user
// confirms, what was chosen (name, size and style; the colour stays).
#include "platform/gui/dialogs/CommonDialog.h"
#include "platform/gui/graphics/Font.h"

#include <memory>

class TFontDialog : public TCommonDialog {
    Q_OBJECT
public:
    enum TFontDialogOption : unsigned {
        fdAnsiOnly = 1u << 0,
        fdTrueTypeOnly = 1u << 1,
        fdEffects = 1u << 2,
        fdFixedPitchOnly = 1u << 3,
        fdForceFontExist = 1u << 4,
        fdNoFaceSel = 1u << 5,
        fdNoOEMFonts = 1u << 6,
        fdNoSimulations = 1u << 7,
        fdNoSizeSel = 1u << 8,
        fdNoStyleSel = 1u << 9,
        fdNoVectorFonts = 1u << 10,
        fdShowHelp = 1u << 11,
        fdWysiwyg = 1u << 12,
        fdLimitSize = 1u << 13,
        fdScalableOnly = 1u << 14,
        fdApplyButton = 1u << 15
    };
    Q_DECLARE_FLAGS(TFontDialogOptions, TFontDialogOption)
    Q_FLAG(TFontDialogOptions)
    enum TFontDialogDevice { fdScreen, fdPrinter, fdBoth };
    Q_ENUM(TFontDialogDevice)

private:
    Q_PROPERTY(TFont* Font READ GetFont WRITE SetFont)
    Q_PROPERTY(TFontDialogOptions Options READ GetOptions WRITE SetOptions)
    Q_PROPERTY(TFontDialogDevice Device MEMBER Device)
    Q_PROPERTY(int MinFontSize MEMBER MinFontSize)
    Q_PROPERTY(int MaxFontSize MEMBER MaxFontSize)

public:
    explicit TFontDialog(TComponent* AOwner);
    ~TFontDialog() override;

    TFont* GetFont() const { return Font.get(); }
    void SetFont(TFont* Value) { Font->Assign(Value); }
    TFontDialogOptions Options = TFontDialogOptions(fdEffects);
    TFontDialogDevice Device = fdScreen;
    int MinFontSize = 0;
    int MaxFontSize = 0;

    TFontDialogOptions GetOptions() const { return Options; }
    void SetOptions(TFontDialogOptions Value) { Options = Value; }

    bool Execute() override;
    // The user confirmed this font: Font takes its name, size and style.
    void UserChose(const QFont& Chosen);

private:
    std::unique_ptr<TFont> Font;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TFontDialog::TFontDialogOptions)
