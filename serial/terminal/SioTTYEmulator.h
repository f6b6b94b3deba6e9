#pragma once
// The plain teletype emulator: printable bytes are written, a few control
// bytes move the cursor, everything else is ignored. A terminal window uses
// one of its own whenever no other emulator is assigned.
#include "serial/terminal/SioTerminalEmulator.h"

class TSioTTYEmulator : public TSioTerminalEmulator {
    Q_OBJECT
public:
    explicit TSioTTYEmulator(TComponent* AOwner);

    bool teGetNeedsUpdate() override;
    void teClear() override;
    void teClearAll() override;
    void KeyPress(char& Key) override;
    void LazyPaint(TSioTerminalPainter& aPainter) override;
    void Paint(TSioTerminalPainter& aPainter) override;
    void ProcessBlock(const uint8_t* aData, size_t aLen, TSioCharSource aCharSource) override;

private:
    // Takes the terminal's colours when they changed; true when it did.
    void SyncColors();
    void ttyDrawChars(TSioTerminalPainter& aPainter, const TSioTerminalView& aView, int aRow, int aFromCol,
                      int aToCol);
    void DrawRect(TSioTerminalPainter& aPainter, const TSioRect& aRect);

    bool FFullRepaint = false;
    std::string FText;
};

// Draws one run of cells of equal rendition at (x, y): the colours follow
// reverse, selection, invisibility and bold; underline and strikethrough are
// lines in the text colour.
void SioPaintRun(TSioTerminalPainter& aPainter, int x, int y, int aCellWidth, int aCellHeight,
                 const std::string& aGlyphs, const std::string& aFontName, int aDoubleHeight, TSioColor aFore,
                 TSioColor aBack, TSioTerminalCharAttrs aAttrs, bool aReverseScreen);
// A colour with 128 added to each of red, green and blue, at most 255.
TSioColor SioBrighten(TSioColor aColor);
