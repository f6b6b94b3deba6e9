/*
 * Draws LED-like status lights and drives them from a serial port. A light paints one half of a
 * two-frame glyph, or, with no glyph, a filled square with a bevel in its lit or unlit colour. The
 * controller adopts the first port among its owner's components. While monitoring, it swaps the
 * port's avail, status and timer handlers for its own and adds a status or timer trigger for each
 * assigned light. Status events light a lamp and arm its off-timer; timer events put it out or
 * re-arm, and every event is then passed to the saved handler. A port-close callback stops
 * monitoring and restores it when the port opens again.
 */
#include "serial/SioStatLt.h"

#include "serial/SioErrors.h"
#include "serial/SioExceptions.h"

#include "platform/gui/graphics/Canvas.h"
#include "platform/gui/controls/WinControl.h"

// The light.

TSioCustomStatusLight::TSioCustomStatusLight(TComponent* AOwner)
    : TSioBaseGraphicControl(AOwner), FGlyph(std::make_unique<TBitmap>())
{
    // The default size is 13 by 13 until a glyph sets the size.
    TSioBaseGraphicControl::SetBounds(GetLeft(), GetTop(), 13, 13);
}

void TSioCustomStatusLight::SetGlyph(TBitmap* Value)
{
    // A null value resets to a new empty bitmap; otherwise the bitmap is copied in.
    if (Value)
        FGlyph->Assign(Value);
    else
        FGlyph = std::make_unique<TBitmap>();
    // True only when a non-null value gave a non-empty bitmap.
    FHasGlyph = Value && !FGlyph->Empty();
    // The 13 by 13 request is ignored with a glyph, so a 26 by 13 glyph gives a 13 by 13 light.
    SetBounds(GetLeft(), GetTop(), 13, 13);
    Invalidate();
}

void TSioCustomStatusLight::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    if (FHasGlyph) {
        // The glyph holds two frames side by side, so any requested size is replaced: a 40 by 20
        // glyph gives 20 by 20.
        AWidth = FGlyph->GetWidth() / 2;
        AHeight = FGlyph->GetHeight();
    }
    TSioBaseGraphicControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TSioCustomStatusLight::Loaded()
{
    TSioBaseGraphicControl::Loaded();
    // The flag is recomputed from the bitmap itself, so a non-empty glyph counts whether or not
    // SetGlyph ran.
    FHasGlyph = !FGlyph->Empty();
}

void TSioCustomStatusLight::SetLit(bool Value)
{
    if (Value == FLit)
        return;
    FLit = Value;
    Invalidate();
}

void TSioCustomStatusLight::SetLitColor(TColor Value)
{
    if (Value == FLitColor)
        return;
    FLitColor = Value;
    // Repaints only when the changed colour is the one showing, which means no glyph and lit.
    if (!FHasGlyph && FLit)
        Invalidate();
}

void TSioCustomStatusLight::SetNotLitColor(TColor Value)
{
    if (Value == FNotLitColor)
        return;
    FNotLitColor = Value;
    // Repaints only when the changed colour is the one showing, which means no glyph and not lit.
    if (!FHasGlyph && !FLit)
        Invalidate();
}

void TSioCustomStatusLight::Paint()
{
    ++PaintCount;
    TCanvas* canvas = GetCanvas();
    const int w = GetWidth(), h = GetHeight();
    if (FHasGlyph) {
        int half = FGlyph->GetWidth() / 2;
        // For a 26-pixel-wide glyph, half is 13: lit draws columns 0 to 13 and unlit draws 13 to
        // 26. With an odd width such as 27, the last column is never drawn.
        TRect source =
            FLit ? TRect{0, 0, half, FGlyph->GetHeight()} : TRect{half, 0, 2 * half, FGlyph->GetHeight()};
        // BrushCopy is given the glyph's top-left pixel as the colour to replace with this brush.
        // That colour therefore shows as the parent's colour, or as clBtnFace when there is no
        // parent.
        canvas->Brush->SetColor(GetParent() ? GetParent()->GetColor() : clBtnFace);
        canvas->BrushCopy(TRect{0, 0, w, h}, FGlyph.get(), source, FGlyph->Canvas->GetPixels(0, 0));
        return;
    }
    canvas->Brush->SetColor(FLit ? FLitColor : FNotLitColor);
    canvas->FillRect(TRect{0, 0, w, h});
    // The bevel uses white on the top and left edges.
    canvas->Pen->SetColor(clWhite);
    canvas->MoveTo(0, 0);
    canvas->LineTo(w, 0);
    canvas->MoveTo(0, 0);
    canvas->LineTo(0, h);
    // Grey is used on the right column and bottom row, each starting one pixel in.
    canvas->Pen->SetColor(TColor(0x808080));
    canvas->MoveTo(w - 1, 1);
    canvas->LineTo(w - 1, h);
    canvas->MoveTo(1, h - 1);
    canvas->LineTo(w, h - 1);
}

