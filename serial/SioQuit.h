#pragma once
// How the serial library learns that the application has been asked to quit.
#include <functional>

// True while a quit request is pending on the calling thread. The window layer
// installs the query; without one no quit is ever pending.
bool SioQuitRequested();
void SetSioQuitQuery(std::function<bool()> query);
