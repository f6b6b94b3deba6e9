/*
 * Reads every symbology zbar knows from a grey picture and returns each symbol's type name and
 * data; with bytes set, the data is left as the symbol carries it. The scanner and the image are
 * made, scanned once and destroyed within one call.
 */
#include "tests/platform/barcode/DecoderBackends.h"

#include <zbar.h>

namespace barcodetest {

std::vector<TDecoded> DecodeZbar(const QImage& grey, bool bytes)
{
    std::vector<unsigned char> pixels = PackedRows(grey);
    zbar::zbar_image_scanner_t* scanner = zbar::zbar_image_scanner_create();
    zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 1);
    // The data as the symbol carries it, not guessed into UTF-8.
    if (bytes)
        zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_NONE, zbar::ZBAR_CFG_BINARY, 1);
    // Code 39 in full ASCII, as "Code 39 Ascii" writes it.
    zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_CODE39, zbar::ZBAR_CFG_ASCII, 1);
    zbar::zbar_image_t* image = zbar::zbar_image_create();
    // Y800 is zbar's grey format of one byte per pixel.
    zbar::zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar::zbar_image_set_size(image, unsigned(grey.width()), unsigned(grey.height()));
    // With no cleanup handler zbar does not free the buffer; the vector owns it and outlives the
    // image, which is destroyed first.
    zbar::zbar_image_set_data(image, pixels.data(), pixels.size(), nullptr);
    std::vector<TDecoded> found;
    // No symbols, or a negative error result, both leave the list empty.
    if (zbar::zbar_scan_image(scanner, image) > 0) {
        for (const zbar::zbar_symbol_t* s = zbar::zbar_image_first_symbol(image); s;
             s = zbar::zbar_symbol_next(s)) {
            found.push_back(
                {zbar::zbar_get_symbol_name(zbar::zbar_symbol_get_type(s)),
                 std::string(zbar::zbar_symbol_get_data(s), zbar::zbar_symbol_get_data_length(s))});
        }
    }
    zbar::zbar_image_destroy(image);
    zbar::zbar_image_scanner_destroy(scanner);
    return found;
}

} // namespace barcodetest
