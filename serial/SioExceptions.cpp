/*
 * Turns the library's negative status codes into typed exceptions and back again.
 * RaiseSioException looks a code up in a table built once on first use, where each entry throws
 * one class through that class's code constructor. A code with no entry becomes a plain
 * ESIOException with fallback text. CheckException is the gate components call with a status, and
 * XlatException maps a caught exception back to a status code. The stream error constructors
 * narrow their UTF-16 text to make the base message.
 */
#include "serial/SioExceptions.h"

#include "serial/SioErrors.h"

#include "platform/rtl/Component.h"

#include <functional>
#include <new>
#include <unordered_map>

namespace {

// Keeps each UTF-16 unit below 256 as that byte and writes '?' for any other, so "aé€" narrows to
// "a", the byte 0xE9 and "?"; each half of a surrogate pair becomes its own '?'.
std::string Narrow(const std::u16string& text)
{
    std::string out;
    for (char16_t c : text)
        out += c < 256 ? char(c) : '?';
    return out;
}

// The message of a code without a class of its own.
AnsiString GenericText(int32_t Code)
{
    // An empty lookup result selects the fallback, so code -9000 with no text gives "Serial port
    // library error -9000".
    std::string text = KivoLoadStr(Code);
    return text.empty() ? "Serial port library error " + std::to_string(Code) : text;
}

using Raiser = std::function<void(int32_t)>;

// Each lambda captures nothing and throws E through the code constructor, so the message comes
// from the library table for that code.
template <class E> Raiser Raise()
{
    return [](int32_t code) { throw E(code, false); };
}

const std::unordered_map<int32_t, Raiser>& Raisers()
{
    // A function-local static is built on the first lookup, its initialization is made thread-safe
    // by the language, and it is never rebuilt.
    static const std::unordered_map<int32_t, Raiser> table = [] {
        std::unordered_map<int32_t, Raiser> t{
            {-1002, Raise<EBadArgument>()},
            {-1003, Raise<EGotQuitMsg>()},
            {-1004, Raise<EBufferTooBig>()},
            {-1005, Raise<EPortNotAssigned>()},
            {-1006, Raise<EInternal>()},
            {-1007, Raise<EModemNotAssigned>()},
            {-1008, Raise<EPhonebookNotAssigned>()},
            {-1009, Raise<ECannotUseWithWinSock>()},
            {-2001, Raise<EBadId>()},
            {-2002, Raise<EBaudRate>()},
            {-2003, Raise<EByteSize>()},
            {-2004, Raise<EDefault>()},
            {-2005, Raise<EHardware>()},
            {-2006, Raise<EMemory>()},
            {-2007, Raise<ECommNotOpen>()},
            {-2008, Raise<EAlreadyOpen>()},
            {-2009, Raise<ENoHandles>()},
            {-2010, Raise<ENoTimers>()},
            {-2011, Raise<ENoPortSelected>()},
            {-2012, Raise<ENotOpenedByTapi>()},
            {-3001, Raise<ENullApi>()},
            {-3003, Raise<ERegisterHandlerFailed>()},
            {-3004, Raise<EPutBlockFail>()},
            {-3005, Raise<EGetBlockFail>()},
            {-3006, Raise<EOutputBufferTooSmall>()},
            {-3007, Raise<EBufferIsEmpty>()},
            {-3008, Raise<ETracingNotEnabled>()},
            {-3009, Raise<ELoggingNotEnabled>()},
            {-3010, Raise<EBaseAddressNotSet>()},
            {-4001, Raise<EModemNotStarted>()},
            {-4002, Raise<EModemBusy>()},
            {-4003, Raise<EModemNotDialing>()},
            {-4004, Raise<ENotDialing>()},
            {-4005, Raise<EAlreadyDialing>()},
            {-4006, Raise<EModemNotResponding>()},
            {-4007, Raise<EModemRejectedCommand>()},
            {-4008, Raise<EModemStatusMismatch>()},
            {-5001, Raise<ENoMoreTriggers>()},
            {-5002, Raise<ETriggerTooLong>()},
            {-5003, Raise<EBadTriggerHandle>()},
            {-6006, Raise<EProtocol>()},
            {-6008, Raise<EProtocol>()},
            {-6009, Raise<EProtocol>()},
            {-7001, Raise<EKeyTooLong>()},
            {-7002, Raise<EDataTooLarge>()},
            {-7003, Raise<EInternal>()},
            {-7004, Raise<EIniWrite>()},
            {-7005, Raise<EIniRead>()},
            {-7006, Raise<EInternal>()},
            {-7007, Raise<ERecordExists>()},
            {-7008, Raise<ERecordNotFound>()},
            {-7010, Raise<EDatabaseFull>()},
            {-7011, Raise<EDatabaseEmpty>()},
            {-7012, Raise<EInternal>()},
            {-7013, Raise<EBadFieldList>()},
            {-7014, Raise<EBadFieldForIndex>()},
            {-8001, Raise<EFaxBadFormat>()},
            {-8002, Raise<EBadGraphicsFormat>()},
            {-8003, Raise<EConvertAbort>()},
            {-8004, Raise<EUnpackAbort>()},
            {-8005, Raise<ECantMakeBitmap>()},
            {-8053, Raise<EInvalidPageNumber>()},
            {-8060, Raise<EFaxBadMachine>()},
            {-8061, Raise<EFaxBadModemResult>()},
            {-8062, Raise<EFaxTrainError>()},
            {-8063, Raise<EFaxInitError>()},
            {-8064, Raise<EFaxBusy>()},
            {-8065, Raise<EFaxVoiceCall>()},
            {-8066, Raise<EFaxDataCall>()},
            {-8067, Raise<EFaxNoDialTone>()},
            {-8068, Raise<EFaxNoCarrier>()},
            {-8069, Raise<EFaxSessionError>()},
            {-8070, Raise<EFaxPageError>()},
            {-13928, Raise<ETapiBusy>()},
            {-13929, Raise<ETapiNotSet>()},
            {-13930, Raise<ETapiNoSelect>()},
            {-13931, Raise<ETapiLoadFail>()},
            {-13932, Raise<ETapiGetAddrFail>()},
            {-13935, Raise<ETapiVoiceNotSupported>()},
            {-13936, Raise<ETapiWaveFail>()},
            {-13942, Raise<ETapiTranslateFail>()},
            {-13980, Raise<ERasLoadFail>()},
        };
        // The telephony codes, skipping the two that have no class.
        int32_t code = -13801;
        // Returns the current code and steps down by one, stepping once more when it lands on a
        // skipped code, so the calls yield -13801, -13802, -13803, then -13805.
        auto next = [&code] {
            int32_t c = code--;
            if (code == -13804 || code == -13849)
                --code;
            return c;
        };
// The classes take codes in the order SIO_TAPI_CLASSES lists them, so inserting a class mid-list
// shifts the code of every later one. emplace leaves an existing key alone, so an explicit entry
// above wins over a generated one with the same code.
#define SIO_MAP_TAPI(Name) t.emplace(next(), Raise<Name>());
        SIO_TAPI_CLASSES(SIO_MAP_TAPI)
#undef SIO_MAP_TAPI
        return t;
    }();
    return table;
}

} // namespace

