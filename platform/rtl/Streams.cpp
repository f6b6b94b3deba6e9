/*
 * Implements the runtime's streams on top of the base class's virtual Read, Write and Seek. The
 * base turns those three into all-or-nothing transfers, size queries, peeks and copies, and each
 * subclass supplies them for a file descriptor, a malloc'd block, an AnsiString or a resource's
 * bytes. The streams held in memory share SeekTarget, ReadBlock and ByteOfBlock, so reads past the
 * data behave alike, but only TStringStream clamps a seek into its data. TFileStream opens,
 * checks, locks and only then empties the file; on any failed step it closes the descriptor and
 * raises.
 */
#include "platform/rtl/Streams.h"

#include "platform/os/FileReplace.h"
#include "platform/os/Folders.h"
#include "platform/os/LastError.h"
#include "platform/rtl/Exceptions.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Bytes a stream can still give from Position, never negative.
int64_t Remaining(int64_t Size, int64_t Position)
{
    return std::max<int64_t>(0, Size - Position);
}

// The text for an errno value; EWOULDBLOCK comes from the non-blocking flock when another stream
// holds the lock.
AnsiString SystemErrorText(int error)
{
    // A lock held by another stream is the Windows sharing violation.
    if (error == EWOULDBLOCK)
        return "The process cannot access the file because it is being used by another process";
    char buffer[256];
    return strerror_r(error, buffer, sizeof buffer);
}

} // namespace

