#pragma once
// Small components with every kind of published property, to read and write
// layouts with.
#include "platform/rtl/Collection.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringList.h"

#include <memory>

namespace layouttest {
Q_NAMESPACE
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
Q_ENUM_NS(TAlign)
enum TAnchorKind { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
Q_DECLARE_FLAGS(TAnchors, TAnchorKind)
Q_FLAG_NS(TAnchors)
} // namespace layouttest
Q_DECLARE_OPERATORS_FOR_FLAGS(layouttest::TAnchors)

// A colour: an integer type of its own, registered with the integer names
// "clBlack", "clRed", "clWhite".
enum TColor : int32_t {};

// A sub-object of class type, like a font.
class TTestFont : public TPersistent {
    Q_OBJECT
    Q_PROPERTY(std::string Name READ GetName WRITE SetName)
    Q_PROPERTY(int Size READ GetSize WRITE SetSize)
    Q_PROPERTY(TColor Color READ GetColor WRITE SetColor)
public:
    std::string GetName() const { return FName; }
    void SetName(const std::string& v) { FName = v; }
    int GetSize() const { return FSize; }
    void SetSize(int v) { FSize = v; }
    TColor GetColor() const { return FColor; }
    void SetColor(TColor v) { FColor = v; }
    void Assign(TPersistent* Source) override;

private:
    std::string FName = "Tahoma";
    int FSize = 8;
    TColor FColor = TColor(0);
};

class TTestPanel : public TCollectionItem {
    Q_OBJECT
    Q_PROPERTY(int Width READ GetWidth WRITE SetWidth)
    Q_PROPERTY(std::string Text READ GetText WRITE SetText)
public:
    using TCollectionItem::TCollectionItem;
    int GetWidth() const { return FWidth; }
    void SetWidth(int v) { FWidth = v; }
    std::string GetText() const { return FText; }
    void SetText(const std::string& v) { FText = v; }
    void Assign(TPersistent* Source) override;

private:
    int FWidth = 50;
    std::string FText;
};

// A component with one property of each kind. Widgets nest inside their
// parent widget in a layout, like controls do.
class TTestWidget : public TComponent {
    Q_OBJECT
    Q_PROPERTY(std::string Caption READ GetCaption WRITE SetCaption)
    Q_PROPERTY(std::u16string Hint READ GetHint WRITE SetHint)
    Q_PROPERTY(int Left READ GetLeft WRITE SetLeft)
    Q_PROPERTY(qint64 Big READ GetBig WRITE SetBig)
    Q_PROPERTY(bool Visible READ GetVisible WRITE SetVisible)
    Q_PROPERTY(double Ratio READ GetRatio WRITE SetRatio)
    Q_PROPERTY(char Accel READ GetAccel WRITE SetAccel)
    Q_PROPERTY(layouttest::TAlign Align READ GetAlign WRITE SetAlign)
    Q_PROPERTY(layouttest::TAnchors Anchors READ GetAnchors WRITE SetAnchors)
    Q_PROPERTY(TColor Color READ GetColor WRITE SetColor)
    Q_PROPERTY(TTestFont* Font READ GetFont WRITE SetFont)
    Q_PROPERTY(TStrings* Items READ GetItems WRITE SetItems)
    Q_PROPERTY(TCollection* Panels READ GetPanels WRITE SetPanels)
    Q_PROPERTY(TTestWidget* Buddy READ GetBuddy WRITE SetBuddy)
    Q_PROPERTY(int Secret READ GetSecret WRITE SetSecret STORED false)
    // Longer than any value type number, as real names like "Lines.WideStrings_UTF7" are.
    Q_PROPERTY(int HorizontalScrollIncrement READ GetScrollIncrement WRITE SetScrollIncrement)
public:
    explicit TTestWidget(TComponent* AOwner);
    ~TTestWidget() override;

