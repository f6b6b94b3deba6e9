// Feeds layout text and binary layout streams to the reader: any input must
// end in a runtime exception or a component, never in a crash or a hang.
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Collection.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/LayoutText.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/StringList.h"

#include <memory>

// Collection item with one integer property, so that a layout can fill the Panels collection with
// items that carry a value.
class TFuzzItem : public TCollectionItem {
    Q_OBJECT
    Q_PROPERTY(int Width READ GetWidth WRITE SetWidth)
public:
    using TCollectionItem::TCollectionItem;
    int GetWidth() const { return FWidth; }
    void SetWidth(int v) { FWidth = v; }

private:
    int FWidth = 0;
};

// Persistent sub-object reached only through the control's Font getter, with a string Name for the
// reader to set on it.
class TFuzzFont : public TPersistent {
    Q_OBJECT
    Q_PROPERTY(std::string Name READ GetName WRITE SetName)
public:
    std::string GetName() const { return FName; }
    void SetName(const std::string& v) { FName = v; }

private:
    std::string FName;
};

// Component whose properties cover strings of both widths, int, bool, double, an enum, a flag set,
// a nested persistent, a string list, a collection and a reference to another control, so that
// layouts reach each kind of property the reader handles.
class TFuzzControl : public TComponent {
    Q_OBJECT
public:
    enum TAlign { alNone, alTop, alClient };
    Q_ENUM(TAlign)
    enum TAnchor { akLeft = 1, akTop = 2 };
    Q_DECLARE_FLAGS(TAnchors, TAnchor)
    Q_FLAG(TAnchors)

private:
    // These declarations stand under private but still go into the meta-object; the MEMBER ones
    // bind straight to the fields below.
    Q_PROPERTY(std::string Caption MEMBER FCaption)
    Q_PROPERTY(std::u16string Hint MEMBER FHint)
    Q_PROPERTY(int Left MEMBER FLeft)
    Q_PROPERTY(bool Visible MEMBER FVisible)
    Q_PROPERTY(double Ratio MEMBER FRatio)
    Q_PROPERTY(TAlign Align MEMBER FAlign)
    Q_PROPERTY(TAnchors Anchors READ GetAnchors WRITE SetAnchors)
    Q_PROPERTY(TFuzzFont* Font READ GetFont)
    Q_PROPERTY(TStrings* Items READ GetItems)
    Q_PROPERTY(TCollection* Panels READ GetPanels)
    Q_PROPERTY(TFuzzControl* Buddy MEMBER FBuddy)

public:
    // The panel collection gets the item's meta-object and a factory for TFuzzItem, so items a
    // layout adds are TFuzzItem.
    explicit TFuzzControl(TComponent* AOwner)
        : TComponent(AOwner), FPanels(&TFuzzItem::staticMetaObject, TCollection::FactoryOf<TFuzzItem>(), this)
    {
    }
    TAnchors GetAnchors() const { return FAnchors; }
    void SetAnchors(TAnchors v) { FAnchors = v; }
    TFuzzFont* GetFont() { return &FFont; }
    TStrings* GetItems() { return &FItems; }
    TCollection* GetPanels() { return &FPanels; }

private:
    std::string FCaption;
    std::u16string FHint;
    int FLeft = 0;
    bool FVisible = true;
    double FRatio = 0;
    TAlign FAlign = alNone;
    TAnchors FAnchors;
    TFuzzFont FFont;
    TStringList FItems;
    TCollection FPanels;
    TFuzzControl* FBuddy = nullptr;
};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A static's initializer registers the classes once per process, before the first input is
    // read.
    static bool registered = (RegisterClasses<TFuzzControl, TComponent>(), true);
    (void)registered;
    const std::string input(reinterpret_cast<const char*>(data), size);
    try {
        // The unique_ptr frees whatever root was read, even when writing it back throws.
        std::unique_ptr<TComponent> root(ReadComponentLayoutText(input, nullptr));
        WriteComponentLayoutText(root.get());
    } catch (const Exception&) {
    }
    try {
        // The same bytes are then tried as a binary stream.
        TStringStream binary(input);
        std::unique_ptr<TComponent> root(binary.ReadComponent(nullptr));
    } catch (const Exception&) {
    }
    try {
        LayoutBinaryToText(input);
    } catch (const Exception&) {
    }
    return 0;
}

#include "LayoutFuzz.moc"
