/*
 * Implements a terminal control that joins a com port, an emulator with its screen buffer, and a
 * window. Bytes from the port's dispatcher thread are queued under FQueueLock by ReceiveTrigger. A
 * posted SIO_TERM_STUFF then makes the window thread drain the queue in ProcessQueued, capture it,
 * and feed it to the emulator. The display is repainted at once, or, in lazy mode, by the 100 ms
 * Heartbeat once a time or byte threshold passes. Attaching to the port is likewise deferred
 * through posted SIO_TERM_WAIT_FOR_PORT messages until the port can open. The view keeps a 1-based
 * origin into the buffer and derives visible and full rows and columns from the measured font;
 * scroll bars, caret and mouse selection, marked with tcaSelected in the buffer, all work from it.
 */
#include "serial/terminal/SioTerminal.h"

#include "platform/gui/graphics/Canvas.h"
#include "platform/gui/windows/Caret.h"
#include "platform/gui/graphics/Clipboard.h"
#include "platform/gui/windows/Input.h"
#include "platform/gui/windows/Messages.h"
#include "platform/gui/forms/Timer.h"
#include "platform/gui/windows/WindowObject.h"
#include "platform/rtl/Exceptions.h"

#include <QApplication>
#include <QCursor>
#include <QString>

#include <algorithm>

namespace {

// The PC character set's upper half, which the font "Terminal" shows.
const char16_t Cp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// Glyph bytes as text: the PC character set for the font "Terminal", the
// ANSI code page's Latin letters for the terminal's own font.
QString GlyphText(const std::string& glyphs, bool pcSet)
{
    QString text;
    text.reserve(int(glyphs.size()));
    for (unsigned char g : glyphs) {
        // In the PC set, bytes from 128 up come from the table and byte 4 has its own glyph. Other
        // bytes below 32 show as spaces.
        if (pcSet && g >= 128)
            text += QChar(Cp437High[g - 128]);
        else if (pcSet && g == 4)
            text += QChar(0x2666);
        else if (g < 32)
            text += QChar(' ');
        else
            text += QChar(char16_t(g));
    }
    return text;
}

// "Terminal" is a Windows font: a monospaced face draws it here.
AnsiString FaceFor(const AnsiString& name)
{
    // An empty name also gets the monospaced face.
    return name.empty() || name == "Terminal" ? AnsiString("DejaVu Sans Mono") : name;
}

// Draws an emulator's runs on a control's canvas.
class TCanvasPainter : public TSioTerminalPainter {
public:
    TCanvasPainter(TCanvas* aCanvas, TFont* aFont, TRect aClip) : FCanvas(aCanvas), FFont(aFont), FClip(aClip)
    {
    }

    TSioRect ClipRect() const override { return {FClip.Left, FClip.Top, FClip.Right, FClip.Bottom}; }

    void DrawRun(int x, int y, int width, int height, const std::string& glyphs, int cellWidth,
                 const std::string& fontName, int doubleHeight, TSioColor text, TSioColor fill) override
    {
        // The PC character set applies when either the run's font or the control's font is
        // "Terminal".
        bool pcSet = fontName == "Terminal" || FFont->GetName() == "Terminal";
        FCanvas->Font->SetName(FaceFor(fontName.empty() ? FFont->GetName() : fontName));
        FCanvas->Font->SetHeight(FFont->GetHeight() * (doubleHeight ? 2 : 1));
        FCanvas->Font->SetColor(TColor(text));
        FCanvas->Brush->SetColor(TColor(fill));
        TRect r{x, y, x + width, y + height};
        // Every glyph advances exactly one cell, so text stays on the cell grid whatever the
        // face's own advances.
        std::vector<int> dx(glyphs.size(), cellWidth);
        // For doubleHeight 2, the doubled glyph starts one cell above y, and clipping to r leaves
        // only its lower half in this row.
        int top = doubleHeight == 2 ? y - height : y;
        FCanvas->ExtTextOut(x, top, ETO_OPAQUE | ETO_CLIPPED, &r, GlyphText(glyphs, pcSet), dx.data());
    }

    void FillRect(int x, int y, int width, int height, TSioColor color) override
    {
        FCanvas->Brush->SetColor(TColor(color));
        FCanvas->FillRect(TRect{x, y, x + width, y + height});
    }

    void DrawLine(int x1, int y1, int x2, int y2, TSioColor color) override
    {
        FCanvas->Pen->SetColor(TColor(color));
        FCanvas->MoveTo(x1, y1);
        FCanvas->LineTo(x2, y2);
    }

private:
    TCanvas* FCanvas;
    TFont* FFont;
    TRect FClip;
};

} // namespace

