#pragma once
// TFormSizeShape: "Size shape". The position and size of the current object
// as numbers: the caller fills it from a copy of the object's record, shows
// it, and applies the values whose change marks are set, in the order X, Y,
// width, height, line width.
#include "label/ObjectProperties.h"
#include "widgets/controls/UniForms.h"

#include <array>

class TEdit;
class TImage;
class TLabel;
class TUniButton;

class TFormSizeShape : public TUniForm {
    Q_OBJECT
public:
    explicit TFormSizeShape(TComponent* AOwner);

    TEdit* _EditX = nullptr;
    TEdit* _EditY = nullptr;
    TEdit* _EditWidth = nullptr;
    TEdit* _EditHeight = nullptr;
    TEdit* _EditLineWidth = nullptr;
    TEdit* _EditRadius = nullptr;
    TUniButton* ButtonAboutOK = nullptr;
    TUniButton* ButtonCancel = nullptr;

    // The change marks, in this order.
    enum TMark { cmX, cmY, cmWidth, cmHeight, cmLineWidth, MarkCount };
    std::array<uint8_t, MarkCount> Changed{};

    // Shows the boxes the object's type has and fills them.
    void SetupSizeShape(ObjectProperties object);
    // Applies the marked values to a record through its setters.
    void ApplySizeShape(ObjectProperties& object);

    void _EditRadiusChange(TObject* Sender);
    void ButtonAboutOKClick(TObject* Sender);

private:
    void ShowBox(TEdit* box, bool visible);
    std::array<TEdit*, 6> Boxes{};
    // The picture and caption beside each box.
    std::array<TImage*, 6> Pictures{};
    std::array<TLabel*, 6> Captions{};
    bool Filling = false;
};

extern TFormSizeShape* FormSizeShape;
