#define ZX_USE_UTF8
#include "tests/platform/barcode/DecoderBackends.h"

#include <ZXing/ReadBarcode.h>

namespace barcodetest {

std::vector<TDecoded> DecodeZxing(const QImage& grey)
{
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::PDF417 | ZXing::BarcodeFormat::MaxiCode);
    hints.setTryHarder(true);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    std::vector<TDecoded> found;
    for (const ZXing::Result& r : ZXing::ReadBarcodes(view, hints)) {
        if (r.isValid())
            found.push_back({ZXing::ToString(r.format()), r.text()});
    }
    return found;
}

} // namespace barcodetest
