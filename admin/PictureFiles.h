#pragma once
// Pictures the printer windows open for their own display (the post-view's
// picture, the network monitor's background): bitmaps, JPEG and PNG pictures.
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Types.h"

#include <cstdint>
#include <exception>

class TPicture;

// Picture files are kept and opened as PNG too.
inline constexpr const char16_t* PngExtension = u".png";

// The extension of a wide file name, lower-cased, with its dot.
WideString LowerExtension(const WideString& fileName);

// The most pixels a picture may have (what the picture reader holds), and
// the message that a picture of `width` by `height` pixels has more.
int64_t LargestPicturePixels();
WideString PictureTooLargeText(int width, int height);

// A picture file that cannot be opened. `Reason` is the sentence the user
// reads, wide whatever the code page holds; Message is its 8-bit form.
class EPictureNotOpened : public Exception {
public:
    explicit EPictureNotOpened(const WideString& reason);
    const char* ClassName() const override { return "EPictureNotOpened"; }
    WideString Reason;
};

// Why a picture file could not be opened, as the user reads it.
WideString PictureErrorReason(const std::exception& error);

// The kind of picture the file's extension names, lower-cased, when one of
// the picture classes opens it; else throws EPictureNotOpened saying so, in the
// current language.
AnsiString CheckPictureClassKind(const WideString& fileName);

// Reads the picture file whole into `picture`, by its extension. Throws
// EPictureNotOpened with the reason, in the current language, when the file
// cannot be read or holds no picture; `picture` is then left as it was.
void LoadPictureFile(TPicture* picture, const WideString& fileName);
