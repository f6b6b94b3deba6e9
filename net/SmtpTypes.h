/*
 * Declares the mail client's state, request and option enumerations, the exception it throws and
 * the signatures of its events. Each enumeration is registered with Qt's meta-object system, so
 * its names can be looked up at run time. The using-enum lines bring every enumerator into global
 * scope, so enumerator names must stay unique across all these enums. TSmtpFctSet stores TSmtpFct
 * values as single bits.
 */
#pragma once
// The mail client's enumerations, exception and event types.
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Types.h"

#include <QObject>

#include <functional>

// SmtpException is thrown, for example, by SetEmailFiles for a file that does not exist.
VARNIMO_EXCEPTION(SmtpException, Exception)

namespace SmtpTypes {
// Q_NAMESPACE must come before the Q_ENUM_NS lines that register the enums below.
Q_NAMESPACE

enum TSmtpState {
    smtpReady,
    smtpDnsLookup,
    smtpConnecting,
    smtpConnected,
    smtpInternalReady,
    smtpWaitingBanner,
    smtpWaitingResponse,
    smtpAbort
};
Q_ENUM_NS(TSmtpState)

enum TSmtpRequest {
    smtpConnect,
    smtpHelo,
    smtpMailFrom,
    smtpVrfy,
    smtpRcptTo,
    smtpData,
    smtpQuit,
    smtpRset,
    smtpOpen,
    smtpMail,
    smtpEhlo,
    smtpAuth,
    smtpCustom,
    smtpStartTls
};
Q_ENUM_NS(TSmtpRequest)

enum TSmtpFct {
    // smtpFctNone is 0, so SmtpFct(smtpFctNone) still sets bit 0 rather than giving an empty set.
    smtpFctNone,
    smtpFctHelo,
    smtpFctConnect,
    smtpFctMailFrom,
    smtpFctRcptTo,
    smtpFctData,
    smtpFctVrfy,
    smtpFctQuit,
    smtpFctRset,
    smtpFctEhlo,
    smtpFctAuth,
    // There are twelve values, so the highest bit is 11; the 16-bit TSmtpFctSet holds at most 16.
    smtpFctStartTls
};
Q_ENUM_NS(TSmtpFct)

enum TSmtpContentType { smtpHtml, smtpPlainText };
Q_ENUM_NS(TSmtpContentType)

enum TSmtpAuthType {
    smtpAuthNone,
    smtpAuthPlain,
    smtpAuthLogin,
    smtpAuthCramMD5,
    smtpAuthCramSha1,
    smtpAuthAutoSelect
};
Q_ENUM_NS(TSmtpAuthType)

enum TSmtpShareMode {
    smtpShareCompat,
    smtpShareExclusive,
    smtpShareDenyWrite,
    smtpShareDenyRead,
    smtpShareDenyNone
};
Q_ENUM_NS(TSmtpShareMode)

enum TSmtpPriority {
    smtpPriorityNone,
    smtpPriorityHighest,
    smtpPriorityHigh,
    smtpPriorityNormal,
    smtpPriorityLow,
    smtpPriorityLowest
};
Q_ENUM_NS(TSmtpPriority)

// How the connection is protected: not at all, by STARTTLS when the server
// offers it, by STARTTLS or not at all (refused when the server does not
// offer it), or by TLS from the first byte (port 465).
enum TSmtpTlsMode { smtpTlsNone, smtpTlsWhenOffered, smtpTlsRequired, smtpTlsImplicit };
Q_ENUM_NS(TSmtpTlsMode)

enum TSmtpBeforeOpenFileAction { smtpBeforeOpenFileNone, smtpBeforeOpenFileNext, smtpBeforeOpenFileAbort };
Q_ENUM_NS(TSmtpBeforeOpenFileAction)

enum TSmtpAfterOpenFileAction {
    smtpAfterOpenFileNone,
    smtpAfterOpenFileNext,
    smtpAfterOpenFileRetry,
    smtpAfterOpenFileAbort
};
Q_ENUM_NS(TSmtpAfterOpenFileAction)

enum TSmtpMimeState { smtpMimeIntro, smtpMimePlainText, smtpMimeHtmlText, smtpMimeImages, smtpMimeDone };
Q_ENUM_NS(TSmtpMimeState)

} // namespace SmtpTypes

using SmtpTypes::TSmtpAfterOpenFileAction;
using SmtpTypes::TSmtpAuthType;
using SmtpTypes::TSmtpBeforeOpenFileAction;
using SmtpTypes::TSmtpContentType;
using SmtpTypes::TSmtpFct;
using SmtpTypes::TSmtpMimeState;
using SmtpTypes::TSmtpPriority;
using SmtpTypes::TSmtpRequest;
using SmtpTypes::TSmtpShareMode;
using SmtpTypes::TSmtpState;
using SmtpTypes::TSmtpTlsMode;
using enum SmtpTypes::TSmtpState;
using enum SmtpTypes::TSmtpRequest;
using enum SmtpTypes::TSmtpFct;
using enum SmtpTypes::TSmtpContentType;
using enum SmtpTypes::TSmtpAuthType;
using enum SmtpTypes::TSmtpShareMode;
using enum SmtpTypes::TSmtpPriority;
using enum SmtpTypes::TSmtpTlsMode;
using enum SmtpTypes::TSmtpBeforeOpenFileAction;
using enum SmtpTypes::TSmtpAfterOpenFileAction;
using enum SmtpTypes::TSmtpMimeState;

// A set of TSmtpFct, one bit each.
using TSmtpFctSet = uint16_t;
// SmtpFct(smtpFctData) is 1 << 5 = 32.
constexpr TSmtpFctSet SmtpFct(TSmtpFct Fct)
{
    return TSmtpFctSet(1u << Fct);
}

using TSmtpDisplay = std::function<void(TObject* Sender, const AnsiString& Msg)>;
// MsgLine is the line to send; MaxLen the length it should keep to.
using TSmtpGetDataEvent =
    std::function<void(TObject* Sender, int LineNum, AnsiString& MsgLine, int MaxLen, bool& More)>;
using TSmtpHeaderLineEvent = std::function<void(TObject* Sender, AnsiString& Msg, int Size)>;
using TSmtpProcessHeaderEvent = std::function<void(TObject* Sender, TStrings* HdrLines)>;
using TSmtpRequestDone = std::function<void(TObject* Sender, TSmtpRequest RqType, WORD ErrorCode)>;
using TSmtpSessionEvent = std::function<void(TObject* Sender, WORD Error)>;
using TSmtpAttachmentContentType =
    std::function<void(TObject* Sender, int FileNumber, AnsiString& FileName, AnsiString& ContentType)>;
using TSmtpAttachHeader =
    std::function<void(TObject* Sender, int FileNumber, const AnsiString& FileName, TStrings* HdrLines)>;
using TSmtpBeforeFileOpenEvent = std::function<void(TObject* Sender, int Idx, const AnsiString& FileName,
                                                    TSmtpBeforeOpenFileAction& Action)>;
using TSmtpAfterFileOpenEvent = std::function<void(TObject* Sender, int Idx, const AnsiString& FileName,
                                                   std::exception* E, TSmtpAfterOpenFileAction& Action)>;
