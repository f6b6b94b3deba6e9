/*
 * Pairs each terminal with at most one emulator in a process-wide map, and implements the base
 * emulator's command dispatcher. Pairing works in both directions: registering stores the pair,
 * gives the terminal its emulator link and hands the emulator its terminal. `teSetTerminal` is the
 * usual entry point and keeps the map and both links in step. Emulators marked `IsDefault` keep
 * their terminal pointer but never enter the map. `teProcessCommand` turns one command and its
 * parameters into buffer operations, terminal calls or answers to the host. It also keeps one
 * saved cursor record between save and restore commands.
 */
#include "serial/terminal/SioTerminalEmulator.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>

const char* const SioCharSetNames[5] = {"VT100-USASCII", "VT100-UK", "VT100-linedraw", "VT100-ROM1",
                                        "VT100-ROM2"};

// The limits may come in either order, e.g. `SioBound(15, 10, 1)` gives 10 and `SioBound(5, 10,
// 1)` gives 5.
int SioBound(int a, int limit1, int limit2)
{
    int low = std::min(limit1, limit2);
    int high = std::max(limit1, limit2);
    return std::clamp(a, low, high);
}

namespace {

// A function-local static, created on first use; it is keyed by terminal, so one terminal never
// maps to two emulators.
std::map<TSioTerminalHost*, TSioTerminalEmulator*>& Pairs()
{
    static std::map<TSioTerminalHost*, TSioTerminalEmulator*> pairs;
    return pairs;
}

} // namespace

void SioRegisterTerminalEmulator(TSioTerminalHost* aTerminal, TSioTerminalEmulator* aEmulator)
{
    // A terminal already in the map keeps its emulator; callers that want to replace it must
    // unregister first, as `teSetTerminal` does.
    if (!aTerminal || Pairs().count(aTerminal))
        return;
    Pairs()[aTerminal] = aEmulator;
    aTerminal->SetEmulatorLink(aEmulator);
    // This calls back into `teSetTerminal`, which returns at once when the emulator already holds
    // this terminal, so the recursion stops there.
    aEmulator->teSetTerminal(aTerminal);
}

void SioUnregisterTerminal(TSioTerminalHost* aTerminal, bool aNotify)
{
    auto found = Pairs().find(aTerminal);
    if (found == Pairs().end())
        return;
    TSioTerminalEmulator* emulator = found->second;
    // Erasing before notifying matters: the emulator's `teSetTerminal(nullptr)` calls
    // `SioUnregisterTerminal` again, and then finds nothing and returns.
    Pairs().erase(found);
    // Without `aNotify`, only the map entry goes; the terminal and emulator keep their pointers to
    // each other.
    if (aNotify) {
        aTerminal->SetEmulatorLink(nullptr);
        emulator->teSetTerminal(nullptr);
    }
}

TSioTerminalEmulator* SioFindTerminalEmulator(TSioTerminalHost* aTerminal)
{
    auto found = Pairs().find(aTerminal);
    return found == Pairs().end() ? nullptr : found->second;
}

TSioTerminalEmulator::TSioTerminalEmulator(TComponent* AOwner) : TSioBaseComponent(AOwner) {}

TSioTerminalEmulator::~TSioTerminalEmulator()
{
    // Drops this emulator's pair and clears the terminal's link to it, so neither the map nor the
    // terminal keeps a pointer to a destroyed emulator.
    if (!IsDefault)
        teSetTerminal(nullptr);
}

// `aBuffer` must not be null, since the cursor callback is installed on it straight away; cursor
// moves in the buffer then reach the paired terminal.
void TSioTerminalEmulator::SetBuffer(std::unique_ptr<TSioTerminalBuffer> aBuffer)
{
    FBuffer = std::move(aBuffer);
    FBuffer->OnCursorMoved = [this](TSioTerminalBuffer* sender, int row, int col) {
        teHandleCursorMovement(sender, row, col);
    };
}

void TSioTerminalEmulator::teSetTerminal(TSioTerminalHost* aTerminal)
{
    if (aTerminal == FTerminal)
        return;
    // Unpairs the old terminal first; its notification re-enters this method with null, which
    // clears `FTerminal` before the new value is stored.
    if (!IsDefault && FTerminal)
        SioUnregisterTerminal(FTerminal, true);
    FTerminal = aTerminal;
    if (!IsDefault && aTerminal) {
        TSioTerminalEmulator* other = SioFindTerminalEmulator(aTerminal);
        // Takes the terminal away from any other emulator, notifying it, so the registration below
        // is not refused by the duplicate check.
        if (other && other != this)
            SioUnregisterTerminal(aTerminal, true);
        FTerminal = aTerminal;
        SioRegisterTerminalEmulator(aTerminal, this);
    }
}