TSioCustomTerminal::TSioCustomTerminal(TComponent* AOwner) : TSioBaseWinControl(AOwner)
{
    // The built-in TTY emulator always exists and serves whenever no other emulator is assigned.
    FDefaultEmulator = std::make_unique<TSioTTYEmulator>(nullptr);
    FDefaultEmulator->IsDefault = true;
    FEmulator = FDefaultEmulator.get();
    FEmulator->teSetTerminal(this);
    // The timer runs only while a window exists (CreateWnd/DestroyWnd). Heartbeat counts blink and
    // lazy delays as 100 ms per tick.
    FHeartbeat = new TTimer(this);
    FHeartbeat->SetInterval(100);
    FHeartbeat->SetEnabled(false);
    FHeartbeat->OnTimer = [this](TObject*) { Heartbeat(); };
    TControl::SetColor(clBlack);
    GetFont()->SetName("Terminal");
    GetFont()->SetHeight(-12);
    GetFont()->SetColor(TColor(SioSilver));
    SetBounds(GetLeft(), GetTop(), 300, 200);
    SetTabStop(true);
    FWaitingForPort = true;
}

TSioCustomTerminal::~TSioCustomTerminal()
{
    // Marking destruction first makes SetEmulator, if reached through the unregistering below,
    // skip re-registering the window handle.
    ComponentState |= csDestroying;
    DetachFromComPort();
    if (FComPort) {
        if (FComPort->TerminalLink == this)
            FComPort->TerminalLink = nullptr;
        FComPort->RemoveFreeNotification(this);
    }
    if (FEmulator && FEmulator != FDefaultEmulator.get())
        SioUnregisterTerminal(this, true);
    if (CaretOwner() && HandleAllocated() && CaretOwner() == WindowHandle())
        DestroyCaret();
    // The default emulator drops its back pointer before the terminal goes.
    FDefaultEmulator->teSetTerminal(nullptr);
}

// Settings.

int TSioCustomTerminal::GetColumns() const
{
    // Without a buffer the getters report 80 columns, 24 rows and 200 scroll-back rows.
    return Buffer() ? Buffer()->GetColCount() : 80;
}

void TSioCustomTerminal::SetColumns(int Value)
{
    if (Value < 1 || Value == GetColumns() || !Buffer())
        return;
    Buffer()->SetColCount(Value);
    // A new column count resets both origins to 1.
    FOriginCol = FOriginRow = 1;
    CalcExtent();
    Invalidate();
}

int TSioCustomTerminal::GetRows() const
{
    return Buffer() ? Buffer()->GetRowCount() : 24;
}

void TSioCustomTerminal::SetRows(int Value)
{
    if (Value < 1 || Value == GetRows() || !Buffer())
        return;
    Buffer()->SetRowCount(Value);
    CalcExtent();
    Invalidate();
}

int TSioCustomTerminal::GetScrollbackRows() const
{
    return Buffer() ? Buffer()->GetSVRowCount() : 200;
}

void TSioCustomTerminal::SetScrollbackRows(int Value)
{
    if (Value < 1 || !Buffer())
        return;
    Buffer()->SetSVRowCount(Value);
    CalcExtent();
}

void TSioCustomTerminal::SetScrollback(bool Value)
{
    FScrollback = Value;
    UpdateScrollBars();
}

void TSioCustomTerminal::SetBlinkTime(int Value)
{
    // Zero or less turns blinking off, and anything else is raised to at least 250. For example,
    // 100 becomes 250 and 400 stays 400.
    FBlinkTime = Value < 1 ? 0 : std::max(Value, 250);
}

void TSioCustomTerminal::SetLazyByteDelay(int Value)
{
    // An out-of-range value is ignored and the previous one kept.
    if (Value >= 1 && Value <= 1024)
        FLazyByteDelay = Value;
}

void TSioCustomTerminal::SetLazyTimeDelay(int Value)
{
    if (Value >= 1 && Value <= 1000)
        FLazyTimeDelay = Value;
}

void TSioCustomTerminal::SetCursorType(TSioCursorType Value)
{
    if (Value == FCursorType)
        return;
    FCursorType = Value;
    // The caret's shape depends on the cursor type, so a live caret is rebuilt.
    if (FCaretMade) {
        DropCaret();
        MakeCaret();
    }
}

void TSioCustomTerminal::SetCaptureFile(const std::string& Value)
{
    FCaptureFile = Value;
    // While capturing, a new file name closes the old file and reopens capture in append mode on
    // the new one.
    if (FCapture == cmOn) {
        SetCapture(cmOff);
        SetCapture(cmAppend);
    }
}

void TSioCustomTerminal::SetCapture(TSioCaptureMode Value)
{
    // cmAppend during a running capture does nothing.
    if (Value == FCapture || (Value == cmAppend && FCapture == cmOn))
        return;
    if (FCapture == cmOn)
        FCaptureStream.close();
    FCapture = cmOff;
    if (Value == cmOff)
        return;
    // The default name is used when none was set.
    if (FCaptureFile.empty())
        FCaptureFile = "KIVOTERM.CAP";
    // At design time the mode stays cmOff and no file is opened.
    if (ComponentState & csDesigning)
        return;
    FCaptureStream.open(FCaptureFile, Value == cmOn ? std::ios::binary | std::ios::trunc
                                                    : std::ios::binary | std::ios::app);
    // On failure this throws with FCapture already cmOff.
    if (!FCaptureStream)
        throw EFCreateError("Cannot create file \"" + FCaptureFile + "\"");
    FCapture = cmOn;
}

