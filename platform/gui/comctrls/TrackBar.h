#pragma once
// TTrackBar: a slider over Min..Max (the system's "msctls_trackbar32"
// window, a Qt slider). OnChange runs when the user moves the slider and
// when the program sets Position; a value outside the range is kept at its
// nearest end, and OnChange then runs even when that end was the position
// already, so that whoever shows the value learns the corrected one.
#include "platform/gui/controls/RangeControl.h"

class QSlider;

class TTrackBar : public TRangeControl {
    Q_OBJECT
public:
    enum TTrackBarOrientation { trHorizontal, trVertical };
    Q_ENUM(TTrackBarOrientation)
    enum TTickMark { tmBottomRight, tmTopLeft, tmBoth };
    Q_ENUM(TTickMark)
    enum TTickStyle { tsNone, tsAuto, tsManual };
    Q_ENUM(TTickStyle)

private:
    Q_PROPERTY(int Frequency READ GetFrequency WRITE SetFrequency)
    Q_PROPERTY(int PageSize READ GetPageSize WRITE SetPageSize)
    Q_PROPERTY(int LineSize READ GetLineSize WRITE SetLineSize)
    Q_PROPERTY(TTrackBarOrientation Orientation READ GetOrientation WRITE SetOrientation)
    Q_PROPERTY(TTickMark TickMarks READ GetTickMarks WRITE SetTickMarks)
    Q_PROPERTY(TTickStyle TickStyle READ GetTickStyle WRITE SetTickStyle)
    Q_PROPERTY(int SelStart MEMBER SelStart)
    Q_PROPERTY(int SelEnd MEMBER SelEnd)
    Q_PROPERTY(int ThumbLength MEMBER ThumbLength)
    Q_PROPERTY(bool SliderVisible MEMBER SliderVisible)

public:
    explicit TTrackBar(TComponent* AOwner);

    void SetPosition(int Value) override;
    int GetFrequency() const { return Frequency; }
    void SetFrequency(int Value);
    int GetPageSize() const { return PageSize; }
    void SetPageSize(int Value);
    int GetLineSize() const { return LineSize; }
    void SetLineSize(int Value);
    TTrackBarOrientation GetOrientation() const { return Orientation; }
    void SetOrientation(TTrackBarOrientation Value);
    TTickMark GetTickMarks() const { return TickMarks; }
    void SetTickMarks(TTickMark Value);
    TTickStyle GetTickStyle() const { return TickStyle; }
    void SetTickStyle(TTickStyle Value);
    int SelStart = 0;
    int SelEnd = 0;
    int ThumbLength = 20;
    bool SliderVisible = true;

    TNotifyEvent OnChange;
    // The user moved the slider (called by the window).
    void UserMoved(int Value);

protected:
    void CreateParams(TCreateParams& Params) override;
    void UpdateWidget() override;
    // The position changed: OnChange.
    void Changed() override;

private:
    int Frequency = 1;
    int PageSize = 2;
    int LineSize = 1;
    TTrackBarOrientation Orientation = trHorizontal;
    TTickMark TickMarks = tmBottomRight;
    TTickStyle TickStyle = tsAuto;
};