void TLightSet::InitLights(TSioCustomComPort* ComPort, bool Monitoring)
{
    // Every assigned light goes out first; empty slots are skipped.
    for (TSioCustomStatusLight* l :
         {CTSLight, DSRLight, DCDLight, RINGLight, TXDLight, RXDLight, ERRORLight, BREAKLight})
        if (l)
            l->SetLit(false);
    // Only CTS, DSR and DCD reflect a line level, so the event lights stay out.
    if (ComPort && Monitoring) {
        if (CTSLight)
            CTSLight->SetLit(ComPort->GetCTS());
        if (DSRLight)
            DSRLight->SetLit(ComPort->GetDSR());
        if (DCDLight)
            DCDLight->SetLit(ComPort->GetDCD());
    }
}

// The controller.

TSioCustomSLController::TSioCustomSLController(TComponent* AOwner) : TSioBaseComponent(AOwner)
{
    // Free notification makes Notification clear FComPort when the port is destroyed. The open and
    // close callback is added later, in Loaded.
    if (AOwner)
        for (int i = 0; i < AOwner->ComponentCount(); ++i)
            if (auto* port = dynamic_cast<TSioCustomComPort*>(AOwner->Components(i))) {
                FComPort = port;
                port->FreeNotification(this);
                break;
            }
}

TSioCustomSLController::~TSioCustomSLController()
{
    // Stopping first restores the port's own handlers and removes this controller's triggers.
    if (FMonitoring && FComPort)
        SetMonitoring(false);
    // The port keeps no callback or notification pointing at this controller.
    if (FComPort) {
        FComPort->DeregisterUserCallback(this);
        FComPort->RemoveFreeNotification(this);
    }
}

void TSioCustomSLController::Loaded()
{
    TSioBaseComponent::Loaded();
    // The open and close callback is registered only once loading ends, on whatever port is set by
    // then.
    if (FComPort)
        FComPort->RegisterUserCallback(
            this, [this](TSioCustomComPort* cp, bool opening) { StatPortClose(cp, opening); });
}

void TSioCustomSLController::SetComPort(TSioCustomComPort* Value)
{
    if (Value == FComPort)
        return;
    if (FComPort) {
        FComPort->DeregisterUserCallback(this);
        FComPort->RemoveFreeNotification(this);
    }
    // Monitoring is remembered so that it carries over to the new port.
    bool monitoring = FMonitoring;
    // Stopping on the old port restores its handlers and removes its triggers before the pointer
    // changes.
    if (FComPort)
        SetMonitoring(false);
    FComPort = Value;
    if (FComPort) {
        FComPort->FreeNotification(this);
        FComPort->RegisterUserCallback(
            this, [this](TSioCustomComPort* cp, bool opening) { StatPortClose(cp, opening); });
        // With a null Value, monitoring ends off.
        SetMonitoring(monitoring);
    }
}

void TSioCustomSLController::SetMonitoring(bool Value)
{
    // Ignored while designing or loading, and when nothing changes.
    if ((ComponentState & (csDesigning | csLoading)) || Value == FMonitoring)
        return;
    if (!FComPort)
        throw EPortNotAssigned(ecPortNotAssigned, false);
    // On a closed port, the wish is recorded for StatPortClose. Turning on waits for the port to
    // open; turning off still restores the handlers.
    if (!FComPort->GetOpen()) {
        FMonitorWhenOpen = Value;
        if (Value)
            return;
    }
    FMonitoring = Value;
    if (Value) {
        // The current handlers are saved so that each event can be chained to them and they can be
        // put back later.
        FSavedAvail = FComPort->GetOnTriggerAvail();
        FSavedStatus = FComPort->GetOnTriggerStatus();
        FSavedTimer = FComPort->GetOnTriggerTimer();
        FComPort->SetOnTriggerAvail([this](TSioCustomComPort* cp, uint16_t n) { StatTriggerAvail(cp, n); });
        FComPort->SetOnTriggerStatus([this](TSioCustomComPort* cp, uint16_t h) { StatTriggerStatus(cp, h); });
        FComPort->SetOnTriggerTimer([this](TSioCustomComPort* cp, uint16_t h) { StatTriggerTimer(cp, h); });
        AddTriggers();
    } else {
        // The handlers are restored before the triggers are removed.
        FComPort->SetOnTriggerAvail(FSavedAvail);
        FComPort->SetOnTriggerStatus(FSavedStatus);
        FComPort->SetOnTriggerTimer(FSavedTimer);
        RemoveTriggers();
    }
    FLights.InitLights(FComPort, FMonitoring);
}

