#pragma once
// Puts one message on a serial port a number of times, back to back, no more
// than the port's output buffer has room for at a time: the rest follows as
// the buffer frees, from a timer on the window's thread, so the window stays
// usable and the port never refuses a block half-way. A port that takes
// nothing for a while, or closes, ends the sending.
#include <functional>
#include <memory>
#include <string>

class TSioCustomComPort;
class TTimer;

class TRepeatedSend {
public:
    // How often the buffer is looked at while it is full.
    static constexpr unsigned StepMs = 10;
    // A port whose buffer frees nothing for this long is given up.
    static constexpr int StallMs = 10000;

    // Called once at the end: the messages sent whole and whether all were.
    using TDone = std::function<void(long sent, bool complete)>;

    TRepeatedSend(TSioCustomComPort* port, std::string message, long count, TDone done);
    ~TRepeatedSend();
    TRepeatedSend(const TRepeatedSend&) = delete;
    TRepeatedSend& operator=(const TRepeatedSend&) = delete;

    // Puts what fits now; the rest follows on the timer.
    void Start();
    // Ends the sending at once; what is in the buffer still goes out.
    void Cancel();
    bool Running() const { return Active; }
    // Bytes put into the port so far.
    long long BytesPut() const { return Put; }

private:
    void Step();
    void Finish(bool complete);

    TSioCustomComPort* Port;
    std::string Message;
    long long Total;
    long long Put = 0;
    long long LastProgressMs = 0;
    bool Active = false;
    TDone Done;
    std::unique_ptr<TTimer> Timer;
};
