#include "platform/gui/graphics/JpegImage.h"

#include "platform/gui/graphics/Canvas.h"

#include "platform/rtl/Exceptions.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

namespace {

struct ErrorManager {
    jpeg_error_mgr pub;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void OnError(j_common_ptr info)
{
    auto* err = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, err->message);
    longjmp(err->jump, 1);
}

// libjpeg only warns when the data ends early and pads the rest of the
// picture with grey; a cut file is refused instead.
void OnMessage(j_common_ptr info, int level)
{
    if (level >= 0 || info->err->msg_code != JWRN_JPEG_EOF)
        return;
    auto* err = reinterpret_cast<ErrorManager*>(info->err);
    snprintf(err->message, sizeof err->message, "the file ends before the picture does");
    longjmp(err->jump, 1);
}

// Called by libjpeg as it works through the data: a progressive file of
// endless scans (each a pass over the whole picture) is stopped early.
void OnProgress(j_common_ptr info)
{
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (!info->is_decompressor || decompress->input_scan_number <= JpegMaxScans)
        return;
    auto* err = reinterpret_cast<ErrorManager*>(info->err);
    snprintf(err->message, sizeof err->message, "the picture has more than %d scans", JpegMaxScans);
    longjmp(err->jump, 1);
}

// Decodes into out (allocated by the caller's callback once the size is
// known). Only plain C objects live here, so that libjpeg's long jump over
// this frame is safe. Returns false with err->message filled on failure.
template <class Allocate> bool Decode(const uint8_t* data, size_t size, ErrorManager* err, Allocate allocate)
{
    jpeg_decompress_struct info;
    info.err = jpeg_std_error(&err->pub);
    err->pub.error_exit = OnError;
    err->pub.emit_message = OnMessage;
    err->message[0] = 0;
    if (setjmp(err->jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_progress_mgr progress{};
    progress.progress_monitor = OnProgress;
    info.progress = &progress;
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    if (info.image_width > JDIMENSION(JpegMaxSide) || info.image_height > JDIMENSION(JpegMaxSide) ||
        qint64(info.image_width) * info.image_height > JpegMaxPixels) {
        snprintf(err->message, sizeof err->message,
                 "the picture is %u x %u pixels; a picture may be at most %d pixels wide or high and %lld "
                 "pixels in all",
                 unsigned(info.image_width), unsigned(info.image_height), JpegMaxSide,
                 static_cast<long long>(JpegMaxPixels));
        jpeg_destroy_decompress(&info);
        return false;
    }
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&info);
    uint8_t* row0 = nullptr;
    size_t stride = 0;
    if (!allocate(int(info.output_width), int(info.output_height), row0, stride)) {
        snprintf(err->message, sizeof err->message, "Picture too large");
        jpeg_destroy_decompress(&info);
        return false;
    }
    // One scratch row for the decoder's own layout (3 or 4 bytes a pixel).
    JSAMPARRAY scratch = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                   info.output_width * 4, 1);
    while (info.output_scanline < info.output_height) {
        const JDIMENSION y = info.output_scanline;
        jpeg_read_scanlines(&info, scratch, 1);
        uint8_t* out = row0 + stride * y;
        const uint8_t* in = scratch[0];
        for (JDIMENSION x = 0; x < info.output_width; ++x) {
            if (cmyk) {
                // Adobe writes CMYK inverted: the bytes are already 255 - ink.
                const unsigned k = in[4 * x + 3];
                out[3 * x] = uint8_t(in[4 * x + 2] * k / 255);
                out[3 * x + 1] = uint8_t(in[4 * x + 1] * k / 255);
                out[3 * x + 2] = uint8_t(in[4 * x] * k / 255);
            } else {
                out[3 * x] = in[3 * x + 2];
                out[3 * x + 1] = in[3 * x + 1];
                out[3 * x + 2] = in[3 * x];
            }
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

size_t TJPEGImage::LoadFromMemory(const uint8_t* Bytes, size_t Size)
{
    if (!Bytes || Size < 4 || Bytes[0] != 0xFF || Bytes[1] != 0xD8)
        throw EInvalidGraphic("JPEG error #53");
    QImage image;
    ErrorManager err;
    const bool ok = Decode(Bytes, Size, &err, [&](int w, int h, uint8_t*& row0, size_t& stride) {
        if (w <= 0 || h <= 0 || w > JpegMaxSide || h > JpegMaxSide || qint64(w) * h > JpegMaxPixels)
            return false;
        image = QImage(w, h, QImage::Format_BGR888);
        if (image.isNull())
            return false;
        row0 = image.bits();
        stride = size_t(image.bytesPerLine());
        return true;
    });
    if (!ok)
        throw EInvalidGraphic(std::string("JPEG error: ") + err.message);
    Decoded(Bytes, Size, image);
    return Size;
}

void TJPEGImage::Draw(TCanvas* Canvas, const TRect& Rect)
{
    if (!Canvas || Pixels.isNull())
        return;
    Canvas->StretchBltImage(Rect, Pixels, TRect(0, 0, Pixels.width(), Pixels.height()), Canvas->CopyMode);
}