// Called by the port with Opening true on open and false on close.
void TSioCustomSLController::StatPortClose(TSioCustomComPort*, bool Opening)
{
    if (ComponentState & csDesigning)
        return;
    if (!Opening) {
        // Monitoring resumes on the next open only if it was running now.
        FMonitorWhenOpen = FMonitoring;
        if (FMonitoring) {
            // The port's triggers go with it; only the events are put back.
            FMonitoring = false;
            FComPort->SetOnTriggerAvail(FSavedAvail);
            FComPort->SetOnTriggerStatus(FSavedStatus);
            FComPort->SetOnTriggerTimer(FSavedTimer);
            FModemMask = 0;
            FLights.InitLights(FComPort, false);
        }
    } else if (FMonitorWhenOpen) {
        FMonitorWhenOpen = false;
        SetMonitoring(true);
    }
}

void TSioCustomSLController::AddTriggers()
{
    FModemMask = 0;
    // All handles are zeroed, so 0 means unused everywhere else.
    FModemTrigger = FLineErrorTrigger = FBreakTrigger = FErrorTimer = FBreakTimer = 0;
    FRXDTimer = FTXDTrigger = FTXDTimer = FRingTimer = 0;
    if (!FComPort)
        return;
    TLightSet& l = FLights;
    // A light removed from its window is dropped from the set, never drawn.
    for (TSioCustomStatusLight* light : {l.CTSLight, l.DSRLight, l.DCDLight, l.RINGLight, l.TXDLight,
                                         l.RXDLight, l.ERRORLight, l.BREAKLight})
        if (light)
            light->FreeNotification(this);
    try {
        // One modem status trigger serves CTS, DSR, DCD and RING. Only RING also needs an
        // off-timer.
        if (l.CTSLight || l.DSRLight || l.DCDLight || l.RINGLight) {
            FModemTrigger = FComPort->AddStatusTrigger(stModem);
            if (l.RINGLight)
                FRingTimer = FComPort->AddTimerTrigger();
        }
        // ERROR and BREAK each get their own line status trigger and off-timer.
        if (l.ERRORLight) {
            FLineErrorTrigger = FComPort->AddStatusTrigger(stLine);
            FErrorTimer = FComPort->AddTimerTrigger();
        }
        if (l.BREAKLight) {
            FBreakTrigger = FComPort->AddStatusTrigger(stLine);
            FBreakTimer = FComPort->AddTimerTrigger();
        }
        // RXD needs only a timer, because it is lit from the avail event.
        if (l.RXDLight)
            FRXDTimer = FComPort->AddTimerTrigger();
        if (l.TXDLight) {
            FTXDTrigger = FComPort->AddStatusTrigger(stOutSent);
            FTXDTimer = FComPort->AddTimerTrigger();
        }
        // The mask holds the bits of the lights present; with only CTS and RING it is CTSMask or
        // DeltaRIMask.
        FModemMask = uint16_t((l.CTSLight ? CTSMask : 0) | (l.DSRLight ? DSRMask : 0) |
                              (l.DCDLight ? DCDMask : 0) | (l.RINGLight ? DeltaRIMask : 0));
        if (FModemTrigger)
            FComPort->SetStatusTrigger(FModemTrigger, FModemMask, true);
        if (FLineErrorTrigger)
            FComPort->SetStatusTrigger(FLineErrorTrigger, 7, true);
        if (FBreakTrigger)
            FComPort->SetStatusTrigger(FBreakTrigger, 8, true);
        if (FTXDTrigger)
            FComPort->SetStatusTrigger(FTXDTrigger, 0, true);
    } catch (...) {
        // On any failure the triggers already added are removed, the handles are zeroed, and the
        // exception goes on.
        FModemMask = 0;
        RemoveTriggers();
        throw;
    }
}

void TSioCustomSLController::RemoveTriggers()
{
    // Triggers are removed from the port only while it is open. The handles are zeroed either way.
    if (FComPort && FComPort->GetOpen())
        for (uint16_t h : {FModemTrigger, FLineErrorTrigger, FBreakTrigger, FErrorTimer, FBreakTimer,
                           FRXDTimer, FTXDTrigger, FTXDTimer, FRingTimer})
            if (h)
                FComPort->RemoveTrigger(h);
    FModemMask = 0;
    FModemTrigger = FLineErrorTrigger = FBreakTrigger = FErrorTimer = FBreakTimer = 0;
    FRXDTimer = FTXDTrigger = FTXDTimer = FRingTimer = 0;
}

void TSioCustomSLController::CheckLight(bool NewState, TSioCustomStatusLight* Light)
{
    if (Light && Light->GetLit() != NewState)
        Light->SetLit(NewState);
}

