#pragma once
// The runtime's streams: the abstract TStream with its buffer helpers, streams
// over file descriptors and files, memory streams, a stream over an AnsiString
// and a read-only stream over a compiled-in Qt resource.
#include "platform/rtl/Types.h"

#include <cstdint>
#include <utility>
#include <vector>

class TComponent;

// Seek origins; the old word constants and the newer enumeration share values.
enum TSeekOrigin { soBeginning = 0, soCurrent = 1, soEnd = 2 };
constexpr int soFromBeginning = 0;
constexpr int soFromCurrent = 1;
constexpr int soFromEnd = 2;

// File open modes: an access mode or'ed with a share mode; fmCreate creates
// (or empties) the file and opens it for reading and writing.
constexpr WORD fmCreate = 0xFFFF;
constexpr WORD fmOpenRead = 0x0000;
constexpr WORD fmOpenWrite = 0x0001;
constexpr WORD fmOpenReadWrite = 0x0002;
constexpr WORD fmShareCompat = 0x0000;
constexpr WORD fmShareExclusive = 0x0010;
constexpr WORD fmShareDenyWrite = 0x0020;
constexpr WORD fmShareDenyRead = 0x0030;
constexpr WORD fmShareDenyNone = 0x0040;

// The runtime's message texts for stream failures.
inline constexpr const char* SReadError = "Stream read error";
inline constexpr const char* SWriteError = "Stream write error";
inline constexpr const char* SFCreateError = "Cannot create file %s";
inline constexpr const char* SFOpenError = "Cannot open file %s";
inline constexpr const char* SResNotFound = "Resource %s not found";
inline constexpr const char* SCantWriteResourceStreamError = "Can't write to a read-only resource stream";
inline constexpr const char* SMemoryStreamError = "Out of memory while expanding memory stream";

class TStream : public TObject {
public:
    // Read and Write move up to Count bytes and return how many they moved.
    virtual int Read(void* Buffer, int Count) = 0;
    virtual int Write(const void* Buffer, int Count) = 0;
    // Origin is one of soFromBeginning, soFromCurrent, soFromEnd; returns the
    // new position.
    virtual int64_t Seek(int64_t Offset, int Origin) = 0;

    int64_t GetPosition() { return Seek(0, soFromCurrent); }
    void SetPosition(int64_t Pos) { Seek(Pos, soFromBeginning); }
    virtual int64_t GetSize();
    virtual void SetSize(int64_t NewSize);

    // Like Read/Write, but moving fewer bytes than asked raises EReadError
    // "Stream read error" / EWriteError "Stream write error".
    void ReadBuffer(void* Buffer, int64_t Count);
    // One byte as Read moves it, false at the end; PeekByte leaves the
    // position where it was. Streams in memory answer without a copy (a
    // layout is read a byte at a time).
    virtual bool ReadByte(uint8_t& Byte) { return Read(&Byte, 1) == 1; }
    virtual bool PeekByte(uint8_t& Byte);
    void WriteBuffer(const void* Buffer, int64_t Count);
    // Copies Count bytes from Source's current position; Count 0 copies all
    // of Source from its start. Returns the number of bytes copied.
    int64_t CopyFrom(TStream* Source, int64_t Count);

    // Component streaming: the binary layout format ("TPF0" ...).
    TComponent* ReadComponent(TComponent* Instance);
    void WriteComponent(TComponent* Instance);

    // The rest of the stream from the current position, as bytes.
    std::string ReadRest();

protected:
    // Where a seek lands before any clamping: from the beginning at Offset,
    // from the current position at Position + Offset, from the end at Size +
    // Offset; an unknown origin stays at Position.
    static int64_t SeekTarget(int64_t Position, int64_t Size, int64_t Offset, int Origin);
    // Reads up to Count bytes of the block Data (Size bytes) at Position and
    // moves Position past them: none at a negative position or past the end.
    static int ReadBlock(const char* Data, int64_t Size, int64_t& Position, void* Buffer, int Count);
    // The byte of the block at Position, when there is one.
    static bool ByteOfBlock(const char* Data, int64_t Size, int64_t Position, uint8_t& Byte)
    {
        if (Position < 0 || Position >= Size)
            return false;
        Byte = static_cast<uint8_t>(Data[Position]);
        return true;
    }
};

// A stream over an open file descriptor that it does not own.
class THandleStream : public TStream {
public:
    explicit THandleStream(int AHandle) : FHandle(AHandle) {}
    int Read(void* Buffer, int Count) override;
    int Write(const void* Buffer, int Count) override;
    int64_t Seek(int64_t Offset, int Origin) override;
    void SetSize(int64_t NewSize) override;
    int Handle() const { return FHandle; }

protected:
    int FHandle;
};

