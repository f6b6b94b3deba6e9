/*
 * Implements the plain teletype emulator on a TSioTerminalBuffer. ProcessBlock lets the
 * OnProcessChar handler replace each byte and queue commands, runs those commands, then writes
 * printable bytes and turns BEL, BS, HT, LF and CR into commands. Painting works in buffer cells.
 * Paint converts the painter's clip rectangle to cells, while LazyPaint draws the buffer's invalid
 * rectangles. For each row, ttyDrawChars splits the cells into runs of equal colours and
 * attributes and hands each run to SioPaintRun. Before each paint, SyncColors copies the
 * terminal's colours into the buffer and forces a full repaint when they changed.
 */
#include "serial/terminal/SioTTYEmulator.h"

#include <algorithm>

TSioColor SioBrighten(TSioColor aColor)
{
    TSioColor out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        // Each of the three low bytes gets 128 added, capped at 255, and the top byte is dropped.
        // For example, 0x00C0C0C0 gives 0x00FFFFFF and 0x00000080 gives 0x008080FF.
        uint32_t part = std::min<uint32_t>(((aColor >> shift) & 0xFF) + 128, 255);
        out |= part << shift;
    }
    return out;
}

void SioPaintRun(TSioTerminalPainter& aPainter, int x, int y, int aCellWidth, int aCellHeight,
                 const std::string& aGlyphs, const std::string& aFontName, int aDoubleHeight, TSioColor aFore,
                 TSioColor aBack, TSioTerminalCharAttrs aAttrs, bool aReverseScreen)
{
    // Reverse and selected cancel each other, and a reversed screen flips the result again. A
    // selected cell in reverse video therefore draws in normal colours.
    bool reverse = bool(aAttrs & CharAttr(tcaReverse)) != bool(aAttrs & CharAttr(tcaSelected));
    reverse = reverse != aReverseScreen;
    TSioColor text = reverse ? aBack : aFore;
    TSioColor fill = reverse ? aFore : aBack;
    if (aAttrs & CharAttr(tcaInvisible)) {
        // Invisible text is drawn in the fill colour, so only the background shows.
        text = fill;
    } else if (aAttrs & CharAttr(tcaBold)) {
        // The run's foreground brightens, whichever of text or fill it became.
        if (reverse)
            fill = SioBrighten(fill);
        else
            text = SioBrighten(text);
    }
    int width = int(aGlyphs.size()) * aCellWidth;
    aPainter.DrawRun(x, y, width, aCellHeight, aGlyphs, aCellWidth, aFontName, aDoubleHeight, text, fill);
    if (aAttrs & CharAttr(tcaUnderline))
        aPainter.DrawLine(x, y + aCellHeight - 2, x + width, y + aCellHeight - 2, text);
    if (aAttrs & CharAttr(tcaStrikethrough))
        aPainter.DrawLine(x, y + aCellHeight / 2, x + width, y + aCellHeight / 2, text);
}

TSioTTYEmulator::TSioTTYEmulator(TComponent* AOwner) : TSioTerminalEmulator(AOwner)
{
    SetBuffer(std::make_unique<TSioTerminalBuffer>(false));
}

bool TSioTTYEmulator::teGetNeedsUpdate()
{
    return FBuffer->HasDisplayChanged() || FFullRepaint || FBuffer->HasCursorMoved();
}

void TSioTTYEmulator::teClear()
{
    FBuffer->EraseScreen();
}

void TSioTTYEmulator::teClearAll()
{
    FBuffer->EraseAll();
}

void TSioTTYEmulator::KeyPress(char& Key)
{
    // The backspace key is sent as DEL (127).
    if (Key == 8)
        Key = 127;
    teSendChar(Key, true, csKeyboard);
}

void TSioTTYEmulator::ProcessBlock(const uint8_t* aData, size_t aLen, TSioCharSource aCharSource)
{
    std::string replace;
    for (size_t i = 0; i < aLen; ++i) {
        char c = char(aData[i]);
        // The replacement starts as the byte itself, so with no handler each byte is processed
        // unchanged. An emptied string drops the byte.
        replace.assign(1, c);
        // The list is cleared for every byte, so each command runs once and before that byte's
        // text.
        FCommandList.Clear();
        if (OnProcessChar)
            OnProcessChar(this, c, replace, FCommandList, aCharSource);
        if (!FCommandList.Items.empty())
            teProcessCommandList(FCommandList);
        for (char r : replace) {
            uint8_t u = uint8_t(r);
            // All bytes from 32 up, including 128–255, are written as glyphs.
            if (u >= 32) {
                FBuffer->WriteChar(r);
                continue;
            }
            switch (u) {
            case 7:
                teProcessCommand(ecBell, nullptr);
                break;
            case 8:
                teProcessCommand(ecBackspace, nullptr);
                break;
            case 9:
                teProcessCommand(ecTabHorz, nullptr);
                break;
            case 10:
                teProcessCommand(ecLF, nullptr);
                break;
            case 13:
                teProcessCommand(ecCR, nullptr);
                break;
            // Other control bytes are dropped.
            default:
                break;
            }
        }
    }
}

