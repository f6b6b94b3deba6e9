/*
 * The properties map onto plain getters and setters over protected fields, and the setters in
 * Panel.cpp keep painting and the children's layout in step. A new panel shows a centered caption
 * inside one raised bevel of width 1, with no inner bevel and no border.
 */
#pragma once
// TCustomPanel and TPanel: a control with raised or lowered bevels, a border
// and a caption, usually holding other controls.
#include "platform/gui/controls/CustomControl.h"
#include "platform/gui/controls/GuiTypes.h"

class TCustomPanel : public TCustomControl {
    Q_OBJECT
    Q_PROPERTY(std::string Caption READ GetCaption WRITE SetCaption)
    Q_PROPERTY(GuiTypes::TAlignment Alignment READ GetAlignment WRITE SetAlignment)
    Q_PROPERTY(GuiTypes::TBevelCut BevelInner READ GetBevelInner WRITE SetBevelInner)
    Q_PROPERTY(GuiTypes::TBevelCut BevelOuter READ GetBevelOuter WRITE SetBevelOuter)
    Q_PROPERTY(int BevelWidth READ GetBevelWidth WRITE SetBevelWidth)
    Q_PROPERTY(int BorderWidth READ GetBorderWidth WRITE SetBorderWidth)
    Q_PROPERTY(GuiTypes::TFormBorderStyle BorderStyle READ GetBorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(bool FullRepaint MEMBER FullRepaint)
public:
    explicit TCustomPanel(TComponent* AOwner);

    TAlignment GetAlignment() const { return Alignment; }
    void SetAlignment(TAlignment Value);
    TBevelCut GetBevelInner() const { return BevelInner; }
    void SetBevelInner(TBevelCut Value);
    TBevelCut GetBevelOuter() const { return BevelOuter; }
    void SetBevelOuter(TBevelCut Value);
    int GetBevelWidth() const { return BevelWidth; }
    void SetBevelWidth(int Value);
    int GetBorderWidth() const { return BorderWidth; }
    void SetBorderWidth(int Value);
    TBorderStyle GetBorderStyle() const { return BorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    bool FullRepaint = true;

    // The area children align in: inside the border and every bevel that is not bvNone.
    void AdjustClientRect(TRect& Rect) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
    // The caption painted; the Unicode layer gives its wide caption here.
    virtual WideString CaptionText();
    void Dispatch(TMessage& Message) override;
    // Paint turns this into DT_LEFT, DT_CENTER or DT_RIGHT for the caption.
    TAlignment Alignment = taCenter;
    TBevelCut BevelInner = bvNone;
    TBevelCut BevelOuter = bvRaised;
    // The width, per side, of each bevel that is not bvNone.
    int BevelWidth = 1;
    int BorderWidth = 0;
    // Only bsSingle adds a border, and changing this value rebuilds the window.
    TBorderStyle BorderStyle = bsNone;
};

class TPanel : public TCustomPanel {
    Q_OBJECT
public:
    explicit TPanel(TComponent* AOwner) : TCustomPanel(AOwner) {}
};
