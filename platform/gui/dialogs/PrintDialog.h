#pragma once
// The print dialog on Qt's, for the program's printer (Printer()): the
// copies, the range of pages and printing to a file. When the user
// confirms, the printer takes the copies and the choice stays in the
// dialog's properties.
#include "platform/gui/dialogs/CommonDialog.h"

class TPrintDialog : public TCommonDialog {
    Q_OBJECT
public:
    enum TPrintRange { prAllPages, prSelection, prPageNums };
    Q_ENUM(TPrintRange)
    enum TPrintDialogOption : unsigned {
        poPrintToFile = 1u << 0,
        poPageNums = 1u << 1,
        poSelection = 1u << 2,
        poWarning = 1u << 3,
        poHelp = 1u << 4,
        poDisablePrintToFile = 1u << 5
    };
    Q_DECLARE_FLAGS(TPrintDialogOptions, TPrintDialogOption)
    Q_FLAG(TPrintDialogOptions)

private:
    Q_PROPERTY(bool Collate MEMBER Collate)
    Q_PROPERTY(int Copies MEMBER Copies)
    Q_PROPERTY(int FromPage MEMBER FromPage)
    Q_PROPERTY(int ToPage MEMBER ToPage)
    Q_PROPERTY(int MinPage MEMBER MinPage)
    Q_PROPERTY(int MaxPage MEMBER MaxPage)
    Q_PROPERTY(TPrintDialogOptions Options READ GetOptions WRITE SetOptions)
    Q_PROPERTY(TPrintRange PrintRange MEMBER PrintRange)
    Q_PROPERTY(bool PrintToFile MEMBER PrintToFile)

public:
    explicit TPrintDialog(TComponent* AOwner);

    bool Collate = false;
    int Copies = 0;
    int FromPage = 0;
    int ToPage = 0;
    int MinPage = 0;
    int MaxPage = 0;
    TPrintDialogOptions Options;
    TPrintRange PrintRange = prAllPages;
    bool PrintToFile = false;
    // With PrintToFile: the file the user named.
    AnsiString FileName;

    TPrintDialogOptions GetOptions() const { return Options; }
    void SetOptions(TPrintDialogOptions Value) { Options = Value; }

    bool Execute() override;

protected:
    // The printer takes what the user chose.
    void ApplyToPrinter();
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TPrintDialog::TPrintDialogOptions)
