#pragma once
// Status lights: small LED-like controls, lit or not, and the controller
// that drives up to eight of them from a serial port (CTS, DSR and DCD follow
// their lines; RING, TXD, RXD, ERROR and BREAK flash on their event and go
// out after a time-out), by taking over three of the port's events for as
// long as it monitors, passing each on to the handler it replaced.
#include "serial/SioBase.h"
#include "serial/SioComPort.h"

#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/controls/GraphicControl.h"

#include <memory>

class TSioBaseGraphicControl : public TGraphicControl {
    Q_OBJECT
    Q_PROPERTY(std::string Version READ GetVersion WRITE SetVersion STORED false)
public:
    explicit TSioBaseGraphicControl(TComponent* AOwner) : TGraphicControl(AOwner) {}
    AnsiString GetVersion() const { return SioLibraryVersion; }
    void SetVersion(const AnsiString&) {}
};

class TSioCustomStatusLight : public TSioBaseGraphicControl {
    Q_OBJECT
    Q_PROPERTY(bool Lit READ GetLit WRITE SetLit)
    Q_PROPERTY(int LitColor READ GetLitColor WRITE SetLitColor)
    Q_PROPERTY(int NotLitColor READ GetNotLitColor WRITE SetNotLitColor)
public:
    explicit TSioCustomStatusLight(TComponent* AOwner);

    TBitmap* GetGlyph() const { return FGlyph.get(); }
    // Copies the bitmap in: its left half shows lit, its right half not lit.
    void SetGlyph(TBitmap* Value);
    bool GetLit() const { return FLit; }
    void SetLit(bool Value);
    TColor GetLitColor() const { return FLitColor; }
    void SetLitColor(TColor Value);
    TColor GetNotLitColor() const { return FNotLitColor; }
    void SetNotLitColor(TColor Value);
    bool HasGlyph() const { return FHasGlyph; }
    // How many times the light was painted (for tests of repainting).
    int PaintCount = 0;

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void Loaded() override;

protected:
    void Paint() override;

private:
    std::unique_ptr<TBitmap> FGlyph;
    bool FLit = false;
    TColor FLitColor = clRed;
    TColor FNotLitColor = clGreen;
    bool FHasGlyph = false;
};

class TSioStatusLight : public TSioCustomStatusLight {
    Q_OBJECT
public:
    explicit TSioStatusLight(TComponent* AOwner) : TSioCustomStatusLight(AOwner) {}
};

// The lights a controller drives.
struct TLightSet {
    TSioCustomStatusLight* CTSLight = nullptr;
    TSioCustomStatusLight* DSRLight = nullptr;
    TSioCustomStatusLight* DCDLight = nullptr;
    TSioCustomStatusLight* RINGLight = nullptr;
    TSioCustomStatusLight* TXDLight = nullptr;
    TSioCustomStatusLight* RXDLight = nullptr;
    TSioCustomStatusLight* ERRORLight = nullptr;
    TSioCustomStatusLight* BREAKLight = nullptr;

    // Every light out; then, while monitoring a port, CTS, DSR and DCD as
    // the lines are.
    void InitLights(TSioCustomComPort* ComPort, bool Monitoring);
};

class TSioCustomSLController : public TSioBaseComponent {
    Q_OBJECT
public:
    explicit TSioCustomSLController(TComponent* AOwner);
    ~TSioCustomSLController() override;

    TSioCustomComPort* GetComPort() const { return FComPort; }
    void SetComPort(TSioCustomComPort* Value);
    bool GetMonitoring() const { return FMonitoring; }
    void SetMonitoring(bool Value);
    TLightSet& Lights() { return FLights; }
    void SetLights(const TLightSet& Value) { FLights = Value; }

    int32_t ErrorOffTimeout = 36;
    int32_t BreakOffTimeout = 36;
    int32_t RXDOffTimeout = 1;
    int32_t TXDOffTimeout = 1;
    int32_t RingOffTimeout = 8;

    void Loaded() override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void AddTriggers();
    void RemoveTriggers();
    void CheckLight(bool NewState, TSioCustomStatusLight* Light);
    void StatTriggerAvail(TSioCustomComPort* CP, uint16_t Count);
    void StatTriggerStatus(TSioCustomComPort* CP, uint16_t TriggerHandle);
    void StatTriggerTimer(TSioCustomComPort* CP, uint16_t TriggerHandle);
    void StatPortClose(TSioCustomComPort* CP, bool Opening);
    void Light(TSioCustomStatusLight* Light, bool On);

    TSioCustomComPort* FComPort = nullptr;
    bool FMonitoring = false;
    bool FMonitorWhenOpen = false;
    TLightSet FLights;
    TTriggerAvailEvent FSavedAvail;
    TTriggerStatusEvent FSavedStatus;
    TTriggerTimerEvent FSavedTimer;
    uint16_t FModemMask = 0;
    uint16_t FModemTrigger = 0, FLineErrorTrigger = 0, FBreakTrigger = 0, FErrorTimer = 0, FBreakTimer = 0,
             FRXDTimer = 0, FTXDTrigger = 0, FTXDTimer = 0, FRingTimer = 0;
};

class TSioSLController : public TSioCustomSLController {
    Q_OBJECT
public:
    explicit TSioSLController(TComponent* AOwner) : TSioCustomSLController(AOwner) {}
};
