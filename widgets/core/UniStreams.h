#pragma once
// The streams of the Unicode layer: a file stream opened by a UTF-16 name, a
// memory stream and a resource stream with UTF-16 names, a stream over a
// UTF-16 string, a read-ahead reader, and the detection of byte-order marks.
#include "platform/rtl/Streams.h"
#include "platform/rtl/Types.h"

#include <vector>

enum TUniStreamCharSet { csAnsi = 0, csUnicode = 1, csUnicodeSwapped = 2, csUtf8 = 3 };

// The character set a byte-order mark at the stream's position names
// (FF FE, FE FF, EF BB BF); the stream is left after the mark, or where it
// was when there is none (csAnsi).
TUniStreamCharSet AutoDetectCharacterSet(TStream* Stream);

// A file opened by a UTF-16 program path. Mode fmCreate creates (or empties)
// the file, taking it alone; other modes open it (fmOpen* | fmShare*).
// Failures raise EFCreateError / EFOpenError 'Cannot create file "<full
// path>". <reason>' ('Cannot open file ...').
class TUniFileStream : public THandleStream {
public:
    TUniFileStream(const WideString& FileName, WORD Mode);
    ~TUniFileStream() override;
    TUniFileStream(const TUniFileStream&) = delete;
    TUniFileStream& operator=(const TUniFileStream&) = delete;
};

class TUniMemoryStream : public TMemoryStream {
public:
    using TCustomMemoryStream::SaveToFile;
    using TMemoryStream::LoadFromFile;
    void LoadFromFile(const WideString& FileName);
    void SaveToFile(const WideString& FileName);
};

// A read-only stream over a compiled-in resource found by a UTF-16 name (or
// a number) and type, as TResourceStream finds them. A missing resource
// raises EResNotFound "Resource <name> not found"; writing raises EStreamError.
class TUniResourceStream : public TCustomMemoryStream {
public:
    TUniResourceStream(uintptr_t Instance, const WideString& ResName, const WideString& ResType);
    TUniResourceStream(uintptr_t Instance, int ResID, const WideString& ResType);
    int Write(const void* Buffer, int Count) override;
    using TCustomMemoryStream::SaveToFile;
    void SaveToFile(const WideString& FileName);

private:
    void Load(const WideString& ResName, const WideString& ResType);
    std::vector<char> FData;
};

// A stream over UTF-16 text: its bytes are the code units (two each, in
// this machine's little-endian order). Sizes are whole code units; reading
// and writing strings needs an even position. Seeking from the end counts
// as in every other stream: Seek(-2, soFromEnd) stands two bytes before it.
class TUniWideStringStream : public TStream {
public:
    explicit TUniWideStringStream(const WideString& S = WideString());

    int Read(void* Buffer, int Count) override;
    int Write(const void* Buffer, int Count) override;
    int64_t Seek(int64_t Offset, int Origin) override;
    int64_t GetSize() override { return FSize; }
    // Raises EStreamError for a negative or odd size.
    void SetSize(int64_t NewSize) override;
    // Raises EStreamError below 0 or below the size.
    void SetCapacity(int64_t NewCapacity);
    int64_t GetCapacity() const { return FCapacity; }

    const char* GetData() const { return FData.data(); }
    WideString GetDataString() const;
    int GetStringLength() const { return int(FSize / 2); }
    void SetStringLength(int Length) { SetSize(int64_t(Length) * 2); }
    // 1-based character position; EStreamError at an odd byte position.
    int GetStringPosition() const;
    // EStreamError "String position invalid" below 1.
    void SetStringPosition(int Position);

    // Up to Count characters from the position; EReadError at an odd one.
    WideString ReadString(int Count);
    void WriteChars(const WideChar* Chars, int Count) { Write(Chars, Count * 2); }
    // EWriteError at an odd position.
    void WriteString(const WideString& S);
    // The characters before the terminator; returns their count.
    int WriteNullTerminated(const WideChar* Str);

private:
    void Grow(int64_t Bytes);

    std::vector<char> FData; // FCapacity bytes
    int64_t FSize = 0;
    int64_t FCapacity = 0;
    int64_t FPosition = 0;
};

// Reads another stream ahead in blocks of BufferSize bytes; it never
// writes (EUniInternalError "Internal Error: class can not write."). Its
// size is the source's size when it was made.
class TBufferedStreamReader : public TStream {
public:
    explicit TBufferedStreamReader(TStream* Stream, int BufferSize = 1024);
    int Read(void* Buffer, int Count) override;
    int Write(const void* Buffer, int Count) override;
    // From the end: the size plus Offset. The position is not clamped.
    int64_t Seek(int64_t Offset, int Origin) override;
    int64_t GetSize() override { return FStreamSize; }

private:
    // Reads exactly Count bytes of the source at its position, or raises.
    void ReadSource(char* Buffer, int64_t Count);

    TStream* FStream;
    int64_t FStreamSize;
    std::vector<char> FBuffer;
    int64_t FBufferStart;
    int64_t FPosition = 0;
};
