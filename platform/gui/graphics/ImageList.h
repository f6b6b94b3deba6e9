#pragma once
// TImageList: pictures of one fixed size, kept with their masks, drawn by
// index; a bitmap wider than the list's width adds one picture per slice.
#include "platform/gui/graphics/Bitmap.h"
#include "platform/rtl/Component.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <vector>

class TImageList : public TComponent {
    Q_OBJECT
    Q_PROPERTY(int Width READ GetWidth WRITE SetWidth)
    Q_PROPERTY(int Height READ GetHeight WRITE SetHeight)
public:
    explicit TImageList(TComponent* AOwner = nullptr);

    int GetWidth() const { return Width; }
    int GetHeight() const { return Height; }
    // Changing the size empties the list, as on the class library.
    void SetWidth(int value);
    void SetHeight(int value);
    int Count() const { return int(Images.size()); }

    // Mask: 1-bit or any bitmap whose white pixels are transparent; none
    // makes the picture opaque. Returns the index of the first picture added.
    int Add(TBitmap* Image, TBitmap* Mask);
    // The pixels of MaskColor are transparent.
    int AddMasked(TBitmap* Image, TColor MaskColor);
    // A Qt image (its alpha channel is the mask), e.g. from the resources.
    int AddImage(const QImage& Image);
    // A picture drawn from an icon (a vector one stays sharp): whatever it is
    // drawn on, it is rendered anew at the list's size times that surface's
    // device pixel ratio, and greyed by the icon itself when disabled.
    int AddIcon(const QIcon& Icon);
    // The picture at the list's size for a surface of this device pixel ratio.
    QPixmap IconPixmap(int Index, qreal DevicePixelRatio, bool Enabled = true) const;
    void Replace(int Index, TBitmap* Image, TBitmap* Mask);
    void Delete(int Index);
    void Clear();

    // A disabled picture is drawn greyed and engraved.
    void Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled = true);
    // The picture on the list's background colour (clBtnFace when none).
    void GetBitmap(int Index, TBitmap* Image);
    QImage Picture(int Index) const;

    TColor BkColor = clNone;
    TNotifyEvent OnChange;

    // In a layout the pictures are the binary value "Bitmap": one PNG strip,
    // the pictures side by side, their masks its alpha channel.
    void DefineProperties(TFiler* Filer) override;

private:
    void CheckIndex(int Index) const;
    int AddSlices(const QImage& argb);
    void Changed();

    int Width = 16;
    int Height = 16;
    std::vector<QImage> Images; // ARGB, Width x Height
    std::vector<QIcon> Icons;   // beside Images; null for pictures given as pixels
};
