#pragma once
// TCustomControlBar and TControlBar: a bar whose controls are bands in rows
// RowSize pixels high. Each band is its control with a frame and a grabber
// on its left; the user drags a band by its grabber along its row or into
// another (a new row below the last one too). Bands of one row never
// overlap: a band that would is pushed right of the one before it, and rows
// left empty close up. With AutoSize the bar is as high as its rows.
#include "platform/gui/controls/CustomControl.h"

class TCustomControlBar : public TCustomControl {
    Q_OBJECT
    Q_PROPERTY(int RowSize READ GetRowSize WRITE SetRowSize)
    Q_PROPERTY(bool RowSnap READ GetRowSnap WRITE SetRowSnap)
    Q_PROPERTY(bool AutoDrag MEMBER AutoDrag)
    Q_PROPERTY(bool AutoDock MEMBER AutoDock)
public:
    enum TBandPaintOption : unsigned { bpoGrabber = 1, bpoFrame = 2 };
    using TBandPaintOptions = unsigned;
    using TBandDragEvent = std::function<void(TObject* Sender, TControl* Control, bool& Drag)>;
    // Insets: the room around the control (the grabber on the left);
    // PreferredSize: the band's width (0: the control's); RowCount: rows the
    // band takes.
    using TBandInfoEvent = std::function<void(TObject* Sender, TControl* Control, TRect& Insets,
                                              int& PreferredSize, int& RowCount)>;
    using TBandMoveEvent = std::function<void(TObject* Sender, TControl* Control, TRect& ARect)>;
    using TBandPaintEvent = std::function<void(TObject* Sender, TControl* Control, TCanvas* Canvas,
                                               TRect& ARect, TBandPaintOptions& Options)>;

    explicit TCustomControlBar(TComponent* AOwner);

    int GetRowSize() const { return RowSize; }
    void SetRowSize(int Value);
    bool GetRowSnap() const { return RowSnap; }
    void SetRowSnap(bool Value);
    // Bands can be dragged by their grabbers.
    bool AutoDrag = true;
    // Controls dropped on the bar become bands.
    bool AutoDock = true;

    // The band of a control (frame and grabber included), in client
    // coordinates; empty for a control that is no band.
    TRect BandRect(TControl* Control);
    // The row a band stands in, from 0 (-1 for none).
    int BandRow(TControl* Control);
    // Lays the bands out again.
    void LayoutBands();
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void Loaded() override;

    TBandDragEvent OnBandDrag;
    TBandInfoEvent OnBandInfo;
    TBandMoveEvent OnBandMove;
    TBandPaintEvent OnBandPaint;
    TNotifyEvent OnPaint;

    // Width of the grabber and the frame around a band's control.
    static constexpr int GrabberSize = 11;
    static constexpr int FrameSize = 2;

protected:
    void Paint() override;
    void Dispatch(TMessage& Message) override;
    bool CanAutoSize(int& NewWidth, int& NewHeight) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    // Draws a band's frame and grabber as Options say.
    virtual void PaintBand(TCanvas* Canvas, const TRect& Rect, TBandPaintOptions Options);

private:
    struct TBand {
        TControl* Control;
        TRect Insets;
        int Width;
        int Rows;
        int Row;
        TRect Rect;
    };
    TBand InfoOf(TControl* Control);
    // The band under a client point whose grabber it is, or nullptr.
    TControl* GrabberAt(int X, int Y);
    // Moves a band so that its top-left is at the point (a row taken from
    // the point's height), then lays the bands out.
    void MoveBand(TControl* Control, int Left, int Top);

    int RowSize = 26;
    bool RowSnap = true;
    std::vector<TBand> Bands;
    int RowCount = 0;
    bool LayingOut = false;
    // The band being dragged and where in it the pointer took it.
    TControl* Dragged = nullptr;
    TPoint DragOffset;
};

class TControlBar : public TCustomControlBar {
    Q_OBJECT
public:
    explicit TControlBar(TComponent* AOwner) : TCustomControlBar(AOwner) {}
};
