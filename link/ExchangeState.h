#pragma once
// One exchange with a printer as its caller and its waits see it: how far it
// got and whether the user stopped it. The exchange owns it from its start
// until the next one starts (a caller that opens the link itself makes its
// exchanges in one, from OpenLink to CloseLink, so that a stop ends them
// all); why an exchange ended is read here and nowhere else.

// How far an exchange got, for a caller that must tell a command the printer
// refused from one it may have carried out.
enum class TExchangeEnd {
    NotSent,    // nothing, or not the whole command, went out
    Unanswered, // the command went out; no whole reply came (dropped, timed out, stopped)
    Refused,    // the printer answered "ERROR:"
    Answered,
};

class TExchangeState {
public:
    // A new exchange begins: nothing sent, not stopped.
    void Begin()
    {
        Running = true;
        StopAsked = false;
        Ended = TExchangeEnd::NotSent;
    }
    // It is over; what it came to stays until the next one begins.
    void Finish() { Running = false; }

    // The user's Stop: every wait of the exchange under way ends at once,
    // and it fails without a message (whoever stopped it says why). Between
    // exchanges nothing happens, and the result is false.
    bool Stop()
    {
        if (!Running)
            return false;
        StopAsked = true;
        return true;
    }
    // The exchange under way was stopped: its waits end now.
    bool Stopping() const { return Running && StopAsked; }
    // The user stopped the exchange under way, or the last one.
    bool Stopped() const { return StopAsked; }

    void Reached(TExchangeEnd end) { Ended = end; }
    TExchangeEnd End() const { return Ended; }

private:
    bool Running = false;
    bool StopAsked = false;
    TExchangeEnd Ended = TExchangeEnd::NotSent;
};
