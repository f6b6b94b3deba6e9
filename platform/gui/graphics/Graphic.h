#pragma once
// TGraphic: the base of the picture classes (bitmap, JPEG, icon): a size, a
// way to draw itself on a canvas, and file and memory I/O in its format.
#include "platform/gui/graphics/Geometry.h"
#include "platform/rtl/Persistent.h"

#include <QByteArray>
#include <QImage>

class TCanvas;
class TStream;

class TGraphic : public TPersistent {
    Q_OBJECT
public:
    explicit TGraphic(QObject* parent = nullptr) : TPersistent(parent) {}

    virtual bool Empty() const = 0;
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    virtual void SetWidth(int value) = 0;
    virtual void SetHeight(int value) = 0;
    virtual bool GetTransparent() const { return Transparent; }
    virtual void SetTransparent(bool value);
    bool GetModified() const { return Modified; }
    void SetModified(bool value);

    // Draws the whole picture scaled into Rect.
    virtual void Draw(TCanvas* Canvas, const TRect& Rect) = 0;

    // Reads the picture from the start of Data; returns the bytes it used.
    // Raises EInvalidGraphic for data it cannot read.
    virtual size_t LoadFromMemory(const uint8_t* Data, size_t Size) = 0;
    virtual QByteArray SaveToMemory() const = 0;
    // The pixels as a Qt image (null when empty); what other pictures take
    // when this one is assigned to them.
    virtual QImage ToQImage() const = 0;
    // Whole files; EFOpenError / EFCreateError when a file cannot be opened,
    // and a failed save leaves the old file as it was.
    virtual void LoadFromFile(const AnsiString& FileName);
    // From the stream's position; afterwards it stands just past the picture.
    void LoadFromStream(TStream* Stream);
    void SaveToStream(TStream* Stream);
    virtual void SaveToFile(const AnsiString& FileName);

    TNotifyEvent OnChange;

    // In a layout the picture is the binary value "Data": its file data
    // (a bitmap's preceded by their size).
    void DefineProperties(TFiler* Filer) override;
    virtual void ReadData(TStream* Stream);
    virtual void WriteData(TStream* Stream);

protected:
    virtual void Changed();

    bool Transparent = false;
    bool Modified = false;
};

// A picture kept as the file data it was read from and the pixels decoded
// from it (JPEG, icon): it keeps its size and saves the data unchanged.
class TEncodedGraphic : public TGraphic {
    Q_OBJECT
public:
    explicit TEncodedGraphic(QObject* parent = nullptr) : TGraphic(parent) {}

    bool Empty() const override { return Pixels.isNull(); }
    int GetWidth() const override { return Pixels.width(); }
    int GetHeight() const override { return Pixels.height(); }
    void SetWidth(int) override {}
    void SetHeight(int) override {}
    QByteArray SaveToMemory() const override { return Data; }
    QImage ToQImage() const override { return Pixels; }
    // Takes the data and pixels of a picture of the same class.
    void Assign(TPersistent* Source) override;

protected:
    void Decoded(const uint8_t* data, size_t size, const QImage& pixels);

    QByteArray Data;
    QImage Pixels;
};

// Reads a whole file given with "\" or "/" separators; raises EFOpenError.
QByteArray ReadGraphicFile(const AnsiString& FileName);
// Writes through a temporary file and a rename; raises EFCreateError.
void WriteGraphicFile(const AnsiString& FileName, const QByteArray& Data);
