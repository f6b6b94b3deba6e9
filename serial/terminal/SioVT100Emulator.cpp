/*
 * Carries out a VT100/VT52 byte stream on the emulator's screen buffer. ProcessBlock feeds bytes
 * to the parser, and ExecuteCommand runs each completed command against the buffer. Alongside the
 * buffer it keeps the terminal modes, the G0/G1 character set designations, the LEDs and a per-row
 * line attribute array that the buffer's scroll callback keeps aligned with the rows. Painting
 * splits each row into runs of cells with equal colours, attributes and character set, and the
 * character set map breaks each run into per-font pieces. Keys pass through three keyboard map
 * lookups, and answers to the host go out through AnswerHost.
 */
#include "serial/terminal/SioVT100Emulator.h"

#include "serial/terminal/SioTTYEmulator.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Indexed by an SGR colour argument minus its base: 30..37 picks the foreground and 40..47 the
// background, so 31 takes entry 1.
const TSioColor AnsiColors[8] = {0x000000, 0x000080, 0x008000, 0x008080,
                                 0x800000, 0x800080, 0x808000, 0xC0C0C0};

// Bytes 176 .. 218 of the PC character set drawn from the line-drawing set.
const char UpperLineDraw[] = "aaaxuuukkuxkjjjkmvwtqnttmlvwtqnvvwwmmllnnjl";

// The buffer's character set number for line drawing, the same value SetFromDesignator returns for
// designator code 0.
constexpr int LineDrawSet = 2;

// Maps the set code that the parser's vtDesignate command carries to a buffer character set
// number; the parser sends 'A', 'B', 0, 1 or 2, and any other code gives -1, which makes the
// designation a no-op.
int SetFromDesignator(int aCode)
{
    switch (aCode) {
    case 'B':
        return 0;
    case 'A':
        return 1;
    case 0:
        return 2;
    case 1:
        return 3;
    case 2:
        return 4;
    default:
        return -1;
    }
}

// Gives the speed field of the DECREQTPARM report for a baud rate; every rate not listed,
// including 0, gets 120.
int SpeedCode(int aBaud)
{
    switch (aBaud) {
    case 150:
        return 32;
    case 300:
        return 48;
    case 600:
        return 56;
    case 1200:
        return 64;
    case 2400:
        return 88;
    case 4800:
        return 104;
    case 9600:
        return 112;
    default:
        return 120;
    }
}

} // namespace

// The comma expression installs the buffer before FLineAttrs is built from *FBuffer, so the line
// attributes are bound to this emulator's buffer and not to an empty one.
TSioVT100Emulator::TSioVT100Emulator(TComponent* AOwner)
    : TSioTerminalEmulator(AOwner),
      FLineAttrs((SetBuffer(std::make_unique<TSioTerminalBuffer>(false)), *FBuffer))
{
    FKeyMap.LoadFromRes(0, SioVT100KeyMapResource);
    FCharSetMap.LoadFromRes(0, SioVT100CharSetResource);
    // Whenever the buffer scrolls rows, the line attributes scroll with them, so a double-width
    // row stays double-width after it moves.
    FBuffer->OnScrollRows = [this](TSioTerminalBuffer*, int count, int top, int bottom) {
        FLineAttrs.ScrollRows(count, top, bottom);
    };
}

std::vector<std::string> TSioVT100Emulator::FontNames() const
{
    std::vector<std::string> names;
    FCharSetMap.GetFontNames(names);
    return names;
}

bool TSioVT100Emulator::teGetNeedsUpdate()
{
    // True while cells changed, a whole repaint is pending (reverse screen toggled, reset) or the
    // cursor moved.
    return FBuffer->HasDisplayChanged() || FFullRepaint || FBuffer->HasCursorMoved();
}

void TSioVT100Emulator::teClear()
{
    // Unlike teClearAll, this keeps the per-row line attributes.
    FBuffer->EraseScreen();
}

void TSioVT100Emulator::teClearAll()
{
    FBuffer->EraseAll();
    FLineAttrs.Clear();
}

int TSioVT100Emulator::Count(int aIndex) const
{
    // Only a missing count took the default: one given as 0 moves nothing.
    return std::max(FParser.tpGetArgument(aIndex), 0);
}

