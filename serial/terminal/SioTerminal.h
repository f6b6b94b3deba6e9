#pragma once
// The terminal window: shows a terminal on a serial port. Bytes arriving at
// the port are queued on the port's thread, run through the emulator on the
// window's thread and painted; keys go through the emulator to the port. It
// has a scroll-back view with scroll bars, mouse selection copied to the
// clipboard, paste, a capture file, a caret, blinking and a lazy repaint
// paced by a 100 ms heartbeat.
#include "serial/SioBase.h"
#include "serial/SioComPort.h"
#include "serial/terminal/SioByteQueue.h"
#include "serial/terminal/SioTTYEmulator.h"

#include "platform/gui/controls/CustomControl.h"

#include <fstream>
#include <memory>
#include <mutex>

class TTimer;

// Library messages of the terminal.
constexpr UINT SIO_TERM_STUFF = 0x7E47;
constexpr UINT SIO_TERM_FORCE_SIZE = 0x7E4D;
constexpr UINT SIO_TERM_WAIT_FOR_PORT = 0x7E89;

using TSioTerminalCursorMovedEvent = std::function<void(TObject* aSender, int aRow, int aCol)>;

class TSioBaseWinControl : public TCustomControl {
    Q_OBJECT
    Q_PROPERTY(std::string Version READ GetVersion WRITE SetVersion STORED false)
public:
    explicit TSioBaseWinControl(TComponent* AOwner) : TCustomControl(AOwner) {}
    AnsiString GetVersion() const { return SioLibraryVersion; }
    void SetVersion(const AnsiString&) {}
};

class TSioCustomTerminal : public TSioBaseWinControl, public TSioTerminalHost {
    Q_OBJECT
    Q_PROPERTY(bool Active READ GetActive WRITE SetActive)
    Q_PROPERTY(int Columns READ GetColumns WRITE SetColumns)
    Q_PROPERTY(int Rows READ GetRows WRITE SetRows)
    Q_PROPERTY(int ScrollbackRows READ GetScrollbackRows WRITE SetScrollbackRows)
    Q_PROPERTY(bool Scrollback READ GetScrollback WRITE SetScrollback)
    Q_PROPERTY(std::string CaptureFile READ GetCaptureFile WRITE SetCaptureFile)
    Q_PROPERTY(bool HalfDuplex READ GetHalfDuplex WRITE SetHalfDuplex)
    Q_PROPERTY(int BlinkTime READ GetBlinkTime WRITE SetBlinkTime)
    Q_PROPERTY(bool UseLazyDisplay READ GetUseLazyDisplay WRITE SetUseLazyDisplay)
public:
    explicit TSioCustomTerminal(TComponent* AOwner);
    ~TSioCustomTerminal() override;

    bool GetActive() const { return FActive; }
    void SetActive(bool Value);
    int GetColumns() const;
    void SetColumns(int Value) override;
    int GetRows() const;
    void SetRows(int Value);
    int GetScrollbackRows() const;
    void SetScrollbackRows(int Value);
    bool GetScrollback() const { return FScrollback; }
    void SetScrollback(bool Value);
    std::string GetCaptureFile() const { return FCaptureFile; }
    void SetCaptureFile(const std::string& Value);
    TSioCaptureMode GetCapture() const { return FCapture; }
    void SetCapture(TSioCaptureMode Value);
    bool GetHalfDuplex() const override { return FHalfDuplex; }
    void SetHalfDuplex(bool Value) { FHalfDuplex = Value; }
    int GetBlinkTime() const { return FBlinkTime; }
    void SetBlinkTime(int Value);
    int GetLazyByteDelay() const { return FLazyByteDelay; }
    void SetLazyByteDelay(int Value);
    int GetLazyTimeDelay() const { return FLazyTimeDelay; }
    void SetLazyTimeDelay(int Value);
    bool GetUseLazyDisplay() const { return FUseLazyDisplay; }
    void SetUseLazyDisplay(bool Value) { FUseLazyDisplay = Value; }
    TSioCursorType GetCursorType() const { return FCursorType; }
    void SetCursorType(TSioCursorType Value) override;
    TSioCustomComPort* GetComPort() const { return FComPort; }
    void SetComPort(TSioCustomComPort* Value);
    // nil while the built-in teletype emulator is in use.
    TSioTerminalEmulator* GetEmulator() const
    {
        return FEmulator == FDefaultEmulator.get() ? nullptr : FEmulator;
    }
    void SetEmulator(TSioTerminalEmulator* Value);

    bool AutoCopy = true;
    bool AutoScrollback = true;
    bool FollowCursor = true;
    bool MouseSelect = true;
    bool PasteToPort = false;
    bool PasteToScreen = false;
    bool WantAllKeys = true;
    bool FreezeScrollBack = true;
    TSioTerminalCursorMovedEvent OnCursorMoved;

