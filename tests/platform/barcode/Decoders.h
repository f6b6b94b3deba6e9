#pragma once
// Real barcode readers over a grey picture: zbar for linear codes and QR,
// libdmtx for Data Matrix, ZXing for PDF417 and MaxiCode (zbar's PDF417
// reader does not decode), and the reader script (tools/barcode-reader) for
// MicroPDF417, which it reads as the bytes the symbol carries.
#include <QImage>

#include <optional>
#include <string>
#include <vector>

namespace barcodetest {

enum class TDecoder { Zbar, Dmtx, Zxing, Script };

struct TDecoded {
    std::string Format;
    std::string Text;
};

// Every symbol the decoder finds in the picture.
std::vector<TDecoded> Decode(TDecoder decoder, const QImage& image);

const char* DecoderName(TDecoder decoder);

// Why the reader script cannot read (its runtime or module not installed),
// or empty when it can: a test that reads with it asserts this first, so
// that a machine without it fails with the reason.
std::string ScriptReaderProblem();

// What the reader script finds in each picture, all read by one start of
// the script.
std::vector<std::vector<TDecoded>> DecodeWithScript(const std::vector<QImage>& pictures);

// Every symbol the decoder finds, its text the bytes the symbol carries (a
// code page's letters as they were encoded, not taken for UTF-8 or Latin-1).
// ZXing reads Code 128 here too, its bytes above 127 included.
std::vector<TDecoded> DecodeBytes(const QImage& image, TDecoder decoder = TDecoder::Zbar);

// A Codablock-F symbol read from a picture in two ways: each row on its own
// by ZXing, as a scanner that knows only Code 128 reads it, and the rows as
// one stream of symbol characters, as a Codablock-F scanner reads them (an
// FNC4 at a row's end marks the first character of the next row), its row
// indicators and its two check characters checked.
struct TCodablockFRead {
    // Each row's bytes without its row indicator; none for a row ZXing
    // cannot read.
    std::vector<std::optional<std::string>> Rows;
    // The text of the stream, without the check characters; empty with the
    // reason in StreamError when the stream does not read.
    std::string Stream;
    std::string StreamError;
};
TCodablockFRead ReadCodablockF(const QImage& image);

// The bytes the rows read alone carry one after the other, and whether
// every row was read: the text followed by the two check characters.
struct TCodablockFRowsText {
    std::string Bytes;
    bool EveryRowRead = false;
};
TCodablockFRowsText RowsText(const TCodablockFRead& read);

} // namespace barcodetest