// Example: with 80 columns and a GetSVRowCount of 24, "ESC[500A" steps the cursor up 80 times, not
// 500.
int TSioVT100Emulator::MoveCount(int aIndex) const
{
    // A move stops at the edge of the array, so no more steps are needed.
    return std::min(Count(aIndex), std::max(FBuffer->GetColCount(), FBuffer->GetSVRowCount()));
}

void TSioVT100Emulator::ApplyCharSet()
{
    // Only the set in use changes: G1 while shifted out, otherwise G0.
    FBuffer->SetCharSet(uint8_t(FShiftedOut ? FG1 : FG0));
}

void TSioVT100Emulator::ResetModes()
{
    // The power-on modes; the parser also leaves VT52 mode, so the next ESC sequence is read as
    // ANSI.
    FANSIMode = true;
    FCursorKeysApp = false;
    FKeypadApp = false;
    FAutoRepeat = true;
    FCol132 = false;
    FInterlace = false;
    FRelOrigin = false;
    FReverseScreen = false;
    FSmoothScroll = false;
    FShiftedOut = false;
    FG0 = FG1 = 0;
    FLEDs = 0;
    FParser.SetVT52Mode(false);
}

void TSioVT100Emulator::ProcessBlock(const uint8_t* aData, size_t aLen, TSioCharSource aCharSource)
{
    std::string replace;
    for (size_t i = 0; i < aLen; ++i) {
        // The fast path needs no handler, because a handler must see every byte one by one.
        if (!OnProcessChar) {
            // A run of plain characters goes to the buffer in one call.
            if (size_t run = FParser.TakeText(aData + i, aLen - i)) {
                FBuffer->WriteChars(reinterpret_cast<const char*>(aData + i), run);
                // One less than the run, because the for loop adds the last step.
                i += run - 1;
                continue;
            }
        }
        char c = char(aData[i]);
        const char* bytes = &c;
        size_t count = 1;
        if (OnProcessChar) {
            // The handler may replace the byte with any string, empty included, and may queue
            // commands that run before that replacement is parsed.
            replace.assign(1, c);
            FCommandList.Clear();
            OnProcessChar(this, c, replace, FCommandList, aCharSource);
            if (!FCommandList.Items.empty())
                teProcessCommandList(FCommandList);
            bytes = replace.data();
            count = replace.size();
        }
        for (size_t k = 0; k < count; ++k) {
            uint8_t byte = uint8_t(bytes[k]);
            switch (FParser.ProcessChar(char(byte))) {
            case pctChar:
                FBuffer->WriteChar(char(byte));
                break;
            // Bytes 127 and up: written unchanged when DisplayUpperASCII is set; otherwise only
            // 176..218 are shown, taken from the line-drawing table at byte - 176 (176 takes the
            // first entry), and every other high byte is dropped.
            case pct8bitChar:
                if (DisplayUpperASCII) {
                    FBuffer->WriteChar(char(byte));
                } else if (byte >= 176 && byte <= 218) {
                    // The current set is put back after the one cell, so text that follows keeps
                    // its own set.
                    uint8_t saved = FBuffer->GetCharSet();
                    FBuffer->SetCharSet(LineDrawSet);
                    FBuffer->WriteChar(UpperLineDraw[byte - 176]);
                    FBuffer->SetCharSet(saved);
                }
                break;
            case pctComplete:
                ExecuteCommand();
                break;
            default:
                break;
            }
        }
    }
}

