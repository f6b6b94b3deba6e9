#pragma once
// TFrameKnowledge: one item of the knowledge base in the Expert page's list:
// its section ("Item0001") and description. A click on the row or on either
// label shows the item's picture.
#include "widgets/controls/UniForms.h"

#include <functional>

class TUniLabel;

class TFrameKnowledge : public TUniFrame {
    Q_OBJECT
public:
    explicit TFrameKnowledge(TComponent* AOwner);

    static constexpr int RowHeight = 24;

    TUniLabel* _LabelItemNumber = nullptr;
    TUniLabel* _LabelDescription = nullptr;
    // The full path of the item's picture; empty when the base names none
    // inside its folder.
    AnsiString PictureFile;
    // Shows the row's picture; the window's.
    std::function<void(TFrameKnowledge* Row)> OnChoose;

    void FrameClick(TObject* Sender);
};