void TSioCustomTerminal::SetEmulator(TSioTerminalEmulator* Value)
{
    TSioTerminalEmulator* wanted = Value ? Value : FDefaultEmulator.get();
    if (!FEmulator || wanted == FEmulator)
        return;
    TSioTerminalBuffer* old = Buffer();
    // The new emulator's buffer is given the old buffer's sizes, so switching emulators keeps the
    // screen dimensions.
    int svRows = old->GetSVRowCount(), rows = old->GetRowCount(), cols = old->GetColCount();
    old->DeregisterTerminalHandle();
    if (FEmulator != FDefaultEmulator.get())
        SioUnregisterTerminal(this, false);
    FEmulator = wanted;
    if (HandleAllocated() && !(ComponentState & csDestroying))
        Buffer()->RegisterTerminalHandle(WindowHandle());
    // Only an assigned emulator is bound here; the default one was bound in the constructor.
    if (Value)
        Value->teSetTerminal(this);
    Buffer()->SetSVRowCount(svRows);
    Buffer()->SetRowCount(rows);
    Buffer()->SetColCount(cols);
    CalcExtent();
    Invalidate();
}

void TSioCustomTerminal::SetEmulatorLink(TSioTerminalEmulator* aEmulator)
{
    // The registry pairs or unpairs: nil falls back to the built-in emulator.
    TSioTerminalEmulator* wanted = aEmulator ? aEmulator : FDefaultEmulator.get();
    if (wanted == FEmulator)
        return;
    if (Buffer())
        Buffer()->DeregisterTerminalHandle();
    FEmulator = wanted;
    if (HandleAllocated() && Buffer())
        Buffer()->RegisterTerminalHandle(WindowHandle());
    Invalidate();
}

// The port.

void TSioCustomTerminal::SetComPort(TSioCustomComPort* Value)
{
    if (Value == FComPort)
        return;
    if (FComPort) {
        DetachFromComPort();
        // The port user was registered with the window handle, so it is deregistered only while
        // one exists.
        if (HandleAllocated())
            FComPort->DeregisterUser(WindowHandle());
        if (FComPort->TerminalLink == this)
            FComPort->TerminalLink = nullptr;
        FComPort->RemoveFreeNotification(this);
    }
    FComPort = Value;
    if (!Value)
        return;
    Value->FreeNotification(this);
    // The first terminal on a port becomes its TerminalLink; later ones do not take it over.
    if (!Value->TerminalLink)
        Value->TerminalLink = this;
    if (HandleAllocated()) {
        Value->RegisterUserEx(WindowHandle());
        if (FActive)
            AttachToComPort();
    }
}

void TSioCustomTerminal::SetActive(bool Value)
{
    if (Value == FActive)
        return;
    FWaitingForPort = false;
    FActive = Value;
    if (!FComPort) {
        // Without a port, the wish to be active is remembered and acted on by SIO_PORTOPEN.
        FWaitingForPort = Value;
        return;
    }
    if (ComponentState & csDesigning)
        return;
    if (Value)
        AttachToComPort();
    else
        DetachFromComPort();
}

void TSioCustomTerminal::AttachToComPort()
{
    FWaitingForPort = true;
    // Attaching runs later on the window thread through the posted message. Without a window
    // nothing is posted, and CreateWnd calls this again.
    if (HandleAllocated())
        PostMessage(WindowHandle(), SIO_TERM_WAIT_FOR_PORT, 0, 0);
}

void TSioCustomTerminal::WaitForPort()
{
    if (FInWaitForPort || !FComPort)
        return;
    // Guards against re-entry; Release clears the flag on every return path.
    FInWaitForPort = true;
    struct Release {
        bool& Flag;
        ~Release() { Flag = false; }
    } release{FInWaitForPort};
    if (FComPort->ComponentState & csLoading) {
        // A port still loading its properties is retried by posting again.
        PostMessage(WindowHandle(), SIO_TERM_WAIT_FOR_PORT, 0, 0);
        return;
    }
    if (FAttached)
        return;
    if (FComPort->GetOpen() || FComPort->GetAutoOpen()) {
        FWaitingForPort = false;
        // A port set to open automatically is opened here.
        if (!FComPort->GetOpen())
            FComPort->SetOpen(true);
        // FAttached keeps the trigger handler from being registered twice.
        if (FActive && FComPort->Dispatcher()) {
            FComPort->Dispatcher()->RegisterEventTriggerHandler(
                this, [this](uint32_t msg, uint32_t count, int32_t) { ReceiveTrigger(msg, count); });
            FAttached = true;
        }
        MeasureFont();
    } else {
        // A closed port without auto-open keeps the terminal waiting while active, and
        // SIO_PORTOPEN retries.
        FWaitingForPort = FActive;
    }
}

void TSioCustomTerminal::DetachFromComPort()
{
    if (FAttached && FComPort && FComPort->Dispatcher())
        FComPort->Dispatcher()->DeregisterEventTriggerHandler(this);
    FAttached = false;
    // Staying in the waiting state lets a reopened port attach again.
    if (FActive)
        FWaitingForPort = true;
}