void TSioVT100Emulator::SetMode(bool aOn)
{
    // One argument without the '?' marker is an ANSI mode; a private mode arrives as two
    // arguments, the -2 marker from the parser and the mode number.
    int n = FParser.ArgumentCount();
    if (n == 1) {
        switch (FParser.tpGetArgument(0)) {
        case 4:
            FBuffer->UseInsertMode = aOn;
            break;
        case 20:
            FBuffer->UseNewLineMode = aOn;
            break;
        default:
            break;
        }
        return;
    }
    if (n != 2 || FParser.tpGetArgument(0) != -2)
        return;
    switch (FParser.tpGetArgument(1)) {
    // The parser flips its own VT52 flag on "ESC[?2l", and case 2 keeps it matched with FANSIMode
    // when the mode is set.
    case 1:
        FCursorKeysApp = aOn;
        break;
    case 2:
        FANSIMode = aOn;
        FParser.SetVT52Mode(!aOn);
        break;
    case 3:
        // Through the terminal the window can resize as well; headless, only the buffer's width
        // changes. Either way the screen is erased and the cursor homed.
        FCol132 = aOn;
        if (FTerminal)
            FTerminal->SetColumns(aOn ? 132 : 80);
        else
            FBuffer->SetColCount(aOn ? 132 : 80);
        FBuffer->EraseScreen();
        FBuffer->SetCursorPosition(1, 1);
        break;
    case 4:
        FSmoothScroll = aOn;
        break;
    case 5:
        // A whole repaint only when the mode really flips.
        if (FReverseScreen != aOn)
            FFullRepaint = true;
        FReverseScreen = aOn;
        break;
    case 6:
        // In origin mode the cursor addresses count from the scroll region, so the home position
        // moves to the region's top.
        FRelOrigin = aOn;
        FBuffer->UseAbsAddress = !aOn;
        FBuffer->SetCursorPosition(1, 1);
        break;
    case 7:
        FBuffer->UseAutoWrap = aOn;
        break;
    case 8:
        FAutoRepeat = aOn;
        break;
    case 9:
        FInterlace = aOn;
        break;
    // 999 is the code the parser gives "ESC =" and "ESC >" for the application keypad.
    case 999:
        FKeypadApp = aOn;
        break;
    default:
        break;
    }
}

void TSioVT100Emulator::SelectGraphicRendition()
{
    // Arguments apply in order and each reads the attributes again, so "ESC[1;4m" sets bold and
    // then underline.
    for (int i = 0; i < FParser.ArgumentCount(); ++i) {
        int a = FParser.tpGetArgument(i);
        TSioTerminalCharAttrs attrs = FBuffer->GetCharAttrs();
        auto on = [&](TSioTerminalCharAttr x) { FBuffer->SetCharAttrs(attrs | CharAttr(x)); };
        auto off = [&](TSioTerminalCharAttr x) {
            FBuffer->SetCharAttrs(attrs & TSioTerminalCharAttrs(~CharAttr(x)));
        };
        switch (a) {
        case 0:
            // Clears all attributes except the selection mark and restores the default colours.
            FBuffer->SetCharAttrs(attrs & CharAttr(tcaSelected));
            FBuffer->SetForeColor(FBuffer->GetDefForeColor());
            FBuffer->SetBackColor(FBuffer->GetDefBackColor());
            break;
        case 1:
            on(tcaBold);
            break;
        case 4:
            on(tcaUnderline);
            break;
        case 5:
            on(tcaBlink);
            break;
        case 7:
            on(tcaReverse);
            break;
        case 8:
            on(tcaInvisible);
            break;
        case 22:
            off(tcaBold);
            break;
        case 24:
            off(tcaUnderline);
            break;
        case 25:
            off(tcaBlink);
            break;
        case 27:
            off(tcaReverse);
            break;
        case 28:
            off(tcaInvisible);
            break;
        default:
            if (a >= 30 && a <= 37)
                FBuffer->SetForeColor(AnsiColors[a - 30]);
            else if (a >= 40 && a <= 47)
                FBuffer->SetBackColor(AnsiColors[a - 40]);
            break;
        }
    }
}

