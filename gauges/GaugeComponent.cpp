/*
 * Keeps a shared component and its change links paired in both directions. InsertLink sets the
 * link's Sender and records the link, and RemoveLink clears both. Whichever side is destroyed
 * first undoes the pairing.
 */
#include "gauges/GaugeComponent.h"

#include <algorithm>

TGaugeComponent::TGaugeComponent(TComponent* AOwner) : TComponent(AOwner) {}

TGaugeChangeLink::~TGaugeChangeLink()
{
    if (Sender)
        Sender->RemoveLink(this);
}

void TGaugeChangeLink::Change()
{
    if (OnChange)
        OnChange(Sender);
}

TGaugeSharedComponent::TGaugeSharedComponent(TComponent* AOwner) : TGaugeComponent(AOwner) {}

TGaugeSharedComponent::~TGaugeSharedComponent()
{
    while (!Clients.empty())
        RemoveLink(Clients.back());
}

void TGaugeSharedComponent::InsertLink(TGaugeChangeLink* Link)
{
    Link->Sender = this;
    Clients.push_back(Link);
}

void TGaugeSharedComponent::RemoveLink(TGaugeChangeLink* Link)
{
    auto it = std::find(Clients.begin(), Clients.end(), Link);
    if (it == Clients.end())
        return;
    Link->Sender = nullptr;
    Clients.erase(it);
}

void TGaugeSharedComponent::NotifyClients()
{
    // A client's handler may register or remove links; walk a copy.
    const std::vector<TGaugeChangeLink*> clients = Clients;
    // The membership check skips links removed by an earlier handler during this walk; links added
    // during it are first notified next time.
    for (TGaugeChangeLink* link : clients)
        if (std::find(Clients.begin(), Clients.end(), link) != Clients.end())
            link->Change();
}