bool TSioTerminalEmulator::teGetNeedsUpdate()
{
    // Because of the short-circuit, `HasCursorMoved` is asked only when the display itself has not
    // changed.
    return FBuffer && (FBuffer->HasDisplayChanged() || FBuffer->HasCursorMoved());
}

void TSioTerminalEmulator::teSendChar(char aChar, bool aAppendToScreen, TSioCharSource aCharSource)
{
    if (!FTerminal)
        return;
    // In half duplex the typed character is echoed by feeding it through `ProcessBlock` as if it
    // had been received; it goes to the port as well if that is open.
    if (aAppendToScreen && FTerminal->GetHalfDuplex()) {
        uint8_t byte = uint8_t(aChar);
        ProcessBlock(&byte, 1, aCharSource);
    }
    if (FTerminal->PortOpen())
        FTerminal->PortPutChar(aChar);
}

void TSioTerminalEmulator::ExecuteTerminalCommands(const TSioEmuCommandList& aList)
{
    // Every command runs before a single repaint; `teProcessCommandList` alone does not repaint.
    teProcessCommandList(aList);
    if (FTerminal)
        FTerminal->Repaint();
}

void TSioTerminalEmulator::teProcessCommandList(const TSioEmuCommandList& aList)
{
    for (const TSioEmuCommandListItem& item : aList.Items)
        teProcessCommand(item.Command, &item.Params);
}

void TSioTerminalEmulator::teHandleCursorMovement(TSioTerminalBuffer*, int aRow, int aCol)
{
    if (FTerminal)
        FTerminal->EmulatorCursorMoved(aRow, aCol);
}

bool TSioTerminalEmulator::CanAnswerHost() const
{
    // Answers need both a paired terminal and a port that serves it; otherwise `AnswerHost` drops
    // the text.
    return FTerminal && FTerminal->PortServesThis();
}

void TSioTerminalEmulator::AnswerHost(const std::string& s)
{
    if (CanAnswerHost())
        FTerminal->PortPutString(s);
}