void TSioVT100Emulator::ExecuteCommand()
{
    TSioTerminalBuffer* b = FBuffer.get();
    const int args = FParser.ArgumentCount();
    auto arg = [this](int i) { return FParser.tpGetArgument(i); };
    switch (FParser.Command()) {
    case vtCUP:
        // Never above the screen or its region (row 0 would be scroll-back);
        // the buffer clamps the far side.
        if (args == 2)
            b->SetCursorPosition(std::max(arg(0), 1), std::max(arg(1), 1));
        break;
    case vtCUU:
        for (int i = MoveCount(0); i > 0; --i)
            b->MoveCursorUp(false);
        break;
    case vtCUD:
        for (int i = MoveCount(0); i > 0; --i)
            b->MoveCursorDown(false);
        break;
    case vtCUF:
        for (int i = MoveCount(0); i > 0; --i)
            b->MoveCursorRight(false, false);
        break;
    case vtCUB:
        for (int i = MoveCount(0); i > 0; --i)
            b->MoveCursorLeft(false, false);
        break;
    case vtSM:
        SetMode(true);
        break;
    case vtRM:
        SetMode(false);
        break;
    case vtSGR:
        SelectGraphicRendition();
        break;
    case vtSaveCursor:
        teProcessCommand(ecSaveCursorPos, nullptr);
        break;
    case vtRestoreCursor:
        teProcessCommand(ecRestoreCursorPos, nullptr);
        break;
    case vtDSR:
        // Status 5 answers "terminal OK"; 6 reports the cursor, e.g. row 3, column 10 gives
        // "ESC[3;10R".
        if (args == 1 && CanAnswerHost()) {
            if (arg(0) == 5) {
                AnswerHost("\x1b[0n");
            } else if (arg(0) == 6) {
                char text[48];
                std::snprintf(text, sizeof text, "\x1b[%d;%dR", b->GetRow(), b->GetCol());
                AnswerHost(text);
            }
        }
        break;
    case vtHT:
        for (int i = MoveCount(0); i > 0; --i)
            b->DoHorzTab();
        break;
    case vtVT:
        for (int i = MoveCount(0); i > 0; --i)
            b->DoVertTab();
        break;
    // 0 comes from "ESC[c" or ANSI "ESC Z" and gets the ANSI answer; 52 comes only from VT52 "ESC
    // Z" and gets the VT52 identify reply.
    case vtDA:
        if (args == 1 && arg(0) == 0)
            AnswerHost("\x1b[?1;0c");
        else if (args == 1 && arg(0) == 52)
            AnswerHost("\x1b/Z");
        break;
    case vtDCH:
        b->DeleteChars(Count(0));
        break;
    case vtDL:
        b->DeleteLines(Count(0));
        break;
    case vtECH:
        b->EraseChars(Count(0));
        break;
    case vtICH:
        b->InsertChars(Count(0));
        break;
    case vtIL:
        b->InsertLines(Count(0));
        break;
    case vtED:
        if (arg(0) == 0)
            b->EraseToEOW();
        else if (arg(0) == 1)
            b->EraseFromBOW();
        else if (arg(0) == 2)
            b->EraseScreen();
        break;
    case vtEL:
        if (arg(0) == 0)
            b->EraseToEOL();
        else if (arg(0) == 1)
            b->EraseFromBOL();
        else if (arg(0) == 2)
            b->EraseLine();
        break;
    case vtHTS:
        b->SetHorzTabStop();
        break;
    case vtTBC:
        if (arg(0) == 0)
            b->ClearHorzTabStop();
        else if (arg(0) == 3)
            b->ClearAllHorzTabStops();
        break;
    case vtNEL:
        // The carriage return is skipped in new-line mode.
        b->DoLineFeed();
        if (!b->UseNewLineMode)
            b->DoCarriageReturn();
        break;
    case vtRI:
        b->MoveCursorUp(true);
        break;
    case vtIND:
        b->MoveCursorDown(true);
        break;
    case vtRIS:
        // A full reset: buffer, modes, line attributes and 80 columns, then a whole repaint.
        b->Reset();
        ResetModes();
        FLineAttrs.Clear();
        if (FTerminal)
            FTerminal->SetColumns(80);
        else
            b->SetColCount(80);
        FFullRepaint = true;
        break;
    case vtDECSTBM: {
        // A missing or zero bound means the screen edge: "ESC[5r" on 24 rows gives region 5..24,
        // and "ESC[r" gives the whole screen.
        int top = args >= 1 && arg(0) > 0 ? arg(0) : 1;
        int bottom = args >= 2 && arg(1) > 0 ? arg(1) : b->GetRowCount();
        b->SetScrollRegion(top, bottom);
        break;
    }
    case vtENQ:
        AnswerHost(Answerback);
        break;
    case vtBEL:
        teProcessCommand(ecBell, nullptr);
        break;
    case vtBS:
        b->DoBackspace();
        break;
    case vtLF:
        b->DoLineFeed();
        break;
    case vtCR:
        b->DoCarriageReturn();
        break;
    case vtSO:
    case vtSI:
        // In ANSI mode SO/SI switch between the G1 and G0 designations; in VT52 mode (ESC F / ESC
        // G) SO goes straight to line drawing and SI to set 0.
        FShiftedOut = FParser.Command() == vtSO;
        if (FANSIMode)
            ApplyCharSet();
        else
            b->SetCharSet(uint8_t(FShiftedOut ? LineDrawSet : 0));
        break;
    case vtDECALN:
        teProcessCommand(ecDECALN, nullptr);
        break;
    case vtDECDHL:
    case vtDECDWL:
    case vtDECSWL: {
        // From the parser, "ESC#3" carries 0 (top half) and "ESC#4" carries 1 (bottom half).
        TSioVT100LineAttr attr = FParser.Command() == vtDECSWL   ? ltNormal
                                 : FParser.Command() == vtDECDWL ? ltDblWidth
                                 : arg(0) == 0                   ? ltDblHeightTop
                                                                 : ltDblHeightBottom;
        // The cursor's absolute row (its row counts from the region's top
        // only in relative origin mode).
        int row = b->UseAbsAddress ? b->GetRow() : b->GetOriginRow() + b->GetRow() - 1;
        FLineAttrs.Set(row, attr);
        // The row's cells are invalidated so the next lazy paint draws them at the new width or
        // height.
        b->InvalidateCells(row, 1, row, b->GetColCount());
        break;
    }
    case vtDECLL:
        // 0 turns every LED off, and 1..4 set bits 0..3, so "ESC[1;3q" leaves FLEDs at 5; other
        // values are skipped.
        for (int i = 0; i < args; ++i) {
            int led = arg(i);
            if (led == 0)
                FLEDs = 0;
            else if (led >= 1 && led <= 4)
                FLEDs = uint8_t(FLEDs | (1u << (led - 1)));
        }
        break;
    case vtDECREQTPARM: {
        int baud = 0, parity = 0, dataBits = 8;
        if (!CanAnswerHost() || !FTerminal->PortLine(baud, parity, dataBits))
            break;
        // The parser's -1 for a missing argument clamps to 0, giving report type 2; an argument of
        // 1 gives 3.
        int request = std::clamp(arg(0), 0, 1);
        // Worked case: 9600 baud, even parity, 7 data bits, request 0 give
        // "ESC[2;5;2;112;112;1;0x".
        int parityCode = parity == 1 ? 4 : parity == 2 ? 5 : 1;
        int speed = SpeedCode(baud);
        char text[64];
        std::snprintf(text, sizeof text, "\x1b[%d;%d;%d;%d;%d;%d;%dx", request + 2, parityCode,
                      dataBits == 8 ? 1 : 2, speed, speed, 1, 0);
        AnswerHost(text);
        break;
    }
    case vtDesignate: {
        int set = SetFromDesignator(arg(1));
        if (set < 0)
            break;
        if (arg(0) == 0)
            FG0 = set;
        else
            FG1 = set;
        // Re-applied only when the changed set is the one in use, G1 while shifted out or G0 while
        // not; in VT52 mode a designation is only stored.
        if (FANSIMode && (arg(0) == 1) == FShiftedOut)
            ApplyCharSet();
        break;
    }
    default:
        break;
    }
}

