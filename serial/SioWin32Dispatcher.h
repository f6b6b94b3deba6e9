#pragma once
// The port dispatcher on a serial device, with its three worker threads: the
// com thread watches the device (input, modem lines, line errors), the
// dispatcher thread reads and fires triggers, the output thread drains the
// transmit ring. Every wait of every thread also ends on the kill event, so
// closing never waits for a peer or a handler that does not answer.
#include "serial/SioDispatcher.h"
#include "serial/SioEvent.h"

#include "platform/os/SerialDevice.h"

#include <atomic>
#include <initializer_list>
#include <memory>

class TSioDispatcherThread;

class TSioWin32Dispatcher : public TSioBaseDispatcher {
public:
    explicit TSioWin32Dispatcher(TComponent* aOwner);
    ~TSioWin32Dispatcher() override;

    int32_t EscapeComFunction(DWORD aFunction) override;
    int32_t FlushCom(int aQueue) override;
    int32_t GetComError(COMSTAT& aStat) override;
    int32_t GetComState(DCB& aDCB) override;
    int32_t SetComState(const DCB& aDCB) override;
    int32_t ReadCom(uint8_t* aBuf, int aSize) override;
    int32_t WriteCom(const uint8_t* aBuf, int aSize) override;
    int32_t SetupCom(int aInSize, int aOutSize) override;
    // The name is a port name ("COM3", optionally as "\\.\COM3") or a
    // device path. Failures are negated Win32 errors.
    int32_t OpenCom(const std::string& aName, int aInSize, int aOutSize) override;
    int32_t CloseCom() override;
    void StartDispatcher() override;
    void StopDispatcher() override;
    int32_t ProcessCommunications() override;
    int32_t TransmitChar(char aChar) override;
    bool Active() const override { return FRunning > 0; }

    // Called by each thread as it ends.
    void ThreadGone();

protected:
    void SyncCall(const std::function<void()>& aCall) override;

private:
    friend class TComThread;
    friend class TDispThread;
    friend class TOutThread;

    void ComThreadRun();
    void DispThreadRun();
    void OutThreadRun();
    // Waits on the device (for reading or writing) and the given events;
    // true when the device is ready.
    bool WaitDevice(short aPollEvents, std::initializer_list<const TSioEvent*> aEvents, int aTimeoutMs);
    // The contiguous stretch of queued output from the read index.
    bool NextOutput(const uint8_t*& aData, int& aLength);
    void OutputDone(int aCount);

    std::unique_ptr<TSerialDevice> FDevice;
    TSioEvent FComEvent{false};
    TSioEvent FReadyEvent{false};
    TSioEvent FGeneralEvent{false};
    TSioEvent FOutputEvent{false};
    TSioEvent FOutFlushEvent{false};
    TSioEvent FKillEvent{true};
    std::atomic<bool> FKill{false};
    std::atomic<bool> FStarted{false};
    std::atomic<int> FRunning{0};
    std::unique_ptr<TSioDispatcherThread> FComThread;
    std::unique_ptr<TSioDispatcherThread> FDispThread;
    std::unique_ptr<TSioDispatcherThread> FOutThread;
    // What the com thread saw, for the dispatcher thread.
    std::atomic<uint32_t> FEventMask{0};
    std::atomic<uint8_t> FPendingErrors{0};
    std::atomic<uint8_t> FModemLines{0};
};
