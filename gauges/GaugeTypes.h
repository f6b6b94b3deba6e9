#pragma once
// The enumerations, value ranges and event types that the gauges share, with
// the names layouts use for their values ("Orientation = voHorizontal").
#include "platform/os/WinTypes.h"
#include "platform/rtl/Types.h"

#include <QObject>

#include <functional>

namespace GaugeTypes {
Q_NAMESPACE

enum TGaugeDrawStyle { dsOwnerDraw, dsNormal };
Q_ENUM_NS(TGaugeDrawStyle)
enum TGaugeTransparentMode { tmPixel, tmColor };
Q_ENUM_NS(TGaugeTransparentMode)
enum TGaugeTextAlignment {
    vtaLeft,
    vtaCenter,
    vtaRight,
    vtaTopLeft,
    vtaTop,
    vtaTopRight,
    vtaBottomLeft,
    vtaBottom,
    vtaBottomRight
};
Q_ENUM_NS(TGaugeTextAlignment)
enum TGaugeAlignment { vaLeftJustify, vaRightJustify, vaCenter };
Q_ENUM_NS(TGaugeAlignment)
// Also the direction of the meters (vertical: the value grows upward).
enum TGaugeOrientation { voVertical, voHorizontal };
Q_ENUM_NS(TGaugeOrientation)
enum TGaugeGradDirection { gdUpDown, gdUpDownHalf, gdLeftRight, gdLeftRightHalf, gdChord1, gdChord2 };
Q_ENUM_NS(TGaugeGradDirection)
enum TGaugeImageTextLayout { ImageLeft, ImageRight, ImageTop, ImageBottom };
Q_ENUM_NS(TGaugeImageTextLayout)
enum TGaugeTickMarks { tmNone, tmBoth, tmBottomRight, tmTopLeft };
Q_ENUM_NS(TGaugeTickMarks)
enum TGaugeProgressStyle { psBottomLeft, psTopRight };
Q_ENUM_NS(TGaugeProgressStyle)
enum TGaugeScrollDirection { sdRightToLeft, sdLeftToRight, sdTopToBottom, sdBottomToTop };
Q_ENUM_NS(TGaugeScrollDirection)
// The side of a meter's axis that its ticks, bands and labels take.
enum TGaugePosition { voAfter, voBefore };
Q_ENUM_NS(TGaugePosition)
enum TGaugeIndicatorShape { voLine, voBitmap, voTriangle };
Q_ENUM_NS(TGaugeIndicatorShape)
enum TGaugeScaleType { voLinear, voLogarithmic };
Q_ENUM_NS(TGaugeScaleType)

} // namespace GaugeTypes

using GaugeTypes::TGaugeAlignment;
using GaugeTypes::TGaugeDrawStyle;
using GaugeTypes::TGaugeGradDirection;
using GaugeTypes::TGaugeImageTextLayout;
using GaugeTypes::TGaugeIndicatorShape;
using GaugeTypes::TGaugeOrientation;
using GaugeTypes::TGaugePosition;
using GaugeTypes::TGaugeProgressStyle;
using GaugeTypes::TGaugeScaleType;
using GaugeTypes::TGaugeScrollDirection;
using GaugeTypes::TGaugeTextAlignment;
using GaugeTypes::TGaugeTickMarks;
using GaugeTypes::TGaugeTransparentMode;
// The meters' direction has the values and order of the orientation.
using TGaugeDirection = GaugeTypes::TGaugeOrientation;
using enum GaugeTypes::TGaugeDrawStyle;
using enum GaugeTypes::TGaugeTransparentMode;
using enum GaugeTypes::TGaugeTextAlignment;
using enum GaugeTypes::TGaugeAlignment;
using enum GaugeTypes::TGaugeOrientation;
using enum GaugeTypes::TGaugeGradDirection;
using enum GaugeTypes::TGaugeImageTextLayout;
using enum GaugeTypes::TGaugeTickMarks;
using enum GaugeTypes::TGaugeProgressStyle;
using enum GaugeTypes::TGaugeScrollDirection;
using enum GaugeTypes::TGaugePosition;
using enum GaugeTypes::TGaugeIndicatorShape;
using enum GaugeTypes::TGaugeScaleType;

// Value ranges of the gauges' properties.
inline constexpr int GaugeMaxInt = 2147483647;
inline constexpr int GaugeHoursMax = 23;
inline constexpr int GaugeMinutesMax = 59;
inline constexpr int GaugePercentMax = 100;

// The clock's events: the sender and the new hours, minutes or seconds.
using TGaugeHoursChangeEvent = std::function<void(TObject* Sender, WORD Hours)>;
using TGaugeMinutesChangeEvent = std::function<void(TObject* Sender, WORD Minutes)>;
using TGaugeSecondsChangeEvent = std::function<void(TObject* Sender, WORD Seconds)>;

// The version every gauge component reports.
inline constexpr const char* GaugeLibraryVersion = "1.0";