// Keys.

void TSioVT100Emulator::SendKeyText(const std::string& aText)
{
    // The flag passed to teSendChar is false for an ESC and for every byte after it in the same
    // text.
    bool escSent = false;
    auto send = [&](char c) {
        if (c == 27) {
            teSendChar(c, false, csKeyboard);
            escSent = true;
        } else {
            teSendChar(c, !escSent, csKeyboard);
        }
        if (c == 13 && FBuffer->UseNewLineMode)
            teSendChar(10, !escSent, csKeyboard);
    };
    for (size_t i = 0; i < aText.size(); ++i) {
        char c = aText[i];
        // A trailing lone backslash is sent as itself.
        if (c != '\\' || i + 1 >= aText.size()) {
            send(c);
            continue;
        }
        char next = aText[++i];
        if (next == 'e') {
            send(27);
        } else if (next == 'x') {
            std::string hex = aText.substr(i + 1, 2);
            i += hex.size();
            char* end = nullptr;
            // Needs exactly two hex digits: "\x4" at the end of the text, or "\xG1", sends '?';
            // the digits are consumed either way.
            long value = hex.size() == 2 ? std::strtol(hex.c_str(), &end, 16) : -1;
            send(hex.size() == 2 && end && *end == 0 ? char(value) : '?');
        } else {
            // Any other escape pair is sent literally, backslash included.
            send('\\');
            send(next);
        }
    }
}