// No clamping here. With Position 10, Size 100 and Offset -5, the result is -5 from the beginning,
// 5 from the current position and 95 from the end.
int64_t TStream::SeekTarget(int64_t Position, int64_t Size, int64_t Offset, int Origin)
{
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

// With Size 10, Position 8 and Count 5, two bytes are copied and Position ends at 10; at or past
// Size nothing is copied.
int TStream::ReadBlock(const char* Data, int64_t Size, int64_t& Position, void* Buffer, int Count)
{
    if (Count <= 0 || Position < 0)
        return 0;
    const int64_t n = std::min<int64_t>(Count, Remaining(Size, Position));
    if (n <= 0)
        return 0;
    std::memcpy(Buffer, Data + Position, size_t(n));
    Position += n;
    return int(n);
}

// Works for any stream whose Seek reports positions, and puts the position back before returning.
int64_t TStream::GetSize()
{
    int64_t pos = Seek(0, soFromCurrent);
    int64_t size = Seek(0, soFromEnd);
    Seek(pos, soFromBeginning);
    return size;
}

void TStream::SetSize(int64_t) {}

void TStream::ReadBuffer(void* Buffer, int64_t Count)
{
    auto* p = static_cast<char*>(Buffer);
    while (Count > 0) {
        // Each chunk is capped at 1 GiB so it fits Read's int count; short reads just loop again,
        // and only a read of nothing raises.
        int chunk = int(std::min<int64_t>(Count, 1 << 30));
        int got = Read(p, chunk);
        if (got <= 0)
            throw EReadError(SReadError);
        p += got;
        Count -= got;
    }
}

bool TStream::PeekByte(uint8_t& Byte)
{
    // The generic peek takes the byte and then seeks back one, so it needs a stream that can seek.
    if (Read(&Byte, 1) != 1)
        return false;
    Seek(-1, soFromCurrent);
    return true;
}

void TStream::WriteBuffer(const void* Buffer, int64_t Count)
{
    auto* p = static_cast<const char*>(Buffer);
    while (Count > 0) {
        int chunk = int(std::min<int64_t>(Count, 1 << 30));
        int put = Write(p, chunk);
        if (put <= 0)
            throw EWriteError(SWriteError);
        p += put;
        Count -= put;
    }
}

int64_t TStream::CopyFrom(TStream* Source, int64_t Count)
{
    // Count 0 rewinds Source and takes its whole size, so an empty source copies nothing and
    // returns 0.
    if (Count == 0) {
        Source->SetPosition(0);
        Count = Source->GetSize();
    }
    const int64_t total = Count;
    // The buffer holds between 1 and 0xF000 bytes: copying 100 bytes uses 100, while copying
    // 1,000,000 uses 61440 bytes over 17 passes.
    std::vector<char> buffer(size_t(std::min<int64_t>(std::max<int64_t>(Count, 1), 0xF000)));
    while (Count > 0) {
        int n = int(std::min<int64_t>(Count, int64_t(buffer.size())));
        // ReadBuffer raises if Source ends early, so the copy is either complete or raises.
        Source->ReadBuffer(buffer.data(), n);
        WriteBuffer(buffer.data(), n);
        Count -= n;
    }
    return total;
}

std::string TStream::ReadRest()
{
    int64_t rest = Remaining(GetSize(), GetPosition());
    std::string bytes(size_t(rest), '\0');
    ReadBuffer(bytes.data(), rest);
    return bytes;
}

// ---------------------------------------------------------------- handles

int THandleStream::Read(void* Buffer, int Count)
{
    if (Count <= 0)
        return 0;
    ssize_t n;
    // A read cut short by a signal is retried; any other failure counts as 0 bytes, which
    // ReadBuffer turns into EReadError.
    do
        n = ::read(FHandle, Buffer, size_t(Count));
    while (n < 0 && errno == EINTR);
    return n < 0 ? 0 : int(n);
}

int THandleStream::Write(const void* Buffer, int Count)
{
    if (Count <= 0)
        return 0;
    ssize_t n;
    do
        n = ::write(FHandle, Buffer, size_t(Count));
    while (n < 0 && errno == EINTR);
    return n < 0 ? 0 : int(n);
}

int64_t THandleStream::Seek(int64_t Offset, int Origin)
{
    // An unknown origin seeks from the beginning here, whereas SeekTarget stays where it is.
    int whence = Origin == soFromCurrent ? SEEK_CUR : Origin == soFromEnd ? SEEK_END : SEEK_SET;
    off_t pos = ::lseek(FHandle, off_t(Offset), whence);
    return pos < 0 ? -1 : int64_t(pos);
}

void THandleStream::SetSize(int64_t NewSize)
{
    int64_t pos = GetPosition();
    if (::ftruncate(FHandle, off_t(NewSize)) != 0)
        throw EWriteError(SWriteError);
    // ftruncate does not move the file offset, so a position past the new end is pulled back to
    // it.
    if (pos > NewSize)
        Seek(NewSize, soFromBeginning);
}

TFileStream::TFileStream(const AnsiString& AFileName, WORD Mode) : THandleStream(-1), FFileName(AFileName)
{
    // fmCreate has every bit set, so it is tested before the access bits (low two) and share bits
    // (0xF0) are masked out. A created file is always taken exclusively.
    const bool create = Mode == fmCreate;
    const int access = Mode & 3;
    const int share = create ? fmShareExclusive : (Mode & 0xF0);
    int flags = O_CLOEXEC;
    if (create)
        flags |= O_RDWR | O_CREAT;
    else
        flags |= access == fmOpenWrite ? O_WRONLY : access == fmOpenReadWrite ? O_RDWR : O_RDONLY;

    const std::string path = NativePathFromAnsi(AFileName);
    // Closes whatever was opened so a failed constructor keeps no descriptor, then raises the
    // create or open error with the native path and the system text.
    auto fail = [&](int error) {
        if (FHandle >= 0)
            ::close(FHandle);
        FHandle = -1;
        AnsiString what = (create ? AnsiString("Cannot create file \"") : AnsiString("Cannot open file \"")) +
                          path + "\". " + SystemErrorText(error);
        if (create)
            throw EFCreateError(what);
        throw EFOpenError(what);
    };

    FHandle = ::open(path.c_str(), flags, 0666);
    if (FHandle < 0)
        fail(errno);
    struct stat st {};
    // Opening a directory read-only succeeds, so a directory is turned away here.
    if (::fstat(FHandle, &st) == 0 && S_ISDIR(st.st_mode))
        fail(EISDIR);
    // Compat (0), exclusive and deny-read all take LOCK_EX; LOCK_NB makes a lock held elsewhere
    // fail at once rather than wait.
    int lock = share == fmShareDenyNone ? 0 : share == fmShareDenyWrite ? LOCK_SH : LOCK_EX;
    if (lock && ::flock(FHandle, lock | LOCK_NB) != 0)
        fail(errno);
    // Emptied only once the lock is ours, so a file in use elsewhere survives.
    if (create && ::ftruncate(FHandle, 0) != 0)
        fail(errno);
}

TFileStream::~TFileStream()
{
    // Only TFileStream closes its descriptor; a plain THandleStream leaves it to the caller.
    if (FHandle >= 0)
        ::close(FHandle);
}

// ---------------------------------------------------------------- memory

void TCustomMemoryStream::SetPointer(void* Ptr, int64_t Size)
{
    FMemory = Ptr;
    FSize = Size;
}

int TCustomMemoryStream::Read(void* Buffer, int Count)
{
    return ReadBlock(static_cast<const char*>(FMemory), FSize, FPosition, Buffer, Count);
}

bool TCustomMemoryStream::ReadByte(uint8_t& Byte)
{
    if (!ByteOfBlock(static_cast<const char*>(FMemory), FSize, FPosition, Byte))
        return false;
    ++FPosition;
    return true;
}

bool TCustomMemoryStream::PeekByte(uint8_t& Byte)
{
    return ByteOfBlock(static_cast<const char*>(FMemory), FSize, FPosition, Byte);
}

int64_t TCustomMemoryStream::Seek(int64_t Offset, int Origin)
{
    // The position may end up negative or past FSize; Read then yields nothing, and a
    // TMemoryStream write past the end grows the data.
    FPosition = SeekTarget(FPosition, FSize, Offset, Origin);
    return FPosition;
}

void TCustomMemoryStream::SaveToStream(TStream* Stream)
{
    if (FSize > 0)
        Stream->WriteBuffer(FMemory, FSize);
}

void TCustomMemoryStream::SaveToFile(const AnsiString& FileName)
{
    // Replaced whole, so a failed save (full disk, no access) leaves the old file.
    const std::string path = NativePathFromAnsi(FileName);
    if (!ReplaceFileContents(path, FMemory, size_t(FSize)))
        throw EFCreateError("Cannot create file \"" + path + "\". " + SysErrorMessage(GetLastError()));
}

TMemoryStream::~TMemoryStream()
{
    std::free(FMemory);
}

void TMemoryStream::SetCapacity(int64_t NewCapacity)
{
    if (NewCapacity == FCapacity)
        return;
    if (NewCapacity <= 0) {
        std::free(FMemory);
        FMemory = nullptr;
        FCapacity = 0;
        return;
    }
    // realloc keeps the bytes up to the smaller capacity; if it fails, the old block and capacity
    // stay and EStreamError is raised.
    void* p = std::realloc(FMemory, size_t(NewCapacity));
    if (!p)
        throw EStreamError(SMemoryStreamError);
    FMemory = p;
    FCapacity = NewCapacity;
}

void TMemoryStream::SetSize(int64_t NewSize)
{
    if (NewSize < 0)
        NewSize = 0;
    int64_t oldPosition = FPosition;
    if (NewSize > FCapacity) {
        // Grow in steps of 8 KiB like the class library, so appends stay cheap.
        constexpr int64_t delta = 0x2000;
        // NewSize 10000 rounds up to a capacity of 16384, two 8 KiB steps.
        SetCapacity((NewSize + delta - 1) & ~(delta - 1));
    }
    // The bytes between the old and new size are zeroed, so a gap left by writing past the end
    // reads as zeros.
    if (NewSize > FSize)
        std::memset(static_cast<char*>(FMemory) + FSize, 0, size_t(NewSize - FSize));
    FSize = NewSize;
    if (oldPosition > NewSize)
        Seek(0, soFromEnd);
}

int TMemoryStream::Write(const void* Buffer, int Count)
{
    if (FPosition < 0 || Count <= 0)
        return 0;
    // With FSize 4, position 6 and Count 3: the size becomes 9, bytes 4..5 are zeroed, the data
    // lands at 6..8 and the position ends at 9.
    int64_t end = FPosition + Count;
    if (end > FSize) {
        int64_t pos = FPosition;
        SetSize(end);
        FPosition = pos;
    }
    std::memcpy(static_cast<char*>(FMemory) + FPosition, Buffer, size_t(Count));
    FPosition = end;
    return Count;
}

void TMemoryStream::Clear()
{
    SetCapacity(0);
    FSize = 0;
    FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream* Stream)
{
    // Always reads Source from its start, whatever its position was; this stream's position ends
    // at 0.
    Stream->SetPosition(0);
    int64_t count = Stream->GetSize();
    SetSize(count);
    if (count > 0)
        Stream->ReadBuffer(FMemory, count);
    FPosition = 0;
}

void TMemoryStream::LoadFromFile(const AnsiString& FileName)
{
    // Other readers may have the file open meanwhile, but no write stream opened by the program.
    TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&file);
}

