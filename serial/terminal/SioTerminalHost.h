#pragma once
// What an emulator needs of the terminal window it serves and of the surface
// it paints on. The terminal window implements both; tests and headless
// users run an emulator with neither.
#include "serial/terminal/SioTerminalBuffer.h"

#include <string>

enum TSioCursorType { ctNone, ctUnderline, ctBlock };

class TSioTerminalEmulator;

// The part of the terminal that is in view, in buffer coordinates (rows
// absolute, 1-based), and the character cell in pixels.
struct TSioTerminalView {
    int OriginRow = 1;
    int OriginCol = 1;
    int VisibleRows = 0;
    int VisibleCols = 0;
    int CharWidth = 8;
    int CharHeight = 16;
    bool FreezeScrollBack = true;
    int VScrollPos = 0;
};

class TSioTerminalHost {
public:
    virtual ~TSioTerminalHost() = default;
    virtual bool GetHalfDuplex() const = 0;
    // A port is set and open.
    virtual bool PortOpen() const = 0;
    // The port names this terminal as its own (answers to the host go out
    // only then).
    virtual bool PortServesThis() const = 0;
    virtual void PortPutChar(char c) = 0;
    virtual void PortPutString(const std::string& s) = 0;
    virtual TSioColor GetColor() const = 0;
    virtual void SetColor(TSioColor c) = 0;
    virtual TSioColor GetFontColor() const = 0;
    virtual void SetFontColor(TSioColor c) = 0;
    virtual void SetCursorType(TSioCursorType t) = 0;
    virtual void SetColumns(int n) = 0;
    virtual void Repaint() = 0;
    virtual void Beep() = 0;
    // The emulator's cursor moved (lazy repaint, following the cursor, scroll
    // bars, OnCursorMoved).
    virtual void EmulatorCursorMoved(int aRow, int aCol) = 0;
    // The pairing registry sets or clears the terminal's emulator.
    virtual void SetEmulatorLink(TSioTerminalEmulator* aEmulator) = 0;
    virtual TSioTerminalEmulator* GetEmulatorLink() const = 0;
    virtual TSioTerminalView GetView() const = 0;
    // The port's line, for the VT100 parameter report: baud, parity (0 none,
    // 1 odd, 2 even, 3 mark, 4 space) and data bits; false without a port.
    virtual bool PortLine(int& aBaud, int& aParity, int& aDataBits) const = 0;
};

class TSioTerminalPainter {
public:
    virtual ~TSioTerminalPainter() = default;
    // The area to paint, in pixels.
    virtual TSioRect ClipRect() const = 0;
    // Draws glyphs one cell each (cellWidth apart) over an opaque fill of
    // the run's rectangle; an empty font name is the terminal's font.
    // doubleHeight: 0 normal, 1 the top half of double-height text, 2 the
    // bottom half.
    virtual void DrawRun(int x, int y, int width, int height, const std::string& glyphs, int cellWidth,
                         const std::string& fontName, int doubleHeight, TSioColor text, TSioColor fill) = 0;
    virtual void FillRect(int x, int y, int width, int height, TSioColor color) = 0;
    virtual void DrawLine(int x1, int y1, int x2, int y2, TSioColor color) = 0;
};
