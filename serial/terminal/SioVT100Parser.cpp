/*
 * Turns a terminal byte stream into commands, one byte at a time, through a state machine held in
 * FState. ProcessChar returns pctChar or pct8bitChar for text, pctPending while a sequence is
 * incomplete, pctComplete once Command and the arguments are ready, and pctNone when a sequence is
 * dropped or ignored. The sequence bytes collect in FSeq; CSI arguments are parsed from FSeq when
 * the final byte arrives, and the short forms fill FArgs directly through Complete. A control byte
 * inside a sequence becomes an interim command and the sequence resumes after it, and TakeText is
 * a fast path for runs of printable text. The next ProcessChar clears the current command, so the
 * caller must read it first.
 */
#include "serial/terminal/SioVT100Parser.h"

#include <algorithm>
#include <cstring>

TSioVT100Parser::TSioVT100Parser(bool aUseWideChars) : TSioTerminalParser(aUseWideChars)
{
    FArgs.reserve(16);
    // FSeq is used by size, not by push_back: FSeqLen marks the used part, so at least one byte
    // must exist for FSeq[0] writes.
    FSeq.resize(64);
}

std::string TSioVT100Parser::tpGetSequence() const
{
    if (FCommand == 0)
        return {};
    // For a control byte inside a sequence, the sequence is the control byte alone; FSeq still
    // holds the interrupted sequence.
    return FState == psGotInterCommand ? std::string(1, FInterControl) : std::string(FSeq.data(), FSeqLen);
}

void TSioVT100Parser::Clear()
{
    FSeqLen = 0;
    FCommand = 0;
    FArgs.clear();
}

bool TSioVT100Parser::AddArgument(int32_t aValue)
{
    // At MaxArguments the argument is refused, which makes GetArguments fail and the sequence
    // drop.
    if (FArgs.size() >= size_t(MaxArguments))
        return false;
    if (FArgs.size() == FArgs.capacity())
        FArgs.reserve(std::min(FArgs.capacity() + FArgs.capacity() / 2 + 1, size_t(MaxArguments)));
    FArgs.push_back(aValue);
    return true;
}

void TSioVT100Parser::AppendToSequence(char c)
{
    // Half as much again, in whole steps of 64: a long sequence costs no
    // more than a few copies of itself.
    if (FSeqLen == FSeq.size()) {
        // Example: a full 64-byte buffer grows to (64 + 32 + 64) / 64 * 64 = 128, and then to 256.
        const size_t size = std::min((FSeq.size() + FSeq.size() / 2 + 64) / 64 * 64, MaxSequence);
        FSeq.reserve(size);
        FSeq.resize(size);
    }
    FSeq[FSeqLen++] = c;
}

TSioParserCmdType TSioVT100Parser::Complete(uint8_t aCommand)
{
    FCommand = aCommand;
    FState = psGotCommand;
    return pctComplete;
}

TSioParserCmdType TSioVT100Parser::Complete(uint8_t aCommand, int32_t a1)
{
    FArgs.assign(1, a1);
    return Complete(aCommand);
}

TSioParserCmdType TSioVT100Parser::Complete(uint8_t aCommand, int32_t a1, int32_t a2)
{
    FArgs.assign({a1, a2});
    return Complete(aCommand);
}

TSioParserCmdType TSioVT100Parser::Drop()
{
    Clear();
    FDiscard = false;
    FState = psIdle;
    return pctNone;
}

size_t TSioVT100Parser::TakeText(const uint8_t* aData, size_t aLen)
{
    // Text runs are taken only where a printable byte would be plain text: idle, after a complete
    // command, or after a control that interrupted no sequence.
    const bool idle =
        FState == psIdle || FState == psGotCommand || (FState == psGotInterCommand && FSavedState == psIdle);
    if (!idle)
        return 0;
    size_t n = 0;
    // Example: for "ab" followed by ESC, the run is 2 and the ESC is left for ProcessChar.
    while (n < aLen && aData[n] >= 32 && aData[n] < 127)
        ++n;
    if (n > 0) {
        FArgs.clear();
        // Leaves the state exactly as if ProcessChar had handled the run's last byte, so
        // tpGetSequence returns that byte.
        FSeq[0] = char(aData[n - 1]);
        FSeqLen = 1;
        FCommand = vtChar;
        FState = psGotCommand;
    }
    return n;
}