void TSioVT100Emulator::KeyDown(uint16_t& Key, uint32_t Shift)
{
    // A repeat is swallowed (Key = 0) while auto repeat is off; otherwise the bit is stripped and
    // the key is handled as a fresh press.
    if (Key & SioKeyRepeatBit) {
        if (!FAutoRepeat) {
            Key = 0;
            return;
        }
        Key = uint16_t(Key & ~SioKeyRepeatBit);
    }
    char code[8];
    // The first lookup maps the virtual key's low byte, written as "\xNN", to a key name.
    std::snprintf(code, sizeof code, "\\x%.2X", unsigned(Key & 0xFF));
    std::string name;
    if (!FKeyMap.Get(code, name))
        return;
    std::string prefixed = name;
    // Modifiers are added in the order shift, ctrl, alt, so all three give "alt+ctrl+shift+"
    // before the name.
    if (Shift & SioShiftKey)
        prefixed = "shift+" + prefixed;
    if (Shift & SioCtrlKey)
        prefixed = "ctrl+" + prefixed;
    if (Shift & SioAltKey)
        prefixed = "alt+" + prefixed;
    std::string dec;
    if (!FKeyMap.Get(prefixed, dec) || dec.empty())
        return;
    // A trailing 'c' (cursor key) or 'k' (keypad key) is replaced by the mode digit: cursor 0
    // VT52, 1 ANSI, 2 ANSI application; keypad 3/4 VT52 numeric/application, 5/6 ANSI
    // numeric/application.
    if (dec.back() == 'c')
        dec.back() = char('0' + (!FANSIMode ? 0 : FCursorKeysApp ? 2 : 1));
    else if (dec.back() == 'k')
        dec.back() = char('0' + (!FANSIMode ? (FKeypadApp ? 4 : 3) : (FKeypadApp ? 6 : 5)));
    std::string text;
    if (!FKeyMap.Get(dec, text))
        return;
    SendKeyText(text);
    // The key is consumed only when the map produced text; unmapped keys are left for the caller.
    Key = 0;
}

void TSioVT100Emulator::KeyPress(char& Key)
{
    teSendChar(Key, true, csKeyboard);
    if (Key == 13 && FBuffer->UseNewLineMode)
        teSendChar(10, true, csKeyboard);
}

// Painting.

void TSioVT100Emulator::DrawRow(TSioTerminalPainter& aPainter, const TSioTerminalView& aView, int aRow,
                                int aFromCol, int aToCol, bool aBlinkOff)
{
    // Rows outside the visible window are not drawn.
    if (aRow < aView.OriginRow || aRow > aView.OriginRow + aView.VisibleRows - 1)
        return;
    TSioVT100LineAttr lineAttr = FLineAttrs.Get(aRow);
    bool wide = lineAttr != ltNormal;
    // Every line attribute except normal draws each cell twice as wide.
    int cellWidth = aView.CharWidth * (wide ? 2 : 1);
    int doubleHeight = lineAttr == ltDblHeightTop ? 1 : lineAttr == ltDblHeightBottom ? 2 : 0;
    aFromCol = std::max(aFromCol, aView.OriginCol);
    aToCol = std::min(aToCol, FBuffer->GetColCount());
    int top = (aRow - aView.OriginRow) * aView.CharHeight;
    std::string text, font, glyphs;
    int col = aFromCol;
    while (col <= aToCol) {
        TSioColor fore = FBuffer->GetCellForeColor(aRow, col);
        TSioColor back = FBuffer->GetCellBackColor(aRow, col);
        TSioTerminalCharAttrs attrs = FBuffer->GetCellAttrs(aRow, col);
        uint8_t set = FBuffer->GetCellCharSet(aRow, col);
        int first = col;
        text.clear();
        // Collects the longest run of cells sharing colours, attributes and character set, so each
        // run is drawn with one style.
        while (col <= aToCol && FBuffer->GetCellForeColor(aRow, col) == fore &&
               FBuffer->GetCellBackColor(aRow, col) == back && FBuffer->GetCellAttrs(aRow, col) == attrs &&
               FBuffer->GetCellCharSet(aRow, col) == set) {
            text += FBuffer->GetCellChar(aRow, col);
            ++col;
        }
        // In the blink-off phase, non-blinking runs are left alone and blinking runs are covered
        // with their background (the foreground on a reversed screen).
        if (aBlinkOff && (attrs & CharAttr(tcaBlink)) == 0)
            continue;
        int x = (first - aView.OriginCol) * cellWidth;
        if (aBlinkOff) {
            aPainter.FillRect(x, top, int(text.size()) * cellWidth, aView.CharHeight,
                              FReverseScreen ? fore : back);
            continue;
        }
        // Set numbers above 4 fall back to name index 4; the map splits the run into pieces by the
        // font that draws each glyph.
        FCharSetMap.GenerateDrawScript(SioCharSetNames[std::min<int>(set, 4)], text);
        while (FCharSetMap.GetNextDrawCommand(font, glyphs)) {
            SioPaintRun(aPainter, x, top, cellWidth, aView.CharHeight, glyphs,
                        font == SioDefaultFontName ? std::string() : font, doubleHeight, fore, back, attrs,
                        FReverseScreen);
            x += int(glyphs.size()) * cellWidth;
        }
    }
}

