#pragma once
// TSyncSmtpClient: blocking forms of every request. Each runs the request,
// then handles the thread's events until the request has ended or Timeout
// seconds have passed without progress (then it aborts with "426 Timeout").
// The result is true when the request ended without error.
#include "net/SmtpMailClient.h"

class TSyncSmtpClient : public TSmtpClient {
    Q_OBJECT
    Q_PROPERTY(int Timeout READ GetTimeout WRITE SetTimeout)
    Q_PROPERTY(bool MultiThreaded READ GetMultiThreaded WRITE SetMultiThreaded)

public:
    explicit TSyncSmtpClient(TComponent* AOwner) : TSmtpClient(AOwner) {}

    virtual bool WaitUntilReady();
    virtual bool ConnectSync();
    virtual bool HeloSync();
    virtual bool EhloSync();
    virtual bool AuthSync();
    virtual bool VrfySync();
    virtual bool MailFromSync();
    virtual bool RcptToSync();
    virtual bool DataSync();
    virtual bool QuitSync();
    virtual bool RsetSync();
    virtual bool AbortSync();
    virtual bool OpenSync();
    virtual bool MailSync();

    int GetTimeout() const { return Timeout; }
    void SetTimeout(int Value) { Timeout = Value; }
    bool GetMultiThreaded() const { return MultiThreaded; }
    void SetMultiThreaded(bool Value) { MultiThreaded = Value; }

protected:
    void TriggerGetData(int LineNum, AnsiString& MsgLine, int MaxLen, bool& More) override;

private:
    bool Run(void (TSyncSmtpClient::*Request)());

    int Timeout = 15;
    bool MultiThreaded = false;
    uint64_t Deadline = 0;
};
