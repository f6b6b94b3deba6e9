// Qt's printer and print dialog: the module behind PrintDevice.h.
#include "platform/gui/graphics/PrintDevice.h"

#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <type_traits>

namespace {

// The device class the module makes; each call forwards to the one high-resolution QPrinter it
// owns.
class TQtPrintDevice : public TPrintDevice {
public:
    QPaintDevice* PaintDevice() override { return &Printer; }
    int Resolution() const override { return Printer.resolution(); }
    // The page's printable area in device pixels at the printer's resolution, so a painter on the
    // printer can use it as it is.
    QRect PaintRect() const override { return Printer.pageLayout().paintRectPixels(Printer.resolution()); }
    void SetDocName(const QString& name) override { Printer.setDocName(name); }
    void NewPage() override { Printer.newPage(); }
    void Abort() override { Printer.abort(); }

    QStringList PrinterNames() const override { return QPrinterInfo::availablePrinterNames(); }
    QString DefaultPrinterName() const override { return QPrinterInfo::defaultPrinterName(); }
    void UsePrinter(const QString& name) override
    {
        // Switches back to the native format, so an earlier UseFile stops applying.
        Printer.setOutputFormat(QPrinter::NativeFormat);
        Printer.setPrinterName(name);
    }
    void UseFile(const QString& fileName) override
    {
        Printer.setOutputFormat(QPrinter::PdfFormat);
        Printer.setOutputFileName(fileName);
    }
    bool Landscape() const override { return Printer.pageLayout().orientation() == QPageLayout::Landscape; }
    void SetLandscape(bool landscape) override
    {
        Printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    }
    int Copies() const override { return Printer.copyCount(); }
    void SetCopies(int copies) override { Printer.setCopyCount(copies); }

    bool Choose(QWidget* parent, TChoice& choice) override
    {
        // Copies 0 leaves the printer's own count.
        if (choice.Copies > 0)
            Printer.setCopyCount(choice.Copies);
        Printer.setCollateCopies(choice.Collate);
        // ToPage is raised to FromPage, so 5 to 2 becomes 5 to 5; a FromPage of 0 leaves the
        // printer's range as it was.
        if (choice.Range == TChoice::PageRange && choice.FromPage > 0)
            Printer.setFromTo(choice.FromPage, std::max(choice.ToPage, choice.FromPage));
        QPrintDialog window(&Printer, parent);
        QAbstractPrintDialog::PrintDialogOptions options = window.options();
        options.setFlag(QAbstractPrintDialog::PrintToFile, choice.ToFileOffered);
        options.setFlag(QAbstractPrintDialog::PrintSelection, choice.SelectionOffered);
        options.setFlag(QAbstractPrintDialog::PrintPageRange, choice.PageRangeOffered);
        // Collating is always offered in the dialog.
        options.setFlag(QAbstractPrintDialog::PrintCollateCopies, true);
        window.setOptions(options);
        // MinPage is raised to at least 1, so 0 to 10 becomes 1 to 10.
        if (choice.MaxPage > 0)
            window.setMinMax(std::max(choice.MinPage, 1), choice.MaxPage);
        window.setPrintRange(choice.Range == TChoice::Selection   ? QAbstractPrintDialog::Selection
                             : choice.Range == TChoice::PageRange ? QAbstractPrintDialog::PageRange
                                                                  : QAbstractPrintDialog::AllPages);
        // On cancel the choice is left as it was passed in.
        if (window.exec() != QDialog::Accepted)
            return false;
        // The dialog writes its settings into the printer, so they are read back from there.
        choice.Copies = Printer.copyCount();
        choice.Collate = Printer.collateCopies();
        choice.FromPage = Printer.fromPage();
        choice.ToPage = Printer.toPage();
        switch (window.printRange()) {
        case QAbstractPrintDialog::Selection:
            choice.Range = TChoice::Selection;
            break;
        case QAbstractPrintDialog::PageRange:
            choice.Range = TChoice::PageRange;
            break;
        default:
            choice.Range = TChoice::AllPages;
            break;
        }
        choice.FileName = Printer.outputFileName();
        return true;
    }

private:
    // HighResolution makes the printer draw at its own resolution rather than the screen's.
    QPrinter Printer{QPrinter::HighResolution};
};

} // namespace

// C linkage and default visibility keep the name unmangled and exported, so the loader can find it
// by NewPrintDeviceSymbol; the caller owns the new device.
extern "C" __attribute__((visibility("default"))) TPrintDevice* VarnimoNewPrintDevice()
{
    return new TQtPrintDevice();
}

// Fails the build if the entry's type drifts from TNewPrintDevice, the type the loader casts the
// symbol to.
static_assert(std::is_same_v<decltype(VarnimoNewPrintDevice), TNewPrintDevice>,
              "the entry PrintDevice.h names");