// ---------------------------------------------------------------- strings

int TStringStream::Read(void* Buffer, int Count)
{
    return ReadBlock(FDataString.data(), int64_t(FDataString.size()), FPosition, Buffer, Count);
}

int TStringStream::Write(const void* Buffer, int Count)
{
    if (Count <= 0)
        return 0;
    // Data "abcdef" at position 2 written with "XY" gives "abXYef" and position 4.
    size_t end = size_t(FPosition) + size_t(Count);
    if (end > FDataString.size())
        FDataString.resize(end);
    std::memcpy(FDataString.data() + FPosition, Buffer, size_t(Count));
    FPosition = int64_t(end);
    return Count;
}

int64_t TStringStream::Seek(int64_t Offset, int Origin)
{
    // Kept within 0..size, so Read, Take and Write never see a position outside the string.
    FPosition = std::clamp<int64_t>(SeekTarget(FPosition, int64_t(FDataString.size()), Offset, Origin), 0,
                                    int64_t(FDataString.size()));
    return FPosition;
}

void TStringStream::SetSize(int64_t NewSize)
{
    FDataString.resize(size_t(std::max<int64_t>(NewSize, 0)));
    FPosition = std::min<int64_t>(FPosition, int64_t(FDataString.size()));
}

AnsiString TStringStream::ReadString(int Count)
{
    // With 5 bytes left, Count 10 gives 5 bytes and a negative Count gives an empty result.
    int64_t n = std::min<int64_t>(std::max(Count, 0), Remaining(int64_t(FDataString.size()), FPosition));
    AnsiString result = FDataString.substr(size_t(FPosition), size_t(n));
    FPosition += n;
    return result;
}

