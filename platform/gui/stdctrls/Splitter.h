#pragma once
// TSplitter: a bar between aligned controls; dragging it resizes the control
// it borders (the one aligned to the same side right before it), within
// MinSize and the room the parent's other aligned controls leave.
#include "platform/gui/controls/GraphicControl.h"

class TSplitter : public TGraphicControl {
    Q_OBJECT
public:
    enum TResizeStyle { rsNone, rsLine, rsUpdate, rsPattern };
    Q_ENUM(TResizeStyle)

private:
    Q_PROPERTY(int MinSize READ GetMinSize WRITE SetMinSize)
    Q_PROPERTY(bool AutoSnap MEMBER AutoSnap)
    Q_PROPERTY(bool Beveled READ GetBeveled WRITE SetBeveled)
    Q_PROPERTY(TResizeStyle ResizeStyle MEMBER ResizeStyle)

public:
    using TCanResizeEvent = std::function<void(TObject* Sender, int& NewSize, bool& Accept)>;

    explicit TSplitter(TComponent* AOwner);

    int GetMinSize() const { return MinSize; }
    void SetMinSize(int Value) { MinSize = Value > 0 ? Value : 1; }
    bool GetBeveled() const { return Beveled; }
    void SetBeveled(bool Value);
    bool AutoSnap = true;
    TResizeStyle ResizeStyle = rsPattern;

    TCanResizeEvent OnCanResize;
    TNotifyEvent OnMoved;
    TNotifyEvent OnPaint;

    void RequestAlign() override;
    // The control the splitter resizes (nullptr when none borders it).
    TControl* FindControl();

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    using TGraphicControl::CanResize;
    virtual bool CanResize(int& NewSize);

private:
    void CalcSplitSize(int X, int Y, int& NewSize, int& Split);
    bool DoCanResize(int& NewSize);
    void UpdateControlSize();
    void DrawLine();
    void StopSizing();
    int MinSize = 30;
    bool Beveled = false;
    TControl* Control = nullptr;
    TPoint DownPos;
    int MaxSize = 0;
    int NewSize = 0;
    int OldSize = -1;
    int Split = 0;
    bool LineVisible = false;
    TPoint LinePos;
};
