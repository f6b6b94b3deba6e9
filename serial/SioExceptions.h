/*
 * ESIOException is the root of the library's code-carrying exceptions. A macro stamps out each
 * subclass, inheriting both constructors and making ClassName return the class's own name. The
 * classes form families under one base each, so a handler can catch a whole family at once.
 * SIO_TAPI_CLASSES lists the telephony classes once and is expanded both here, to declare them,
 * and in the raising table, to give them their codes, so its order is part of the code mapping.
 * The stream, filter and parser errors add fields of their own, while the GSM phone and pager
 * exceptions stand outside ESIOException.
 */
#pragma once
// The serial library's exception classes and the one error check through
// which its components turn a negative status into an exception.
#include "platform/rtl/Exceptions.h"

#include <cstdint>
#include <string>

// CheckException takes only a pointer, so a declaration is enough here.
class TComponent;

// The second constructor argument only picks the overload: a bool selects the lookup by code and a
// uint8_t selects a given message. The raising code passes false and uint8_t(0). ErrorCode is
// public so that RaiseSioException can set it after building the text form.
class ESIOException : public Exception {
public:
    // Message from the library's table for |Code|.
    ESIOException(int32_t Code, bool /*unused*/);
    // A message of its own; ErrorCode 0.
    ESIOException(const AnsiString& Msg, uint8_t /*unused*/);
    // Every class made by SIO_EXCEPTION overrides this with its own stringized name, so ClassName
    // names the most derived class rather than the family.
    const char* ClassName() const override { return "ESIOException"; }
    // Gives the absolute value, so -2007 and 2007 both look up string 2007.
    static int32_t MapCodeToStringID(int32_t Code) { return Code < 0 ? -Code : Code; }

    // The code constructor stores Code as given, which is negative for the library's errors. The
    // text constructor leaves 0, which RaiseSioException overwrites for codes without a class.
    int32_t ErrorCode = 0;
};

