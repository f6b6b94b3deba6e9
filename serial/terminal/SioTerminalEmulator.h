#pragma once
// The base of every terminal emulator: it turns bytes into operations on its
// screen buffer, runs the command set, paints the buffer for its terminal
// and turns keys into bytes for the port. A terminal and an emulator are
// paired one to one through a registry.
#include "serial/SioBase.h"
#include "serial/terminal/SioEmuCommand.h"
#include "serial/terminal/SioTerminalBuffer.h"
#include "serial/terminal/SioTerminalHost.h"

#include <memory>
#include <string>

// Small integer routines of the emulators.
inline int SioMin(int a, int b)
{
    return a < b ? a : b;
}
inline int SioMax(int a, int b)
{
    return a > b ? a : b;
}
// a clamped into the range of the two limits, given in either order.
int SioBound(int a, int limit1, int limit2);

// The names of the character sets of the VT100 emulator, by number.
extern const char* const SioCharSetNames[5];

class TSioTerminalEmulator : public TSioBaseComponent {
    Q_OBJECT
public:
    explicit TSioTerminalEmulator(TComponent* AOwner);
    ~TSioTerminalEmulator() override;

    TSioTerminalBuffer* Buffer() const { return FBuffer.get(); }
    TSioTerminalHost* GetTerminal() const { return FTerminal; }
    virtual void teSetTerminal(TSioTerminalHost* aTerminal);
    // Set on the emulator a terminal makes for itself: it never pairs
    // through the registry.
    bool IsDefault = false;

    std::string Answerback = "KIVOterm";
    TSioOnProcessChar OnProcessChar;

    virtual bool teGetNeedsUpdate();
    virtual void teClear() {}
    virtual void teClearAll() {}
    virtual void teSendChar(char aChar, bool aAppendToScreen, TSioCharSource aCharSource);
    virtual void BlinkPaint(TSioTerminalPainter&, bool /*aVisible*/) {}
    virtual bool HasBlinkingText() { return false; }
    // Key codes are virtual-key codes; a code set to 0 was consumed.
    virtual void KeyDown(uint16_t& /*Key*/, uint32_t /*Shift*/) {}
    virtual void KeyPress(char& /*Key*/) {}
    virtual void LazyPaint(TSioTerminalPainter&) {}
    virtual void Paint(TSioTerminalPainter&) {}
    virtual void ProcessBlock(const uint8_t* /*aData*/, size_t /*aLen*/, TSioCharSource /*aCharSource*/) {}
    virtual void GetCursorPos() {}
    // The font names the emulator draws with (empty: the terminal's alone).
    virtual std::vector<std::string> FontNames() const { return {}; }

    void ExecuteTerminalCommands(const TSioEmuCommandList& aList);
    void teProcessCommandList(const TSioEmuCommandList& aList);
    void teProcessCommand(TSioEmuCommand aCommand, const TSioEmuCommandParams* aParams);
    void teClearCommandList() { FCommandList.Clear(); }
    TSioEmuCommandList& CommandList() { return FCommandList; }

protected:
    // Set up by the concrete emulator, which owns its buffer.
    void SetBuffer(std::unique_ptr<TSioTerminalBuffer> aBuffer);
    void teHandleCursorMovement(TSioTerminalBuffer* Sender, int aRow, int aCol);
    // Host answers (device status, attributes, answerback) go out only
    // through a port that serves this emulator's terminal.
    bool CanAnswerHost() const;
    void AnswerHost(const std::string& s);

    std::unique_ptr<TSioTerminalBuffer> FBuffer;
    TSioTerminalHost* FTerminal = nullptr;
    struct SavedCursor {
        TSioTerminalCharAttrs Attrs = 0;
        TSioColor BackColor = SioBlack;
        uint8_t CharSet = 0;
        int Col = 1;
        TSioColor ForeColor = SioSilver;
        int Row = 1;
    } FSaved;
    TSioEmuCommandList FCommandList;
};

// The registry of terminal and emulator pairs.
void SioRegisterTerminalEmulator(TSioTerminalHost* aTerminal, TSioTerminalEmulator* aEmulator);
void SioUnregisterTerminal(TSioTerminalHost* aTerminal, bool aNotify);
TSioTerminalEmulator* SioFindTerminalEmulator(TSioTerminalHost* aTerminal);