ESIOException::ESIOException(int32_t Code, bool)
    : Exception(KivoLoadStr(MapCodeToStringID(Code))), ErrorCode(Code)
{
}

ESIOException::ESIOException(const AnsiString& Msg, uint8_t) : Exception(Msg), ErrorCode(0) {}

ESioStreamError::ESioStreamError(int32_t Code, const std::u16string& Msg) : EXML(Narrow(Msg), uint8_t(0))
{
    StreamCode = Code;
}

ESioFilterError::ESioFilterError(int32_t Code, int32_t Value1, int32_t Value2, const std::u16string& Msg)
    : ESioStreamError(Code, Msg), WideMessage(Msg), FilterValue1(Value1), FilterValue2(Value2)
{
}

void RaiseSioException(int32_t ErrorCode)
{
    // A found raiser throws, so control passes this lookup only for a code without an entry.
    auto found = Raisers().find(ErrorCode);
    if (found != Raisers().end())
        found->second(ErrorCode);
    ESIOException generic(GenericText(ErrorCode), uint8_t(0));
    // The generic exception keeps the failing code, so a handler never reads
    // a failure as success.
    generic.ErrorCode = ErrorCode;
    throw generic;
}

int32_t CheckException(TComponent* Sender, int32_t ErrorCode)
{
    // Sender may be null, and then the sign alone decides; while Sender is loading, even negative
    // codes are handed back to the caller.
    if (ErrorCode >= 0 || (Sender && (Sender->ComponentState & csLoading)))
        return ErrorCode;
    RaiseSioException(ErrorCode);
}

int32_t XlatException(const std::exception& E)
{
    // ESIOException is tried first, so every library class answers with its ErrorCode. That
    // includes the stream errors, whose text constructor leaves ErrorCode at 0; their StreamCode
    // is not read here.
    if (auto* sio = dynamic_cast<const ESIOException*>(&E))
        return sio->ErrorCode;
    // The system code of an input/output error is negated, so code 5 becomes -5.
    if (auto* io = dynamic_cast<const EInOutError*>(&E))
        return -io->ErrorCode;
    if (dynamic_cast<const EOutOfMemory*>(&E) || dynamic_cast<const std::bad_alloc*>(&E))
        return -8;
    return -9999;
}