// using Base::Base inherits the base's constructors, so a generated class is built with the (Code,
// bool) and (Msg, uint8_t) forms. A class that needs extra fields is written out by hand, as the
// stream errors below are. #Name stringizes the class name for ClassName.
#define SIO_EXCEPTION(Name, Base)                                                                            \
    class Name : public Base {                                                                               \
    public:                                                                                                  \
        using Base::Base;                                                                                    \
        const char* ClassName() const override { return #Name; }                                             \
    };

// The family bases and some leaves, such as EDeviceNotSelected, ENoImageLoaded, ETimeout or
// EVoIPNotSupported, have no entry in the raising table, so RaiseSioException never throws them. A
// catch of EGeneral still catches the EBadArgument raised for -1002, and a catch of EOpenComm
// catches EBadId.
SIO_EXCEPTION(EGeneral, ESIOException)
SIO_EXCEPTION(EBadArgument, EGeneral)
SIO_EXCEPTION(EGotQuitMsg, EGeneral)
SIO_EXCEPTION(EBufferTooBig, EGeneral)
SIO_EXCEPTION(EPortNotAssigned, EGeneral)
SIO_EXCEPTION(EInternal, EGeneral)
SIO_EXCEPTION(EModemNotAssigned, EGeneral)
SIO_EXCEPTION(EPhonebookNotAssigned, EGeneral)
SIO_EXCEPTION(ECannotUseWithWinSock, EGeneral)

SIO_EXCEPTION(EOpenComm, ESIOException)
SIO_EXCEPTION(EBadId, EOpenComm)
SIO_EXCEPTION(EBaudRate, EOpenComm)
SIO_EXCEPTION(EByteSize, EOpenComm)
SIO_EXCEPTION(EDefault, EOpenComm)
SIO_EXCEPTION(EHardware, EOpenComm)
SIO_EXCEPTION(EMemory, EOpenComm)
SIO_EXCEPTION(ECommNotOpen, EOpenComm)
SIO_EXCEPTION(EAlreadyOpen, EOpenComm)
SIO_EXCEPTION(ENoHandles, EOpenComm)
SIO_EXCEPTION(ENoTimers, EOpenComm)
SIO_EXCEPTION(ENoPortSelected, EOpenComm)
SIO_EXCEPTION(ENotOpenedByTapi, EOpenComm)

SIO_EXCEPTION(ESerialIO, ESIOException)
SIO_EXCEPTION(ENullApi, ESerialIO)
SIO_EXCEPTION(ERegisterHandlerFailed, ESerialIO)
SIO_EXCEPTION(EPutBlockFail, ESerialIO)
SIO_EXCEPTION(EGetBlockFail, ESerialIO)
SIO_EXCEPTION(EOutputBufferTooSmall, ESerialIO)
SIO_EXCEPTION(EBufferIsEmpty, ESerialIO)
SIO_EXCEPTION(ETracingNotEnabled, ESerialIO)
SIO_EXCEPTION(ELoggingNotEnabled, ESerialIO)
SIO_EXCEPTION(EBaseAddressNotSet, ESerialIO)

SIO_EXCEPTION(EModem, ESIOException)
SIO_EXCEPTION(EModemNotStarted, EModem)
SIO_EXCEPTION(EModemBusy, EModem)
SIO_EXCEPTION(EModemNotDialing, EModem)
SIO_EXCEPTION(EModemNotResponding, EModem)
SIO_EXCEPTION(EModemRejectedCommand, EModem)
SIO_EXCEPTION(EModemStatusMismatch, EModem)
SIO_EXCEPTION(EAlreadyDialing, EModem)
SIO_EXCEPTION(ENotDialing, EModem)
SIO_EXCEPTION(EDeviceNotSelected, EModem)
SIO_EXCEPTION(EModemDetectedBusy, EModem)
SIO_EXCEPTION(ENoDialtone, EModem)
SIO_EXCEPTION(ENoCarrier, EModem)
SIO_EXCEPTION(ENoAnswer, EModem)

SIO_EXCEPTION(ETrigger, ESIOException)
SIO_EXCEPTION(ENoMoreTriggers, ETrigger)
SIO_EXCEPTION(ETriggerTooLong, ETrigger)
SIO_EXCEPTION(EBadTriggerHandle, ETrigger)

SIO_EXCEPTION(EPacket, ESIOException)
SIO_EXCEPTION(EInvalidProperty, EPacket)
SIO_EXCEPTION(EStringSizeError, EPacket)

SIO_EXCEPTION(EProtocol, ESIOException)
SIO_EXCEPTION(ETimeout, EProtocol)
SIO_EXCEPTION(ETooManyErrors, EProtocol)
SIO_EXCEPTION(ESequenceError, EProtocol)

SIO_EXCEPTION(EINI, ESIOException)
SIO_EXCEPTION(EKeyTooLong, EINI)
SIO_EXCEPTION(EDataTooLarge, EINI)
SIO_EXCEPTION(EIniWrite, EINI)
SIO_EXCEPTION(EIniRead, EINI)
SIO_EXCEPTION(ERecordExists, EINI)
SIO_EXCEPTION(ERecordNotFound, EINI)
SIO_EXCEPTION(EDatabaseFull, EINI)
SIO_EXCEPTION(EDatabaseEmpty, EINI)
SIO_EXCEPTION(EBadFieldList, EINI)
SIO_EXCEPTION(EBadFieldForIndex, EINI)

SIO_EXCEPTION(EFax, ESIOException)
SIO_EXCEPTION(EFaxBadFormat, EFax)
SIO_EXCEPTION(EBadGraphicsFormat, EFax)
SIO_EXCEPTION(EConvertAbort, EFax)
SIO_EXCEPTION(EUnpackAbort, EFax)
SIO_EXCEPTION(ECantMakeBitmap, EFax)
SIO_EXCEPTION(ENoImageLoaded, EFax)
SIO_EXCEPTION(ENoImageBlockMarked, EFax)
SIO_EXCEPTION(EInvalidPageNumber, EFax)
SIO_EXCEPTION(EFaxBadMachine, EFax)
SIO_EXCEPTION(EFaxBadModemResult, EFax)
SIO_EXCEPTION(EFaxTrainError, EFax)
SIO_EXCEPTION(EFaxInitError, EFax)
SIO_EXCEPTION(EFaxBusy, EFax)
SIO_EXCEPTION(EFaxVoiceCall, EFax)
SIO_EXCEPTION(EFaxDataCall, EFax)
SIO_EXCEPTION(EFaxNoDialTone, EFax)
SIO_EXCEPTION(EFaxNoCarrier, EFax)
SIO_EXCEPTION(EFaxSessionError, EFax)
SIO_EXCEPTION(EFaxPageError, EFax)
SIO_EXCEPTION(EAlreadyMonitored, EFax)

SIO_EXCEPTION(ETapi, ESIOException)
// The telephony classes in the order of their codes -13801 .. -13886
// (without -13804 and -13849), then those of -13928 and up.
#define SIO_TAPI_CLASSES(X)                                                                                  \
    X(ETapiAllocated)                                                                                        \
    X(ETapiBadDeviceID)                                                                                      \
    X(ETapiBearerModeUnavail)                                                                                \
    X(ETapiCallUnavail)                                                                                      \
    X(ETapiCompletionOverrun) X(ETapiConferenceFull) X(ETapiDialBilling) X(ETapiDialDialtone) X(             \
        ETapiDialPrompt) X(ETapiDialQuiet) X(ETapiIncompatibleApiVersion) X(ETapiIncompatibleExtVersion)     \
        X(ETapiIniFileCorrupt) X(ETapiInUse) X(ETapiInvalAddress) X(ETapiInvalAddressID) X(                  \
            ETapiInvalAddressMode) X(ETapiInvalAddressState) X(ETapiInvalAppHandle) X(ETapiInvalAppName)     \
            X(ETapiInvalBearerMode) X(ETapiInvalCallComplMode) X(ETapiInvalCallHandle) X(                    \
                ETapiInvalCallParams) X(ETapiInvalCallPrivilege) X(ETapiInvalCallSelect)                     \
                X(ETapiInvalCallState) X(ETapiInvalCallStatelist) X(ETapiInvalCard) X(                       \
                    ETapiInvalCompletionID) X(ETapiInvalConfCallHandle) X(ETapiInvalConsultCallHandle)       \
                    X(ETapiInvalCountryCode) X(ETapiInvalDeviceClass) X(ETapiInvalDeviceHandle) X(           \
                        ETapiInvalDialParams) X(ETapiInvalDigitList) X(ETapiInvalDigitMode)                  \
                        X(ETapiInvalDigits) X(ETapiInvalExtVersion) X(ETapiInvalGroupID) X(                  \
                            ETapiInvalLineHandle) X(ETapiInvalLineState) X(ETapiInvalLocation)               \
                            X(ETapiInvalMediaList) X(ETapiInvalMediaMode) X(ETapiInvalMessageID) X(          \
                                ETapiInvalParam) X(ETapiInvalParkID) X(ETapiInvalParkMode)                   \
                                X(ETapiInvalPointer) X(ETapiInvalPrivSelect) X(ETapiInvalRate) X(            \
                                    ETapiInvalRequestMode) X(ETapiInvalTerminalID) X(ETapiInvalTerminalMode) \
                                    X(ETapiInvalTimeout) X(ETapiInvalTone) X(ETapiInvalToneList) X(          \
                                        ETapiInvalToneMode) X(ETapiInvalTransferMode)                        \
                                        X(ETapiLineMapperFailed) X(ETapiNoConference) X(ETapiNoDevice) X(    \
                                            ETapiNoDriver) X(ETapiNoMem) X(ETapiNoRequest) X(ETapiNotOwner)  \
                                            X(ETapiNotRegistered) X(ETapiOperationFailed)                    \
                                                X(ETapiOperationUnavail) X(ETapiRateUnavail)                 \
                                                    X(ETapiResourceUnavail) X(ETapiRequestOverrun)           \
                                                        X(ETapiStructureTooSmall) X(ETapiTargetNotFound)     \
                                                            X(ETapiTargetSelf) X(ETapiUninitialized)         \
                                                                X(ETapiUserUserInfoTooBig) X(ETapiReinit)    \
                                                                    X(ETapiAddressBlocked)                   \
                                                                        X(ETapiBillingRejected)              \
                                                                            X(ETapiInvalFeature)             \
                                                                                X(ETapiNoMultipleInstance)
#define SIO_DECLARE_TAPI(Name) SIO_EXCEPTION(Name, ETapi)
SIO_TAPI_CLASSES(SIO_DECLARE_TAPI)
SIO_EXCEPTION(ETapiBusy, ETapi)
SIO_EXCEPTION(ETapiNotSet, ETapi)
SIO_EXCEPTION(ETapiNoSelect, ETapi)
SIO_EXCEPTION(ETapiLoadFail, ETapi)
SIO_EXCEPTION(ETapiGetAddrFail, ETapi)
SIO_EXCEPTION(ETapiUnexpected, ETapi)
SIO_EXCEPTION(ETapiVoiceNotSupported, ETapi)
SIO_EXCEPTION(ETapiWaveFail, ETapi)
SIO_EXCEPTION(ETapiTranslateFail, ETapi)
SIO_EXCEPTION(EVoIPNotSupported, ETapi)

SIO_EXCEPTION(ERas, ESIOException)
SIO_EXCEPTION(ERasLoadFail, ERas)

SIO_EXCEPTION(ESioTerminal, ESIOException)
SIO_EXCEPTION(ESioTermRangeError, ESioTerminal)
SIO_EXCEPTION(ESioTermInvalidParameter, ESioTerminal)
SIO_EXCEPTION(ESioTermTooLarge, ESioTerminal)

SIO_EXCEPTION(EXML, ESIOException)
SIO_EXCEPTION(EStateMachine, ESIOException)

// Raised from the text constructor with a code of its own.
class ESioStreamError : public EXML {
public:
    // Narrows Msg for the base message and goes through the text constructor, so ErrorCode stays 0
    // and Code lives only in StreamCode.
    ESioStreamError(int32_t Code, const std::u16string& Msg);
    const char* ClassName() const override { return "ESioStreamError"; }
    // This is separate from ErrorCode; XlatException reports ErrorCode, not this field.
    int32_t StreamCode = 0;
};

// Adds the original UTF-16 text and two values to a stream error.
class ESioFilterError : public ESioStreamError {
public:
    // Code reaches StreamCode through ESioStreamError, and Value1 and Value2 are stored unchanged.
    ESioFilterError(int32_t Code, int32_t Value1, int32_t Value2, const std::u16string& Msg);
    const char* ClassName() const override { return "ESioFilterError"; }
    // Holds the text before narrowing. The base message has '?' for every unit of 256 or more, so
    // only this copy keeps such characters.
    std::u16string WideMessage;
    int32_t FilterValue1 = 0;
    int32_t FilterValue2 = 0;
};

// Always passes 0 as the stream code, so a parser error's StreamCode is 0 and only the two values
// and the text tell parser errors apart.
class ESioParserError : public ESioFilterError {
public:
    ESioParserError(int32_t Value1, int32_t Value2, const std::u16string& Msg)
        : ESioFilterError(0, Value1, Value2, Msg)
    {
    }
    const char* ClassName() const override { return "ESioParserError"; }
};

// Derives from Exception directly, so a handler for ESIOException misses it, and XlatException,
// matching none of its casts, returns -9999 for it.
class ESioGSMPhoneException : public Exception {
public:
    // The code and message are independent: the message is taken as given, not looked up from Code
    // as ESIOException's code constructor does.
    ESioGSMPhoneException(int32_t Code, const AnsiString& Msg) : Exception(Msg), ErrorCode(Code) {}
    const char* ClassName() const override { return "ESioGSMPhoneException"; }
    // This field is distinct from ESIOException::ErrorCode, since the two classes share no base
    // that declares it.
    int32_t ErrorCode = 0;
};

// Built like ESioGSMPhoneException and likewise outside ESIOException, so XlatException also
// yields -9999 for it.
class ESioPagerException : public Exception {
public:
    ESioPagerException(int32_t Code, const AnsiString& Msg) : Exception(Msg), ErrorCode(Code) {}
    const char* ClassName() const override { return "ESioPagerException"; }
    int32_t ErrorCode = 0;
};

// Returns ErrorCode when it is 0 or positive, or while Sender is being loaded;
// otherwise raises the library exception of the code. A code without a class
// of its own raises a plain ESIOException that still carries the code.
int32_t CheckException(TComponent* Sender, int32_t ErrorCode);
// Raises the exception CheckException would for a negative code.
[[noreturn]] void RaiseSioException(int32_t ErrorCode);
// The library code of an exception: its ErrorCode for a library exception,
// the negated system error of an input/output error, -8 for lack of memory,
// -9999 for anything else.
int32_t XlatException(const std::exception& E);
