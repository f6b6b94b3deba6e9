/*
 * Streams for wide file names, for resources found by name, and for UTF-16 text held in memory,
 * plus a read-ahead reader over another stream. AutoDetectCharacterSet reads a byte-order mark and
 * leaves the stream just after it. The UTF-16 stream keeps its size even and its positions in
 * bytes, while GetStringPosition and SetStringPosition count 1-based units. The reader fetches
 * whole buffers from its source and serves later reads from memory.
 */
#include "widgets/core/UniStreams.h"

#include "platform/os/LastError.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IntConv.h"
#include "widgets/core/UniErrors.h"
#include "widgets/core/WideSysUtils.h"

#include <QFile>

#include <algorithm>
#include <bit>
#include <cstring>
#include <unistd.h>

// Bytes are copied straight to and from char16_t memory, so the stream's order is the machine's.
static_assert(std::endian::native == std::endian::little,
              "UTF-16 streams are written in the machine's order");

namespace {

AnsiString FileErrorText(const char* What, const WideString& FileName)
{
    // The error code is read first, so the one reported is the failed call's, whatever the calls
    // that build the text do.
    const DWORD error = GetLastError();
    return AnsiString(What) + " \"" + WideToAnsi(WideExpandFileName(FileName)) + "\". " +
           SysErrorMessage(error);
}

// Where a seek lands before any clamping; from the end it counts as in
// every stream: the size plus the offset.
int64_t SeekTarget(int64_t Position, int64_t Size, int64_t Offset, int Origin)
{
    // From the end counts as the size plus Offset. An unknown origin leaves the position where it
    // was.
    switch (Origin) {
    case soFromBeginning:
        return Offset;
    case soFromCurrent:
        return Position + Offset;
    case soFromEnd:
        return Size + Offset;
    default:
        return Position;
    }
}

} // namespace

TUniStreamCharSet AutoDetectCharacterSet(TStream* Stream)
{
    const int64_t start = Stream->GetPosition();
    const int64_t remaining = Stream->GetSize() - start;
    unsigned char mark[3] = {};
    // The two-byte marks are tried first. For EF BB BF the first two bytes match nothing, the
    // stream is rewound, and the three-byte read finds UTF-8, leaving the position at start plus
    // 3. With no mark the position ends back at start.
    if (remaining >= 2) {
        Stream->ReadBuffer(mark, 2);
        if (mark[0] == 0xFF && mark[1] == 0xFE)
            return csUnicode;
        if (mark[0] == 0xFE && mark[1] == 0xFF)
            return csUnicodeSwapped;
        Stream->SetPosition(start);
    }
    if (remaining >= 3) {
        Stream->ReadBuffer(mark, 3);
        if (mark[0] == 0xEF && mark[1] == 0xBB && mark[2] == 0xBF)
            return csUtf8;
        Stream->SetPosition(start);
    }
    return csAnsi;
}

// ---------------------------------------------------------------- files

TUniFileStream::TUniFileStream(const WideString& FileName, WORD Mode) : THandleStream(-1)
{
    // Only exactly fmCreate creates the file; any other mode opens it. A negative handle raises,
    // with the expanded name and the system message.
    if (Mode == fmCreate) {
        FHandle = int(WideFileCreate(FileName));
        if (FHandle < 0)
            throw EFCreateError(FileErrorText("Cannot create file", FileName));
    } else {
        FHandle = int(WideFileOpen(FileName, Mode));
        if (FHandle < 0)
            throw EFOpenError(FileErrorText("Cannot open file", FileName));
    }
}

TUniFileStream::~TUniFileStream()
{
    // Only a handle that was actually obtained is closed.
    if (FHandle >= 0)
        ::close(FHandle);
}

void TUniMemoryStream::LoadFromFile(const WideString& FileName)
{
    TUniFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&file);
}

void TUniMemoryStream::SaveToFile(const WideString& FileName)
{
    TUniFileStream file(FileName, fmCreate);
    SaveToStream(&file);
}

// ---------------------------------------------------------------- resources

TUniResourceStream::TUniResourceStream(uintptr_t, const WideString& ResName, const WideString& ResType)
{
    // The module handle is not used.
    Load(ResName, ResType);
}

TUniResourceStream::TUniResourceStream(uintptr_t, int ResID, const WideString& ResType)
{
    // The numeric identifier becomes its decimal name, so 101 looks up "101".
    Load(AnsiToWide(IntToStr(ResID)), ResType);
}

