/*
 * Reads PDF417 and MaxiCode, plus Code 128 when bytes is set, from a grey picture of one byte per
 * pixel, keeping only valid results; with bytes set each result carries its raw bytes, otherwise
 * its text.
 */
#define ZX_USE_UTF8
#include "tests/platform/barcode/DecoderBackends.h"

#include <ZXing/ReadBarcode.h>

namespace barcodetest {

std::vector<TDecoded> DecodeZxing(const QImage& grey, bool bytes)
{
    ZXing::DecodeHints hints;
    ZXing::BarcodeFormats formats = ZXing::BarcodeFormat::PDF417 | ZXing::BarcodeFormat::MaxiCode;
    if (bytes)
        formats |= ZXing::BarcodeFormat::Code128;
    hints.setFormats(formats);
    hints.setTryHarder(true);
    // The row stride comes from the image, so rows with padding are read correctly.
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    std::vector<TDecoded> found;
    for (const ZXing::Result& r : ZXing::ReadBarcodes(view, hints)) {
        if (!r.isValid())
            continue;
        const ZXing::ByteArray& raw = r.bytes();
        found.push_back(
            {ZXing::ToString(r.format()), bytes ? std::string(raw.begin(), raw.end()) : r.text()});
    }
    return found;
}

} // namespace barcodetest
