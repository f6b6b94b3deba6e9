#pragma once
// TCoolBar: bands that hold controls (tool bars) in rows, or in columns
// when Vertical. A band with Break starts a new row; the last band of a row
// reaches to the bar's end; a row is as thick as its thickest band
// (MinHeight, or its control's own height or width). With AutoSize the bar
// is as thick as its rows. A control put on the bar (a tool bar docked
// there) gets a band of its own; one that leaves takes its band with it;
// a band whose control is hidden takes no room.
#include "platform/gui/controls/CustomControl.h"
#include "platform/gui/controls/GuiTypes.h"
#include "platform/rtl/Collection.h"

class TCoolBar;

class TCoolBand : public TCollectionItem {
    Q_OBJECT
    Q_PROPERTY(TWinControl* Control READ GetControl WRITE SetControl)
    Q_PROPERTY(int MinHeight READ GetMinHeight WRITE SetMinHeight)
    Q_PROPERTY(int MinWidth READ GetMinWidth WRITE SetMinWidth)
    Q_PROPERTY(int Width READ GetWidth WRITE SetWidth)
    Q_PROPERTY(bool Break READ GetBreak WRITE SetBreak)
    Q_PROPERTY(bool Visible READ GetVisible WRITE SetVisible)
    Q_PROPERTY(bool FixedSize READ GetFixedSize WRITE SetFixedSize)
    Q_PROPERTY(std::string Text MEMBER Text)
    Q_PROPERTY(int ImageIndex MEMBER ImageIndex)
    Q_PROPERTY(bool HorizontalOnly MEMBER HorizontalOnly)
    Q_PROPERTY(bool FixedBackground MEMBER FixedBackground)
public:
    explicit TCoolBand(TCollection* Collection = nullptr);

    TWinControl* GetControl() const { return Control; }
    // Puts the control on the band's bar.
    void SetControl(TWinControl* Value);
    int GetMinHeight() const { return MinHeight; }
    void SetMinHeight(int Value);
    int GetMinWidth() const { return MinWidth; }
    void SetMinWidth(int Value);
    int GetWidth() const { return Width; }
    void SetWidth(int Value);
    bool GetBreak() const { return Break; }
    void SetBreak(bool Value);
    bool GetVisible() const { return Visible; }
    void SetVisible(bool Value);
    bool GetFixedSize() const { return FixedSize; }
    void SetFixedSize(bool Value);
    AnsiString Text;
    int ImageIndex = -1;
    bool HorizontalOnly = false;
    bool FixedBackground = true;

    TCoolBar* CoolBar() const;
    // Takes room: visible, with a visible control (or none).
    bool Showing() const;
    void Assign(TPersistent* Source) override;

private:
    friend class TCoolBar;
    TWinControl* Control = nullptr;
    int MinHeight = 25;
    int MinWidth = 0;
    int Width = 0;
    bool Break = true;
    bool Visible = true;
    bool FixedSize = false;
};

class TCoolBands : public TCollection {
    Q_OBJECT
public:
    explicit TCoolBands(TCoolBar* CoolBar);

    TCoolBand* Add() { return static_cast<TCoolBand*>(TCollection::Add()); }
    TCoolBand* Items(int Index) const { return static_cast<TCoolBand*>(TCollection::Items(Index)); }
    // The band of a control, or nullptr.
    TCoolBand* FindBand(const TControl* Control) const;
    TCoolBar* CoolBar() const { return Bar; }

protected:
    void Update(TCollectionItem* Item) override;

private:
    TCoolBar* Bar;
};

class TCoolBar : public TCustomControl {
    Q_OBJECT
    Q_PROPERTY(TCoolBands* Bands READ GetBands)
    Q_PROPERTY(bool Vertical READ GetVertical WRITE SetVertical)
    Q_PROPERTY(bool FixedSize MEMBER FixedSize)
    Q_PROPERTY(bool FixedOrder MEMBER FixedOrder)
    Q_PROPERTY(bool DockSite MEMBER DockSite)
    Q_PROPERTY(bool ShowText MEMBER ShowText)
    Q_PROPERTY(GuiTypes::TFormBorderStyle BandBorderStyle READ GetBandBorderStyle WRITE SetBandBorderStyle)

public:
    explicit TCoolBar(TComponent* AOwner);
    ~TCoolBar() override;

    TCoolBands* GetBands() const { return Bands; }
    bool GetVertical() const { return Vertical; }
    void SetVertical(bool Value);
    bool FixedSize = false;
    bool FixedOrder = false;
    bool DockSite = false;
    bool ShowText = true;
    TBorderStyle GetBandBorderStyle() const { return BandBorderStyle; }
    void SetBandBorderStyle(TBorderStyle Value);
    void SetAutoSize(bool Value) override;

    // The rectangle of a band (empty while it takes no room).
    TRect BandRect(int Index);
    // Lays the bands out again.
    void LayoutBands();
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void Loaded() override;

protected:
    void Paint() override;
    void Dispatch(TMessage& Message) override;
    bool CanAutoSize(int& NewWidth, int& NewHeight) override;

private:
    TCoolBands* Bands;
    // Thickness the rows need, set by the last layout.
    int RowsExtent = -1;
    bool Vertical = false;
    TBorderStyle BandBorderStyle = bsSingle;
    std::vector<TRect> Layout;
    bool LayingOut = false;
};
