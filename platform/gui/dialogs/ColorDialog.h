#pragma once
// The colour dialog on Qt's: Color is what it starts with and, when the
// user confirms, what was chosen. CustomColors holds the sixteen custom
// colours as "ColorA=BBGGRR" ... "ColorP=BBGGRR" lines (colour values in
// hexadecimal), read before and written back after the dialog.
#include "platform/gui/dialogs/CommonDialog.h"
#include "platform/gui/graphics/Color.h"
#include "platform/rtl/StringList.h"

#include <memory>

class TColorDialog : public TCommonDialog {
    Q_OBJECT
public:
    enum TColorDialogOption : unsigned {
        cdFullOpen = 1u << 0,
        cdPreventFullOpen = 1u << 1,
        cdShowHelp = 1u << 2,
        cdSolidColor = 1u << 3,
        cdAnyColor = 1u << 4
    };
    Q_DECLARE_FLAGS(TColorDialogOptions, TColorDialogOption)
    Q_FLAG(TColorDialogOptions)

private:
    Q_PROPERTY(int Color MEMBER Color)
    Q_PROPERTY(TStrings* CustomColors READ GetCustomColors WRITE SetCustomColors)
    Q_PROPERTY(TColorDialogOptions Options READ GetOptions WRITE SetOptions)

public:
    explicit TColorDialog(TComponent* AOwner);
    ~TColorDialog() override;

    TColor Color = clBlack;
    TStrings* GetCustomColors() const { return CustomColors.get(); }
    void SetCustomColors(TStrings* Value) { CustomColors->Assign(Value); }
    TColorDialogOptions Options;

    TColorDialogOptions GetOptions() const { return Options; }
    void SetOptions(TColorDialogOptions Value) { Options = Value; }

    bool Execute() override;

private:
    std::unique_ptr<TStringList> CustomColors;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TColorDialog::TColorDialogOptions)