    std::string GetCaption() const { return FCaption; }
    void SetCaption(const std::string& v) { FCaption = v; }
    std::u16string GetHint() const { return FHint; }
    void SetHint(const std::u16string& v) { FHint = v; }
    int GetLeft() const { return FLeft; }
    // Negative positions are refused, like a control refusing a bad value.
    void SetLeft(int v)
    {
        if (v < -1000)
            throw EConvertError("Left out of range");
        FLeft = v;
    }
    qint64 GetBig() const { return FBig; }
    void SetBig(qint64 v) { FBig = v; }
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool v) { FVisible = v; }
    double GetRatio() const { return FRatio; }
    void SetRatio(double v) { FRatio = v; }
    char GetAccel() const { return FAccel; }
    void SetAccel(char v) { FAccel = v; }
    layouttest::TAlign GetAlign() const { return FAlign; }
    void SetAlign(layouttest::TAlign v) { FAlign = v; }
    layouttest::TAnchors GetAnchors() const { return FAnchors; }
    void SetAnchors(layouttest::TAnchors v) { FAnchors = v; }
    TColor GetColor() const { return FColor; }
    void SetColor(TColor v) { FColor = v; }
    TTestFont* GetFont() const { return FFont.get(); }
    void SetFont(TTestFont* v) { FFont->Assign(v); }
    TStrings* GetItems() const { return FItems.get(); }
    void SetItems(TStrings* v) { FItems->Assign(v); }
    TCollection* GetPanels() const { return FPanels.get(); }
    void SetPanels(TCollection* v) { FPanels->Assign(v); }
    TTestWidget* GetBuddy() const { return FBuddy; }
    void SetBuddy(TTestWidget* v);
    int GetSecret() const { return FSecret; }
    void SetSecret(int v) { FSecret = v; }
    int GetScrollIncrement() const { return FScrollIncrement; }
    void SetScrollIncrement(int v) { FScrollIncrement = v; }

    // Nesting like controls: a widget with a parent is written inside it.
    TTestWidget* ParentWidget = nullptr;
    bool HasParent() const override { return ParentWidget != nullptr; }
    TComponent* GetParentComponent() const override { return ParentWidget; }
    void SetParentComponent(TComponent* Value) override { ParentWidget = qobject_cast<TTestWidget*>(Value); }
    void GetChildren(TGetChildProc Proc, TComponent* Root) override;

    void Loaded() override;
    // The order in which Loaded ran, across all widgets.
    static inline std::vector<std::string> LoadedOrder;
    // The state seen while a property was set by the reader.
    unsigned StateWhileReading = 0;

    // A value outside the published properties, kept as "WideTitleW" (a wide
    // string) and "Data" (binary).
    std::u16string WideTitle;
    std::string Data;

protected:
    void DefineProperties(TFiler* Filer) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    std::string FCaption;
    std::u16string FHint;
    int FLeft = 0;
    qint64 FBig = 0;
    bool FVisible = true;
    double FRatio = 0;
    char FAccel = 'a';
    layouttest::TAlign FAlign = layouttest::alNone;
    layouttest::TAnchors FAnchors = layouttest::TAnchors(layouttest::akLeft | layouttest::akTop);
    TColor FColor = TColor(0xFFFFFF);
    std::unique_ptr<TTestFont> FFont;
    std::unique_ptr<TStringList> FItems;
    std::unique_ptr<TCollection> FPanels;
    TTestWidget* FBuddy = nullptr;
    int FSecret = 0;
    int FScrollIncrement = 0;
};

// A component of a class that is not a widget, as a root.
class TTestForm : public TComponent {
    Q_OBJECT
    Q_PROPERTY(std::string Caption READ GetCaption WRITE SetCaption)
public:
    using TComponent::TComponent;
    // A form whose Loaded fails when its caption says so.
    void Loaded() override
    {
        TComponent::Loaded();
        if (FCaption == "fail in Loaded")
            throw EComponentError("Loaded failed");
    }
    std::string GetCaption() const { return FCaption; }
    void SetCaption(const std::string& v) { FCaption = v; }

private:
    std::string FCaption;
};

// A component that keeps its design position itself: "Left" in a layout is
// its own, counted in tenths.
class TTestMarker : public TComponent {
    Q_OBJECT
public:
    using TComponent::TComponent;
    int TenthsLeft = 0;

protected:
    void DefineProperties(TFiler* Filer) override;
};

namespace layouttest {
// Registers the classes above and the colour names once.
void RegisterLayoutTestClasses();
} // namespace layouttest