TSioParserCmdType TSioVT100Parser::ProcessChar(char ch)
{
    const uint8_t c = uint8_t(ch);
    if ((FState == psGotCommand || FState == psIdle) && c >= 32 && c < 127) {
        // The common case, a plain character after anything complete.
        FArgs.clear();
        FSeq[0] = char(c);
        FSeqLen = 1;
        FCommand = vtChar;
        FState = psGotCommand;
        return pctChar;
    }
    if (FState == psGotCommand) {
        Clear();
        FState = psIdle;
    } else if (FState == psGotInterCommand) {
        // The interrupted sequence is still in FSeq; its arguments are read
        // from there when it ends.
        FArgs.clear();
        FCommand = 0;
        FState = FSavedState;
    }
    // Controls are handled before the length limit and the discard mode, so they work even inside
    // an over-long sequence.
    if (c < 32)
        return Control(c);
    if (FDiscard) {
        // An over-long sequence is swallowed whole, up to its final byte.
        bool final = FState == psParsingANSI ? c >= 64 && c <= 126 : c >= 48 && c <= 126;
        return final ? Drop() : pctPending;
    }
    // CSI sequences may reach MaxSequence, every other form only MaxShortSequence.
    const size_t limit = FState == psParsingANSI ? MaxSequence : MaxShortSequence;
    if (FSeqLen >= limit) {
        // States that still expect a final byte discard until it comes, so its bytes are not shown
        // as text; other states drop at once.
        const bool pending = FState == psParsingANSI || FState == psParsingLeftParen ||
                             FState == psParsingRightParen || FState == psParsingCharSet;
        if (!pending)
            return Drop();
        FDiscard = true;
        return pctPending;
    }
    AppendToSequence(char(c));
    switch (FState) {
    case psIdle:
        FCommand = vtChar;
        FState = psGotCommand;
        // A byte with no sequence open is text; 127 and up is reported as 8-bit so the emulator
        // can map it.
        return c >= 127 ? pct8bitChar : pctChar;
    case psGotEscape:
        return FVT52Mode ? EscapeVT52(c) : Escape(c);
    case psParsingANSI:
        if (c < 64 || c > 126)
            return pctPending;
        FState = psGotCommand;
        return ParseANSI(c);
    case psParsingHash:
        FState = psGotCommand;
        switch (c) {
        case '3':
            return Complete(vtDECDHL, 0);
        case '4':
            return Complete(vtDECDHL, 1);
        case '5':
            return Complete(vtDECSWL);
        case '6':
            return Complete(vtDECDWL);
        case '8':
            return Complete(vtDECALN);
        default:
            return Drop();
        }
    case psParsingLeftParen:
    case psParsingRightParen: {
        if (c < 48 || c > 126)
            return pctPending;
        static const char finals[] = "012AB";
        static const int32_t sets[] = {0, 1, 2, 65, 66};
        const char* at = std::strchr(finals, c);
        // Only ESC, the paren and one final byte make a designation, and a final outside "012AB"
        // drops it; 'A' and 'B' carry their codes 65 and 66.
        if (FSeqLen == 3 && at && *at)
            return Complete(vtDesignate, FState == psParsingLeftParen ? 0 : 1, sets[at - finals]);
        return Drop();
    }
    case psParsingCharSet:
        if (c < 48 || c > 126)
            return pctPending;
        return Drop();
    case psParsingCUP52:
        if (FArgs.empty()) {
            // VT52 "ESC Y": each byte minus 31 is a 1-based position, first the row, then the
            // column, so a space (32) gives 1.
            FArgs.push_back(int32_t(c) - 31);
            return pctPending;
        }
        FArgs.resize(1);
        FArgs.push_back(int32_t(c) - 31);
        return Complete(vtCUP);
    default:
        return Drop();
    }
}

