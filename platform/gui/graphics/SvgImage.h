#pragma once
// Pictures the program draws as SVG among its resources (":/icons/..."),
// rendered at the size a control shows them.
#include "platform/rtl/Types.h"

#include <QImage>

// The picture at `resourcePath` drawn into a transparent ARGB image of the
// given size, keeping its proportions and centred. A picture that cannot be
// read gives the transparent image alone.
QImage SvgImage(const AnsiString& resourcePath, int width, int height);
