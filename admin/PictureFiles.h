#pragma once
// Pictures the printer windows open for their own display (the post-view's
// picture, the network monitor's background): bitmaps, JPEG and PNG pictures.
#include "platform/rtl/Types.h"

#include <cstdint>

class TPicture;

// Picture files are kept and opened as PNG too.
inline constexpr const char16_t* PngExtension = u".png";

// The extension of a wide file name, lower-cased, with its dot.
WideString LowerExtension(const WideString& fileName);

// The most pixels a picture may have (what the picture reader holds), and
// the message that a picture of `width` by `height` pixels has more.
int64_t LargestPicturePixels();
WideString PictureTooLargeText(int width, int height);

// The kind of picture the file's extension names, lower-cased, when one of
// the picture classes opens it; else throws Exception saying so, in the
// current language.
AnsiString CheckPictureClassKind(const WideString& fileName);

// Reads the picture file whole into `picture`, by its extension. Throws
// Exception with the reason, in the current language, when the file cannot be
// read or holds no picture; `picture` is then left as it was.
void LoadPictureFile(TPicture* picture, const WideString& fileName);