void TUniResourceStream::Load(const WideString& ResName, const WideString& ResType)
{
    // Both names are passed as UTF-8. An empty path or a file that will not open raises
    // EResNotFound.
    const AnsiString path = TResourceStream::FindResourcePath(UTF8Encode(ResName), UTF8Encode(ResType));
    QFile file(QString::fromStdString(path));
    if (path.empty() || !file.open(QIODevice::ReadOnly))
        throw EResNotFound("Resource " + WideToAnsi(ResName) + " not found");
    const QByteArray bytes = file.readAll();
    FData.assign(bytes.begin(), bytes.end());
    // The stream reads straight from FData, which owns the bytes and must not be reallocated
    // afterwards.
    SetPointer(FData.data(), int64_t(FData.size()));
}

int TUniResourceStream::Write(const void*, int)
{
    // Writing always raises.
    throw EStreamError(SCantWriteResourceStreamError);
}

void TUniResourceStream::SaveToFile(const WideString& FileName)
{
    TUniFileStream file(FileName, fmCreate);
    SaveToStream(&file);
}

// ---------------------------------------------------------------- wide string stream

TUniWideStringStream::TUniWideStringStream(const WideString& S)
    : FData(S.size() * 2), FSize(int64_t(S.size()) * 2), FCapacity(FSize)
{
    // FData holds the raw bytes, so the size is two bytes per unit and the capacity starts equal
    // to it.
    if (!S.empty())
        std::memcpy(FData.data(), S.data(), FData.size());
}

WideString TUniWideStringStream::GetDataString() const
{
    WideString result(size_t(FSize / 2), u'\0');
    if (!result.empty())
        std::memcpy(result.data(), FData.data(), result.size() * 2);
    return result;
}

int TUniWideStringStream::GetStringPosition() const
{
    // The position must fall on a unit. Byte 6 gives string position 4.
    if (FPosition % 2 != 0)
        RaiseUni<EStreamError>(&SWideStringOddPos);
    return int(FPosition / 2 + 1);
}

void TUniWideStringStream::SetStringPosition(int Position)
{
    if (Position < 1)
        RaiseUni<EStreamError>(&SWideStringPositionInvalid);
    // Position 4 gives byte 6. Only values below 1 are rejected.
    FPosition = int64_t(Position - 1) * 2;
}

int TUniWideStringStream::Read(void* Buffer, int Count)
{
    // Count is in bytes and is clamped to what lies between the position and the size.
    const int64_t n = std::min<int64_t>(Count, FSize - FPosition);
    if (n <= 0 || FPosition < 0)
        return 0;
    std::memcpy(Buffer, FData.data() + FPosition, size_t(n));
    FPosition += n;
    return int(n);
}

WideString TUniWideStringStream::ReadString(int Count)
{
    if (FPosition % 2 != 0)
        RaiseUni<EReadError>(&SWideStringReadOddPos);
    // Count is in units and is clamped to whole units left, so a negative Count gives an empty
    // string.
    const int64_t units = std::max<int64_t>(0, std::min<int64_t>(Count, (FSize - FPosition) / 2));
    WideString result(size_t(units), u'\0');
    if (units > 0) {
        std::memcpy(result.data(), FData.data() + FPosition, size_t(units) * 2);
        FPosition += units * 2;
    }
    return result;
}

void TUniWideStringStream::Grow(int64_t Bytes)
{
    if (Bytes <= FCapacity)
        return;
    // Room to spare, so that writing character by character stays cheap.
    int64_t capacity = Bytes + std::max<int64_t>(Bytes / 4, 8);
    capacity = (capacity + 3) & ~int64_t(3);
    SetCapacity(capacity);
}

int TUniWideStringStream::Write(const void* Buffer, int Count)
{
    if (Count <= 0 || FPosition < 0)
        return 0;
    const int64_t end = FPosition + Count;
    if (end > FSize) {
        // The new size is rounded up to even so FSize stays whole units. Writing 3 bytes at 0
        // gives size 4, with the last byte zeroed. Bytes between the old size and the write are
        // zeroed too.
        const int64_t size = (end + 1) & ~int64_t(1);
        Grow(size);
        std::memset(FData.data() + FSize, 0, size_t(size - FSize));
        FSize = size;
    }
    std::memcpy(FData.data() + FPosition, Buffer, size_t(Count));
    FPosition = end;
    return Count;
}

void TUniWideStringStream::WriteString(const WideString& S)
{
    if (FPosition % 2 != 0)
        RaiseUni<EWriteError>(&SWideStringWriteOddPos);
    // The length is passed in bytes, two per unit.
    if (!S.empty())
        WriteBuffer(S.data(), int64_t(S.size()) * 2);
}

