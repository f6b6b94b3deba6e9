#pragma once
// The printer's side of the link framing: requests are unframed byte by byte
// as they arrive, replies are framed the way each model class expects them.
// Written apart from the program's own framing on purpose, so that a fault
// in one side cannot hide behind the same fault in the other.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace printersim {

enum class TRequestStatus {
    Ok,            // a whole, well-formed request
    BadHeader,     // the bytes after the start character are not a header
    BadLength,     // a length digit is not a digit
    BadType,       // class 1: the type character does not fit the body
    BadCheckValue, // class 1: the trailer is not the body's check value
    Incomplete,    // the line went quiet or closed inside a frame
};

// The word the request log and the state file use for a status.
const char* StatusName(TRequestStatus status);

// The error line a printer answers a broken frame with; none for a good
// request or one cut short (that gets no answer).
const char* FramingError(TRequestStatus status);

struct TRequest {
    std::string Raw;    // every byte taken for it, the last garbage before the start character included
    std::string Header; // class 0: the byte after "~"; class 1: the four bytes after "^"
    std::string Body;
    TRequestStatus Status = TRequestStatus::Ok;
};

// Length digits of a frame: 6 for class 0, 7 for class 1.
int LengthDigits(int modelClass);

// The class 1 type character of a body: "F" for fonts, "L" for labels and
// multi-labels, "." for everything else.
char MessageType(std::string_view body);

// Splits the bytes of one line (a TCP connection or the serial line) into
// requests. Classes 0 and 1 end a request at the end of its frame; classes 2
// and 3 have no frame, so the caller ends a request with Flush when the line
// has gone quiet.
class TRequestReader {
public:
    // While hunting for the start of a frame the reader keeps no more than
    // the last HuntKeep bytes (at most twice that at a time), so that a line
    // that never starts a frame costs no memory.
    static constexpr size_t HuntKeep = 4096;
    // An unframed request (classes 2 and 3) that reaches this size without
    // the line going quiet ends there, and the next bytes start another.
    static constexpr size_t MaxUnframed = 10000000;

    explicit TRequestReader(int modelClass);

    std::vector<TRequest> Feed(std::string_view bytes);

    // Ends what is pending: for classes 2 and 3 the request (when it has a
    // body), for classes 0 and 1 an unfinished frame as Incomplete.
    std::optional<TRequest> Flush();

    // True while bytes of an unfinished request are held.
    bool Pending() const { return !Current.Raw.empty(); }

private:
    enum class TState { Hunt, Header, Digits, Body, Trailer };

    void Take(char byte, std::vector<TRequest>& done);
    void Finish(TRequestStatus status, std::vector<TRequest>& done);

    int ModelClass;
    TState State = TState::Hunt;
    TRequest Current;
    std::string Digits;
    uint64_t Length = 0;
    std::string Trailer;
};

// How a reply is spoiled on request (misbehaviour); a default shape frames
// the reply faithfully.
struct TReplyShape {
    bool BadCheckValue = false;  // class 1: a trailer that does not fit the body
    bool BadLength = false;      // a length field that is not a number
    std::string Garbage;         // bytes sent before the start character
    std::optional<size_t> CutAt; // send only this many bytes of the frame
};

// Frames a reply body. A class 1 reply repeats the four header bytes of the
// request it answers ("R.CS" when there was none to repeat).
std::string FrameReply(int modelClass, std::string_view body, std::string_view requestHeader = {},
                       const TReplyShape& shape = {});

} // namespace printersim
