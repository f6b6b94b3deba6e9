#pragma once
// The OpenSSL side of the mail client's TLS. It lives in a module of its own
// (net/tls), loaded when a mail connection first starts TLS, so that the
// program's start does not load and bind the TLS libraries. Only standard
// types cross between the program and the module.
#include <string>

// Why the engine failed: what went wrong, with the TLS library's own words,
// the file or the number that go with it. The program words it in the
// user's language.
struct TSmtpTlsFailure {
    enum TKind { None, NoSession, NoContext, CertificatesUnreadable, CertificateRefused, Library, Handshake };
    TKind Kind = None;
    std::string Detail;
};

class TSmtpTlsEngine {
public:
    virtual ~TSmtpTlsEngine() = default;
    virtual std::string Start(const std::string& Host, const std::string& CAFile,
                              TSmtpTlsFailure& Failure) = 0;
    virtual std::string Decrypt(const char* Data, int Length, std::string& Plain,
                                TSmtpTlsFailure& Failure) = 0;
    virtual std::string Encrypt(const std::string& Plain) = 0;
    virtual bool Established() const = 0;
    virtual bool PeerClosed() const = 0;
    virtual std::string Shutdown() = 0;
};

// The module's one entry: a new engine, which the caller owns.
using TNewSmtpTlsEngine = TSmtpTlsEngine*();
constexpr const char* NewSmtpTlsEngineSymbol = "VarnimoNewSmtpTlsEngine";
// The module's file name, beside the program.
constexpr const char* SmtpTlsModuleName = "libvarnimo_smtp_tls.so";
