/*
 * Reads at most one Data Matrix symbol from a greyscale picture with libdmtx. The rows go to
 * libdmtx as 8-bit pixels, and only the first region found within the time bound is decoded. An
 * unreadable picture gives an empty vector.
 */
#include "tests/platform/barcode/DecoderBackends.h"

#include <dmtx.h>

namespace barcodetest {

namespace {

// A bound on libdmtx's search, so a picture it cannot read ends the case.
constexpr long DmtxTimeoutMs = 5000;

} // namespace

std::vector<TDecoded> DecodeDmtx(const QImage& grey)
{
    std::vector<unsigned char> pixels = PackedRows(grey);
    std::vector<TDecoded> found;
    DmtxImage* image = dmtxImageCreate(pixels.data(), grey.width(), grey.height(), DmtxPack8bppK);
    // Scale 1: libdmtx searches the picture at its full size.
    DmtxDecode* decode = dmtxDecodeCreate(image, 1);
    DmtxTime timeout = dmtxTimeAdd(dmtxTimeNow(), DmtxTimeoutMs);
    // Only the first region is decoded, so a picture holding two symbols still yields at most one
    // result.
    if (DmtxRegion* region = dmtxRegionFindNext(decode, &timeout)) {
        if (DmtxMessage* message = dmtxDecodeMatrixRegion(decode, region, DmtxUndefined)) {
            // The length comes from outputIdx, not from a terminator, so decoded bytes that
            // include zeros are kept whole.
            found.push_back({"DataMatrix", std::string(reinterpret_cast<const char*>(message->output),
                                                       size_t(message->outputIdx))});
            dmtxMessageDestroy(&message);
        }
        dmtxRegionDestroy(&region);
    }
    dmtxDecodeDestroy(&decode);
    dmtxImageDestroy(&image);
    return found;
}

} // namespace barcodetest
