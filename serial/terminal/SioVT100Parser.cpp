#include "serial/terminal/SioVT100Parser.h"

#include <cstring>

std::string TSioVT100Parser::tpGetSequence() const
{
    return FCommand == 0 ? std::string() : std::string(FSeq, size_t(FSeqLen));
}

void TSioVT100Parser::Clear()
{
    FSeqLen = 0;
    FCommand = 0;
    FArgCount = 0;
}

TSioParserCmdType TSioVT100Parser::Complete(uint8_t aCommand)
{
    FCommand = aCommand;
    FState = psGotCommand;
    return pctComplete;
}

TSioParserCmdType TSioVT100Parser::Complete(uint8_t aCommand, int32_t a1)
{
    FArgs[0] = a1;
    FArgCount = 1;
    return Complete(aCommand);
}

TSioParserCmdType TSioVT100Parser::Complete(uint8_t aCommand, int32_t a1, int32_t a2)
{
    FArgs[0] = a1;
    FArgs[1] = a2;
    FArgCount = 2;
    return Complete(aCommand);
}

TSioParserCmdType TSioVT100Parser::Drop()
{
    Clear();
    FDiscard = false;
    FState = psIdle;
    return pctNone;
}

TSioParserCmdType TSioVT100Parser::ProcessChar(char ch)
{
    const uint8_t c = uint8_t(ch);
    if (FState == psGotCommand) {
        Clear();
        FState = psIdle;
    } else if (FState == psGotInterCommand) {
        FArgCount = 0;
        FCommand = 0;
        std::memcpy(FSeq, FSavedSeq, size_t(FSavedSeqLen));
        FSeqLen = FSavedSeqLen;
        FState = FSavedState;
    }
    if (c < 32)
        return Control(c);
    const bool pending = FState == psParsingANSI || FState == psParsingLeftParen ||
                         FState == psParsingRightParen || FState == psParsingCharSet;
    if (FDiscard) {
        // An over-long sequence is swallowed whole, up to its final byte.
        bool final = FState == psParsingANSI ? c >= 64 && c <= 126 : c >= 48 && c <= 126;
        return final ? Drop() : pctNone;
    }
    if (FSeqLen >= MaxSequence) {
        if (!pending)
            return Drop();
        FDiscard = true;
        return pctNone;
    }
    FSeq[FSeqLen++] = char(c);
    switch (FState) {
    case psIdle:
        FCommand = vtChar;
        FState = psGotCommand;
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
        if (FSeqLen == 3 && at && *at)
            return Complete(vtDesignate, FState == psParsingLeftParen ? 0 : 1, sets[at - finals]);
        return Drop();
    }
    case psParsingCharSet:
        if (c < 48 || c > 126)
            return pctPending;
        return Drop();
    case psParsingCUP52:
        if (FArgCount == 0) {
            FArgs[0] = int32_t(c) - 31;
            FArgCount = 1;
            return pctPending;
        }
        FArgs[1] = int32_t(c) - 31;
        FArgCount = 2;
        return Complete(vtCUP);
    default:
        return Drop();
    }
}

TSioParserCmdType TSioVT100Parser::Control(uint8_t c)
{
    if (c == 27) {
        FDiscard = false;
        FSeq[0] = char(27);
        FSeqLen = 1;
        FArgCount = 0;
        FCommand = 0;
        FState = psGotEscape;
        return pctPending;
    }
    // A control inside a sequence runs (or is ignored) without breaking it.
    std::memcpy(FSavedSeq, FSeq, size_t(FSeqLen));
    FSavedSeqLen = FSeqLen;
    FSavedState = FState;
    FState = psGotInterCommand;
    FSeq[0] = char(c);
    FSeqLen = 1;
    FArgCount = 0;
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
        FArgs[0] = 1;
        FArgCount = 1;
        return pctComplete;
    case 10:
        FCommand = vtLF;
        return pctComplete;
    case 11:
        FCommand = vtVT;
        FArgs[0] = 1;
        FArgCount = 1;
        return pctComplete;
    case 12:
        FCommand = vtED;
        FArgs[0] = 2;
        FArgCount = 1;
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
        return Complete(vtCUP, 1, 1);
    case 'I':
        return Complete(vtRI);
    case 'J':
        return Complete(vtED, 0);
    case 'K':
        return Complete(vtEL, 0);
    case 'Y':
        FState = psParsingCUP52;
        FCommand = vtCUP;
        FArgCount = 0;
        return pctPending;
    case 'Z':
        return Complete(vtDA, 52);
    default:
        return Drop();
    }
}

bool TSioVT100Parser::GetArguments()
{
    int i = 2; // after ESC [
    FArgCount = 0;
    if (i < FSeqLen && FSeq[i] == '?') {
        FArgs[FArgCount++] = -2;
        ++i;
    }
    int64_t value = 0;
    bool digits = false;
    for (;; ++i) {
        uint8_t c = i < FSeqLen ? uint8_t(FSeq[i]) : uint8_t('@');
        if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            if (value > 0x7FFFFFFF)
                return false;
            digits = true;
            continue;
        }
        bool end = c != ';';
        if (!end || (c >= 32 && c <= 47) || (c >= 64 && c <= 126)) {
            if (FArgCount >= MaxArguments)
                return false;
            FArgs[FArgCount++] = digits ? int32_t(value) : -1;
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
    if (FArgCount > aMax)
        return false;
    while (FArgCount < aMin && FArgCount < MaxArguments)
        FArgs[FArgCount++] = aDefault;
    for (int i = 0; i < FArgCount; ++i)
        if (FArgs[i] == -1)
            FArgs[i] = aDefault;
    return true;
}

TSioParserCmdType TSioVT100Parser::ParseANSI(uint8_t final)
{
    if (FSeqLen == 6 && std::memcmp(FSeq, "\x1b[61\"p", 6) == 0)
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
        return Complete(vtSM);
    case 'l':
        if (FArgCount == 2 && FArgs[0] == -2 && FArgs[1] == 2)
            FVT52Mode = true;
        return Complete(vtRM);
    case 'm':
        return validated({vtSGR, 1, 30000, 0});
    case 'n':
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
