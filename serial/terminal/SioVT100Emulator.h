#pragma once
// The VT100 emulator: interprets a VT100/VT52 byte stream on its screen
// buffer, paints it with a font per character set, blinks text, turns keys
// into VT100 key sequences through the keyboard map and answers status
// requests through the terminal's port.
#include "serial/terminal/SioCharSetMapping.h"
#include "serial/terminal/SioKeyboardMapping.h"
#include "serial/terminal/SioLineAttrArray.h"
#include "serial/terminal/SioTerminalEmulator.h"
#include "serial/terminal/SioVT100Parser.h"

#include <memory>

// Modifier bits of KeyDown's Shift argument.
constexpr uint32_t SioShiftKey = 1;
constexpr uint32_t SioAltKey = 2;
constexpr uint32_t SioCtrlKey = 4;
// A key code with this bit is an automatic repeat.
constexpr uint16_t SioKeyRepeatBit = 0x8000;

// The resources of the two maps.
constexpr const char* SioVT100KeyMapResource = "SIOVT100KEYMAP";
constexpr const char* SioVT100CharSetResource = "SIOVT100CHARSET";

class TSioVT100Emulator : public TSioTerminalEmulator {
    Q_OBJECT
public:
    explicit TSioVT100Emulator(TComponent* AOwner);

    bool DisplayUpperASCII = false;

    bool teGetNeedsUpdate() override;
    void teClear() override;
    void teClearAll() override;
    void BlinkPaint(TSioTerminalPainter& aPainter, bool aVisible) override;
    bool HasBlinkingText() override;
    void KeyDown(uint16_t& Key, uint32_t Shift) override;
    void KeyPress(char& Key) override;
    void LazyPaint(TSioTerminalPainter& aPainter) override;
    void Paint(TSioTerminalPainter& aPainter) override;
    void ProcessBlock(const uint8_t* aData, size_t aLen, TSioCharSource aCharSource) override;
    std::vector<std::string> FontNames() const override;

    // The modes, for the view and for tests.
    bool ANSIMode() const { return FANSIMode; }
    bool CursorKeysApp() const { return FCursorKeysApp; }
    bool KeypadApp() const { return FKeypadApp; }
    bool AutoRepeat() const { return FAutoRepeat; }
    bool Col132() const { return FCol132; }
    bool ReverseScreen() const { return FReverseScreen; }
    bool RelativeOrigin() const { return FRelOrigin; }
    bool ShiftedOut() const { return FShiftedOut; }
    int G0() const { return FG0; }
    int G1() const { return FG1; }
    uint8_t LEDs() const { return FLEDs; }
    TSioVT100LineAttr LineAttr(int aRow) { return FLineAttrs.Get(aRow); }
    TSioVT100Parser& Parser() { return FParser; }
    TSioKeyboardMapping& KeyboardMapping() { return FKeyMap; }
    TSioCharSetMapping& CharSetMapping() { return FCharSetMap; }

private:
    void ExecuteCommand();
    void SetMode(bool aOn);
    void SelectGraphicRendition();
    void ApplyCharSet();
    void ResetModes();
    void SendKeyText(const std::string& aText);
    void DrawRow(TSioTerminalPainter& aPainter, const TSioTerminalView& aView, int aRow, int aFromCol,
                 int aToCol, bool aBlinkOff);
    void DrawRows(TSioTerminalPainter& aPainter, int aTop, int aBottom, int aLeft, int aRight);
    int Count(int aIndex) const;
    int MoveCount(int aIndex) const;

    TSioVT100Parser FParser;
    TSioKeyboardMapping FKeyMap;
    TSioCharSetMapping FCharSetMap;
    TSioLineAttrArray FLineAttrs;
    bool FANSIMode = true;
    bool FCursorKeysApp = false;
    bool FKeypadApp = false;
    bool FAutoRepeat = true;
    bool FCol132 = false;
    bool FInterlace = false;
    bool FRelOrigin = false;
    bool FReverseScreen = false;
    bool FSmoothScroll = false;
    bool FShiftedOut = false;
    int FG0 = 0;
    int FG1 = 0;
    uint8_t FLEDs = 0;
    bool FFullRepaint = false;
    bool FBlinkPhaseOn = true;
};
