#pragma once
// TPrinter: the system printer on Qt's printer (PrintDevice.h: loaded when
// the first printer is made). Drawing on its Canvas between BeginDoc and
// EndDoc goes onto the pages, in printer dots.
#include "platform/gui/graphics/Canvas.h"

class QPainter;
class TPrintDevice;

#include <memory>
#include <string>
#include <vector>

class TPrinter;

class TPrinterCanvas : public TCanvas {
    Q_OBJECT
public:
    explicit TPrinterCanvas(TPrinter* printer);
    int PixelsPerInch() const override;
    QSize SurfaceSize() override;

protected:
    QPaintDevice* PaintDevice() override;
    QImage* PaintImage() override { return nullptr; }
    QPainter* OpenPainter() override;
    void ClosePainter() override {}

private:
    TPrinter* Owner;
};

enum TPrinterOrientation { poPortrait, poLandscape };

class TPrinter : public TObject {
public:
    TPrinter();
    ~TPrinter() override;

    TPrinterCanvas* GetCanvas() { return Canvas.get(); }
    // EPrinter "Printing in progress" when a document is already open, or
    // the printer's own message when it cannot start.
    void BeginDoc();
    void EndDoc();
    void NewPage();
    void Abort();
    bool GetPrinting() const { return Printing; }
    bool GetAborted() const { return Aborted; }
    int GetPageNumber() const { return PageNumber; }
    // The printable area in dots.
    int GetPageWidth() const;
    int GetPageHeight() const;

    // The system's printers; index -1 is the default printer.
    std::vector<AnsiString> GetPrinters() const;
    int GetPrinterIndex() const { return PrinterIndex; }
    void SetPrinterIndex(int value);
    TPrinterOrientation GetOrientation() const;
    void SetOrientation(TPrinterOrientation value);
    int GetCopies() const;
    void SetCopies(int value);
    AnsiString Title;

    // Print into a PDF file instead of a printer (tests, "print to file").
    void SetOutputFileName(const AnsiString& FileName);
    // For the print dialog. EPrinter, saying why, where the print module
    // cannot be loaded.
    TPrintDevice* RequireDevice();

private:
    friend class TPrinterCanvas;
    void CheckPrinting(bool printing) const;

    std::unique_ptr<TPrintDevice> Device;
    // Why there is no device.
    std::string Failure;
    std::unique_ptr<QPainter> Painter;
    std::unique_ptr<TPrinterCanvas> Canvas;
    bool Printing = false;
    bool Aborted = false;
    int PageNumber = 0;
    int PrinterIndex = -1;
};

// The program's printer, created on first use.
TPrinter* Printer();
// Installs another printer, not owned (tests print to PDF); returns the
// previous one. nullptr goes back to the system printer.
TPrinter* SetPrinter(TPrinter* NewPrinter);