    int GetOriginCol() const { return FOriginCol; }
    void SetOriginCol(int Value);
    int GetOriginRow() const { return FOriginRow; }
    void SetOriginRow(int Value);
    std::string GetLine(int Row) const;
    void SetLine(int Row, const std::string& Text);

    void Clear();
    void ClearAll();
    void CopyToClipboard();
    void PasteFromClipboard();
    void WriteChar(char c);
    void WriteString(const std::string& s);
    bool HasFocus() { return Focused(); }
    TSioTerminalEmulator* CurrentEmulator() const { return FEmulator; }
    // The text selected, as CopyToClipboard puts it (each row ends in CR LF).
    std::string SelectedText() const;
    // Selects from one cell to another (absolute rows, 1-based).
    void Select(int aFromCol, int aFromRow, int aToCol, int aToRow);

    // The terminal host.
    bool PortOpen() const override;
    bool PortServesThis() const override;
    void PortPutChar(char c) override;
    void PortPutString(const std::string& s) override;
    TSioColor GetColor() const override;
    void SetColor(TSioColor c) override;
    TSioColor GetFontColor() const override;
    void SetFontColor(TSioColor c) override;
    void Repaint() override;
    void Beep() override;
    void EmulatorCursorMoved(int aRow, int aCol) override;
    void SetEmulatorLink(TSioTerminalEmulator* aEmulator) override;
    TSioTerminalEmulator* GetEmulatorLink() const override { return FEmulator; }
    TSioTerminalView GetView() const override;
    bool PortLine(int& aBaud, int& aParity, int& aDataBits) const override;

    void WndProc(TMessage& Message) override;
    void Loaded() override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void Paint() override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    TSioTerminalBuffer* Buffer() const { return FEmulator ? FEmulator->Buffer() : nullptr; }
    void AttachToComPort();
    void DetachFromComPort();
    void WaitForPort();
    void ReceiveTrigger(uint32_t Msg, uint32_t Count);
    void ProcessQueued(TSioCharSource Source);
    void Heartbeat();
    void MeasureFont();
    void CalcExtent();
    void UpdateScrollBars();
    void LazyRepaint();
    void PositionCaret();
    void MakeCaret();
    void DropCaret();
    void ScrollView(int Bar, WORD Code, int Track);
    TPoint CellAt(int X, int Y) const;
    void MarkSelection(bool On);
    int TotalCharWidth() const { return std::max(FCharWidth, 1); }
    int TotalCharHeight() const { return std::max(FCharHeight, 1); }

    std::unique_ptr<TSioTTYEmulator> FDefaultEmulator;
    TSioTerminalEmulator* FEmulator = nullptr;
    TSioCustomComPort* FComPort = nullptr;
    TTimer* FHeartbeat = nullptr;
    // The receive queue: appended on the port's thread, emptied here.
    std::mutex FQueueLock;
    TSioByteQueue FQueue;
    // Whether a message for the port's bytes waits in the window's queue: a
    // port faster than the window then posts one message, not one a block,
    // and the window's message loop keeps its other work going.
    bool FPortStuffPosted = false;
    std::ofstream FCaptureStream;
    bool FActive = true;
    bool FAttached = false;
    bool FWaitingForPort = false;
    bool FInWaitForPort = false;
    bool FScrollback = false;
    bool FHalfDuplex = false;
    bool FUseLazyDisplay = true;
    int FBlinkTime = 500;
    int FLazyByteDelay = 200;
    int FLazyTimeDelay = 100;
    TSioCaptureMode FCapture = cmOff;
    std::string FCaptureFile = "KIVOTERM.CAP";
    TSioCursorType FCursorType = ctBlock;
    int FCharWidth = 8;
    int FCharHeight = 16;
    int FOriginCol = 1;
    int FOriginRow = 1;
    int FVisibleCols = 0;
    int FVisibleRows = 0;
    int FFullCols = 0;
    int FFullRows = 0;
    bool FCaretMade = false;
    bool FSelecting = false;
    bool FHaveSelection = false;
    TPoint FAnchor{0, 0};
    TRect FSelection{0, 0, 0, 0}; // start col, start row, end col, end row
    int FBlinkCounter = 0;
    bool FBlinkPhase = true;
    int FLazyMs = 0;
    size_t FLazyBytes = 0;
    bool FRepaintPending = false;
    // A key the emulator took on its way down sends no character after it.
    bool SuppressKeyPress = false;
};

class TSioTerminal : public TSioCustomTerminal {
    Q_OBJECT
public:
    explicit TSioTerminal(TComponent* AOwner) : TSioCustomTerminal(AOwner) {}
};
