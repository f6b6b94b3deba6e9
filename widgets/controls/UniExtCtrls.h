#pragma once
// The panel with a wide caption it paints itself, the control bar with a
// wide hint, and the graphic controls shape, paint box, image, bevel and
// splitter with wide hints. The image
// holds its picture as a TUniPicture, which reads files with wide names.
#include "platform/gui/stdctrls/Bevel.h"
#include "platform/gui/stdctrls/ControlBar.h"
#include "platform/gui/stdctrls/Image.h"
#include "platform/gui/stdctrls/PaintBox.h"
#include "platform/gui/stdctrls/Panel.h"
#include "platform/gui/stdctrls/Shape.h"
#include "platform/gui/stdctrls/Splitter.h"
#include "widgets/controls/UniWide.h"
#include "widgets/core/UniGraphics.h"

class TUniShape : public TUniWide<TShape> {
    Q_OBJECT
    Q_PROPERTY(std::u16string Hint READ GetHint WRITE SetHint)
public:
    explicit TUniShape(TComponent* AOwner) : TUniWide<TShape>(AOwner) {}
};

class TUniPaintBox : public TUniWide<TPaintBox> {
    Q_OBJECT
    Q_PROPERTY(std::u16string Hint READ GetHint WRITE SetHint)
public:
    explicit TUniPaintBox(TComponent* AOwner) : TUniWide<TPaintBox>(AOwner) {}
};

class TUniImage : public TUniWide<TImage> {
    Q_OBJECT
    Q_PROPERTY(std::u16string Hint READ GetHint WRITE SetHint)
    Q_PROPERTY(TPicture* Picture READ GetPicture WRITE SetPicture)
public:
    // The picture is a TUniPicture that keeps the image's change handler.
    explicit TUniImage(TComponent* AOwner);
    TUniPicture* GetPicture() const { return static_cast<TUniPicture*>(Picture); }
    void SetPicture(TPicture* Value) { Picture->Assign(Value); }
};

class TUniBevel : public TUniWide<TBevel> {
    Q_OBJECT
    Q_PROPERTY(std::u16string Hint READ GetHint WRITE SetHint)
public:
    explicit TUniBevel(TComponent* AOwner) : TUniWide<TBevel>(AOwner) {}
};

class TUniSplitter : public TUniWide<TSplitter> {
    Q_OBJECT
    Q_PROPERTY(std::u16string Hint READ GetHint WRITE SetHint)
public:
    explicit TUniSplitter(TComponent* AOwner) : TUniWide<TSplitter>(AOwner) {}
};

class TUniCustomPanel : public TUniWinWide<TCustomPanel> {
    Q_OBJECT
    Q_PROPERTY(std::u16string Caption READ GetCaption WRITE SetCaption)
    Q_PROPERTY(std::u16string Hint READ GetHint WRITE SetHint)
public:
    explicit TUniCustomPanel(TComponent* AOwner) : TUniWinWide<TCustomPanel>(AOwner) {}

protected:
    WideString CaptionText() override { return GetCaption(); }
};

class TUniPanel : public TUniCustomPanel {
    Q_OBJECT
public:
    explicit TUniPanel(TComponent* AOwner) : TUniCustomPanel(AOwner) {}
};

class TUniCustomControlBar : public TUniWinWide<TCustomControlBar> {
    Q_OBJECT
    Q_PROPERTY(std::u16string Hint READ GetHint WRITE SetHint)
public:
    explicit TUniCustomControlBar(TComponent* AOwner) : TUniWinWide<TCustomControlBar>(AOwner) {}
};

class TUniControlBar : public TUniCustomControlBar {
    Q_OBJECT
public:
    explicit TUniControlBar(TComponent* AOwner) : TUniCustomControlBar(AOwner) {}
};