// Runs on the port's dispatcher thread: only queues the bytes.
void TSioCustomTerminal::ReceiveTrigger(uint32_t Msg, uint32_t Count)
{
    if (Msg != SIO_TRIGGERAVAIL || !FComPort || !FComPort->Dispatcher() || Count == 0)
        return;
    {
        // One lock from reserving to committing: the window thread never
        // sees the queue half-filled or moved.
        std::lock_guard lock(FQueueLock);
        size_t room = Count;
        // room is in and out: Reserve may lower it to the space available.
        uint8_t* at = FQueue.Reserve(room);
        if (room == Count) {
            // Bytes are committed only when GetBlock returns 0.
            if (FComPort->Dispatcher()->GetBlock(at, uint16_t(Count)) == 0)
                FQueue.Commit(Count);
        } else {
            // The window thread is not keeping up: take the bytes off the
            // port anyway and count them as dropped.
            std::string sink(Count, '\0');
            FComPort->Dispatcher()->GetBlock(sink.data(), uint16_t(Count));
            FQueue.Put(sink.data(), Count);
        }
        // Only one SIO_TERM_STUFF is outstanding at a time. ProcessQueued clears the flag under
        // the lock before draining, so bytes arriving after that post a new message.
        if (FPortStuffPosted)
            return;
        FPortStuffPosted = true;
    }
    PostMessage(WindowHandle(), SIO_TERM_STUFF, csPort, 0);
}

void TSioCustomTerminal::ProcessQueued(TSioCharSource Source)
{
    std::string bytes;
    {
        std::lock_guard lock(FQueueLock);
        FPortStuffPosted = false;
        size_t n = FQueue.Count();
        if (n == 0)
            return;
        // The bytes are copied out and the lock released before the emulator runs, so the
        // dispatcher thread waits only for the copy.
        bytes.assign(reinterpret_cast<const char*>(FQueue.Peek(n)), n);
        FQueue.Remove(n);
    }
    // The capture gets the raw bytes, before any OnProcessChar replacement.
    if (FCapture == cmOn && FCaptureStream) {
        FCaptureStream.write(bytes.data(), std::streamsize(bytes.size()));
        FCaptureStream.flush();
    }
    FEmulator->ProcessBlock(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), Source);
    // Counts toward LazyByteDelay; LazyRepaint resets it.
    FLazyBytes += bytes.size();
    if (!FUseLazyDisplay && FEmulator->teGetNeedsUpdate())
        LazyRepaint();
}

void TSioCustomTerminal::WriteChar(char c)
{
    WriteString(std::string(1, c));
}

void TSioCustomTerminal::WriteString(const std::string& s)
{
    {
        std::lock_guard lock(FQueueLock);
        // Local text shares the port's queue, so both are processed in arrival order.
        FQueue.Put(s.data(), s.size());
    }
    if (HandleAllocated())
        PostMessage(WindowHandle(), SIO_TERM_STUFF, csWriteChar, 0);
    else
        ProcessQueued(csWriteChar);
}

// The host side of the emulator.

bool TSioCustomTerminal::PortOpen() const
{
    return FComPort && FComPort->GetOpen();
}

bool TSioCustomTerminal::PortServesThis() const
{
    // Also requires this terminal to be the port's TerminalLink.
    return FComPort && FComPort->TerminalLink == this && FComPort->GetOpen();
}

void TSioCustomTerminal::PortPutChar(char c)
{
    if (PortOpen())
        FComPort->PutChar(c);
}

void TSioCustomTerminal::PortPutString(const std::string& s)
{
    if (PortOpen())
        FComPort->PutString(s);
}

TSioColor TSioCustomTerminal::GetColor() const
{
    return TSioColor(TControl::GetColor());
}

void TSioCustomTerminal::SetColor(TSioColor c)
{
    TControl::SetColor(TColor(c));
}

TSioColor TSioCustomTerminal::GetFontColor() const
{
    return TSioColor(const_cast<TSioCustomTerminal*>(this)->GetFont()->GetColor());
}

void TSioCustomTerminal::SetFontColor(TSioColor c)
{
    GetFont()->SetColor(TColor(c));
}

void TSioCustomTerminal::Repaint()
{
    Invalidate();
}

void TSioCustomTerminal::Beep()
{
    QApplication::beep();
}

bool TSioCustomTerminal::PortLine(int& aBaud, int& aParity, int& aDataBits) const
{
    if (!FComPort)
        return false;
    aBaud = FComPort->GetBaud();
    aParity = FComPort->GetParity();
    aDataBits = FComPort->GetDataBits();
    return true;
}

TSioTerminalView TSioCustomTerminal::GetView() const
{
    TSioTerminalView v;
    v.OriginRow = FOriginRow;
    v.OriginCol = FOriginCol;
    v.VisibleRows = FVisibleRows;
    v.VisibleCols = FVisibleCols;
    v.CharWidth = TotalCharWidth();
    v.CharHeight = TotalCharHeight();
    v.FreezeScrollBack = FreezeScrollBack;
    return v;
}

