#include "net/SmtpTls.h"

#include "net/MailTexts.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <vector>

namespace {

// The folder of the running program.
std::string ProgramFolder()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return {};
    const std::string program(path, size_t(length));
    return program.substr(0, program.rfind('/') + 1);
}

} // namespace

std::vector<std::string> SmtpTlsModuleFiles(const std::string& programFolder)
{
    if (programFolder.empty())
        return {};
    std::vector<std::string> files{programFolder + SmtpTlsModuleName,
                                   programFolder + InstalledSmtpTlsModuleFolder + "/" + SmtpTlsModuleName};
    // The build's own module only for a program inside the build (a test
    // program): an installed program never loads code from where some build
    // once lay.
    const std::string built = BuiltSmtpTlsModule;
    if (programFolder.starts_with(built.substr(0, built.rfind('/') + 1)))
        files.push_back(built);
    return files;
}

namespace {

// The module's factory, looked for once: beside the program, else where the
// build put it. Null when none loads; `Failure` then says why.
TNewSmtpTlsEngine* EngineFactory(std::string& Failure)
{
    static TNewSmtpTlsEngine* factory = nullptr;
    static std::string failure;
    static bool tried = false;
    if (!tried) {
        tried = true;
        for (const std::string& file : SmtpTlsModuleFiles(ProgramFolder())) {
            // Kept loaded: its engines live on in the clients that made them.
            void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!module) {
                if (failure.empty())
                    failure = dlerror();
                continue;
            }
            factory = reinterpret_cast<TNewSmtpTlsEngine*>(dlsym(module, NewSmtpTlsEngineSymbol));
            if (factory)
                break;
            failure = dlerror();
        }
    }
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
        Engine.reset(factory());
    }
    TSmtpTlsFailure failure;
    const AnsiString hello = Engine->Start(Host, CAFile, failure);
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
