/*
 * Turns each event-driven SMTP request into a blocking call. Run starts the request through a
 * member pointer, and WaitUntilReady then pumps the thread's messages in 50 ms slices until the
 * state is back at ready, a quit is pending or the deadline passes. The deadline is shared state:
 * WaitUntilReady sets it from Timeout seconds, and TriggerGetData moves it forward each time a
 * message line is supplied. A wait that ends without reaching ready aborts the request and reports
 * status 426.
 */
#include "net/SyncSmtpClient.h"

#include "platform/os/Clock.h"
#include "platform/os/MessagePump.h"
#include "platform/os/MessageWindow.h"

namespace {

constexpr int WaitSliceMs = 50;

} // namespace

bool TSyncSmtpClient::WaitUntilReady()
{
    // Timeout is in seconds, so with 15 the deadline is 15000 ms from now. With 0 or less the
    // deadline is now, but the check below ignores it then, so the wait has no limit.
    Deadline = GetTickCount64() + uint64_t(std::max(Timeout, 0)) * 1000;
    for (;;) {
        if (State == smtpReady)
            return DoneCode == 0;
        if (QuitPending())
            break;
        if (Timeout > 0 && GetTickCount64() > Deadline)
            break;
        // Qt's queue is this thread's in both modes.
        PumpMessages(WaitSliceMs);
    }
    // Only a quit or the deadline gets here. The abort comes first, so the error fields set after
    // it are what the caller sees.
    Abort();
    ErrorMessage = "426 Timeout";
    StatusCode = 426;
    return false;
}

void TSyncSmtpClient::TriggerGetData(int LineNum, AnsiString& MsgLine, int MaxLen, bool& More)
{
    TSmtpClient::TriggerGetData(LineNum, MsgLine, MaxLen, More);
    // Lines are flowing: a long message does not time out.
    if (Timeout > 0)
        Deadline = GetTickCount64() + uint64_t(Timeout) * 1000;
}

// Any exception from the request or from the wait becomes false, and this code sets no error
// fields then.
bool TSyncSmtpClient::Run(void (TSyncSmtpClient::*Request)())
{
    try {
        (this->*Request)();
        return WaitUntilReady();
    } catch (...) {
        return false;
    }
}

bool TSyncSmtpClient::ConnectSync()
{
    return Run(&TSyncSmtpClient::Connect);
}

bool TSyncSmtpClient::HeloSync()
{
    return Run(&TSyncSmtpClient::Helo);
}

bool TSyncSmtpClient::EhloSync()
{
    return Run(&TSyncSmtpClient::Ehlo);
}

bool TSyncSmtpClient::AuthSync()
{
    return Run(&TSyncSmtpClient::Auth);
}

bool TSyncSmtpClient::VrfySync()
{
    return Run(&TSyncSmtpClient::Vrfy);
}

bool TSyncSmtpClient::MailFromSync()
{
    return Run(&TSyncSmtpClient::MailFrom);
}

bool TSyncSmtpClient::RcptToSync()
{
    return Run(&TSyncSmtpClient::RcptTo);
}

bool TSyncSmtpClient::DataSync()
{
    return Run(&TSyncSmtpClient::Data);
}

bool TSyncSmtpClient::QuitSync()
{
    return Run(&TSyncSmtpClient::Quit);
}

bool TSyncSmtpClient::RsetSync()
{
    return Run(&TSyncSmtpClient::Rset);
}

bool TSyncSmtpClient::AbortSync()
{
    return Run(&TSyncSmtpClient::Abort);
}

bool TSyncSmtpClient::OpenSync()
{
    return Run(&TSyncSmtpClient::Open);
}

bool TSyncSmtpClient::MailSync()
{
    return Run(&TSyncSmtpClient::Mail);
}
