#pragma once
// The base of the serial library's non-visual components: a component with
// the read-only published property Version, which layouts never store.
#include "platform/rtl/Component.h"

// The library's version string.
extern const char* const SioLibraryVersion;

class TSioBaseComponent : public TComponent {
    Q_OBJECT
    Q_PROPERTY(std::string Version READ GetVersion WRITE SetVersion STORED false)
public:
    explicit TSioBaseComponent(TComponent* AOwner) : TComponent(AOwner) {}

    AnsiString GetVersion() const { return SioLibraryVersion; }
    // Values written are ignored.
    void SetVersion(const AnsiString&) {}
};
