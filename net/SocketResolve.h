#pragma once
// Turning what users type (host names, dotted addresses, port and protocol
// names) into socket values, and Winsock error numbers into English texts.
// Each routine counts as a user of Winsock while it runs. Failures raise
// ESocketException with the texts below.
#include "net/WinsockBinding.h"

// The address (network order) of a dotted address or a host name;
// "255.255.255.255" gives the broadcast address.
uint32_t AsyncSocketResolveHost(const AnsiString& InAddr);
// A decimal port (1 to 65535 digits only, blanks around allowed) or a
// service name looked up for the protocol; host order.
uint16_t AsyncSocketResolvePort(const AnsiString& Port, const AnsiString& Proto);
// A port number as the program's windows and files give it (a printer's
// socket port, a mail server's): decimal digits only, no blank, sign or base
// prefix, 1 to 65535; false for anything else, so that " 80", "+80", "0x50"
// and "80 " are all refused alike.
bool PortNumber(const AnsiString& Text, uint16_t& Port);
// A decimal protocol number (0 to 255), "tcp", "udp", "raw" or a name from
// the protocols database.
int AsyncSocketResolveProto(const AnsiString& Proto);
// The host record, or nullptr when there is none.
hostent* AsyncSocketGetHostByName(const AnsiString& Name);
hostent* AsyncSocketGetHostByAddr(const AnsiString& Addr);
// The official name of an address; empty when it has none.
AnsiString AsyncSocketResolveIp(const AnsiString& IpAddr);
AnsiString LocalHostName();
// Every address of the local host's name, dotted; the list belongs to the
// library and is refilled by each call.
TStringList* LocalIPList();
// "Connection refused" for 10061, ...; "Not a WinSock error" for a number
// that is not one.
AnsiString AsyncSocketErrorDesc(int ErrCode);
