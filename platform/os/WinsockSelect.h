#pragma once
// How the socket calls tell WSAAsyncSelect what they did, so that it reports
// the next condition as Windows does (a report comes again only after the
// call that consumes it). Used by Winsock.cpp only.
#include "platform/os/Winsock.h"

namespace winsockselect {

// recv, recvfrom: FD_READ and FD_CLOSE may be reported again.
void Received(SOCKET s);
// accept: FD_ACCEPT may be reported again.
void Accepted(SOCKET s);
// send, sendto did not take everything: report FD_WRITE when room comes.
void SendBlocked(SOCKET s);
// A non-blocking connect has started (`finished` false) or has finished at
// once: FD_CONNECT (and FD_WRITE) follow.
void ConnectStarted(SOCKET s, bool finished);
// closesocket: no report for this socket any more.
void Closing(SOCKET s);

} // namespace winsockselect
