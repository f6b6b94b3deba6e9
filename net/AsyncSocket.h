/*
 * Exposes the socket's settings by name to the toolkit's meta-object system, so layouts and
 * property tools can read and write them through the inherited getters and setters. Each property
 * maps to a Get/Set pair of TCustomSyncAsyncSocket or its bases; Proto writes through SetProtoText
 * rather than a setter named after it. Neither class adds state or behaviour of its own.
 */
#pragma once
// TAsyncSocket: the socket component placed on windows. It publishes the
// properties of the socket core, the SOCKS layer and the line layer (the
// SOCKS user code and password are not stored in layouts). TSocksAsyncSocket
// is the same component under its other name.
#include "net/SyncAsyncSocket.h"

// Q_OBJECT gives the class its own meta-object, which the Q_PROPERTY lines need. STORED false on
// the SOCKS user code and password keeps them out of saved layouts, while they stay readable and
// writable at run time.
class TAsyncSocket : public TCustomSyncAsyncSocket {
    Q_OBJECT
    Q_PROPERTY(std::string Addr READ GetAddr WRITE SetAddr)
    Q_PROPERTY(std::string Port READ GetPort WRITE SetPort)
    Q_PROPERTY(std::string Proto READ GetProto WRITE SetProtoText)
    Q_PROPERTY(std::string LocalAddr READ GetLocalAddr WRITE SetLocalAddr)
    Q_PROPERTY(std::string LocalPort READ GetLocalPort WRITE SetLocalPort)
    Q_PROPERTY(bool MultiThreaded READ GetMultiThreaded WRITE SetMultiThreaded)
    Q_PROPERTY(bool MultiCast READ GetMultiCast WRITE SetMultiCast)
    Q_PROPERTY(std::string MultiCastAddrStr READ GetMultiCastAddrStr WRITE SetMultiCastAddrStr)
    Q_PROPERTY(int MultiCastIpTTL READ GetMultiCastIpTTL WRITE SetMultiCastIpTTL)
    Q_PROPERTY(bool ReuseAddr READ GetReuseAddr WRITE SetReuseAddr)
    Q_PROPERTY(
        SocketTypes::TAsyncSocketOptions ComponentOptions READ GetComponentOptions WRITE SetComponentOptions)
    Q_PROPERTY(int ListenBacklog READ GetListenBacklog WRITE SetListenBacklog)
    Q_PROPERTY(int ReqVerLow READ GetReqVerLow WRITE SetReqVerLow)
    Q_PROPERTY(int ReqVerHigh READ GetReqVerHigh WRITE SetReqVerHigh)
    Q_PROPERTY(int FlushTimeout READ GetFlushTimeout WRITE SetFlushTimeout)
    Q_PROPERTY(SocketTypes::TSocketSendFlags SendFlags READ GetSendFlags WRITE SetSendFlags)
    Q_PROPERTY(SocketTypes::TSocketLingerOnOff LingerOnOff READ GetLingerOnOff WRITE SetLingerOnOff)
    Q_PROPERTY(int LingerTimeout READ GetLingerTimeout WRITE SetLingerTimeout)
    Q_PROPERTY(std::string SocksServer READ GetSocksServer WRITE SetSocksServer)
    Q_PROPERTY(std::string SocksPort READ GetSocksPort WRITE SetSocksPort)
    Q_PROPERTY(std::string SocksLevel READ GetSocksLevel WRITE SetSocksLevel)
    Q_PROPERTY(std::string SocksUsercode READ GetSocksUsercode WRITE SetSocksUsercode STORED false)
    Q_PROPERTY(std::string SocksPassword READ GetSocksPassword WRITE SetSocksPassword STORED false)
    Q_PROPERTY(SocketTypes::TSocksAuthentication SocksAuthentication READ GetSocksAuthentication WRITE
                   SetSocksAuthentication)
    Q_PROPERTY(bool LineMode READ GetLineMode WRITE SetLineMode)
    Q_PROPERTY(int LineLimit READ GetLineLimit WRITE SetLineLimit)
    Q_PROPERTY(std::string LineEnd READ GetLineEnd WRITE SetLineEnd)
    Q_PROPERTY(bool LineEcho READ GetLineEcho WRITE SetLineEcho)
    Q_PROPERTY(bool LineEdit READ GetLineEdit WRITE SetLineEdit)

public:
    explicit TAsyncSocket(TComponent* AOwner) : TCustomSyncAsyncSocket(AOwner) {}
};

// Only Q_OBJECT and a forwarding constructor: it registers a second class name for the same
// component, so layouts naming either class make the same socket.
class TSocksAsyncSocket : public TAsyncSocket {
    Q_OBJECT
public:
    explicit TSocksAsyncSocket(TComponent* AOwner) : TAsyncSocket(AOwner) {}
};
