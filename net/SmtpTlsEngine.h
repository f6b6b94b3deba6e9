#pragma once
// The OpenSSL side of the mail client's TLS. It lives in a module of its own
// (net/tls), loaded when a mail connection first starts TLS, so that the
// program's start does not load and bind the TLS libraries. Only standard
// types cross between the program and the module.
#include <string>

class TSmtpTlsEngine {
public:
    virtual ~TSmtpTlsEngine() = default;
    virtual std::string Start(const std::string& Host, const std::string& CAFile, std::string& Failure) = 0;
    virtual std::string Decrypt(const char* Data, int Length, std::string& Plain, std::string& Failure) = 0;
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
