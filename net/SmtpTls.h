#pragma once
// TLS for the mail client on OpenSSL, over whatever carries the bytes: the
// caller hands in what it receives and sends what comes out. The server's
// certificate must chain to a trusted authority (the system's, plus an
// optional file) and name the host the client connected to. The OpenSSL side
// is loaded when the first session starts (SmtpTlsEngine.h).
#include "net/SmtpTlsEngine.h"
#include "platform/rtl/Types.h"

#include <memory>

class TSmtpTls {
public:
    TSmtpTls() = default;
    ~TSmtpTls();
    TSmtpTls(const TSmtpTls&) = delete;
    TSmtpTls& operator=(const TSmtpTls&) = delete;

    // Starts the handshake with Host; returns the bytes to send. On failure
    // Failure says why (also when the TLS module cannot be loaded), in the
    // user's language as the mail client keeps its errors (MailTexts.h).
    AnsiString Start(const AnsiString& Host, const AnsiString& CAFile, AnsiString& Failure);
    // Takes received bytes: returns the bytes to send back (handshake) and
    // appends the decrypted text to Plain. On failure Failure says why.
    AnsiString Decrypt(const char* Data, int Length, AnsiString& Plain, AnsiString& Failure);
    // The bytes that carry Plain.
    AnsiString Encrypt(const AnsiString& Plain);
    bool Established() const { return Engine && Engine->Established(); }
    // The server has ended the TLS session (close_notify).
    bool PeerClosed() const { return Engine && Engine->PeerClosed(); }
    // Our own close_notify, to send before hanging up.
    AnsiString Shutdown();

private:
    std::unique_ptr<TSmtpTlsEngine> Engine;
};
