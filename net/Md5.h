#pragma once
// The MD5 message digest (RFC 1321) with upper-case hexadecimal output, and
// HMAC-MD5 (RFC 2104) for the CRAM-MD5 login of the mail client.
#include "platform/rtl/Types.h"

#include <array>
#include <cstddef>
#include <cstdint>

struct TMD5Context {
    uint32_t State[4];
    uint32_t Count[2]; // bits processed: low, high
    uint8_t Buffer[64];
};

using TMD5Digest = std::array<uint8_t, 16>;

void MD5Init(TMD5Context& Context);
void MD5Update(TMD5Context& Context, const void* Data, size_t Len);
// The same as MD5Update, in slices of 16384 bytes.
void MD5UpdateBuffer(TMD5Context& Context, const void* Buffer, size_t Len);
// Writes the digest, then clears the whole context.
void MD5Final(TMD5Digest& Digest, TMD5Context& Context);
// The compression function over one 64-byte block given as 16 words.
void MD5Transform(uint32_t State[4], const uint32_t Input[16]);

// The digest as 32 upper-case hexadecimal digits.
AnsiString GetMD5(const void* Buffer, size_t Len);
AnsiString StrMD5(const AnsiString& S);
// The digest of a file's contents; the file is opened for reading, denying
// writers, and read in blocks of 102400 bytes. Raises the stream's
// exception when it cannot be opened.
AnsiString FileMD5(const AnsiString& FileName);

// HMAC-MD5 of Text with Key.
TMD5Digest HmacMD5(const AnsiString& Key, const AnsiString& Text);
// The 16 bytes as 32 lower-case hexadecimal digits.
AnsiString DigestToLowerHex(const TMD5Digest& Digest);
