#pragma once
// Real barcode readers over a grey picture: zbar for linear codes and QR,
// libdmtx for Data Matrix, ZXing for PDF417 and MaxiCode (zbar's PDF417
// reader does not decode).
#include <QImage>

#include <string>
#include <vector>

namespace barcodetest {

enum class TDecoder { Zbar, Dmtx, Zxing };

struct TDecoded {
    std::string Format;
    std::string Text;
};

// Every symbol the decoder finds in the picture.
std::vector<TDecoded> Decode(TDecoder decoder, const QImage& image);

const char* DecoderName(TDecoder decoder);

// Every symbol the decoder finds, its text the bytes the symbol carries (a
// code page's letters as they were encoded, not taken for UTF-8 or Latin-1).
// ZXing reads Code 128 here too, its bytes above 127 included.
std::vector<TDecoded> DecodeBytes(const QImage& image, TDecoder decoder = TDecoder::Zbar);

// The data of a Codablock-F symbol as ZXing reads it: its rows are Code 128
// symbols, each read on its own, their bytes from the top row down without
// the row indicator each begins with. The last row ends in the symbol's
// padding and check characters; a row ZXing cannot read is left out.
std::string CodablockFRows(const QImage& image);

} // namespace barcodetest
