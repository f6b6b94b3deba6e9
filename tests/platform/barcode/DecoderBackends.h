#pragma once
// Helpers the three readers share, and each reader in its own file: their
// headers define names that clash with one another.
#include "tests/platform/barcode/Decoders.h"

namespace barcodetest {

// Rows packed without padding, as zbar and libdmtx want them.
std::vector<unsigned char> PackedRows(const QImage& grey);

std::vector<TDecoded> DecodeZbar(const QImage& grey, bool bytes = false);
std::vector<TDecoded> DecodeDmtx(const QImage& grey);
std::vector<TDecoded> DecodeZxing(const QImage& grey, bool bytes = false);
std::vector<TDecoded> DecodeScript(const QImage& grey);

} // namespace barcodetest
