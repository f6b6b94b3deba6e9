#pragma once
// Byte-at-a-time parsers that turn a terminal data stream into commands.
// TSioVT100Parser knows the VT100 (ANSI) escape and control sequences and the
// VT52 ones; it knows nothing of the screen. A pending sequence is bounded
// (arguments and bytes): one that grows past the bounds is dropped.
#include <cstdint>
#include <string>

enum TSioParserCmdType { pctNone, pctChar, pct8bitChar, pctPending, pctComplete };

enum TSioVTParserState {
    psIdle,
    psGotEscape,
    psParsingANSI,
    psParsingHash,
    psParsingLeftParen,
    psParsingRightParen,
    psParsingCharSet,
    psGotCommand,
    psGotInterCommand,
    psParsingCUP52
};

// Command codes, named after the control functions of the terminal standards.
enum TSioVT100Command : uint8_t {
    vtNone = 0,
    vtChar = 1,
    vtCUP = 2,
    vtCUU = 3,
    vtCUD = 4,
    vtCUF = 5,
    vtCUB = 6,
    vtSM = 13,
    vtSGR = 16,
    vtSaveCursor = 17,
    vtRestoreCursor = 18,
    vtDSR = 19,
    vtHT = 34,
    vtVT = 40,
    vtDA = 41,
    vtDCH = 43,
    vtDL = 45,
    vtECH = 49,
    vtED = 50,
    vtEL = 52,
    vtHTS = 65,
    vtICH = 66,
    vtIL = 67,
    vtNEL = 76,
    vtRI = 88,
    vtRIS = 89,
    vtRM = 90,
    vtTBC = 106,
    vtDECSTBM = 113,
    vtENQ = 114,
    vtBEL = 115,
    vtBS = 116,
    vtLF = 117,
    vtCR = 118,
    vtSO = 119,
    vtSI = 120,
    vtIND = 121,
    vtDECALN = 122,
    vtDECDHL = 123,
    vtDECDWL = 124,
    vtDECLL = 125,
    vtDECREQTPARM = 126,
    vtDECSWL = 127,
    vtDECTST = 128,
    vtDesignate = 129
};

class TSioTerminalParser {
public:
    explicit TSioTerminalParser(bool aUseWideChars) : FUseWideChars(aUseWideChars) {}
    virtual ~TSioTerminalParser() = default;

    virtual int32_t tpGetArgument(int /*index*/) const { return 0; }
    virtual int ArgumentCount() const { return 0; }
    virtual std::string tpGetSequence() const { return {}; }
    virtual TSioParserCmdType ProcessChar(char) { return pctNone; }
    virtual TSioParserCmdType ProcessWideChar(char16_t) { return pctNone; }
    virtual void Clear() { FCommand = 0; }
    void ForceCommand(uint8_t aCode)
    {
        Clear();
        FCommand = aCode;
    }
    uint8_t Command() const { return FCommand; }

protected:
    uint8_t FCommand = 0;
    bool FUseWideChars;
};

class TSioVT100Parser : public TSioTerminalParser {
public:
    // Bounds of a pending sequence.
    static constexpr int MaxArguments = 32;
    static constexpr int MaxSequence = 256;

    explicit TSioVT100Parser(bool aUseWideChars = false) : TSioTerminalParser(aUseWideChars) {}

    int32_t tpGetArgument(int index) const override
    {
        return index >= 0 && index < FArgCount ? FArgs[index] : 0;
    }
    int ArgumentCount() const override { return FArgCount; }
    std::string tpGetSequence() const override;
    TSioParserCmdType ProcessChar(char c) override;
    void Clear() override;

    bool VT52Mode() const { return FVT52Mode; }
    void SetVT52Mode(bool on) { FVT52Mode = on; }
    TSioVTParserState State() const { return FState; }

private:
    TSioParserCmdType Complete(uint8_t aCommand);
    TSioParserCmdType Complete(uint8_t aCommand, int32_t a1);
    TSioParserCmdType Complete(uint8_t aCommand, int32_t a1, int32_t a2);
    TSioParserCmdType Drop();
    TSioParserCmdType Control(uint8_t c);
    TSioParserCmdType Escape(uint8_t c);
    TSioParserCmdType EscapeVT52(uint8_t c);
    TSioParserCmdType ParseANSI(uint8_t final);
    bool GetArguments();
    bool Validate(int aMin, int aMax, int32_t aDefault);

    int32_t FArgs[MaxArguments] = {};
    int FArgCount = 0;
    char FSeq[MaxSequence] = {};
    int FSeqLen = 0;
    char FSavedSeq[MaxSequence] = {};
    int FSavedSeqLen = 0;
    TSioVTParserState FState = psIdle;
    TSioVTParserState FSavedState = psIdle;
    bool FVT52Mode = false;
    bool FDiscard = false;
};
