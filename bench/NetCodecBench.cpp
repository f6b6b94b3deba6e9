// MD5 and Base64 of the mail client (attachments, CRAM-MD5) against
// OpenSSL's libcrypto on the same megabyte of data, warm (the data made
// once). Before timing, each of ours is checked to give OpenSSL's result.
#include "bench/support/BenchRatios.h"
#include "net/Md5.h"
#include "net/MimeUtils.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <algorithm>
#include <random>
#include <string>

namespace {

// One megabyte of pseudo-random bytes, each from 0 to 255, built on the first call and then shared
// by every benchmark here. The fixed seed of 5 gives the same input on every run, so each run
// times and checks the same data.
const std::string& Data()
{
    static const std::string data = [] {
        std::string d(1 << 20, '\0');
        std::mt19937 random(5);
        for (char& c : d)
            c = char(random() & 0xFF);
        return d;
    }();
    return data;
}

const std::string& Encoded()
{
    // Our own encoding of the megabyte, made once. The decoding benchmarks read it, and the
    // OpenSSL encode buffers take their size from its length.
    static const std::string encoded = Base64Encode(Data());
    return encoded;
}

void SetBytes(benchmark::State& state, size_t size)
{
    // The count is iterations times the raw size. The decoding benchmarks pass the megabyte's
    // size, not the text's, so every side is rated per original byte.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}

std::string Hex(const unsigned char* bytes, unsigned int length)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i)
        hex += {digits[bytes[i] >> 4], digits[bytes[i] & 15]};
    return hex;
}

void BM_Md5(benchmark::State& state)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // OpenSSL's digest is computed once, outside the timing, as the reference; a mismatch skips
    // the benchmark instead of timing it.
    EVP_Digest(Data().data(), Data().size(), digest, &length, EVP_md5(), nullptr);
    if (GetMD5(Data().data(), Data().size()) != Hex(digest, length)) {
        state.SkipWithError("the digest is not OpenSSL's");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(GetMD5(Data().data(), Data().size()));
    SetBytes(state, Data().size());
}
BENCHMARK(BM_Md5);

void BM_Md5OpenSsl(benchmark::State& state)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    for (auto _ : state) {
        EVP_Digest(Data().data(), Data().size(), digest, &length, EVP_md5(), nullptr);
        benchmark::DoNotOptimize(digest);
    }
    SetBytes(state, Data().size());
}
BENCHMARK(BM_Md5OpenSsl);

void BM_Base64Encode(benchmark::State& state)
{
    // EVP_EncodeBlock writes a NUL after the text, hence the extra byte; the resize to its return
    // value drops that NUL. For 1,048,576 bytes: 349,525 whole groups plus one leftover byte make
    // 349,526 groups, so 1,398,104 characters ending in "==".
    std::string openSsl(Encoded().size() + 1, '\0');
    openSsl.resize(
        size_t(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(openSsl.data()),
                               reinterpret_cast<const unsigned char*>(Data().data()), int(Data().size()))));
    if (Base64Encode(Data()) != openSsl) {
        state.SkipWithError("the text is not OpenSSL's");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(Base64Encode(Data()));
    SetBytes(state, Data().size());
}
BENCHMARK(BM_Base64Encode);

void BM_Base64EncodeOpenSsl(benchmark::State& state)
{
    // The buffer is kept from iteration to iteration, so OpenSSL allocates nothing while ours
    // returns a new string each call.
    std::string out(Encoded().size() + 1, '\0');
    for (auto _ : state) {
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(Data().data()), int(Data().size()));
        benchmark::DoNotOptimize(out.data());
    }
    SetBytes(state, Data().size());
}
BENCHMARK(BM_Base64EncodeOpenSsl);

// OpenSSL's decoding of the text: whole groups of three bytes, the padding's
// zero bytes cut off by the count of "=".
std::string OpenSslDecoded()
{
    const std::string& text = Encoded();
    // EVP_DecodeBlock writes whole groups of three, padding included: 1,398,104 / 4 * 3 =
    // 1,048,578 bytes. A negative return (an error) leaves an empty string.
    std::string out(text.size() / 4 * 3, '\0');
    const int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                       reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
    out.resize(size_t(std::max(length, 0)));
    // One byte is dropped for each trailing "=", here two, bringing 1,048,578 back to 1,048,576.
    for (size_t pad = text.size(); pad > 0 && text[pad - 1] == '=' && !out.empty(); --pad)
        out.pop_back();
    return out;
}

bool DecodesAsOpenSsl(benchmark::State& state)
{
    // Both decoders must give back the original megabyte before any decoding benchmark is timed.
    if (Base64Decode(Encoded()) != Data() || OpenSslDecoded() != Data()) {
        state.SkipWithError("ours and OpenSSL's do not both give the bytes back");
        return false;
    }
    return true;
}

// A fresh string each call.
void BM_Base64Decode(benchmark::State& state)
{
    if (!DecodesAsOpenSsl(state))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(Base64Decode(Encoded()));
    SetBytes(state, Data().size());
}
BENCHMARK(BM_Base64Decode);

// Into the caller's string, kept from call to call as OpenSSL's buffer is.
void BM_Base64DecodeIntoBuffer(benchmark::State& state)
{
    if (!DecodesAsOpenSsl(state))
        return;
    std::string out;
    for (auto _ : state) {
        benchmark::DoNotOptimize(TryBase64Decode(Encoded(), out));
        benchmark::DoNotOptimize(out.data());
    }
    // Checked after the loop, since only the last call's output is left in the reused string.
    if (out != Data())
        state.SkipWithError("the bytes do not come back");
    SetBytes(state, Data().size());
}
BENCHMARK(BM_Base64DecodeIntoBuffer);

void BM_Base64DecodeOpenSsl(benchmark::State& state)
{
    if (!DecodesAsOpenSsl(state))
        return;
    // 1,048,576 + 3 = 1,048,579 bytes, room for the 1,048,578 that EVP_DecodeBlock writes with the
    // padding's zero bytes.
    std::string out(Data().size() + 3, '\0');
    for (auto _ : state) {
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(Encoded().data()), int(Encoded().size()));
        benchmark::DoNotOptimize(out.data());
    }
    SetBytes(state, Data().size());
}
BENCHMARK(BM_Base64DecodeOpenSsl);

const int Ratios = [] {
    // The second and third names must equal the registered benchmark names, or the ratio has
    // nothing to pair.
    AddBenchRatio("MD5 / OpenSSL", "BM_Md5", "BM_Md5OpenSsl");
    AddBenchRatio("Base64 encoding / OpenSSL", "BM_Base64Encode", "BM_Base64EncodeOpenSsl");
    AddBenchRatio("Base64 decoding / OpenSSL", "BM_Base64Decode", "BM_Base64DecodeOpenSsl",
                  "at least 1x, though ours makes a fresh string each call");
    AddBenchRatio("Base64 decoding into the caller's string / OpenSSL", "BM_Base64DecodeIntoBuffer",
                  "BM_Base64DecodeOpenSsl", "at least 1x");
    return 0;
}();

} // namespace
