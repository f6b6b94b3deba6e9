#pragma once
// The non-visual bases of the gauge library: a component that reports the
// library's version, a shared component that tells the links registered with
// it when it changes, and the link itself.
#include "gauges/GaugeTypes.h"
#include "platform/os/MessageWindow.h"
#include "platform/rtl/Component.h"

#include <vector>

class TGaugeComponent : public TComponent {
    Q_OBJECT
    Q_PROPERTY(std::string Version READ GetVersion WRITE SetVersion STORED false)
public:
    explicit TGaugeComponent(TComponent* AOwner);
    AnsiString GetVersion() const { return Version; }
    void SetVersion(const AnsiString& Value) { Version = Value; }

protected:
    bool Designing() const { return ComponentState & csDesigning; }
    bool Loading() const { return ComponentState & csLoading; }
    AnsiString Version = GaugeLibraryVersion;
};

class TGaugeSharedComponent;

// A client's link to a shared component: OnChange runs (with the shared
// component as sender) whenever that one changes.
class TGaugeChangeLink : public TObject {
public:
    TGaugeChangeLink() = default;
    ~TGaugeChangeLink() override;
    TGaugeChangeLink(const TGaugeChangeLink&) = delete;
    TGaugeChangeLink& operator=(const TGaugeChangeLink&) = delete;

    virtual void Change();
    TGaugeSharedComponent* Sender = nullptr;
    TNotifyEvent OnChange;
};

class TGaugeSharedComponent : public TGaugeComponent {
    Q_OBJECT
public:
    explicit TGaugeSharedComponent(TComponent* AOwner);
    ~TGaugeSharedComponent() override;

    void InsertLink(TGaugeChangeLink* Link);
    // A link that is not registered is ignored.
    void RemoveLink(TGaugeChangeLink* Link);
    void NotifyClients();
    int LinkCount() const { return int(Clients.size()); }

private:
    std::vector<TGaugeChangeLink*> Clients;
};

// The window-handle routines as the gauges reach them.
inline HWND Gauge_AllocateHWnd(TWndMethod Method)
{
    return AllocateHWnd(std::move(Method));
}
inline void Gauge_DeallocateHWnd(HWND Wnd)
{
    DeallocateHWnd(Wnd);
}