void TSioCustomTerminal::EmulatorCursorMoved(int aRow, int aCol)
{
    // In immediate mode a posted SIO_TERM_NEEDS_UPDATE triggers the repaint.
    if (!FUseLazyDisplay && HandleAllocated())
        PostMessage(WindowHandle(), SIO_TERM_NEEDS_UPDATE, 0, 1);
    if (FollowCursor && FEmulator != FDefaultEmulator.get()) {
        // The origin moves just enough to bring the cursor into the full cells. With origin column
        // 1, 80 full columns and the cursor at column 85, the origin becomes 6.
        if (aCol < FOriginCol)
            SetOriginCol(aCol);
        else if (aCol >= FOriginCol + FFullCols)
            SetOriginCol(aCol - FFullCols + 1);
        if (aRow < FOriginRow)
            SetOriginRow(aRow);
        else if (aRow >= FOriginRow + FFullRows)
            SetOriginRow(aRow - FFullRows + 1);
    }
    PositionCaret();
    if (OnCursorMoved)
        OnCursorMoved(this, aRow, aCol);
}

// The window.

void TSioCustomTerminal::CreateParams(TCreateParams& Params)
{
    TSioBaseWinControl::CreateParams(Params);
    Params.Style |= WS_BORDER | WS_VSCROLL;
}

void TSioCustomTerminal::CreateWnd()
{
    TSioBaseWinControl::CreateWnd();
    // Without a port, one is looked up from the parent's owner, or from the parent itself.
    if (!FComPort && GetParent())
        SetComPort(TSioCustomComPort::SearchComPort(GetParent()->Owner ? GetParent()->Owner : GetParent()));
    else if (FComPort)
        FComPort->RegisterUserEx(WindowHandle());
    Buffer()->RegisterTerminalHandle(WindowHandle());
    MeasureFont();
    {
        // A message posted to the old window went with it.
        std::lock_guard lock(FQueueLock);
        FPortStuffPosted = false;
    }
    if (FActive && FComPort)
        AttachToComPort();
    // The heartbeat starts once there is a window to paint on.
    FHeartbeat->SetEnabled(true);
}

void TSioCustomTerminal::DestroyWnd()
{
    DetachFromComPort();
    if (FComPort)
        FComPort->DeregisterUser(WindowHandle());
    FHeartbeat->SetEnabled(false);
    DropCaret();
    if (Buffer())
        Buffer()->DeregisterTerminalHandle();
    TSioBaseWinControl::DestroyWnd();
}

void TSioCustomTerminal::Loaded()
{
    TSioBaseWinControl::Loaded();
    MeasureFont();
}

void TSioCustomTerminal::Notification(TComponent* AComponent, TOperation Operation)
{
    TSioBaseWinControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FComPort) {
        // The port is being freed, so it is only forgotten, not called.
        FAttached = false;
        FActive = false;
        FComPort = nullptr;
    } else if (Operation == opRemove && AComponent == FEmulator && FEmulator != FDefaultEmulator.get()) {
        // A removed emulator falls back to the built-in one.
        SetEmulatorLink(nullptr);
    }
}

void TSioCustomTerminal::MeasureFont()
{
    TCanvas* canvas = GetCanvas();
    if (!canvas || !HandleAllocated())
        return;
    canvas->Font->SetName(FaceFor(GetFont()->GetName()));
    canvas->Font->SetHeight(GetFont()->GetHeight());
    TEXTMETRIC tm = canvas->TextMetrics();
    int width = canvas->TextWidth("M");
    // The cell width is that of "M", and the height includes external leading. Both are kept at
    // least 1 because CalcExtent and Paint divide by the cell size.
    int height = tm.tmHeight + tm.tmExternalLeading;
    if (width != FCharWidth || height != FCharHeight) {
        FCharWidth = std::max(width, 1);
        FCharHeight = std::max(height, 1);
    }
    CalcExtent();
    Invalidate();
}

void TSioCustomTerminal::CalcExtent()
{
    if (!Buffer() || !HandleAllocated()) {
        FVisibleCols = FVisibleRows = 0;
        return;
    }
    TRect client = GetClientRect();
    int w = client.Right - client.Left, h = client.Bottom - client.Top;
    int maxCols = GetColumns() - FOriginCol + 1;
    int maxRows = GetRows() - FOriginRow + 1;
    // Visible counts round up to include a partly shown cell, while full counts round down to at
    // least 1. With 100 pixels and 8-pixel cells that gives 13 visible and 12 full, both capped by
    // the cells left from the origin.
    FVisibleCols = std::min((w + TotalCharWidth() - 1) / TotalCharWidth(), maxCols);
    FFullCols = std::max(std::min(w / TotalCharWidth(), maxCols), 1);
    FVisibleRows = std::min((h + TotalCharHeight() - 1) / TotalCharHeight(), maxRows);
    FFullRows = std::max(std::min(h / TotalCharHeight(), maxRows), 1);
    UpdateScrollBars();
}

void TSioCustomTerminal::UpdateScrollBars()
{
    if (!HandleAllocated() || !Buffer())
        return;
    SCROLLINFO info;
    info.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
    bool rowsFit = FFullRows >= GetRows();
    // With scroll-back on, the range starts at Rows − ScrollbackRows: 24 rows and 200 scroll-back
    // rows give −176..23. The scroll position is the origin row minus 1.
    info.nMin = (!rowsFit && !FScrollback) ? 0 : GetRows() - GetScrollbackRows();
    if (rowsFit && !FScrollback)
        info.nMin = 0;
    info.nMax = GetRows() - 1;
    info.nPage = UINT(std::max(FFullRows, 1));
    info.nPos = FOriginRow - 1;
    SetScrollInfo(WindowHandle(), SB_VERT, &info, true);
}