void TSioTerminalEmulator::teProcessCommand(TSioEmuCommand aCommand, const TSioEmuCommandParams* aParams)
{
    static const TSioEmuCommandParams none;
    const TSioEmuCommandParams& p = aParams ? *aParams : none;
    TSioTerminalBuffer* b = FBuffer.get();
    // Rejects `ecNone` and any value outside the command range before dispatching.
    if (!b || int(aCommand) <= int(ecNone) || int(aCommand) >= SioEmuCommandCount)
        return;
    // Each attribute has four consecutive commands in the order add, only, remove, invert, and the
    // offset from the first picks the operation. For example, `ecRemoveBold - ecAddBold` is 2,
    // which clears the bold bit. Any offset past 2 toggles the bit.
    auto attrCommand = [b](int first, TSioEmuCommand command, TSioTerminalCharAttr attr) {
        TSioTerminalCharAttrs a = b->GetCharAttrs();
        TSioTerminalCharAttrs bit = CharAttr(attr);
        switch (int(command) - first) {
        case 0:
            a |= bit;
            break;
        case 1:
            a = bit;
            break;
        case 2:
            a &= TSioTerminalCharAttrs(~bit);
            break;
        default:
            a ^= bit;
            break;
        }
        b->SetCharAttrs(a);
    };
    switch (aCommand) {
    case ecBell:
        if (FTerminal)
            FTerminal->Beep();
        break;
    case ecBackspace:
        b->DoBackspace();
        break;
    case ecTabHorz:
        b->DoHorzTab();
        break;
    case ecLF:
        b->DoLineFeed();
        break;
    case ecCR:
        b->DoCarriageReturn();
        break;
    case ecBackTabHorz:
        b->DoBackHorzTab();
        break;
    case ecTabVert:
        b->DoVertTab();
        break;
    case ecBackTabVert:
        b->DoBackVertTab();
        break;
    case ecCursorDown:
        b->MoveCursorDown(p.GetBooleanValue("Scroll", 0, false));
        break;
    case ecCursorUp:
        b->MoveCursorUp(p.GetBooleanValue("Scroll", 0, false));
        break;
    case ecCursorLeft:
        b->MoveCursorLeft(p.GetBooleanValue("Wrap", 0, false), p.GetBooleanValue("Scroll", 1, false));
        break;
    case ecCursorRight:
        b->MoveCursorRight(p.GetBooleanValue("Wrap", 0, false), p.GetBooleanValue("Scroll", 1, false));
        break;
    case ecCursorPos:
        b->SetCursorPosition(p.GetIntegerValue("Row", 0, 1), p.GetIntegerValue("Col", 1, 1));
        break;
    case ecDeleteChars:
        b->DeleteChars(p.GetIntegerValue("Count", 0, 1));
        break;
    case ecDeleteLines:
        b->DeleteLines(p.GetIntegerValue("Count", 0, 1));
        break;
    case ecInsertChars:
        b->InsertChars(p.GetIntegerValue("Count", 0, 1));
        break;
    case ecInsertLines:
        b->InsertLines(p.GetIntegerValue("Count", 0, 1));
        break;
    case ecEraseChars:
        b->EraseChars(p.GetIntegerValue("Count", 0, 1));
        break;
    case ecEraseAll:
        b->EraseAll();
        break;
    case ecEraseFromBOW:
        b->EraseFromBOW();
        break;
    case ecEraseFromBOL:
        b->EraseFromBOL();
        break;
    case ecEraseLine:
        b->EraseLine();
        break;
    case ecEraseScreen:
        b->EraseScreen();
        break;
    case ecEraseToEOL:
        b->EraseToEOL();
        break;
    case ecEraseToEOW:
        b->EraseToEOW();
        break;
    case ecSetHorzTabStop:
        b->SetHorzTabStop();
        break;
    case ecClearHorzTabStop:
        b->ClearHorzTabStop();
        break;
    case ecClearVertTabStop:
        b->ClearVertTabStop();
        break;
    case ecClearAllHorzTabStops:
        b->ClearAllHorzTabStops();
        break;
    case ecSetVertTabStop:
        b->SetVertTabStop();
        break;
    case ecClearAllVertTabStops:
        b->ClearAllVertTabStops();
        break;
    case ecSetScrollRegion:
        b->SetScrollRegion(p.GetIntegerValue("Top", 0, 1), p.GetIntegerValue("Bottom", 1, 1));
        break;
    case ecBackColor: {
        TSioColor c = p.GetTColorValue("Color", 0, 0);
        b->SetBackColor(c);
        // The current back colour always changes; the terminal's own colour follows only when
        // Persistent is not false.
        if (p.GetBooleanValue("Persistent", 1, true) && FTerminal)
            FTerminal->SetColor(c);
        break;
    }
    case ecForeColor: {
        TSioColor c = p.GetTColorValue("Color", 0, SioSilver);
        b->SetForeColor(c);
        if (p.GetBooleanValue("Persistent", 1, true) && FTerminal)
            FTerminal->SetFontColor(c);
        break;
    }
    case ecAbsAddress:
    case ecNoAbsAddress:
        b->UseAbsAddress = aCommand == ecAbsAddress;
        break;
    case ecAutoWrap:
    case ecNoAutoWrap:
        b->UseAutoWrap = aCommand == ecAutoWrap;
        break;
    case ecAutoWrapDelay:
    case ecNoAutoWrapDelay:
        b->UseAutoWrapDelay = aCommand == ecAutoWrapDelay;
        break;
    case ecInsertMode:
    case ecNoInsertMode:
        b->UseInsertMode = aCommand == ecInsertMode;
        break;
    case ecNewLineMode:
    case ecNoNewLineMode:
        b->UseNewLineMode = aCommand == ecNewLineMode;
        break;
    case ecScrollRegion:
    case ecNoScrollRegion:
        b->SetUseScrollRegion(aCommand == ecScrollRegion);
        break;
    case ecSetCharAttr: {
        static const char* const names[] = {"Bold",    "Underline", "Strikethrough", "Blink",
                                            "Reverse", "Invisible", "Selected"};
        TSioTerminalCharAttrs a = 0;
        // Bit i takes the i-th name, and the names follow the order of `TSioTerminalCharAttr`; the
        // whole set is replaced, not merged.
        for (int i = 0; i < 7; ++i)
            if (p.GetBooleanValue(names[i], i, false))
                a |= TSioTerminalCharAttrs(1u << i);
        b->SetCharAttrs(a);
        break;
    }
    case ecAddBold:
    case ecBoldOnly:
    case ecRemoveBold:
    case ecInvertBold:
        attrCommand(ecAddBold, aCommand, tcaBold);
        break;
    case ecAddUnderLine:
    case ecUnderlineOnly:
    case ecRemoveUnderline:
    case ecInvertUnderline:
        attrCommand(ecAddUnderLine, aCommand, tcaUnderline);
        break;
    case ecAddStrikethrough:
    case ecStrikethroughOnly:
    case ecRemoveStrikethrough:
    case ecInvertStrikethrough:
        attrCommand(ecAddStrikethrough, aCommand, tcaStrikethrough);
        break;
    case ecAddBlink:
    case ecBlinkOnly:
    case ecRemoveBlink:
    case ecInvertBlink:
        attrCommand(ecAddBlink, aCommand, tcaBlink);
        break;
    case ecAddReverse:
    case ecReverseOnly:
    case ecRemoveReverse:
    case ecInvertReverse:
        attrCommand(ecAddReverse, aCommand, tcaReverse);
        break;
    case ecAddInvisible:
    case ecInvisibleOnly:
    case ecRemoveInvisible:
    case ecInvertInvisible:
        attrCommand(ecAddInvisible, aCommand, tcaInvisible);
        break;
    case ecAddSelected:
        // The selected-attribute commands pass the offset itself as the command with a base of 0,
        // so 0 adds, 1 sets only, 2 removes and 3 toggles.
        attrCommand(0, TSioEmuCommand(0), tcaSelected);
        break;
    case ecRemoveSelected:
        attrCommand(0, TSioEmuCommand(2), tcaSelected);
        break;
    case ecSelectedOnly:
        attrCommand(0, TSioEmuCommand(1), tcaSelected);
        break;
    case ecInvertSelected:
        attrCommand(0, TSioEmuCommand(3), tcaSelected);
        break;
    case ecRemoveAllAttr:
        b->SetCharAttrs(0);
        break;
    case ecRemoveAllAttrIgnoreSelect:
        // Keeps only the selected bit, e.g. bold plus selected becomes selected alone.
        b->SetCharAttrs(b->GetCharAttrs() & CharAttr(tcaSelected));
        break;
    case ecClearAndHome:
        b->EraseScreen();
        b->SetCursorPosition(1, 1);
        break;
    case ecHome:
        b->SetCursorPosition(1, 1);
        break;
    case ecCursorEOL:
        b->SetCol(b->GetColCount());
        break;
    case ecCursorBOL:
        b->SetCol(1);
        break;
    case ecCursorTop:
        b->SetRow(1);
        break;
    case ecCursorBottom:
        b->SetRow(b->GetRowCount());
        break;
    case ecWriteString:
        b->WriteString(p.GetStringValue("String", 0, ""));
        break;
    case ecColor:
        b->SetForeColor(p.GetTColorValue("Fore", 0, SioSilver));
        b->SetBackColor(p.GetTColorValue("Back", 1, 0));
        if (p.GetBooleanValue("Persistent", 2, true) && FTerminal) {
            FTerminal->SetFontColor(b->GetForeColor());
            FTerminal->SetColor(b->GetBackColor());
        }
        break;
    case ecSaveCursorPos:
        // Saves the rendition and character set as well as the position, so a restore brings back
        // colours and attributes too.
        FSaved = {b->GetCharAttrs(), b->GetBackColor(), b->GetCharSet(),
                  b->GetCol(),       b->GetForeColor(), b->GetRow()};
        break;
    case ecRestoreCursorPos:
        b->SetCharAttrs(FSaved.Attrs);
        b->SetBackColor(FSaved.BackColor);
        b->SetCharSet(FSaved.CharSet);
        // The column is restored before the row, each through its own setter.
        b->SetCol(FSaved.Col);
        b->SetForeColor(FSaved.ForeColor);
        b->SetRow(FSaved.Row);
        break;
    case ecDeviceAttributesReport: {
        int type = p.GetIntegerValue("Type", 0, 0);
        // Only types 0 and 52 get an answer, each a fixed reply; any other type is ignored.
        if (type == 0)
            AnswerHost("\x1b[?1;0c");
        else if (type == 52)
            AnswerHost("\x1b/Z");
        break;
    }
    case ecNEL:
        if (!b->UseNewLineMode)
            b->DoCarriageReturn();
        break;
    case ecReset:
        b->Reset();
        break;
    case ecAnswerback:
        AnswerHost(Answerback);
        break;
    case ecDECALN: {
        char saved = b->GetDefAnsiChar();
        // Swaps the fill character to 'E' just for this erase, so the screen is filled with it.
        // The old character is put back so later erases use it again.
        b->SetDefAnsiChar('E');
        b->EraseScreen();
        b->SetDefAnsiChar(saved);
        break;
    }
    case ecDeviceStatusReport: {
        // Type 5 (the fallback) reports status, and type 6 reports the cursor, e.g. row 3, column
        // 10 gives `ESC[3;10R`. Other types get no answer.
        int type = p.GetIntegerValue("Type", 0, 5);
        if (type == 5) {
            AnswerHost("\x1b[0n");
        } else if (type == 6) {
            char text[48];
            // 48 bytes hold the prefix, both numbers at full int width and the terminator.
            std::snprintf(text, sizeof text, "\x1b[%d;%dR", b->GetRow(), b->GetCol());
            AnswerHost(text);
        }
        break;
    }
    case ecCursorOff:
        if (FTerminal)
            FTerminal->SetCursorType(ctNone);
        break;
    case ecCursorUnderline:
        if (FTerminal)
            FTerminal->SetCursorType(ctUnderline);
        break;
    case ecCursorBlock:
        if (FTerminal)
            FTerminal->SetCursorType(ctBlock);
        break;
    default:
        break;
    }
}
