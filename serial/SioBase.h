#pragma once
// The base of the serial library's non-visual components: a component with
// the read-only published property Version, which layouts never store.
#include "platform/rtl/Component.h"

#include <exception>
#include <functional>

// The library's version string.
extern const char* const SioLibraryVersion;

// Where the library hands an exception that must not propagate (a port that
// fails to open when its window is loaded). The window layer installs the
// application's handler; without one the message goes to standard error.
void SioHandleException(const std::exception& E);
void SetSioExceptionHandler(std::function<void(const std::exception&)> Handler);

class TSioBaseComponent : public TComponent {
    Q_OBJECT
    Q_PROPERTY(std::string Version READ GetVersion WRITE SetVersion STORED false)
public:
    explicit TSioBaseComponent(TComponent* AOwner) : TComponent(AOwner) {}

    AnsiString GetVersion() const { return SioLibraryVersion; }
    // Values written are ignored.
    void SetVersion(const AnsiString&) {}
};
