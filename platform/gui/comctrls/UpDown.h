#pragma once
// TUpDown: two arrow buttons that step Position between Min and Max
// (wrapping round with Wrap). With an Associate (an edit) the up-down
// stands at the edit's side, writes each new position into it, and reads
// the position back from what the edit holds, as the system's up-down
// control does with its buddy window.
#include "platform/gui/controls/WinControl.h"

class TCustomUpDown : public TWinControl {
    Q_OBJECT
public:
    enum TUDAlignButton { udLeft, udRight };
    Q_ENUM(TUDAlignButton)
    enum TUDOrientation { udHorizontal, udVertical };
    Q_ENUM(TUDOrientation)
    enum TUDBtnType { btNext, btPrev };
    Q_ENUM(TUDBtnType)

private:
    Q_PROPERTY(TWinControl* Associate READ GetAssociate WRITE SetAssociate)
    Q_PROPERTY(TUDAlignButton AlignButton READ GetAlignButton WRITE SetAlignButton)
    Q_PROPERTY(TUDOrientation Orientation READ GetOrientation WRITE SetOrientation)
    Q_PROPERTY(int Min READ GetMin WRITE SetMin)
    Q_PROPERTY(int Max READ GetMax WRITE SetMax)
    Q_PROPERTY(int Increment READ GetIncrement WRITE SetIncrement)
    Q_PROPERTY(int Position READ GetPosition WRITE SetPosition)
    Q_PROPERTY(bool Wrap MEMBER Wrap)
    Q_PROPERTY(bool ArrowKeys MEMBER ArrowKeys)
    Q_PROPERTY(bool Thousands MEMBER Thousands)

public:
    explicit TCustomUpDown(TComponent* AOwner);

    TWinControl* GetAssociate() const { return Associate; }
    void SetAssociate(TWinControl* Value);
    TUDAlignButton GetAlignButton() const { return AlignButton; }
    void SetAlignButton(TUDAlignButton Value);
    TUDOrientation GetOrientation() const { return Orientation; }
    void SetOrientation(TUDOrientation Value);
    int GetMin() const { return Min; }
    void SetMin(int Value);
    int GetMax() const { return Max; }
    void SetMax(int Value);
    int GetIncrement() const { return Increment; }
    void SetIncrement(int Value) { Increment = Value; }
    // With an Associate: what it holds, when that is a number in the range.
    int GetPosition();
    void SetPosition(int Value);
    bool Wrap = false;
    bool ArrowKeys = true;
    bool Thousands = true;

    // Steps as a click on the arrow does; the control's own Click stays.
    using TWinControl::Click;
    void Click(TUDBtnType Button);
    using TUDClickEvent = std::function<void(TObject* Sender, TUDBtnType Button)>;
    using TUDChangingEvent = std::function<void(TObject* Sender, bool& AllowChange)>;
    TUDClickEvent OnClick;
    TUDChangingEvent OnChanging;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    NOTIFIED_OF_REMOVALS_ONLY(TCustomUpDown);
    virtual bool CanChange();
    // Puts the up-down at its associate's side and shows the position there.
    void PlaceBesideAssociate();
    void ShowPositionInAssociate();

private:
    void UpdateWidget();
    TWinControl* Associate = nullptr;
    TUDAlignButton AlignButton = udRight;
    TUDOrientation Orientation = udVertical;
    int Min = 0;
    int Max = 100;
    int Increment = 1;
    int Position = 0;
};

using TUDBtnType = TCustomUpDown::TUDBtnType;
inline constexpr TUDBtnType btNext = TCustomUpDown::btNext, btPrev = TCustomUpDown::btPrev;

class TUpDown : public TCustomUpDown {
    Q_OBJECT
public:
    explicit TUpDown(TComponent* AOwner) : TCustomUpDown(AOwner) {}
};