void TSioCustomTerminal::SetOriginCol(int Value)
{
    // The origin may go no further than where the last full page ends at the last column.
    int upper = std::max(GetColumns() - FFullCols + 1, 1);
    Value = std::clamp(Value, 1, upper);
    if (Value == FOriginCol)
        return;
    FOriginCol = Value;
    CalcExtent();
    Invalidate();
}

void TSioCustomTerminal::SetOriginRow(int Value)
{
    bool rowsFit = FFullRows >= GetRows();
    // With scroll-back on, the lowest origin is Rows − ScrollbackRows + 1; 24 rows and 200
    // scroll-back rows give −175.
    int lower = (!rowsFit && !FScrollback) ? 1 : GetRows() - GetScrollbackRows() + 1;
    if (rowsFit && !FScrollback)
        lower = 1;
    int upper = std::max(GetRows() - FFullRows + 1, 1);
    // Taking the larger of the two bounds as the upper limit keeps clamp's upper bound at or above
    // its lower one.
    Value = std::clamp(Value, lower, std::max(lower, upper));
    if (Value == FOriginRow)
        return;
    FOriginRow = Value;
    CalcExtent();
    Invalidate();
    PositionCaret();
}

void TSioCustomTerminal::ScrollView(int Bar, WORD Code, int Track)
{
    int page = Bar == SB_VERT ? FFullRows : FFullCols;
    int origin = Bar == SB_VERT ? FOriginRow : FOriginCol;
    switch (Code) {
    case SB_LINEUP:
        // Scrolling up from the top row turns scroll-back on when AutoScrollback is set.
        if (Bar == SB_VERT && AutoScrollback && FOriginRow == 1 && !FScrollback)
            SetScrollback(true);
        --origin;
        break;
    case SB_LINEDOWN:
        ++origin;
        break;
    case SB_PAGEUP:
        origin -= page;
        break;
    case SB_PAGEDOWN:
        origin += page;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        // The thumb reports a scroll position, which is the origin minus 1.
        origin = Track + 1;
        break;
    default:
        return;
    }
    if (Bar == SB_VERT)
        SetOriginRow(origin);
    else
        SetOriginCol(origin);
}

void TSioCustomTerminal::Paint()
{
    TCanvas* canvas = GetCanvas();
    TRect client = GetClientRect();
    canvas->Brush->SetColor(TControl::GetColor());
    // The area outside the text cells is filled with the control colour here, since WM_ERASEBKGND
    // is suppressed.
    int textRight = std::min(client.Right, FVisibleCols * TotalCharWidth());
    int textBottom = std::min(client.Bottom, FVisibleRows * TotalCharHeight());
    if (textRight < client.Right)
        canvas->FillRect(TRect{textRight, 0, client.Right, textBottom});
    if (textBottom < client.Bottom)
        canvas->FillRect(TRect{0, textBottom, client.Right, client.Bottom});
    if (!FEmulator)
        return;
    canvas->SetClipRect(TRect{0, 0, textRight, textBottom});
    TCanvasPainter painter(canvas, GetFont(), TRect{0, 0, textRight, textBottom});
    FEmulator->Paint(painter);
    canvas->RemoveClip();
    TSioRect ignored;
    // A full paint covers every invalid rectangle, so they are drained.
    while (Buffer()->GetInvalidRect(ignored)) {
    }
}

void TSioCustomTerminal::LazyRepaint()
{
    if (!HandleAllocated() || !FEmulator)
        return;
    TCanvas* canvas = GetCanvas();
    int textRight = FVisibleCols * TotalCharWidth();
    int textBottom = FVisibleRows * TotalCharHeight();
    canvas->SetClipRect(TRect{0, 0, textRight, textBottom});
    TCanvasPainter painter(canvas, GetFont(), TRect{0, 0, textRight, textBottom});
    FEmulator->LazyPaint(painter);
    canvas->RemoveClip();
    // Both lazy thresholds restart after every repaint.
    FLazyMs = 0;
    FLazyBytes = 0;
    PositionCaret();
}

void TSioCustomTerminal::Heartbeat()
{
    if (FSelecting) {
        // While selecting, each tick replays the pointer position, so the selection keeps tracking
        // the pointer without mouse-move events.
        QPoint global = QCursor::pos();
        TPoint p{global.x(), global.y()};
        ::ScreenToClient(WindowHandle(), &p);
        MouseMove(ssLeft, p.X, p.Y);
    }
    if (FBlinkTime > 0) {
        // Adds the timer interval.
        FBlinkCounter += 100;
        if (FBlinkCounter > FBlinkTime) {
            FBlinkPhase = !FBlinkPhase;
            if (FEmulator->HasBlinkingText()) {
                TCanvas* canvas = GetCanvas();
                TCanvasPainter painter(
                    canvas, GetFont(),
                    TRect{0, 0, FVisibleCols * TotalCharWidth(), FVisibleRows * TotalCharHeight()});
                FEmulator->BlinkPaint(painter, FBlinkPhase);
            }
            FBlinkCounter = 0;
        }
    }
    if (FUseLazyDisplay) {
        FLazyMs += 100;
        // A lazy repaint needs pending changes and either threshold passed.
        if (FEmulator->teGetNeedsUpdate() &&
            (FLazyMs >= FLazyTimeDelay || FLazyBytes > size_t(FLazyByteDelay)))
            LazyRepaint();
    }
}

