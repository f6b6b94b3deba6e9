#pragma once
// The system's printers as the class library's printer (Printer.h) and print
// dialog use them: Qt's printer, its printer list and its print dialog. They
// live in a module of their own (libvarnimo_print.so, ProgramModules.h),
// loaded when the program first prints or asks for its printers, so that the
// start neither loads nor binds the print library. Only Qt's own types and
// plain values cross.
#include <QRect>
#include <QString>
#include <QStringList>

class QPaintDevice;
class QWidget;

class TPrintDevice {
public:
    virtual ~TPrintDevice() = default;

    // What a painter draws on: the pages of the document.
    virtual QPaintDevice* PaintDevice() = 0;
    // Dots per inch, and the printable area of a page in dots.
    virtual int Resolution() const = 0;
    virtual QRect PaintRect() const = 0;
    virtual void SetDocName(const QString& Name) = 0;
    virtual void NewPage() = 0;
    virtual void Abort() = 0;

    // The system's printers and its default one.
    virtual QStringList PrinterNames() const = 0;
    virtual QString DefaultPrinterName() const = 0;
    // Prints on this system printer from now on.
    virtual void UsePrinter(const QString& Name) = 0;
    // Prints into this PDF file from now on.
    virtual void UseFile(const QString& FileName) = 0;
    virtual bool Landscape() const = 0;
    virtual void SetLandscape(bool Landscape) = 0;
    virtual int Copies() const = 0;
    virtual void SetCopies(int Copies) = 0;

    // What the print dialog offers and what the user chose in it.
    struct TChoice {
        enum TRange { AllPages, Selection, PageRange };
        int Copies = 0; // 0: the printer's own
        bool Collate = false;
        int FromPage = 0, ToPage = 0;
        int MinPage = 0, MaxPage = 0; // MaxPage 0: no limits
        TRange Range = AllPages;
        bool ToFileOffered = true, SelectionOffered = false, PageRangeOffered = false;
        QString FileName; // chosen to print into, else empty
    };
    // Shows the print dialog over `Parent`; false when the user cancelled.
    // The printer takes what was chosen.
    virtual bool Choose(QWidget* Parent, TChoice& Choice) = 0;
};

// The module's one entry: a new printer for high resolution, which the
// caller owns.
using TNewPrintDevice = TPrintDevice*();
constexpr const char* NewPrintDeviceSymbol = "VarnimoNewPrintDevice";
constexpr const char* PrintModuleName = "libvarnimo_print.so";