TSioParserCmdType TSioVT100Parser::Control(uint8_t c)
{
    // ESC always starts a new sequence, abandoning any open one and ending a discard.
    if (c == 27) {
        FDiscard = false;
        FSeq[0] = char(27);
        FSeqLen = 1;
        FArgs.clear();
        FCommand = 0;
        FState = psGotEscape;
        return pctPending;
    }
    // A control inside a sequence runs (or is ignored) without breaking it:
    // the sequence stays where it is and its state resumes with the next byte.
    FSavedState = FState;
    FState = psGotInterCommand;
    FInterControl = char(c);
    FArgs.clear();
    switch (c) {
    case 5:
        FCommand = vtENQ;
        return pctComplete;
    case 7:
        FCommand = vtBEL;
        return pctComplete;
    case 8:
        FCommand = vtBS;
        return pctComplete;
    case 9:
        FCommand = vtHT;
        FArgs.push_back(1);
        // Tab and vertical tab carry a count of 1, and form feed carries 2, so the emulator erases
        // the whole screen.
        return pctComplete;
    case 10:
        FCommand = vtLF;
        return pctComplete;
    case 11:
        FCommand = vtVT;
        FArgs.push_back(1);
        return pctComplete;
    case 12:
        FCommand = vtED;
        FArgs.push_back(2);
        return pctComplete;
    case 13:
        FCommand = vtCR;
        return pctComplete;
    case 14:
        FCommand = vtSO;
        return pctComplete;
    case 15:
        FCommand = vtSI;
        return pctComplete;
    // Other controls are ignored but still leave the sequence suspended in psGotInterCommand.
    default:
        FCommand = 0;
        return pctNone;
    }
}

TSioParserCmdType TSioVT100Parser::Escape(uint8_t c)
{
    switch (c) {
    case '[':
        FState = psParsingANSI;
        return pctPending;
    case '#':
        FState = psParsingHash;
        return pctPending;
    case '(':
        FState = psParsingLeftParen;
        return pctPending;
    case ')':
        FState = psParsingRightParen;
        return pctPending;
    case '*':
    case '+':
    case '-':
    case '.':
    case '/':
        FState = psParsingCharSet;
        return pctPending;
    default:
        break;
    }
    FState = psGotCommand;
    switch (c) {
    case '7':
        return Complete(vtSaveCursor);
    case '8':
        return Complete(vtRestoreCursor);
    case '=':
        // -2 is the private-mode marker that GetArguments gives for '?', so "ESC =" is handled
        // like the mode "?999".
        return Complete(vtSM, -2, 999);
    case '>':
        return Complete(vtRM, -2, 999);
    case 'D':
        return Complete(vtIND);
    case 'E':
        return Complete(vtNEL);
    case 'H':
        return Complete(vtHTS);
    case 'M':
        return Complete(vtRI);
    case 'Z':
        return Complete(vtDA, 0);
    case 'c':
        return Complete(vtRIS);
    case '1':
    case '2':
        // These are accepted and complete with no action.
        return Complete(vtNone);
    default:
        return Drop();
    }
}

TSioParserCmdType TSioVT100Parser::EscapeVT52(uint8_t c)
{
    FState = psGotCommand;
    switch (c) {
    case '<':
        FVT52Mode = false;
        // "ESC <" leaves VT52 mode here and reports mode ?2 set, so the emulator also turns ANSI
        // mode back on.
        return Complete(vtSM, -2, 2);
    case '=':
        return Complete(vtSM, -2, 999);
    case '>':
        return Complete(vtRM, -2, 999);
    case 'A':
        return Complete(vtCUU, 1);
    case 'B':
        return Complete(vtCUD, 1);
    case 'C':
        return Complete(vtCUF, 1);
    case 'D':
        return Complete(vtCUB, 1);
    case 'F':
        return Complete(vtSO);
    case 'G':
        return Complete(vtSI);
    case 'H':
        // VT52 "ESC H" homes the cursor to row 1, column 1.
        return Complete(vtCUP, 1, 1);
    case 'I':
        return Complete(vtRI);
    case 'J':
        return Complete(vtED, 0);
    case 'K':
        return Complete(vtEL, 0);
    case 'Y':
        // The row and column come as the next two bytes in psParsingCUP52.
        FState = psParsingCUP52;
        FCommand = vtCUP;
        FArgs.clear();
        return pctPending;
    case 'Z':
        return Complete(vtDA, 52);
    default:
        return Drop();
    }
}