// A file opened by a program path (ANSI code page; "\" or "/"; relative to
// the program's data folder; existing names matched without case, see
// NativePath). Failures raise EFCreateError / EFOpenError
// 'Cannot open file "<full path>". <system error text>'. The share modes are kept with
// advisory locks between the program's own streams: fmShareExclusive (and
// compat, and deny-read) takes the file alone, fmShareDenyWrite lets other
// readers in but no writer, fmShareDenyNone takes no lock.
class TFileStream : public THandleStream {
public:
    TFileStream(const AnsiString& AFileName, WORD Mode);
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;
    const AnsiString& FileName() const { return FFileName; }

private:
    AnsiString FFileName;
};

// A stream over a block of memory that it reads; writing is up to subclasses.
class TCustomMemoryStream : public TStream {
public:
    int Read(void* Buffer, int Count) override;
    bool ReadByte(uint8_t& Byte) override;
    bool PeekByte(uint8_t& Byte) override;
    int64_t Seek(int64_t Offset, int Origin) override;
    void SaveToStream(TStream* Stream);
    void SaveToFile(const AnsiString& FileName);
    void* Memory() const { return FMemory; }

protected:
    void SetPointer(void* Ptr, int64_t Size);

    void* FMemory = nullptr;
    int64_t FSize = 0;
    int64_t FPosition = 0;
};

// A growable stream in memory.
class TMemoryStream : public TCustomMemoryStream {
public:
    TMemoryStream() = default;
    ~TMemoryStream() override;
    TMemoryStream(const TMemoryStream&) = delete;
    TMemoryStream& operator=(const TMemoryStream&) = delete;

    int Write(const void* Buffer, int Count) override;
    void SetSize(int64_t NewSize) override;
    void Clear();
    void LoadFromStream(TStream* Stream);
    void LoadFromFile(const AnsiString& FileName);
    int64_t GetCapacity() const { return FCapacity; }
    void SetCapacity(int64_t NewCapacity);

private:
    int64_t FCapacity = 0;
};

// A stream over an AnsiString. Writing overwrites from the position and
// extends the string; it never cuts off what lies behind the written bytes.
class TStringStream : public TStream {
public:
    explicit TStringStream(AnsiString AString = AnsiString()) : FDataString(std::move(AString)) {}
    int Read(void* Buffer, int Count) override;
    // Here, so that a reader that knows its stream is one of these may call
    // them without the virtual call (a layout is read a byte at a time).
    bool ReadByte(uint8_t& Byte) override
    {
        if (!ByteOfBlock(FDataString.data(), int64_t(FDataString.size()), FPosition, Byte))
            return false;
        ++FPosition;
        return true;
    }
    bool PeekByte(uint8_t& Byte) override
    {
        return ByteOfBlock(FDataString.data(), int64_t(FDataString.size()), FPosition, Byte);
    }
    int64_t Position() const { return FPosition; }
    // The Count bytes at the position, passed over, when the data holds them
    // all; else nullptr, and the position stays.
    const char* Take(int64_t Count)
    {
        if (Count < 0 || FPosition < 0 || Count > int64_t(FDataString.size()) - FPosition)
            return nullptr;
        const char* bytes = FDataString.data() + FPosition;
        FPosition += Count;
        return bytes;
    }
    int Write(const void* Buffer, int Count) override;
    int64_t Seek(int64_t Offset, int Origin) override;
    void SetSize(int64_t NewSize) override;
    // Up to Count bytes from the position.
    AnsiString ReadString(int Count);
    void WriteString(const AnsiString& AString);
    const AnsiString& DataString() const { return FDataString; }

private:
    AnsiString FDataString;
    int64_t FPosition = 0;
};

// A read-only stream over a compiled-in resource: ":/<ResType>/<ResName>".
// The name is matched without case, with or without its extension, so
// TResourceStream(0, "FormMain", "forms") finds ":/forms/FormMain.form".
// A missing resource raises EResNotFound "Resource <name> not found".
class TResourceStream : public TCustomMemoryStream {
public:
    TResourceStream(uintptr_t Instance, const AnsiString& ResName, const AnsiString& ResType);
    int Write(const void* Buffer, int Count) override;
    // The Qt resource path that was found.
    const AnsiString& Path() const { return FPath; }
    // The Qt resource path of the resource, or "" when there is none.
    static AnsiString FindResourcePath(const AnsiString& ResName, const AnsiString& ResType);
    // The bytes of the resource at Path (from FindResourcePath); EResNotFound
    // "Resource <ResName> not found" when Path is "" or cannot be read.
    static std::vector<char> ReadResource(const AnsiString& Path, const AnsiString& ResName);

private:
    std::vector<char> FData;
    AnsiString FPath;
};
