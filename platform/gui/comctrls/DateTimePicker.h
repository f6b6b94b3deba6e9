#pragma once
// TDateTimePicker: a date or a time in an edit with fields the user steps
// or types (the system's "SysDateTimePick32" window, a Qt date-time edit).
// OnChange runs when the user changes the value, not when the program
// sets it; a value outside MinDate..MaxDate (where they are set) is kept at
// the nearer end.
#include "platform/gui/controls/WinControl.h"
#include "platform/rtl/Types.h"

class TDateTimePicker : public TWinControl {
    Q_OBJECT
public:
    enum TDateTimeKind { dtkDate, dtkTime };
    Q_ENUM(TDateTimeKind)
    enum TDTDateFormat { dfShort, dfLong };
    Q_ENUM(TDTDateFormat)
    enum TDTDateMode { dmComboBox, dmUpDown };
    Q_ENUM(TDTDateMode)

private:
    Q_PROPERTY(double DateTime READ GetDateTime WRITE SetDateTime)
    Q_PROPERTY(double Date READ GetDate WRITE SetDate)
    Q_PROPERTY(double Time READ GetTime WRITE SetTime)
    Q_PROPERTY(double MinDate READ GetMinDate WRITE SetMinDate)
    Q_PROPERTY(double MaxDate READ GetMaxDate WRITE SetMaxDate)
    Q_PROPERTY(TDateTimeKind Kind READ GetKind WRITE SetKind)
    Q_PROPERTY(TDTDateFormat DateFormat READ GetDateFormat WRITE SetDateFormat)
    Q_PROPERTY(TDTDateMode DateMode READ GetDateMode WRITE SetDateMode)
    Q_PROPERTY(std::string Format READ GetFormat WRITE SetFormat)
    Q_PROPERTY(bool ShowCheckbox MEMBER ShowCheckbox)
    Q_PROPERTY(bool Checked MEMBER Checked)

public:
    explicit TDateTimePicker(TComponent* AOwner);

    TDateTime GetDateTime() const { return Value; }
    void SetDateTime(TDateTime Value);
    // The whole days of the value, and its fraction of a day.
    TDateTime GetDate() const;
    void SetDate(TDateTime Value);
    TDateTime GetTime() const;
    void SetTime(TDateTime Value);
    // 0 for no limit.
    TDateTime GetMinDate() const { return MinDate; }
    void SetMinDate(TDateTime Value);
    TDateTime GetMaxDate() const { return MaxDate; }
    void SetMaxDate(TDateTime Value);
    TDateTimeKind GetKind() const { return Kind; }
    void SetKind(TDateTimeKind Value);
    TDTDateFormat GetDateFormat() const { return DateFormat; }
    void SetDateFormat(TDTDateFormat Value);
    TDTDateMode GetDateMode() const { return DateMode; }
    void SetDateMode(TDTDateMode Value);
    // A format of its own ("dd/MM/yyyy", "HH:mm"); empty: the kind's.
    AnsiString GetFormat() const { return Format; }
    void SetFormat(const AnsiString& Value);
    bool ShowCheckbox = false;
    bool Checked = true;

    TNotifyEvent OnChange;
    // The user changed the value (called by the window).
    void UserChanged(TDateTime NewValue);

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    virtual void Change();

private:
    void UpdateWidget();
    TDateTime Clamped(TDateTime Value) const;

    TDateTime Value;
    TDateTime MinDate = 0;
    TDateTime MaxDate = 0;
    TDateTimeKind Kind = dtkDate;
    TDTDateFormat DateFormat = dfShort;
    TDTDateMode DateMode = dmComboBox;
    AnsiString Format;
};
