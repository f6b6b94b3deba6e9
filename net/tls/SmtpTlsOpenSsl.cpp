/*
 * Implements the SMTP TLS engine on OpenSSL with two memory BIOs, so the socket code moves every
 * byte itself. Start begins the client handshake and returns the first bytes to send. Decrypt
 * feeds received bytes in, finishes the handshake and collects plaintext. Encrypt and Shutdown
 * turn plaintext or a close into bytes to send. Each of these returns what Drain takes from the
 * outgoing BIO, and errors reach the caller through a TSmtpTlsFailure filled by Reason. Start must
 * run before the others, and Encrypt and Shutdown return nothing until the handshake is done.
 */
#include "net/SmtpTlsEngine.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>

namespace {

using AnsiString = std::string;

// A host that parses as IPv4 or IPv6 is checked against the certificate's IP entries. Any other
// host gets SNI and host-name checking.
bool IsIpAddress(const AnsiString& Host)
{
    in_addr v4;
    in6_addr v6;
    return inet_pton(AF_INET, Host.c_str(), &v4) == 1 || inet_pton(AF_INET6, Host.c_str(), &v6) == 1;
}

class TOpenSslTls : public TSmtpTlsEngine {
public:
    ~TOpenSslTls() override;
    AnsiString Start(const AnsiString& Host, const AnsiString& CAFile, TSmtpTlsFailure& Failure) override;
    AnsiString Decrypt(const char* Data, int Length, AnsiString& Plain, TSmtpTlsFailure& Failure) override;
    AnsiString Encrypt(const AnsiString& Plain) override;
    bool Established() const override { return Done; }
    bool PeerClosed() const override { return Closed; }
    AnsiString Shutdown() override;

private:
    AnsiString Drain();
    TSmtpTlsFailure Reason(int result);

    SSL_CTX* Context = nullptr;
    SSL* Session = nullptr;
    BIO* Incoming = nullptr;
    BIO* Outgoing = nullptr;
    bool Done = false;
    bool Closed = false;
};

TOpenSslTls::~TOpenSslTls()
{
    if (Session)
        SSL_free(Session); // frees both BIOs too
    if (Context)
        SSL_CTX_free(Context);
}

AnsiString TOpenSslTls::Drain()
{
    AnsiString out;
    char buffer[4096];
    int count;
    // Reads until the memory BIO is empty; a count of 0 or less means nothing more is queued.
    while ((count = BIO_read(Outgoing, buffer, sizeof buffer)) > 0)
        out.append(buffer, size_t(count));
    return out;
}

// A failed certificate verification comes first, then the oldest error on OpenSSL's queue.
// Otherwise the SSL_get_error code is reported as text.
TSmtpTlsFailure TOpenSslTls::Reason(int result)
{
    long verify = Session ? SSL_get_verify_result(Session) : X509_V_OK;
    if (verify != X509_V_OK)
        return {TSmtpTlsFailure::CertificateRefused, X509_verify_cert_error_string(verify)};
    unsigned long error = ERR_get_error();
    if (error) {
        char text[256];
        ERR_error_string_n(error, text, sizeof text);
        ERR_clear_error();
        return {TSmtpTlsFailure::Library, text};
    }
    return {TSmtpTlsFailure::Handshake, std::to_string(SSL_get_error(Session, result))};
}

AnsiString TOpenSslTls::Start(const AnsiString& Host, const AnsiString& CAFile, TSmtpTlsFailure& Failure)
{
    ERR_clear_error();
    Context = SSL_CTX_new(TLS_client_method());
    if (!Context) {
        Failure = {TSmtpTlsFailure::NoContext, {}};
        return AnsiString();
    }
    // Anything below TLS 1.2 is refused. The system's default CA paths are always loaded, and
    // CAFile only adds to them.
    SSL_CTX_set_min_proto_version(Context, TLS1_2_VERSION);
    SSL_CTX_set_default_verify_paths(Context);
    if (!CAFile.empty() && SSL_CTX_load_verify_locations(Context, CAFile.c_str(), nullptr) != 1) {
        Failure = {TSmtpTlsFailure::CertificatesUnreadable, CAFile};
        return AnsiString();
    }
    // With SSL_VERIFY_PEER a client's handshake fails when the server certificate does not verify,
    // and Reason then reports CertificateRefused.
    SSL_CTX_set_verify(Context, SSL_VERIFY_PEER, nullptr);
    Session = SSL_new(Context);
    Incoming = BIO_new(BIO_s_mem());
    Outgoing = BIO_new(BIO_s_mem());
    // SSL_set_bio hands both BIOs to the session, which frees them along with itself.
    SSL_set_bio(Session, Incoming, Outgoing);
    SSL_set_connect_state(Session);
    if (IsIpAddress(Host)) {
        X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(Session), Host.c_str());
    } else {
        SSL_set_tlsext_host_name(Session, Host.c_str());
        SSL_set1_host(Session, Host.c_str());
    }
    int result = SSL_do_handshake(Session);
    // With nothing received yet, the first handshake step normally stops wanting to read. That
    // counts as success here, and the ClientHello waits in Outgoing.
    if (result != 1 && SSL_get_error(Session, result) != SSL_ERROR_WANT_READ) {
        Failure = Reason(result);
        return AnsiString();
    }
    return Drain();
}

AnsiString TOpenSslTls::Decrypt(const char* Data, int Length, AnsiString& Plain, TSmtpTlsFailure& Failure)
{
    if (!Session) {
        Failure = {TSmtpTlsFailure::NoSession, {}};
        return AnsiString();
    }
    // The data is queued before the handshake or read runs. One call can therefore finish the
    // handshake and also decrypt application data that arrived with it.
    BIO_write(Incoming, Data, Length);
    if (!Done) {
        int result = SSL_do_handshake(Session);
        if (result == 1) {
            Done = true;
        } else {
            int error = SSL_get_error(Session, result);
            if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE) {
                Failure = Reason(result);
                // Bytes queued before the failure, such as an alert, are still returned so they
                // can be sent.
                return Drain();
            }
        }
    }
    if (Done) {
        char buffer[4096];
        int count;
        while ((count = SSL_read(Session, buffer, sizeof buffer)) > 0)
            Plain.append(buffer, size_t(count));
        // The read loop leaves count at 0 or less. SSL_ERROR_ZERO_RETURN means the peer sent
        // close_notify.
        int error = SSL_get_error(Session, count);
        if (error == SSL_ERROR_ZERO_RETURN)
            Closed = true;
        else if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE)
            Failure = Reason(count);
    }
    return Drain();
}

AnsiString TOpenSslTls::Shutdown()
{
    if (!Session || !Done)
        return AnsiString();
    // Only the first shutdown step runs; the close_notify it queues is returned for the caller to
    // send.
    SSL_shutdown(Session);
    return Drain();
}

AnsiString TOpenSslTls::Encrypt(const AnsiString& Plain)
{
    if (!Session || !Done || Plain.empty())
        return AnsiString();
    SSL_write(Session, Plain.data(), int(Plain.size()));
    return Drain();
}

} // namespace

// C linkage and default visibility let the factory be found by its plain name. The caller owns the
// returned engine.
extern "C" __attribute__((visibility("default"))) TSmtpTlsEngine* VarnimoNewSmtpTlsEngine()
{
    return new TOpenSslTls;
}