// Caret.

void TSioCustomTerminal::MakeCaret()
{
    if (FCaretMade || !HandleAllocated() || FCursorType == ctNone || (ComponentState & csDesigning))
        return;
    // An underline caret is 2 pixels high, and PositionCaret moves it to the cell bottom.
    int height = FCursorType == ctUnderline ? 2 : TotalCharHeight();
    CreateCaret(WindowHandle(), nullptr, TotalCharWidth(), height);
    FCaretMade = true;
    PositionCaret();
    ShowCaret(WindowHandle());
}

void TSioCustomTerminal::DropCaret()
{
    if (!FCaretMade)
        return;
    FCaretMade = false;
    // The caret is destroyed only if this window owns it.
    if (CaretOwner() == WindowHandle())
        DestroyCaret();
}

void TSioCustomTerminal::PositionCaret()
{
    if (!FCaretMade || !Buffer())
        return;
    TSioTerminalBuffer* b = Buffer();
    // Unless absolute addressing is on, the buffer cursor counts from the buffer's origin. It is
    // first made absolute, then made relative to the view's origin in pixels.
    int col = b->GetCol() + (b->UseAbsAddress ? 0 : b->GetOriginCol() - 1);
    int row = b->GetRow() + (b->UseAbsAddress ? 0 : b->GetOriginRow() - 1);
    int x = (col - FOriginCol) * TotalCharWidth();
    int y = (row - FOriginRow) * TotalCharHeight() + (FCursorType == ctUnderline ? TotalCharHeight() - 2 : 0);
    SetCaretPos(x, y);
}

// Input.

void TSioCustomTerminal::KeyDown(WORD& Key, TShiftState Shift)
{
    TSioBaseWinControl::KeyDown(Key, Shift);
    if (Key == 0)
        return;
    if (FSelecting && Key == VK_ESCAPE) {
        FSelecting = false;
        Key = 0;
        return;
    }
    // Ctrl+C or Ctrl+Insert copies only while a selection exists; otherwise the key goes to the
    // emulator.
    if (FHaveSelection && (Shift & ssCtrl) && !(Shift & (ssShift | ssAlt)) &&
        (Key == 'C' || Key == VK_INSERT)) {
        CopyToClipboard();
        Key = 0;
        return;
    }
    // Modifier keys on their own are not passed on.
    if (Key == VK_SHIFT || Key == VK_CONTROL || Key == VK_MENU)
        return;
    uint16_t key = Key;
    FEmulator->KeyDown(key, Shift & (ssShift | ssAlt | ssCtrl));
    if (key == 0) {
        Key = 0;
        // The emulator consumed the key, so the KeyPress that follows is swallowed instead of
        // being sent again.
        SuppressKeyPress = true;
    }
}

void TSioCustomTerminal::KeyPress(char& Key)
{
    TSioBaseWinControl::KeyPress(Key);
    if (SuppressKeyPress) {
        SuppressKeyPress = false;
        return;
    }
    if (Key == 0)
        return;
    FEmulator->KeyPress(Key);
    if (!FUseLazyDisplay && FEmulator->teGetNeedsUpdate())
        LazyRepaint();
}

TPoint TSioCustomTerminal::CellAt(int X, int Y) const
{
    int col = std::clamp(X / TotalCharWidth() + FOriginCol, 1, GetColumns());
    // With 8×16 cells and origin 1,1, the point (20, 40) maps to column 3, row 3. The row's lower
    // bound reaches into the scroll-back.
    int row = std::clamp(Y / TotalCharHeight() + FOriginRow, GetRows() - GetScrollbackRows(), GetRows());
    return {col, row};
}

void TSioCustomTerminal::MarkSelection(bool On)
{
    TSioTerminalBuffer* b = Buffer();
    if (!b || FSelection.Top == 0)
        return;
    for (int row = FSelection.Top; row <= FSelection.Bottom; ++row) {
        // The selection flows like text: the first row starts at Left, the last ends at Right, and
        // rows between are whole.
        int first = row == FSelection.Top ? FSelection.Left : 1;
        int last = row == FSelection.Bottom ? FSelection.Right : GetColumns();
        for (int col = first; col <= last; ++col) {
            TSioTerminalCharAttrs a = b->GetCellAttrs(row, col);
            b->SetCellAttrs(row, col, On ? a | CharAttr(tcaSelected) : a & ~CharAttr(tcaSelected));
        }
        b->InvalidateCells(row, first, row, last);
    }
}

void TSioCustomTerminal::Select(int aFromCol, int aFromRow, int aToCol, int aToRow)
{
    // The old marking is cleared before the ends are put in reading order.
    MarkSelection(false);
    if (aToRow < aFromRow || (aToRow == aFromRow && aToCol < aFromCol)) {
        std::swap(aFromCol, aToCol);
        std::swap(aFromRow, aToRow);
    }
    FSelection = TRect{aFromCol, aFromRow, aToCol, aToRow};
    FHaveSelection = true;
    MarkSelection(true);
    Invalidate();
}

