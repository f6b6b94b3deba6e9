#pragma once
// Waiting without spinning, for the blocking waits of the libraries.

// Handles the calling thread's waiting events (and the messages other
// threads sent it), then sleeps until the next event comes or `maxWaitMs`
// have passed, and handles what came.
void PumpMessages(int maxWaitMs);
