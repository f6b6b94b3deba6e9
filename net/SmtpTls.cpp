/*
 * Gives the mail client TLS through an engine from a module loaded at run time, and turns the
 * engine's failure kinds into messages in the user's language. Start resolves the module's factory
 * on first use and keeps the engine it creates for all later calls. Decrypt reports a missing
 * session when there is no engine, while Encrypt and Shutdown then return empty strings.
 */
#include "net/SmtpTls.h"

#include "net/MailTexts.h"

#include "platform/os/ProgramModules.h"

#include <string>

namespace {

// The module's factory (ProgramModules.h). Null when none loads; `Failure`
// then says why.
TNewSmtpTlsEngine* EngineFactory(std::string& Failure)
{
    std::string failure;
    auto* factory = reinterpret_cast<TNewSmtpTlsEngine*>(
        ProgramModuleSymbol(SmtpTlsModuleName, NewSmtpTlsEngineSymbol, failure));
    if (!factory)
        Failure = MailText(MailTextTlsModuleMissing, failure);
    return factory;
}

// The engine's failure in the user's language; the TLS library's own words
// stay as they are.
AnsiString FailureText(const TSmtpTlsFailure& failure)
{
    switch (failure.Kind) {
    case TSmtpTlsFailure::None:
        return AnsiString();
    case TSmtpTlsFailure::NoSession:
        return MailText(MailTextNoTlsSession);
    case TSmtpTlsFailure::NoContext:
        return MailText(MailTextNoTlsContext);
    case TSmtpTlsFailure::CertificatesUnreadable:
        return MailText(MailTextCertificatesUnreadable, failure.Detail);
    case TSmtpTlsFailure::CertificateRefused:
        return MailText(MailTextCertificateRefused, failure.Detail);
    case TSmtpTlsFailure::Library:
        return failure.Detail;
    case TSmtpTlsFailure::Handshake:
        return MailText(MailTextTlsHandshakeFailed, failure.Detail);
    }
    // This is reached only for a Kind that matches none of the enumerators.
    return failure.Detail;
}

} // namespace

TSmtpTls::~TSmtpTls() = default;

AnsiString TSmtpTls::Start(const AnsiString& Host, const AnsiString& CAFile, AnsiString& Failure)
{
    if (!Engine) {
        TNewSmtpTlsEngine* factory = EngineFactory(Failure);
        if (!factory)
            return AnsiString();
        // A failed load leaves Engine null, so the next Start tries to load the module again; once
        // created, the engine is reused.
        Engine.reset(factory());
    }
    TSmtpTlsFailure failure;
    const AnsiString hello = Engine->Start(Host, CAFile, failure);
    // Failure is written only when the engine fails, and the engine's bytes are returned either
    // way.
    if (failure.Kind != TSmtpTlsFailure::None)
        Failure = FailureText(failure);
    return hello;
}

AnsiString TSmtpTls::Decrypt(const char* Data, int Length, AnsiString& Plain, AnsiString& Failure)
{
    if (!Engine) {
        Failure = MailText(MailTextNoTlsSession);
        return AnsiString();
    }
    TSmtpTlsFailure failure;
    const AnsiString reply = Engine->Decrypt(Data, Length, Plain, failure);
    if (failure.Kind != TSmtpTlsFailure::None)
        Failure = FailureText(failure);
    return reply;
}

AnsiString TSmtpTls::Encrypt(const AnsiString& Plain)
{
    return Engine ? Engine->Encrypt(Plain) : AnsiString();
}

AnsiString TSmtpTls::Shutdown()
{
    return Engine ? Engine->Shutdown() : AnsiString();
}
