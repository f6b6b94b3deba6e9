#pragma once
// Byte-at-a-time parsers that turn a terminal data stream into commands.
// TSioVT100Parser knows the VT100 (ANSI) escape and control sequences and the
// VT52 ones; it knows nothing of the screen. A pending sequence is bounded
// (arguments and bytes): one that grows past the bounds is dropped.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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
    // Bounds of a pending sequence: the most arguments any command takes (a
    // rendition or LED list), each of at most ten digits and a separator.
    static constexpr int MaxArguments = 30000;
    static constexpr size_t MaxSequence = 16 + size_t(MaxArguments) * 11;
    // Other sequences end within a few bytes.
    static constexpr size_t MaxShortSequence = 64;

    explicit TSioVT100Parser(bool aUseWideChars = false);

    int32_t tpGetArgument(int index) const override
    {
        return index >= 0 && size_t(index) < FArgs.size() ? FArgs[size_t(index)] : 0;
    }
    int ArgumentCount() const override { return int(FArgs.size()); }
    std::string tpGetSequence() const override;
    TSioParserCmdType ProcessChar(char c) override;
    void Clear() override;
    // How many of the leading bytes are plain characters (32 .. 126) that
    // can be displayed as they stand, none when a sequence is pending. The
    // parser is left as if each of them had gone through ProcessChar.
    size_t TakeText(const uint8_t* aData, size_t aLen);

    bool VT52Mode() const { return FVT52Mode; }
    void SetVT52Mode(bool on) { FVT52Mode = on; }
    TSioVTParserState State() const { return FState; }
    // The memory the pending sequence holds, for the bound's tests.
    size_t Capacity() const { return FArgs.capacity() * sizeof(int32_t) + FSeq.capacity(); }

private:
    TSioParserCmdType Complete(uint8_t aCommand);
    TSioParserCmdType Complete(uint8_t aCommand, int32_t a1);
    TSioParserCmdType Complete(uint8_t aCommand, int32_t a1, int32_t a2);
    TSioParserCmdType Drop();
    TSioParserCmdType Control(uint8_t c);
    TSioParserCmdType Escape(uint8_t c);
    TSioParserCmdType EscapeVT52(uint8_t c);
    TSioParserCmdType ParseANSI(uint8_t final);
    bool AddArgument(int32_t aValue);
    void AppendToSequence(char c);
    bool GetArguments();
    bool Validate(int aMin, int aMax, int32_t aDefault);

    // Grown by half each time it is full, up to MaxArguments.
    std::vector<int32_t> FArgs;
    // Grown in steps of 64 bytes, up to MaxSequence; the first FSeqLen count.
    std::vector<char> FSeq;
    size_t FSeqLen = 0;
    // The control reported inside a pending sequence (which stays in FSeq).
    char FInterControl = 0;
    TSioVTParserState FState = psIdle;
    TSioVTParserState FSavedState = psIdle;
    bool FVT52Mode = false;
    bool FDiscard = false;
};
