/*
 * Implements the simulated printer's side of the framing. A status table maps each request status
 * to its log word and error reply. TRequestReader turns incoming bytes into requests: classes 0
 * and 1 go byte by byte through Hunt, Header, Digits, Body and Trailer, while classes 2 and up are
 * cut into size-capped chunks. Its state lasts across Feed calls, so a frame may arrive split into
 * any pieces; Finish resets the state after each request, and Flush ends what is still held.
 * FrameReply builds reply frames, spoiled as a TReplyShape asks.
 */
#include "tools/printer-sim/Framing.h"

#include "link/KeywordCrc.h"

#include <cstdio>

namespace printersim {

namespace {

// Each status with its word in the request log and the error the printer
// answers with (none for a request it takes, or one cut short).
struct TStatusText {
    TRequestStatus Status;
    const char* Name;
    const char* Error;
};

// A null Error means no reply is sent: a good request, or one cut short.
const TStatusText StatusTexts[] = {
    {TRequestStatus::Ok, "ok", nullptr},
    {TRequestStatus::BadHeader, "bad-header", "ERROR:BAD HEADER"},
    {TRequestStatus::BadLength, "bad-length", "ERROR:BAD LENGTH"},
    {TRequestStatus::BadType, "bad-type", "ERROR:BAD MESSAGE TYPE"},
    {TRequestStatus::BadCheckValue, "bad-check-value", "ERROR:BAD CHECK VALUE"},
    {TRequestStatus::Incomplete, "incomplete", nullptr},
};

const TStatusText& TextOf(TRequestStatus status)
{
    for (const TStatusText& text : StatusTexts)
        if (text.Status == status)
            return text;
    // A status missing from the table falls back to the Ok entry.
    return StatusTexts[0];
}

} // namespace

const char* StatusName(TRequestStatus status)
{
    return TextOf(status).Name;
}

const char* FramingError(TRequestStatus status)
{
    return TextOf(status).Error;
}

int LengthDigits(int modelClass)
{
    return modelClass == 0 ? 6 : 7;
}

namespace {

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

char StartCharacter(int modelClass)
{
    return modelClass == 0 ? '~' : '^';
}

size_t HeaderLength(int modelClass)
{
    return modelClass == 0 ? 1 : 4;
}

// Class 0 carries "1" after "~"; class 1 carries "R", the type and "CS".
bool HeaderByteFits(int modelClass, size_t index, char byte)
{
    if (modelClass == 0)
        return byte == '1';
    switch (index) {
    case 0:
        return byte == 'R';
    case 1:
        // The type byte takes the three values MessageType can return, so the body's check against
        // it can succeed.
        return byte == '.' || byte == 'L' || byte == 'F';
    case 2:
        return byte == 'C';
    default:
        return byte == 'S';
    }
}

uint64_t MaxLength(int modelClass)
{
    // The largest number the 6 or 7 length digits can hold.
    return modelClass == 0 ? 999999 : 9999999;
}

} // namespace

char MessageType(std::string_view body)
{
    if (StartsWith(body, "FONT_DOWNLOAD"))
        return 'F';
    if (StartsWith(body, "LABEL_TITLE") || StartsWith(body, "MULTIPLE_LABELS"))
        return 'L';
    return '.';
}

TRequestReader::TRequestReader(int modelClass) : ModelClass(modelClass) {}

std::vector<TRequest> TRequestReader::Feed(std::string_view bytes)
{
    std::vector<TRequest> done;
    if (ModelClass >= 2) {
        // No frame: everything belongs to the request until the line goes quiet.
        while (!bytes.empty()) {
            // Each slice is capped by what remains up to MaxUnframed. Example: with 9999990 bytes
            // held and 25 fed, 10 complete the request and the other 15 start a new one.
            std::string_view part = bytes.substr(0, MaxUnframed - Current.Body.size());
            Current.Raw.append(part);
            Current.Body.append(part);
            bytes.remove_prefix(part.size());
            if (Current.Body.size() >= MaxUnframed)
                Finish(TRequestStatus::Ok, done);
        }
        return done;
    }
    for (char byte : bytes)
        Take(byte, done);
    return done;
}

void TRequestReader::Take(char byte, std::vector<TRequest>& done)
{
    // Every byte goes into Raw, even garbage while hunting.
    Current.Raw.push_back(byte);
    switch (State) {
    case TState::Hunt:
        if (byte == StartCharacter(ModelClass))
            State = TState::Header;
        else if (Current.Raw.size() > 2 * HuntKeep)
            Current.Raw.erase(0, Current.Raw.size() - HuntKeep);
        return;
    case TState::Header:
        if (!HeaderByteFits(ModelClass, Current.Header.size(), byte))
            return Finish(TRequestStatus::BadHeader, done);
        Current.Header.push_back(byte);
        if (Current.Header.size() == HeaderLength(ModelClass))
            State = TState::Digits;
        return;
    case TState::Digits:
        if (byte < '0' || byte > '9')
            return Finish(TRequestStatus::BadLength, done);
        Digits.push_back(byte);
        if (int(Digits.size()) < LengthDigits(ModelClass))
            return;
        // Example: class 0 digits "000012" give a length of 12; the digits are all decimal and at
        // most seven, so stoull cannot fail.
        Length = std::stoull(Digits);
        if (Length > 0) {
            State = TState::Body;
            Current.Body.reserve(Length);
        } else if (ModelClass == 1) {
            State = TState::Trailer;
        } else {
            Finish(TRequestStatus::Ok, done);
        }
        return;
    case TState::Body:
        Current.Body.push_back(byte);
        if (Current.Body.size() < Length)
            return;
        if (ModelClass == 1)
            State = TState::Trailer;
        else
            Finish(TRequestStatus::Ok, done);
        return;
    case TState::Trailer: {
        Trailer.push_back(byte);
        if (Trailer.size() < 2)
            return;
        uint32_t crc = KeywordCrc(Current.Body);
        // The trailer carries the check value high byte first.
        uint32_t sent = uint32_t(uint8_t(Trailer[0])) << 8 | uint8_t(Trailer[1]);
        if (sent != crc)
            return Finish(TRequestStatus::BadCheckValue, done);
        // The check value is tested before the type, so a frame wrong in both is reported as
        // BadCheckValue.
        if (Current.Header[1] != MessageType(Current.Body))
            return Finish(TRequestStatus::BadType, done);
        return Finish(TRequestStatus::Ok, done);
    }
    }
}

void TRequestReader::Finish(TRequestStatus status, std::vector<TRequest>& done)
{
    Current.Status = status;
    done.push_back(std::move(Current));
    Current = TRequest();
    State = TState::Hunt;
    Digits.clear();
    Trailer.clear();
    Length = 0;
}

std::optional<TRequest> TRequestReader::Flush()
{
    if (Current.Raw.empty())
        return std::nullopt;
    std::vector<TRequest> done;
    // Held bytes are a whole request for classes 2 and up, but an unfinished frame for classes 0
    // and 1.
    Finish(ModelClass >= 2 ? TRequestStatus::Ok : TRequestStatus::Incomplete, done);
    return std::move(done.front());
}

std::string FrameReply(int modelClass, std::string_view body, std::string_view requestHeader,
                       const TReplyShape& shape)
{
    std::string frame = shape.Garbage;
    if (modelClass <= 1) {
        // A reply longer than the length field can say is cut to what it can say.
        body = body.substr(0, MaxLength(modelClass));
        char digits[16];
        // Zero-padded to the class's digit count: a 42-byte class 0 body gives "000042".
        std::snprintf(digits, sizeof digits, "%0*zu", LengthDigits(modelClass), body.size());
        std::string length = digits;
        if (shape.BadLength)
            length[0] = 'x';
        if (modelClass == 0) {
            frame += "~1";
        } else {
            frame += '^';
            // The request's header is repeated only when it is exactly four bytes.
            frame += requestHeader.size() == 4 ? std::string(requestHeader) : std::string("R.CS");
        }
        frame += length;
    }
    frame += body;
    if (modelClass == 1) {
        uint32_t crc = KeywordCrc(body);
        if (shape.BadCheckValue)
            crc ^= 0xFFFF;
        frame += char(crc >> 8 & 0xFF);
        frame += char(crc & 0xFF);
    }
    // CutAt counts the garbage bytes too; a value past the frame's end leaves the frame whole.
    if (shape.CutAt && *shape.CutAt < frame.size())
        frame.resize(*shape.CutAt);
    return frame;
}

} // namespace printersim
