#pragma once
// The image control of a label object. It paints what its object shows
// straight onto the label window's surface, only the part being painted
// (ObjectPainter.h), instead of a picture of its own size.
#include "platform/gui/stdctrls/Image.h"

#include <memory>

struct TLaidOutText;

class TObjectImage : public TImage {
    Q_OBJECT
public:
    explicit TObjectImage(TComponent* AOwner) : TImage(AOwner) {}

    // A text object's layout, from which its visible part is drawn.
    std::shared_ptr<const TLaidOutText> TextLayout;

protected:
    void Paint() override;
};
