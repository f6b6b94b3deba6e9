#pragma once
// TStatusBar: a bar of panels at the bottom of a form (or one simple text).
// A panel shows its text left, centred or right by its Alignment; as in the
// system's status bar, what the bar is given can also say so itself: the
// text after a first TAB is centred and after a second one right-aligned.
// An owner-drawn panel is drawn by OnDrawPanel on the bar's Canvas, in the
// rectangle inside the panel's border (controls placed on the bar, such as
// a progress bar, are often moved there).
#include "platform/gui/controls/CustomControl.h"
#include "platform/gui/controls/GuiTypes.h"
#include "platform/rtl/Collection.h"

class TCustomStatusBar;

class TStatusPanel : public TCollectionItem {
    Q_OBJECT
public:
    enum TStatusPanelBevel { pbNone, pbLowered, pbRaised };
    Q_ENUM(TStatusPanelBevel)
    enum TStatusPanelStyle { psText, psOwnerDraw };
    Q_ENUM(TStatusPanelStyle)

private:
    Q_PROPERTY(GuiTypes::TAlignment Alignment READ GetAlignment WRITE SetAlignment)
    Q_PROPERTY(TStatusPanelBevel Bevel READ GetBevel WRITE SetBevel)
    Q_PROPERTY(TStatusPanelStyle Style READ GetStyle WRITE SetStyle)
    Q_PROPERTY(std::string Text READ GetText WRITE SetText)
    Q_PROPERTY(int Width READ GetWidth WRITE SetWidth)

public:
    explicit TStatusPanel(TCollection* Collection = nullptr);

    TAlignment GetAlignment() const { return Alignment; }
    void SetAlignment(TAlignment Value);
    TStatusPanelBevel GetBevel() const { return Bevel; }
    void SetBevel(TStatusPanelBevel Value);
    TStatusPanelStyle GetStyle() const { return Style; }
    void SetStyle(TStatusPanelStyle Value);
    AnsiString GetText() const { return Text; }
    void SetText(const AnsiString& Value);
    int GetWidth() const { return Width; }
    void SetWidth(int Value);
    void Assign(TPersistent* Source) override;

private:
    TAlignment Alignment = taLeftJustify;
    TStatusPanelBevel Bevel = pbLowered;
    TStatusPanelStyle Style = psText;
    AnsiString Text;
    int Width = 50;
};

using TStatusPanelBevel = TStatusPanel::TStatusPanelBevel;
using TStatusPanelStyle = TStatusPanel::TStatusPanelStyle;
inline constexpr TStatusPanelBevel pbNone = TStatusPanel::pbNone, pbLowered = TStatusPanel::pbLowered,
                                   pbRaised = TStatusPanel::pbRaised;
inline constexpr TStatusPanelStyle psText = TStatusPanel::psText, psOwnerDraw = TStatusPanel::psOwnerDraw;

class TStatusPanels : public TCollection {
    Q_OBJECT
public:
    explicit TStatusPanels(TCustomStatusBar* StatusBar);

    TStatusPanel* Add() { return static_cast<TStatusPanel*>(TCollection::Add()); }
    TStatusPanel* Items(int Index) const { return static_cast<TStatusPanel*>(TCollection::Items(Index)); }

protected:
    void Update(TCollectionItem* Item) override;

private:
    TCustomStatusBar* StatusBar;
};

// A status text cut at its TABs: what stands left, centred and right.
struct TStatusTextParts {
    WideString Left;
    WideString Center;
    WideString Right;
};
TStatusTextParts SplitStatusText(const WideString& Text);

using TDrawPanelEvent =
    std::function<void(TCustomStatusBar* StatusBar, TStatusPanel* Panel, const TRect& Rect)>;

class TCustomStatusBar : public TCustomControl {
    Q_OBJECT
    Q_PROPERTY(TStatusPanels* Panels READ GetPanels)
    Q_PROPERTY(bool SimplePanel READ GetSimplePanel WRITE SetSimplePanel)
    Q_PROPERTY(std::string SimpleText READ GetSimpleText WRITE SetSimpleText)
    Q_PROPERTY(bool SizeGrip READ GetSizeGrip WRITE SetSizeGrip)
    Q_PROPERTY(bool AutoHint MEMBER AutoHint)
public:
    explicit TCustomStatusBar(TComponent* AOwner);
    ~TCustomStatusBar() override;

    TStatusPanels* GetPanels() const { return Panels; }
    bool GetSimplePanel() const { return SimplePanel; }
    void SetSimplePanel(bool Value);
    AnsiString GetSimpleText() const { return SimpleText; }
    void SetSimpleText(const AnsiString& Value);
    bool GetSizeGrip() const { return SizeGrip; }
    void SetSizeGrip(bool Value);
    bool AutoHint = false;
    // With AutoHint, a hint action shows its hint in the simple text (simple
    // panel) or the first panel.
    bool ExecuteAction(TObject* Action) override;

    // The text the bar shows for a panel (-1: the simple text), with the
    // TABs its alignment adds; the Unicode layer gives its wide texts here.
    virtual WideString PanelText(int Index);
    // The panel's rectangle inside its border, in client coordinates. The
    // last panel takes what is left of the bar, up to the controls that
    // stand at its right end.
    TRect PanelRect(int Index);
    // Whether a panel's text (-1: the simple text) is wider than the panel:
    // it shows cut, ending in "...", and the bar's tip over the panel is the
    // whole text.
    bool PanelTextCut(int Index);
    // A panel's text (-1: the simple text) as a tip shows it: its parts
    // (left, centred, right) in a row.
    WideString WholeText(int Index);
    // The panel under a point of the client area: -1 for the simple text,
    // NoPanel beyond the last panel.
    int PanelAt(const TPoint& Point);
    static constexpr int NoPanel = -2;
    // The area of a panel, its border included (-1: the whole bar).
    TRect PanelArea(int Index);
    TDrawPanelEvent OnDrawPanel;

protected:
    void Paint() override;
    void Dispatch(TMessage& Message) override;
    // An owner-drawn panel: OnDrawPanel.
    virtual void DrawPanel(TStatusPanel* Panel, const TRect& Rect);
    void DrawStatusText(const WideString& Text, TRect Rect);

private:
    TStatusPanels* Panels;
    bool SimplePanel = false;
    AnsiString SimpleText;
    bool SizeGrip = true;
};

class TStatusBar : public TCustomStatusBar {
    Q_OBJECT
public:
    explicit TStatusBar(TComponent* AOwner) : TCustomStatusBar(AOwner) {}
};
