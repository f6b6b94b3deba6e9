#pragma once
// TIcon: a Windows icon (".ico"); the first image of the file is the one
// drawn, with its transparency.
#include "platform/gui/graphics/Graphic.h"

#include <QIcon>

class TIcon : public TEncodedGraphic {
    Q_OBJECT
public:
    explicit TIcon(QObject* parent = nullptr) : TEncodedGraphic(parent) { Transparent = true; }

    void Draw(TCanvas* Canvas, const TRect& Rect) override;
    // Raises EInvalidGraphic "Icon image is not valid".
    size_t LoadFromMemory(const uint8_t* Data, size_t Size) override;
    // Every size the file holds, for window icons.
    QIcon ToQIcon() const;
};
