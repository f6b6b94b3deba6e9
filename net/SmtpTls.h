#pragma once
// TLS for the mail client on OpenSSL, over whatever carries the bytes: the
// caller hands in what it receives and sends what comes out. The server's
// certificate must chain to a trusted authority (the system's, plus an
// optional file) and name the host the client connected to. The OpenSSL side
// is loaded when the first session starts (SmtpTlsEngine.h).
#include "net/SmtpTlsEngine.h"
#include "platform/rtl/Types.h"

#include <memory>
#include <string>
#include <vector>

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

// Where the build put the TLS module, tried after the program's own folder
// by a program that lies inside the build (test programs lie in sub-folders).
extern const char* const BuiltSmtpTlsModule;
// Where an installed program keeps the module, relative to the program's
// folder ("../lib/varnimo").
extern const char* const InstalledSmtpTlsModuleFolder;

// The files the TLS module is looked for in, in order, for a program in
// `programFolder` (with its trailing "/"): beside the program, where an
// installation puts it, and for a program inside the build, the build's own.
std::vector<std::string> SmtpTlsModuleFiles(const std::string& programFolder);