void TSioTTYEmulator::SyncColors()
{
    if (!FTerminal)
        return;
    TSioColor back = FTerminal->GetColor();
    TSioColor fore = FTerminal->GetFontColor();
    if (back != FBuffer->GetBackColor() || fore != FBuffer->GetForeColor()) {
        FBuffer->SetDefBackColor(back);
        FBuffer->SetBackColor(back);
        FBuffer->SetDefForeColor(fore);
        FBuffer->SetForeColor(fore);
        // New default colours change every cell that uses them, hence a full repaint.
        FFullRepaint = true;
    }
}

void TSioTTYEmulator::ttyDrawChars(TSioTerminalPainter& aPainter, const TSioTerminalView& aView, int aRow,
                                   int aFromCol, int aToCol)
{
    if (aRow < aView.OriginRow || aRow > aView.OriginRow + aView.VisibleRows - 1)
        return;
    int lastVisible = aView.OriginCol + aView.VisibleCols;
    if (aToCol < aView.OriginCol || aFromCol > lastVisible)
        return;
    aFromCol = std::max(aFromCol, aView.OriginCol);
    // Columns are clipped to the view and to the buffer's column count.
    aToCol = std::min({aToCol, lastVisible, FBuffer->GetColCount()});
    if (aToCol < aFromCol)
        return;
    int top = (aRow - aView.OriginRow) * aView.CharHeight;
    int col = aFromCol;
    while (col <= aToCol) {
        TSioColor fore = FBuffer->GetCellForeColor(aRow, col);
        TSioColor back = FBuffer->GetCellBackColor(aRow, col);
        TSioTerminalCharAttrs attrs = FBuffer->GetCellAttrs(aRow, col);
        FText.clear();
        int first = col;
        // A run grows while colour and attributes stay equal. "ab" in normal text followed by "cd"
        // in bold gives two runs.
        while (col <= aToCol && FBuffer->GetCellForeColor(aRow, col) == fore &&
               FBuffer->GetCellBackColor(aRow, col) == back && FBuffer->GetCellAttrs(aRow, col) == attrs) {
            FText += FBuffer->GetCellChar(aRow, col);
            ++col;
        }
        SioPaintRun(aPainter, (first - aView.OriginCol) * aView.CharWidth, top, aView.CharWidth,
                    aView.CharHeight, FText, "", 0, fore, back, attrs, false);
    }
}

void TSioTTYEmulator::DrawRect(TSioTerminalPainter& aPainter, const TSioRect& aRect)
{
    TSioTerminalView view = FTerminal->GetView();
    // Rows shift by the scroll position unless the scroll-back view is frozen.
    int shift = view.FreezeScrollBack ? 0 : view.VScrollPos;
    for (int row = aRect.Top + shift; row <= aRect.Bottom + shift; ++row)
        ttyDrawChars(aPainter, view, row, aRect.Left, aRect.Right);
}

void TSioTTYEmulator::Paint(TSioTerminalPainter& aPainter)
{
    if (!FTerminal)
        return;
    SyncColors();
    TSioTerminalView view = FTerminal->GetView();
    TSioRect clip = aPainter.ClipRect();
    int w = std::max(view.CharWidth, 1);
    int h = std::max(view.CharHeight, 1);
    // Pixels become cells. The right and bottom clip edges are exclusive, hence the −1. With
    // 8-pixel cells, a clip of 0..80 covers columns 0..9 plus the origin.
    TSioRect cells{clip.Left / w + view.OriginCol, clip.Top / h + view.OriginRow,
                   (clip.Right - 1) / w + view.OriginCol, (clip.Bottom - 1) / h + view.OriginRow};
    if (!view.FreezeScrollBack) {
        cells.Top += view.VScrollPos;
        cells.Bottom += view.VScrollPos + 1;
    }
    for (int row = cells.Top; row <= cells.Bottom; ++row)
        ttyDrawChars(aPainter, view, row, cells.Left, cells.Right);
}

void TSioTTYEmulator::LazyPaint(TSioTerminalPainter& aPainter)
{
    if (!FTerminal)
        return;
    SyncColors();
    TSioRect rect;
    if (FFullRepaint) {
        FFullRepaint = false;
        // A full redraw covers every invalid rectangle, so they are drained unused.
        while (FBuffer->GetInvalidRect(rect)) {
        }
        DrawRect(aPainter, TSioRect{1, 1, FBuffer->GetColCount(), FBuffer->GetRowCount()});
        return;
    }
    while (FBuffer->GetInvalidRect(rect))
        DrawRect(aPainter, rect);
}
