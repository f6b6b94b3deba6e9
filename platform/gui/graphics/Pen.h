/*
 * Declares the pen as a graphics object with four Qt properties, each read and written through its
 * getter and setter, so a property write also goes through SetWidth's lower bound. Its two enums
 * are registered with Q_ENUM and repeated at namespace scope as constants, so callers can write
 * psSolid or pmXor without the class prefix.
 */
#pragma once
// TPen: the outline colour, width, style and raster mode of a canvas.
#include "platform/gui/graphics/Color.h"
#include "platform/gui/graphics/GraphicsObject.h"

class TPen : public TGraphicsObject {
    Q_OBJECT
public:
    enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
    // Q_ENUM makes the style names known to the meta-object system, which the Style property uses.
    Q_ENUM(TPenStyle)
    // The binary raster operations of the pen (R2_ codes minus one, in this order).
    enum TPenMode {
        pmBlack,
        pmWhite,
        pmNop,
        pmNot,
        pmCopy,
        pmNotCopy,
        pmMergePenNot,
        pmMaskPenNot,
        pmMergeNotPen,
        pmMaskNotPen,
        pmMerge,
        pmNotMerge,
        pmMask,
        pmNotMask,
        pmXor,
        pmNotXor
    };
    Q_ENUM(TPenMode)

private:
    Q_PROPERTY(int Color READ GetColor WRITE SetColor)
    Q_PROPERTY(int Width READ GetWidth WRITE SetWidth)
    Q_PROPERTY(TPenStyle Style READ GetStyle WRITE SetStyle)
    Q_PROPERTY(TPenMode Mode READ GetMode WRITE SetMode)

public:
    explicit TPen(QObject* parent = nullptr) : TGraphicsObject(parent) {}

    TColor GetColor() const { return Color; }
    void SetColor(TColor value);
    int GetWidth() const { return Width; }
    // Widths below 1 are taken as 1.
    void SetWidth(int value);
    TPenStyle GetStyle() const { return Style; }
    void SetStyle(TPenStyle value);
    TPenMode GetMode() const { return Mode; }
    void SetMode(TPenMode value);

    void Assign(TPersistent* Source) override;

private:
    // The defaults give a solid black line of width 1 drawn by copying, and width 1 is also the
    // least value SetWidth keeps.
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = psSolid;
    TPenMode Mode = pmCopy;
};

using TPenStyle = TPen::TPenStyle;
using TPenMode = TPen::TPenMode;
// Each constant equals the class's enumerator of the same name, so psSolid == TPen::psSolid.
inline constexpr TPenStyle psSolid = TPen::psSolid, psDash = TPen::psDash, psDot = TPen::psDot,
                           psDashDot = TPen::psDashDot, psDashDotDot = TPen::psDashDotDot,
                           psClear = TPen::psClear, psInsideFrame = TPen::psInsideFrame;
// The same for all sixteen raster modes, in the order of the enum.
inline constexpr TPenMode pmBlack = TPen::pmBlack, pmWhite = TPen::pmWhite, pmNop = TPen::pmNop,
                          pmNot = TPen::pmNot, pmCopy = TPen::pmCopy, pmNotCopy = TPen::pmNotCopy,
                          pmMergePenNot = TPen::pmMergePenNot, pmMaskPenNot = TPen::pmMaskPenNot,
                          pmMergeNotPen = TPen::pmMergeNotPen, pmMaskNotPen = TPen::pmMaskNotPen,
                          pmMerge = TPen::pmMerge, pmNotMerge = TPen::pmNotMerge, pmMask = TPen::pmMask,
                          pmNotMask = TPen::pmNotMask, pmXor = TPen::pmXor, pmNotXor = TPen::pmNotXor;
