#include "platform/gui/graphics/Printer.h"

#include "platform/gui/graphics/AnsiText.h"
#include "platform/rtl/Exceptions.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinterInfo>

#include <utility>

namespace {

TPrinter* Current = nullptr;
std::unique_ptr<TPrinter> BuiltIn;

} // namespace

TPrinterCanvas::TPrinterCanvas(TPrinter* printer) : Owner(printer) {}

int TPrinterCanvas::PixelsPerInch() const
{
    return Owner->Printer->resolution();
}

QSize TPrinterCanvas::SurfaceSize()
{
    return QSize(Owner->GetPageWidth(), Owner->GetPageHeight());
}

QPaintDevice* TPrinterCanvas::PaintDevice()
{
    return Owner->Printing ? Owner->Printer.get() : nullptr;
}

QPainter* TPrinterCanvas::OpenPainter()
{
    return Owner->Printing ? Owner->Painter.get() : nullptr;
}

TPrinter::TPrinter()
    : Printer(std::make_unique<QPrinter>(QPrinter::HighResolution)),
      Canvas(std::make_unique<TPrinterCanvas>(this))
{
}

TPrinter::~TPrinter()
{
    if (Printing)
        Abort();
}

void TPrinter::CheckPrinting(bool printing) const
{
    if (Printing != printing)
        throw EPrinter(printing ? "Printer is not currently printing" : "Printing in progress");
}

void TPrinter::BeginDoc()
{
    CheckPrinting(false);
    Printer->setDocName(AnsiToQString(Title));
    Painter = std::make_unique<QPainter>();
    if (!Painter->begin(Printer.get())) {
        Painter.reset();
        throw EPrinter("Printer selected is not valid");
    }
    // Pictures go to a PDF file as they are, not JPEG-compressed: a barcode
    // or a picture of black dots must keep its edges.
    Painter->setRenderHint(QPainter::LosslessImageRendering);
    Printing = true;
    Aborted = false;
    PageNumber = 1;
}

void TPrinter::EndDoc()
{
    CheckPrinting(true);
    Canvas->ReleasePainter();
    Painter->end();
    Painter.reset();
    Printing = false;
    Aborted = false;
    PageNumber = 0;
}

void TPrinter::NewPage()
{
    CheckPrinting(true);
    Printer->newPage();
    ++PageNumber;
}

void TPrinter::Abort()
{
    CheckPrinting(true);
    Canvas->ReleasePainter();
    Printer->abort();
    Painter->end();
    Painter.reset();
    Printing = false;
    Aborted = true;
}

int TPrinter::GetPageWidth() const
{
    return Printer->pageLayout().paintRectPixels(Printer->resolution()).width();
}

int TPrinter::GetPageHeight() const
{
    return Printer->pageLayout().paintRectPixels(Printer->resolution()).height();
}

std::vector<AnsiString> TPrinter::GetPrinters() const
{
    std::vector<AnsiString> names;
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        names.push_back(QStringToAnsi(name));
    return names;
}

void TPrinter::SetPrinterIndex(int value)
{
    CheckPrinting(false);
    const QStringList names = QPrinterInfo::availablePrinterNames();
    if (value < -1 || value >= names.size())
        throw EPrinter("Printer index out of range");
    PrinterIndex = value;
    Printer->setOutputFormat(QPrinter::NativeFormat);
    Printer->setPrinterName(value < 0 ? QPrinterInfo::defaultPrinterName() : names[value]);
}

TPrinterOrientation TPrinter::GetOrientation() const
{
    return Printer->pageLayout().orientation() == QPageLayout::Landscape ? poLandscape : poPortrait;
}

void TPrinter::SetOrientation(TPrinterOrientation value)
{
    CheckPrinting(false);
    Printer->setPageOrientation(value == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void TPrinter::SetOutputFileName(const AnsiString& FileName)
{
    CheckPrinting(false);
    Printer->setOutputFormat(QPrinter::PdfFormat);
    Printer->setOutputFileName(AnsiToQString(FileName));
}

TPrinter* Printer()
{
    if (!Current) {
        if (!BuiltIn)
            BuiltIn = std::make_unique<TPrinter>();
        Current = BuiltIn.get();
    }
    return Current;
}

TPrinter* SetPrinter(TPrinter* NewPrinter)
{
    return std::exchange(Current, NewPrinter);
}