bool TSioVT100Parser::GetArguments()
{
    size_t i = 2; // after ESC [
    FArgs.clear();
    if (i < FSeqLen && FSeq[i] == '?') {
        // The leading '?' becomes the -2 marker, ahead of the numbers.
        FArgs.push_back(-2);
        ++i;
    }
    int64_t value = 0;
    bool digits = false;
    for (;; ++i) {
        // Past the end of the sequence, '@' acts as a final byte so the last argument is still
        // stored.
        uint8_t c = i < FSeqLen ? uint8_t(FSeq[i]) : uint8_t('@');
        if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            // A number above 2147483647 fails the whole sequence.
            if (value > 0x7FFFFFFF)
                return false;
            digits = true;
            continue;
        }
        bool end = c != ';';
        // An intermediate byte (32..47) or a final byte ends the arguments; any other byte fails
        // the sequence.
        if (!end || (c >= 32 && c <= 47) || (c >= 64 && c <= 126)) {
            // A position with no digits stores -1, later replaced by Validate: "ESC[;7H" gives -1,
            // 7 and then 1, 7.
            if (!AddArgument(digits ? int32_t(value) : -1))
                return false;
            value = 0;
            digits = false;
            if (end)
                return true;
            continue;
        }
        return false;
    }
}

bool TSioVT100Parser::Validate(int aMin, int aMax, int32_t aDefault)
{
    // More arguments than allowed fails; missing ones are padded with the default, and -1 values
    // take it too.
    if (FArgs.size() > size_t(aMax))
        return false;
    while (FArgs.size() < size_t(aMin))
        FArgs.push_back(aDefault);
    for (int32_t& a : FArgs)
        if (a == -1)
            a = aDefault;
    return true;
}

TSioParserCmdType TSioVT100Parser::ParseANSI(uint8_t final)
{
    // The exact sequence "ESC [ 6 1 \" p" is taken as a full reset.
    if (FSeqLen == 6 && std::memcmp(FSeq.data(), "\x1b[61\"p", 6) == 0)
        return Complete(vtRIS);
    if (!GetArguments())
        return Drop();
    struct Rule {
        uint8_t Command;
        int Min, Max;
        int32_t Default;
    };
    auto validated = [this](const Rule& r) {
        return Validate(r.Min, r.Max, r.Default) ? Complete(r.Command) : Drop();
    };
    switch (final) {
    case '@':
        return validated({vtICH, 1, 1, 1});
    case 'A':
        return validated({vtCUU, 1, 1, 1});
    case 'B':
        return validated({vtCUD, 1, 1, 1});
    case 'C':
        return validated({vtCUF, 1, 1, 1});
    case 'D':
        return validated({vtCUB, 1, 1, 1});
    case 'H':
    case 'f':
        // "ESC[H" parses to one -1, padded and defaulted to 1, 1; three arguments drop the
        // sequence.
        return validated({vtCUP, 2, 2, 1});
    case 'J':
        return validated({vtED, 1, 1, 0});
    case 'K':
        return validated({vtEL, 1, 1, 0});
    case 'L':
        return validated({vtIL, 1, 1, 1});
    case 'M':
        return validated({vtDL, 1, 1, 1});
    case 'P':
        return validated({vtDCH, 1, 1, 1});
    case 'X':
        return validated({vtECH, 1, 1, 1});
    case 'c':
        return validated({vtDA, 1, 1, 0});
    case 'g':
        return validated({vtTBC, 1, 1, 0});
    case 'h':
        // Modes, DECSTBM and a few others skip Validate, so -1 for a missing number can reach the
        // emulator, which checks for it.
        return Complete(vtSM);
    case 'l':
        // "ESC[?2l" puts the parser in VT52 mode.
        if (FArgs.size() == 2 && FArgs[0] == -2 && FArgs[1] == 2)
            FVT52Mode = true;
        return Complete(vtRM);
    case 'm':
        return validated({vtSGR, 1, 30000, 0});
    case 'n':
        // A bare "ESC[n" keeps -1, which matches neither 5 nor 6, so the emulator sends no answer.
        return validated({vtDSR, 1, 1, -1});
    case 'q':
        return validated({vtDECLL, 1, 30000, 0});
    case 'r':
        return Complete(vtDECSTBM);
    case 's':
        return Complete(vtSaveCursor);
    case 'u':
        return Complete(vtRestoreCursor);
    case 'x':
        return validated({vtDECREQTPARM, 1, 1, -1});
    case 'y':
        return Complete(vtDECTST);
    default:
        return Drop();
    }
}