int TUniWideStringStream::WriteNullTerminated(const WideChar* Str)
{
    if (FPosition % 2 != 0)
        RaiseUni<EWriteError>(&SWideStringWriteOddPos);
    // A null Str counts as empty. The return value is in units, not bytes.
    size_t length = 0;
    if (Str)
        while (Str[length])
            ++length;
    const int64_t end = FPosition + int64_t(length) * 2;
    Grow(end);
    if (length > 0)
        std::memcpy(FData.data() + FPosition, Str, length * 2);
    FPosition = end;
    FSize = std::max(FSize, FPosition);
    return int(length);
}

int64_t TUniWideStringStream::Seek(int64_t Offset, int Origin)
{
    // The result is clamped to 0 through FSize. Seeking -2 from the end of a 10-byte stream gives
    // 8, and anything past the end gives 10.
    FPosition = std::clamp<int64_t>(SeekTarget(FPosition, FSize, Offset, Origin), 0, FSize);
    return FPosition;
}

void TUniWideStringStream::SetSize(int64_t NewSize)
{
    // Negative and odd sizes raise. Growing zero-fills the new bytes, and a position beyond the
    // new size is pulled back to it.
    if (NewSize < 0)
        RaiseUni<EStreamError>(&SWideStringNegativeSize);
    if (NewSize % 2 != 0)
        RaiseUni<EStreamError>(&SWideStringOddSize);
    Grow(NewSize);
    if (NewSize > FSize)
        std::memset(FData.data() + FSize, 0, size_t(NewSize - FSize));
    FSize = NewSize;
    FPosition = std::min(FPosition, FSize);
}

void TUniWideStringStream::SetCapacity(int64_t NewCapacity)
{
    if (NewCapacity < 0)
        RaiseUni<EStreamError>(&SWideStringNegativeCapacity);
    // FData is resized to exactly the capacity, so its length always equals FCapacity.
    if (NewCapacity < FSize)
        RaiseUni<EStreamError>(&SWideStringCapacityLessSize);
    FData.resize(size_t(NewCapacity));
    FCapacity = NewCapacity;
}

// ---------------------------------------------------------------- read-ahead reader

TBufferedStreamReader::TBufferedStreamReader(TStream* Stream, int BufferSize)
    : FStream(Stream), FStreamSize(Stream->GetSize()), FBuffer(size_t(std::max(BufferSize, 1))),
      FBufferStart(-int64_t(FBuffer.size()))
{
}

void TBufferedStreamReader::ReadSource(char* Buffer, int64_t Count)
{
    // A source that gives less than it had when the reader was made is a
    // read error, not bytes left over from earlier.
    FStream->ReadBuffer(Buffer, Count);
}

int TBufferedStreamReader::Read(void* Buffer, int Count)
{
    // FStreamSize was fixed when the reader was made, so later growth of the source is not seen.
    if (FPosition < 0 || Count < 0 || FPosition >= FStreamSize)
        return 0;
    const int64_t total = std::min<int64_t>(Count, FStreamSize - FPosition);
    const int64_t bufferSize = int64_t(FBuffer.size());
    char* out = static_cast<char*>(Buffer);
    // What the buffer already holds.
    int64_t first = FBufferStart + bufferSize - FPosition;
    if (first < 0 || first > bufferSize)
        first = 0;
    first = std::min(first, total);
    if (first > 0)
        std::memcpy(out, FBuffer.data() + (FPosition - FBufferStart), size_t(first));
    int64_t left = total - first;
    if (left > 0) {
        // Whole buffers straight from the source, the rest through the buffer.
        const int64_t direct = (left / bufferSize) * bufferSize;
        // Seek only moves FPosition, so the source must be positioned here before reading.
        FStream->SetPosition(FPosition + first);
        if (direct > 0)
            ReadSource(out + first, direct);
        left -= direct;
        if (left > 0) {
            FBufferStart = FStream->GetPosition();
            try {
                // Near the end the refill takes only what remains of the source.
                ReadSource(FBuffer.data(), std::min(bufferSize, FStreamSize - FBufferStart));
            } catch (...) {
                // A failed refill marks the buffer empty again, so partly read bytes are never
                // served.
                FBufferStart = -bufferSize;
                throw;
            }
            std::memcpy(out + first + direct, FBuffer.data(), size_t(left));
        }
    }
    FPosition += total;
    return int(total);
}

int TBufferedStreamReader::Write(const void*, int)
{
    // The reader never writes.
    throw EUniInternalError(SUniReaderCannotWrite);
}

int64_t TBufferedStreamReader::Seek(int64_t Offset, int Origin)
{
    // Positions are not clamped here. Read returns 0 for a position outside the stream.
    FPosition = SeekTarget(FPosition, FStreamSize, Offset, Origin);
    return FPosition;
}
