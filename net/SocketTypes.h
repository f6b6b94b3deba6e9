/*
 * Declares the socket library's exception, its state, option and SOCKS enumerations registered
 * with Qt's meta-object system, and the callback types its events use. The enumerators are pulled
 * into the global scope, so callers can write wsConnected or socksData without a prefix; every
 * enumerator name must therefore be unique across all seven enumerations.
 */
#pragma once
// The socket library's enumerations and event types, with their names as
// layouts and callers use them ("Proto = udp", State == wsConnected).
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Types.h"

#include <QObject>

#include <functional>

// The one exception class of the socket library.
VARNIMO_EXCEPTION(ESocketException, Exception)

namespace SocketTypes {
// Q_NAMESPACE gives the namespace a meta-object, which Q_ENUM_NS and Q_FLAG_NS need in order to
// convert enumerators to and from their names.
Q_NAMESPACE

enum TSocketState : uint8_t {
    // Values follow declaration order from 0, so wsInvalidState is 0 and wsClosed is 8; the
    // uint8_t base keeps each state to one byte.
    wsInvalidState,
    wsOpened,
    wsBound,
    wsConnecting,
    wsSocksConnected,
    wsConnected,
    wsAccepting,
    wsListening,
    wsClosed
};
Q_ENUM_NS(TSocketState)

enum TSocketSendFlags { wsSendNormal, wsSendUrgent };
Q_ENUM_NS(TSocketSendFlags)

enum TSocketLingerOnOff { wsLingerOff, wsLingerOn, wsLingerNoSet };
Q_ENUM_NS(TSocketLingerOnOff)

enum TAsyncSocketOption { wsoNoReceiveLoop = 1 << 0, wsoTcpNoDelay = 1 << 1, wsoSIO_RCVALL = 1 << 2 };
// Each option is its own bit, and Q_DECLARE_FLAGS makes TAsyncSocketOptions a QFlags set of them,
// so wsoNoReceiveLoop | wsoTcpNoDelay holds both bits (value 3).
Q_DECLARE_FLAGS(TAsyncSocketOptions, TAsyncSocketOption)
Q_FLAG_NS(TAsyncSocketOptions)

enum TSocksAuthentication { socksNoAuthentication, socksAuthenticateUsercode };
Q_ENUM_NS(TSocksAuthentication)

enum TSocksState { socksData, socksNegociateMethods, socksAuthenticate, socksConnect };
Q_ENUM_NS(TSocksState)

enum TSocksAuthState { socksAuthStart, socksAuthSuccess, socksAuthFailure, socksAuthNotRequired };
Q_ENUM_NS(TSocksAuthState)

} // namespace SocketTypes

// This must sit outside the namespace, so that operator| on two TAsyncSocketOption values yields
// TAsyncSocketOptions rather than int.
Q_DECLARE_OPERATORS_FOR_FLAGS(SocketTypes::TAsyncSocketOptions)

using SocketTypes::TAsyncSocketOption;
using SocketTypes::TAsyncSocketOptions;
using SocketTypes::TSocketLingerOnOff;
using SocketTypes::TSocketSendFlags;
using SocketTypes::TSocketState;
using SocketTypes::TSocksAuthentication;
using SocketTypes::TSocksAuthState;
using SocketTypes::TSocksState;
using enum SocketTypes::TSocketState;
using enum SocketTypes::TSocketSendFlags;
using enum SocketTypes::TSocketLingerOnOff;
using enum SocketTypes::TAsyncSocketOption;
using enum SocketTypes::TSocksAuthentication;
using enum SocketTypes::TSocksState;
using enum SocketTypes::TSocksAuthState;

// Events; ErrCode is a Winsock error number, 0 for success.
using TDataAvailable = std::function<void(TObject* Sender, WORD ErrCode)>;
using TDataSent = TDataAvailable;
using TSessionClosed = TDataAvailable;
using TSessionAvailable = TDataAvailable;
using TSessionConnected = TDataAvailable;
using TDnsLookupDone = TDataAvailable;
using TSendData = std::function<void(TObject* Sender, int BytesSent)>;
using TChangeState = std::function<void(TObject* Sender, TSocketState OldState, TSocketState NewState)>;
using TBgExceptionEvent = std::function<void(TObject* Sender, std::exception& E, bool& CanClose)>;
using TSocksErrorEvent = std::function<void(TObject* Sender, int Error, const AnsiString& Msg)>;
using TSocksAuthStateEvent = std::function<void(TObject* Sender, TSocksAuthState AuthState)>;
using TLineLimitEvent = std::function<void(TObject* Sender, int RcvdLength, bool& ClearData)>;
