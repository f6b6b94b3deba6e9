#pragma once
// Who answers the host name look-ups of gethostbyname and
// WSAAsyncGetHostByName (Winsock.h): the system's resolver, or one a test
// puts in its place so that its look-ups answer at once and as it says.
#include <netinet/in.h>

#include <string>
#include <vector>

// Fills the official name and the IPv4 addresses of `name` and returns 0, or
// returns the Winsock error of a name that cannot be had (WSAHOST_NOT_FOUND).
// It may be called on any thread.
using THostNameResolver = int (*)(const std::string& name, std::string& official,
                                  std::vector<in_addr>& addresses);
// nullptr restores the system's resolver. Returns the one before.
THostNameResolver SetHostNameResolver(THostNameResolver resolver);
