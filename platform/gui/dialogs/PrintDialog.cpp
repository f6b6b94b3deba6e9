#include "platform/gui/dialogs/PrintDialog.h"

#include "platform/gui/graphics/AnsiText.h"
#include "platform/gui/graphics/Printer.h"

#include <QPrintDialog>

#include <algorithm>

TPrintDialog::TPrintDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}

void TPrintDialog::ApplyToPrinter()
{
    if (Copies > 0)
        Printer()->SetCopies(Copies);
    if (PrintToFile && !FileName.empty())
        Printer()->SetOutputFileName(FileName);
}

bool TPrintDialog::Execute()
{
    const bool confirmed = Run([this] {
        QPrinter* printer = Printer()->GetQPrinter();
        if (Copies > 0)
            printer->setCopyCount(Copies);
        printer->setCollateCopies(Collate);
        if (PrintRange == prPageNums && FromPage > 0)
            printer->setFromTo(FromPage, std::max(ToPage, FromPage));
        QPrintDialog window(printer, ModalParent());
        QAbstractPrintDialog::PrintDialogOptions options = window.options();
        options.setFlag(QAbstractPrintDialog::PrintToFile, !(Options & poDisablePrintToFile));
        options.setFlag(QAbstractPrintDialog::PrintSelection, bool(Options & poSelection));
        options.setFlag(QAbstractPrintDialog::PrintPageRange, bool(Options & poPageNums));
        options.setFlag(QAbstractPrintDialog::PrintCollateCopies, true);
        window.setOptions(options);
        if (MaxPage > 0)
            window.setMinMax(std::max(MinPage, 1), MaxPage);
        window.setPrintRange(PrintRange == prSelection  ? QAbstractPrintDialog::Selection
                             : PrintRange == prPageNums ? QAbstractPrintDialog::PageRange
                                                        : QAbstractPrintDialog::AllPages);
        if (window.exec() != QDialog::Accepted)
            return false;
        Copies = printer->copyCount();
        Collate = printer->collateCopies();
        FromPage = printer->fromPage();
        ToPage = printer->toPage();
        switch (window.printRange()) {
        case QAbstractPrintDialog::Selection:
            PrintRange = prSelection;
            break;
        case QAbstractPrintDialog::PageRange:
            PrintRange = prPageNums;
            break;
        default:
            PrintRange = prAllPages;
            break;
        }
        FileName = QStringToAnsi(printer->outputFileName());
        PrintToFile = !FileName.empty();
        return true;
    });
    if (confirmed)
        ApplyToPrinter();
    return confirmed;
}