void TStringStream::WriteString(const AnsiString& AString)
{
    Write(AString.data(), int(AString.size()));
}

// ---------------------------------------------------------------- resources

AnsiString TResourceStream::FindResourcePath(const AnsiString& ResName, const AnsiString& ResType)
{
    if (ResName.empty())
        return {};
    // Without a type the search covers the resource root ":"; otherwise ":/<type>".
    QString folder =
        ResType.empty() ? QStringLiteral(":") : QStringLiteral(":/") + QString::fromUtf8(ResType);
    QString exact = folder + "/" + QString::fromUtf8(ResName);
    if (QFileInfo(exact).isFile())
        return exact.toStdString();
    // The exact path failed, so the first file in iteration order is taken whose full name, or
    // name without its last extension, matches without case.
    QString wanted = QString::fromUtf8(ResName);
    for (QDirIterator it(folder, QDir::Files); it.hasNext();) {
        QFileInfo info(it.next());
        if (info.fileName().compare(wanted, Qt::CaseInsensitive) == 0 ||
            info.completeBaseName().compare(wanted, Qt::CaseInsensitive) == 0)
            return info.filePath().toStdString();
    }
    return {};
}

std::vector<char> TResourceStream::ReadResource(const AnsiString& Path, const AnsiString& ResName)
{
    QFile file(QString::fromStdString(Path));
    if (Path.empty() || !file.open(QIODevice::ReadOnly))
        throw EResNotFound("Resource " + ResName + " not found");
    const QByteArray bytes = file.readAll();
    return std::vector<char>(bytes.begin(), bytes.end());
}

TResourceStream::TResourceStream(uintptr_t, const AnsiString& ResName, const AnsiString& ResType)
    : FPath(FindResourcePath(ResName, ResType))
{
    // The bytes are owned by FData; SetPointer only points the memory-stream base at them, so they
    // are freed with the vector.
    FData = ReadResource(FPath, ResName);
    SetPointer(FData.data(), int64_t(FData.size()));
}

int TResourceStream::Write(const void*, int)
{
    // Every write raises, so WriteBuffer and CopyFrom into this stream raise too.
    throw EStreamError(SCantWriteResourceStreamError);
}