void TSioCustomTerminal::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TSioBaseWinControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !MouseSelect)
        return;
    SetFocus();
    FSelecting = true;
    // Negative coordinates count as 0.
    TPoint cell = CellAt(std::max(X, 0), std::max(Y, 0));
    FAnchor = cell;
    Select(cell.X, cell.Y, cell.X, cell.Y);
}

void TSioCustomTerminal::MouseMove(TShiftState Shift, int X, int Y)
{
    TSioBaseWinControl::MouseMove(Shift, X, Y);
    if (!FSelecting)
        return;
    TPoint cell = CellAt(std::max(X, 0), std::max(Y, 0));
    Select(FAnchor.X, FAnchor.Y, cell.X, cell.Y);
}

void TSioCustomTerminal::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TSioBaseWinControl::MouseUp(Button, Shift, X, Y);
    if (Button != mbLeft || !FSelecting)
        return;
    FSelecting = false;
    if (AutoCopy)
        CopyToClipboard();
}

std::string TSioCustomTerminal::SelectedText() const
{
    if (!FHaveSelection || FSelection.Top == 0 || !Buffer())
        return {};
    std::string text;
    for (int row = FSelection.Top; row <= FSelection.Bottom; ++row) {
        int first = row == FSelection.Top ? FSelection.Left : 1;
        int last = row == FSelection.Bottom ? FSelection.Right : GetColumns();
        for (int col = first; col <= last; ++col)
            text += Buffer()->GetCellChar(row, col);
        // Every row, the last included, ends with CRLF.
        text += "\r\n";
    }
    return text;
}

void TSioCustomTerminal::CopyToClipboard()
{
    std::string text = SelectedText();
    if (!text.empty())
        Clipboard()->SetAsText(text);
}

void TSioCustomTerminal::PasteFromClipboard()
{
    std::string text = Clipboard()->GetAsText();
    if (text.empty())
        return;
    if (PasteToScreen && PasteToPort && FComPort) {
        // With both targets, each character goes to the screen and then to the port, one at a
        // time.
        for (char c : text) {
            WriteChar(c);
            PortPutChar(c);
        }
        return;
    }
    if (PasteToScreen)
        WriteString(text);
    if (PasteToPort && FComPort)
        PortPutString(text);
}

void TSioCustomTerminal::Clear()
{
    FEmulator->teClear();
}

void TSioCustomTerminal::ClearAll()
{
    FEmulator->teClearAll();
}

std::string TSioCustomTerminal::GetLine(int Row) const
{
    return Buffer() ? Buffer()->GetLineText(Row) : std::string();
}

void TSioCustomTerminal::SetLine(int Row, const std::string& Text)
{
    if (!Buffer())
        return;
    // The row is padded with spaces, and text beyond the column count is dropped.
    for (int col = 1; col <= GetColumns(); ++col)
        Buffer()->SetCellChar(Row, col, col <= int(Text.size()) ? Text[size_t(col - 1)] : ' ');
}

void TSioCustomTerminal::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case SIO_PORTOPEN:
        if (FWaitingForPort)
            AttachToComPort();
        return;
    case SIO_PORTCLOSE:
    case SIO_PORTCLOSING:
        DetachFromComPort();
        return;
    case SIO_TERM_FORCE_SIZE:
        RecreateWnd();
        return;
    case SIO_TERM_STUFF:
        // WParam carries the character source that was posted.
        ProcessQueued(TSioCharSource(Message.WParam));
        return;
    case SIO_TERM_WAIT_FOR_PORT:
        WaitForPort();
        return;
    case SIO_TERM_NEEDS_UPDATE:
        // In lazy mode the heartbeat repaints instead.
        if (!FUseLazyDisplay)
            LazyRepaint();
        return;
    case WM_GETDLGCODE:
        if (WantAllKeys) {
            Message.Result = DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS;
            return;
        }
        break;
    case CM_WANTSPECIALKEY:
        // Escape goes to the port, not to the window that would close on it.
        if (WantAllKeys && Message.WParam == VK_ESCAPE) {
            Message.Result = 1;
            return;
        }
        break;
    case WM_ERASEBKGND:
        // The background is not erased; Paint fills the area outside the cells itself.
        Message.Result = 1;
        return;
    case WM_COPY:
        CopyToClipboard();
        return;
    case WM_PASTE:
        PasteFromClipboard();
        return;
    case WM_SETFOCUS:
        TSioBaseWinControl::WndProc(Message);
        // The caret is made after the base class has handled the focus.
        MakeCaret();
        return;
    case WM_KILLFOCUS:
        DropCaret();
        break;
    case WM_VSCROLL:
        // The low word holds the scroll code and the high word the signed thumb position.
        ScrollView(SB_VERT, Message.WParamLo(), short(Message.WParamHi()));
        return;
    case WM_HSCROLL:
        ScrollView(SB_HORZ, Message.WParamLo(), short(Message.WParamHi()));
        return;
    case WM_SIZE:
        TSioBaseWinControl::WndProc(Message);
        // A new client size changes how many cells fit.
        CalcExtent();
        return;
    default:
        break;
    }
    TSioBaseWinControl::WndProc(Message);
}