void TSioVT100Emulator::DrawRows(TSioTerminalPainter& aPainter, int aTop, int aBottom, int aLeft, int aRight)
{
    TSioTerminalView view = FTerminal->GetView();
    // Unless scroll-back is frozen, every row number is offset by the scroll bar position.
    int shift = view.FreezeScrollBack ? 0 : view.VScrollPos;
    for (int row = aTop + shift; row <= aBottom + shift; ++row)
        DrawRow(aPainter, view, row, aLeft, aRight, false);
}

void TSioVT100Emulator::Paint(TSioTerminalPainter& aPainter)
{
    if (!FTerminal)
        return;
    TSioTerminalView view = FTerminal->GetView();
    TSioRect clip = aPainter.ClipRect();
    // At least 1, so a zero cell size cannot divide by zero.
    int w = std::max(view.CharWidth, 1);
    int h = std::max(view.CharHeight, 1);
    // Double-width rows need every column that may reach the clip.
    DrawRows(aPainter, clip.Top / h + view.OriginRow, (clip.Bottom - 1) / h + view.OriginRow, view.OriginCol,
             (clip.Right - 1) / w + view.OriginCol);
}

void TSioVT100Emulator::LazyPaint(TSioTerminalPainter& aPainter)
{
    if (!FTerminal)
        return;
    TSioRect rect;
    if (FFullRepaint) {
        FFullRepaint = false;
        // Discards the pending invalid rectangles, since the whole screen is drawn below and they
        // would only repeat work.
        while (FBuffer->GetInvalidRect(rect)) {
        }
        DrawRows(aPainter, 1, FBuffer->GetRowCount(), 1, FBuffer->GetColCount());
        return;
    }
    // Each invalid rectangle is drawn from column 1 to its right edge; the loop ends once the
    // buffer reports none left.
    while (FBuffer->GetInvalidRect(rect))
        DrawRows(aPainter, rect.Top, rect.Bottom, 1, rect.Right);
}

bool TSioVT100Emulator::HasBlinkingText()
{
    // Scans every buffer row, not only the visible ones; a row with no attribute array is skipped.
    for (int row = 1; row <= FBuffer->GetRowCount(); ++row) {
        const uint8_t* attrs = FBuffer->GetLineAttrPtr(row);
        for (int col = 0; attrs && col < FBuffer->GetColCount(); ++col)
            if (attrs[col] & CharAttr(tcaBlink))
                return true;
    }
    return false;
}

void TSioVT100Emulator::BlinkPaint(TSioTerminalPainter& aPainter, bool aVisible)
{
    if (!FTerminal)
        return;
    // Stores the phase shown.
    FBlinkPhaseOn = aVisible;
    TSioTerminalView view = FTerminal->GetView();
    for (int row = view.OriginRow; row < view.OriginRow + view.VisibleRows; ++row) {
        const uint8_t* attrs = FBuffer->GetLineAttrPtr(row);
        if (!attrs)
            continue;
        for (int col = 1; col <= FBuffer->GetColCount(); ++col) {
            if (!(attrs[col - 1] & CharAttr(tcaBlink)))
                continue;
            int last = col;
            // Extends over the following blinking cells: attrs[last] is column last + 1, so
            // blinking columns 3..5 give one call for 3..5.
            while (last < FBuffer->GetColCount() && (attrs[last] & CharAttr(tcaBlink)))
                ++last;
            DrawRow(aPainter, view, row, col, last, !aVisible);
            // The loop's ++col then resumes just past the run.
            col = last;
        }
    }
}
