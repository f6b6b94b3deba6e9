#include "tests/platform/barcode/Decoders.h"

#include "tests/platform/barcode/DecoderBackends.h"

namespace barcodetest {

std::vector<unsigned char> PackedRows(const QImage& grey)
{
    std::vector<unsigned char> pixels(size_t(grey.width()) * size_t(grey.height()));
    for (int y = 0; y < grey.height(); ++y)
        std::copy_n(grey.constScanLine(y), grey.width(), pixels.begin() + ptrdiff_t(y) * grey.width());
    return pixels;
}

std::vector<TDecoded> Decode(TDecoder decoder, const QImage& image)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    switch (decoder) {
    case TDecoder::Zbar:
        return DecodeZbar(grey);
    case TDecoder::Dmtx:
        return DecodeDmtx(grey);
    case TDecoder::Zxing:
        return DecodeZxing(grey);
    }
    return {};
}

std::vector<TDecoded> DecodeBytes(const QImage& image, TDecoder decoder)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    switch (decoder) {
    case TDecoder::Zbar:
        return DecodeZbar(grey, true);
    case TDecoder::Dmtx:
        // libdmtx gives the bytes as they stand.
        return DecodeDmtx(grey);
    case TDecoder::Zxing:
        return DecodeZxing(grey, true);
    }
    return {};
}

const char* DecoderName(TDecoder decoder)
{
    switch (decoder) {
    case TDecoder::Zbar:
        return "zbar";
    case TDecoder::Dmtx:
        return "libdmtx";
    case TDecoder::Zxing:
        return "ZXing";
    }
    return "";
}

} // namespace barcodetest
