/*
 * Implements the printer over a print device made by the separately loaded print module; when the
 * module or its entry cannot be found, Device stays null, Failure keeps the reason, the getters
 * return defaults and BeginDoc throws. A document runs BeginDoc, drawing and NewPage, then EndDoc
 * or Abort; the painter exists only between them, and the canvas reaches it and the device only
 * while Printing is set. Printer() and SetPrinter share the current printer.
 */
#include "platform/gui/graphics/Printer.h"

#include "platform/gui/graphics/AnsiText.h"
#include "platform/gui/graphics/PrintDevice.h"
#include "platform/os/ProgramModules.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SystemTexts.h"

#include <QPainter>

#include <utility>

namespace {

// The printer Printer() returns; BuiltIn owns the one it creates itself.
TPrinter* Current = nullptr;
std::unique_ptr<TPrinter> BuiltIn;

} // namespace

TPrinterCanvas::TPrinterCanvas(TPrinter* printer) : Owner(printer) {}

int TPrinterCanvas::PixelsPerInch() const
{
    // Without a device, the resolution a high-resolution printer has.
    return Owner->Device ? Owner->Device->Resolution() : 1200;
}

QSize TPrinterCanvas::SurfaceSize()
{
    return QSize(Owner->GetPageWidth(), Owner->GetPageHeight());
}

QPaintDevice* TPrinterCanvas::PaintDevice()
{
    return Owner->Printing ? Owner->Device->PaintDevice() : nullptr;
}

QPainter* TPrinterCanvas::OpenPainter()
{
    return Owner->Printing ? Owner->Painter.get() : nullptr;
}

TPrinter::TPrinter() : Canvas(std::make_unique<TPrinterCanvas>(this))
{
    if (auto* make = reinterpret_cast<TNewPrintDevice*>(
            ProgramModuleSymbol(PrintModuleName, NewPrintDeviceSymbol, Failure)))
        Device.reset(make());
}

TPrinter::~TPrinter()
{
    // An open document is aborted rather than left with its painter running.
    if (Printing)
        Abort();
}

void TPrinter::CheckPrinting(bool printing) const
{
    // Passing true requires an open document, passing false requires none.
    if (Printing != printing)
        throw EPrinter(printing ? "Printer is not currently printing" : "Printing in progress");
}

void TPrinter::BeginDoc()
{
    CheckPrinting(false);
    RequireDevice()->SetDocName(AnsiToQString(Title));
    Painter = std::make_unique<QPainter>();
    // If the painter cannot start, it is dropped and Printing stays false, so BeginDoc can be
    // tried again.
    if (!Painter->begin(Device->PaintDevice())) {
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
    // The canvas is told to release the painter before the painter ends.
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
    Device->NewPage();
    ++PageNumber;
}

void TPrinter::Abort()
{
    CheckPrinting(true);
    Canvas->ReleasePainter();
    // The device is told to abort before the painter ends; Aborted then stays true until the next
    // BeginDoc.
    Device->Abort();
    Painter->end();
    Painter.reset();
    Printing = false;
    Aborted = true;
}

TPrintDevice* TPrinter::RequireDevice()
{
    if (!Device)
        throw EPrinter(
            WideToAnsi(ProgramModuleFailureText(SystemTextPrintingNotPossible, PrintModuleName, Failure)));
    return Device.get();
}

int TPrinter::GetPageWidth() const
{
    return Device ? Device->PaintRect().width() : 0;
}

int TPrinter::GetPageHeight() const
{
    return Device ? Device->PaintRect().height() : 0;
}

std::vector<AnsiString> TPrinter::GetPrinters() const
{
    std::vector<AnsiString> names;
    if (Device)
        for (const QString& name : Device->PrinterNames())
            names.push_back(QStringToAnsi(name));
    return names;
}

void TPrinter::SetPrinterIndex(int value)
{
    CheckPrinting(false);
    const QStringList names = Device ? Device->PrinterNames() : QStringList();
    // With three printers the valid indexes are -1 to 2, and -1 selects the default printer by
    // name; without a device only -1 passes.
    if (value < -1 || value >= names.size())
        throw EPrinter("Printer index out of range");
    PrinterIndex = value;
    if (Device)
        Device->UsePrinter(value < 0 ? Device->DefaultPrinterName() : names[value]);
}

TPrinterOrientation TPrinter::GetOrientation() const
{
    return Device && Device->Landscape() ? poLandscape : poPortrait;
}

void TPrinter::SetOrientation(TPrinterOrientation value)
{
    CheckPrinting(false);
    if (Device)
        Device->SetLandscape(value == poLandscape);
}

int TPrinter::GetCopies() const
{
    return Device ? Device->Copies() : 1;
}

void TPrinter::SetCopies(int value)
{
    if (Device)
        Device->SetCopies(value);
}

void TPrinter::SetOutputFileName(const AnsiString& FileName)
{
    CheckPrinting(false);
    if (Device)
        Device->UseFile(AnsiToQString(FileName));
}

TPrinter* Printer()
{
    // After SetPrinter(nullptr), the next call goes back to the built-in printer, which is made
    // only once.
    if (!Current) {
        if (!BuiltIn)
            BuiltIn = std::make_unique<TPrinter>();
        Current = BuiltIn.get();
    }
    return Current;
}

TPrinter* SetPrinter(TPrinter* NewPrinter)
{
    // Returns the previous current printer, which is null before Printer() was first called.
    return std::exchange(Current, NewPrinter);
}
