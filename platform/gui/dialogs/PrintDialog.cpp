/*
 * Fills the printer device's choice window from the dialog's properties and, when the user
 * confirms, writes the choice back and hands the copies and the output file to the program's
 * printer. Execute builds a TChoice from Copies, Collate, the page bounds, the range and three
 * offered-option flags, and runs it through Run. Only a confirmed run calls ApplyToPrinter.
 */
#include "platform/gui/dialogs/PrintDialog.h"

#include "platform/gui/graphics/AnsiText.h"
#include "platform/gui/graphics/PrintDevice.h"
#include "platform/gui/graphics/Printer.h"

TPrintDialog::TPrintDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}

void TPrintDialog::ApplyToPrinter()
{
    // A copy count of zero or less leaves the printer's own count as it is.
    if (Copies > 0)
        Printer()->SetCopies(Copies);
    if (PrintToFile && !FileName.empty())
        Printer()->SetOutputFileName(FileName);
}

bool TPrintDialog::Execute()
{
    const bool confirmed = Run([this] {
        TPrintDevice* device = Printer()->RequireDevice();
        TPrintDevice::TChoice choice;
        choice.Copies = Copies;
        choice.Collate = Collate;
        choice.FromPage = FromPage;
        choice.ToPage = ToPage;
        choice.MinPage = MinPage;
        choice.MaxPage = MaxPage;
        // prSelection maps to Selection, prPageNums to PageRange and any other value to AllPages;
        // the reverse mapping below mirrors it.
        choice.Range = PrintRange == prSelection  ? TPrintDevice::TChoice::Selection
                       : PrintRange == prPageNums ? TPrintDevice::TChoice::PageRange
                                                  : TPrintDevice::TChoice::AllPages;
        // Printing to a file is offered unless poDisablePrintToFile is set, while selection and
        // page range are offered only when their flags are set.
        choice.ToFileOffered = !(Options & poDisablePrintToFile);
        choice.SelectionOffered = bool(Options & poSelection);
        choice.PageRangeOffered = bool(Options & poPageNums);
        // A cancelled device window leaves every property unchanged and skips ApplyToPrinter.
        if (!device->Choose(ModalParent(), choice))
            return false;
        Copies = choice.Copies;
        Collate = choice.Collate;
        FromPage = choice.FromPage;
        ToPage = choice.ToPage;
        PrintRange = choice.Range == TPrintDevice::TChoice::Selection   ? prSelection
                     : choice.Range == TPrintDevice::TChoice::PageRange ? prPageNums
                                                                        : prAllPages;
        FileName = QStringToAnsi(choice.FileName);
        // PrintToFile follows whether a file name came back, so an empty name turns it off.
        PrintToFile = !FileName.empty();
        return true;
    });
    if (confirmed)
        ApplyToPrinter();
    return confirmed;
}
