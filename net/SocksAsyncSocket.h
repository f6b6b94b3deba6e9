#pragma once
// TCustomSocksAsyncSocket: a TCP connection through a SOCKS 4, 4A or 5
// proxy, with optional user-name/password authentication (sent in clear, as
// SOCKS 5 defines it). Without SocksServer every call passes straight to the
// socket core. The user code and password are never stored in layouts.
// A negotiation that the proxy does not finish within SocksTimeout ms fails
// with 20017 "socks negotiation timed out".
#include "net/CustomAsyncSocket.h"

#include <QTimer>

// Error numbers of the negotiation.
constexpr int SocksLogicError = 20001;
constexpr int SocksVersionError = 20002;
constexpr int SocksMethodError = 20003;
constexpr int SocksUnassignedError = 20012;
constexpr int SocksInternalError = 20013;
constexpr int SocksAuthenticationError = 20015;
constexpr int SocksRejectedError = 20016;
constexpr int SocksTimeoutError = 20017;

class TCustomSocksAsyncSocket : public TCustomAsyncSocket {
    Q_OBJECT
public:
    explicit TCustomSocksAsyncSocket(TComponent* AOwner);
    ~TCustomSocksAsyncSocket() override;

    bool Connect() override;
    bool Listen() override;

    AnsiString GetSocksServer() const { return SocksServer; }
    virtual void SetSocksServer(const AnsiString& Value);
    AnsiString GetSocksPort() const { return SocksPort; }
    virtual void SetSocksPort(const AnsiString& Value);
    AnsiString GetSocksLevel() const { return SocksLevel; }
    void SetSocksLevel(const AnsiString& Value);
    AnsiString GetSocksUsercode() const { return SocksUsercode; }
    void SetSocksUsercode(const AnsiString& Value) { SocksUsercode = Value; }
    AnsiString GetSocksPassword() const { return SocksPassword; }
    void SetSocksPassword(const AnsiString& Value) { SocksPassword = Value; }
    TSocksAuthentication GetSocksAuthentication() const { return SocksAuthentication; }
    void SetSocksAuthentication(TSocksAuthentication Value) { SocksAuthentication = Value; }
    int GetSocksTimeout() const { return SocksTimeout; }
    void SetSocksTimeout(int Value) { SocksTimeout = Value; }
    TSocksState GetSocksState() const { return FSocksState; }
    AnsiString GetBoundAddr() const { return BoundAddr; }
    AnsiString GetBoundPort() const { return BoundPort; }

    TSessionConnected OnSocksConnected;
    TSocksErrorEvent OnSocksError;
    TSocksAuthStateEvent OnSocksAuthState;

protected:
    void AssignDefaultValue() override;
    bool TriggerDataAvailable(WORD ErrCode) override;
    void TriggerSessionConnectedSpecial(WORD ErrCode) override;
    void TriggerSessionClosed(WORD ErrCode) override;
    virtual void TriggerSocksConnected(WORD ErrCode);
    virtual void TriggerSocksError(int Error, const AnsiString& Msg);

private:
    void SocksDefaults();
    void TriggerSocksAuthState(TSocksAuthState AuthState);
    void SocksDoConnect();
    void SocksDoAuthenticate();
    void DataAvailableError(int ErrCode, const AnsiString& Msg);
    // Reads into the reply buffer up to `want` bytes in all, never more than
    // the reply, so the bytes after it stay in the socket for the
    // application; false when the socket gave nothing.
    bool ReadReply(int want);
    // The proxy's final reply was good: the session is the application's.
    void ReplyComplete();
    void StartNegotiationTimer();
    void StopNegotiationTimer();

    AnsiString SocksServer;
    AnsiString SocksPort;
    AnsiString SocksLevel = "5";
    AnsiString SocksUsercode;
    AnsiString SocksPassword;
    TSocksAuthentication SocksAuthentication = socksNoAuthentication;
    int SocksTimeout = 30000;
    TSocksState FSocksState = socksData;
    BYTE SocksMethod = 0;
    // Large enough for a SOCKS 5 reply naming a host of 255 characters.
    static constexpr int ReplyBufferSize = 512;
    uint8_t ReplyBuffer[ReplyBufferSize] = {};
    int ReplyCount = 0;
    AnsiString BoundAddr;
    AnsiString BoundPort;
    uint16_t DestinationPort = 0;
    bool AuthenticationAsked = false;
    QTimer* NegotiationTimer = nullptr;
};