void TSioCustomSLController::StatTriggerAvail(TSioCustomComPort* CP, uint16_t Count)
{
    // Data has arrived: RXD lights and its off-timer is armed only if it was out.
    if (FLights.RXDLight && !FLights.RXDLight->GetLit()) {
        FLights.RXDLight->SetLit(true);
        CP->SetTimerTrigger(FRXDTimer, RXDOffTimeout, true);
    }
    // The event is passed on with the same arguments.
    if (FSavedAvail)
        FSavedAvail(CP, Count);
}

void TSioCustomSLController::StatTriggerStatus(TSioCustomComPort* CP, uint16_t TriggerHandle)
{
    TLightSet& l = FLights;
    // Each handle is also tested for non-zero, so unused triggers never match.
    if (TriggerHandle == FModemTrigger && FModemTrigger) {
        // The line lights are synced to the current levels. RING lights on a change and gets its
        // off-timer.
        CheckLight(CP->GetDCD(), l.DCDLight);
        CheckLight(CP->GetCTS(), l.CTSLight);
        CheckLight(CP->GetDSR(), l.DSRLight);
        if (l.RINGLight && CP->GetDeltaRI() && !l.RINGLight->GetLit()) {
            l.RINGLight->SetLit(true);
            CP->SetTimerTrigger(FRingTimer, RingOffTimeout, true);
        }
        // The modem trigger is re-armed with the same mask after each event.
        CP->SetStatusTrigger(FModemTrigger, FModemMask, true);
    } else if (TriggerHandle == FLineErrorTrigger && FLineErrorTrigger) {
        CheckLight(true, l.ERRORLight);
        CP->SetTimerTrigger(FErrorTimer, ErrorOffTimeout, true);
        // The line error is read after the light is set, and its result is not used.
        CP->GetLineError();
    } else if (TriggerHandle == FBreakTrigger && FBreakTrigger) {
        CheckLight(true, l.BREAKLight);
        CP->SetTimerTrigger(FBreakTimer, BreakOffTimeout, true);
        CP->GetLineBreak();
    } else if (TriggerHandle == FTXDTrigger && FTXDTrigger) {
        CheckLight(true, l.TXDLight);
        CP->SetTimerTrigger(FTXDTimer, TXDOffTimeout, true);
    }
    // Every status event is passed on, including those from this controller's triggers.
    if (FSavedStatus)
        FSavedStatus(CP, TriggerHandle);
}

void TSioCustomSLController::StatTriggerTimer(TSioCustomComPort* CP, uint16_t TriggerHandle)
{
    TLightSet& l = FLights;
    if (TriggerHandle == FErrorTimer && FErrorTimer) {
        CheckLight(false, l.ERRORLight);
        // The line-error trigger is re-armed here rather than in the status handler, so it waits
        // until the light goes out.
        CP->SetStatusTrigger(FLineErrorTrigger, 7, true);
    } else if (TriggerHandle == FBreakTimer && FBreakTimer) {
        CheckLight(false, l.BREAKLight);
        CP->SetStatusTrigger(FBreakTrigger, 8, true);
    } else if (TriggerHandle == FRXDTimer && FRXDTimer) {
        // While input remains, the timer is re-armed, so RXD stays lit until the buffer empties
        // and one more time-out passes.
        if (CP->GetInBuffUsed() != 0)
            CP->SetTimerTrigger(FRXDTimer, RXDOffTimeout, true);
        else
            CheckLight(false, l.RXDLight);
    } else if (TriggerHandle == FTXDTimer && FTXDTimer) {
        // TXD is handled the same way with the output buffer. Once the buffer is empty the light
        // goes out and the out-sent trigger is re-armed.
        if (CP->GetOutBuffUsed() != 0) {
            CP->SetTimerTrigger(FTXDTimer, TXDOffTimeout, true);
        } else {
            CheckLight(false, l.TXDLight);
            CP->SetStatusTrigger(FTXDTrigger, 0, true);
        }
    } else if (TriggerHandle == FRingTimer && FRingTimer) {
        CheckLight(false, l.RINGLight);
    }
    if (FSavedTimer)
        FSavedTimer(CP, TriggerHandle);
}

void TSioCustomSLController::Notification(TComponent* AComponent, TOperation Operation)
{
    TSioBaseComponent::Notification(AComponent, Operation);
    if (Operation == opRemove) {
        // The departing port is dropped without calling it, so its handlers are not restored.
        if (AComponent == FComPort) {
            FMonitoring = false;
            FComPort = nullptr;
        }
        // A departing light is cleared from its slot.
        for (TSioCustomStatusLight** l :
             {&FLights.CTSLight, &FLights.DSRLight, &FLights.DCDLight, &FLights.RINGLight, &FLights.TXDLight,
              &FLights.RXDLight, &FLights.ERRORLight, &FLights.BREAKLight})
            if (*l == AComponent) {
                *l = nullptr;
                break;
            }
    } else if (!FComPort) {
        if (auto* port = dynamic_cast<TSioCustomComPort*>(AComponent))
            SetComPort(port);
    }
}
