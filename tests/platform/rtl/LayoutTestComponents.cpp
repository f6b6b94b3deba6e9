/*
 * Implements the test components' copying, buddy tracking, child listing, load hook and extra
 * stored values, and registers the classes and colour names. Assign copies a font's or panel's own
 * fields and passes any other source to the base class. SetBuddy and Notification together keep
 * the buddy pointer cleared once that widget is removed. DefineProperties adds "WideTitleW",
 * "Data" and TTestMarker's "Left" to what a filer reads and writes. RegisterLayoutTestClasses must
 * run before a layout naming these classes is read.
 */
#include "LayoutTestComponents.h"

#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Streams.h"

#include <map>
#include <strings.h>

using namespace layouttest;

// Copies the three font fields when Source is a TTestFont; any other source goes to
// TPersistent::Assign.
void TTestFont::Assign(TPersistent* Source)
{
    auto* other = qobject_cast<TTestFont*>(Source);
    if (!other) {
        TPersistent::Assign(Source);
        return;
    }
    FName = other->FName;
    FSize = other->FSize;
    FColor = other->FColor;
}

// Copies only Width and Text; any other kind of source goes to TCollectionItem::Assign.
void TTestPanel::Assign(TPersistent* Source)
{
    auto* other = qobject_cast<TTestPanel*>(Source);
    if (!other) {
        TCollectionItem::Assign(Source);
        return;
    }
    FWidth = other->FWidth;
    FText = other->FText;
}

// The font, string list and panel collection are held by unique_ptr and live as long as the
// widget. The collection is given TTestPanel's meta-object, a factory for that class and this
// widget.
TTestWidget::TTestWidget(TComponent* AOwner)
    : TComponent(AOwner), FFont(std::make_unique<TTestFont>()), FItems(std::make_unique<TStringList>()),
      FPanels(std::make_unique<TCollection>(&TTestPanel::staticMetaObject,
                                            TCollection::FactoryOf<TTestPanel>(), this))
{
}

TTestWidget::~TTestWidget() = default;

// Records ComponentState at the moment the reference is set, so tests can see what state the
// reader is in when it resolves references. FreeNotification lets Notification below hear when v
// is removed.
void TTestWidget::SetBuddy(TTestWidget* v)
{
    FBuddy = v;
    StateWhileReading = ComponentState;
    if (v)
        v->FreeNotification(this);
}

// Clears the buddy when that widget is removed, so FBuddy does not point at a freed object.
void TTestWidget::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FBuddy)
        FBuddy = nullptr;
}

void TTestWidget::GetChildren(TGetChildProc Proc, TComponent* Root)
{
    TComponent::GetChildren(Proc, Root);
    // The widgets parented here, in the order their owner holds them.
    TComponent* owner = Root ? Root : Owner;
    // A widget with neither a given root nor an owner has no children to report.
    if (!owner)
        return;
    // Each widget of the owner whose ParentWidget is this one is passed to Proc, in the owner's
    // order.
    for (int i = 0; i < owner->ComponentCount(); ++i)
        if (auto* w = qobject_cast<TTestWidget*>(owner->Components(i)); w && w->ParentWidget == this)
            Proc(w);
}

// Appends the name, so tests can check that Loaded ran once per widget and in which order.
void TTestWidget::Loaded()
{
    TComponent::Loaded();
    LoadedOrder.push_back(GetName());
}

void TTestWidget::DefineProperties(TFiler* Filer)
{
    TComponent::DefineProperties(Filer);
    // With a TTestWidget ancestor, WideTitleW is stored only when the title differs from the
    // ancestor's. With none, any non-empty title is stored.
    auto* ancestor = qobject_cast<TTestWidget*>(Filer->Ancestor);
    Filer->DefineProperty(
        "WideTitleW", [this](TReader* r) { WideTitle = r->ReadWideString(); },
        [this](TWriter* w) { w->WriteWideString(WideTitle); },
        !WideTitle.empty() && (!ancestor || ancestor->WideTitle != WideTitle));
    // Data is kept as raw bytes: reading takes the rest of the stream, writing puts all of Data,
    // and an empty Data is not stored.
    Filer->DefineBinaryProperty(
        "Data", [this](TStream* s) { Data = s->ReadRest(); },
        [this](TStream* s) { s->WriteBuffer(Data.data(), int64_t(Data.size())); }, !Data.empty());
}

void TTestMarker::DefineProperties(TFiler* Filer)
{
    // Left is read as a whole number and kept in tenths, so Left = 2 gives TenthsLeft 20. Writing
    // divides by ten, dropping any remainder.
    Filer->DefineProperty(
        "Left", [this](TReader* r) { TenthsLeft = r->ReadInteger() * 10; },
        [this](TWriter* w) { w->WriteInteger(TenthsLeft / 10); }, TenthsLeft != 0);
    // The base class's properties are defined after Left here, whereas TTestWidget defines them
    // before its own.
    TComponent::DefineProperties(Filer);
}

void layouttest::RegisterLayoutTestClasses()
{
    // The static initialiser runs once per process, so calling this from each test's SetUp
    // registers nothing twice.
    static bool done = [] {
        // TComponent is registered too, so a layout can create a plain component.
        RegisterClasses<TTestWidget, TTestForm, TTestFont, TTestMarker, TComponent>();
        // Name lookup ignores case through strcasecmp. Value lookup returns the name of the first
        // entry in key order with that value.
        static const std::map<std::string, int64_t> colours = {
            {"clBlack", 0}, {"clRed", 0xFF}, {"clWhite", 0xFFFFFF}};
        // The first function turns an identifier into a value, and the second turns a value into
        // an identifier. Each returns false when nothing matches.
        RegisterIntegerConsts(
            "TColor",
            [](const AnsiString& ident, int64_t& value) {
                for (auto& [name, v] : colours)
                    if (strcasecmp(name.c_str(), ident.c_str()) == 0) {
                        value = v;
                        return true;
                    }
                return false;
            },
            [](int64_t value, AnsiString& ident) {
                for (auto& [name, v] : colours)
                    if (v == value) {
                        ident = name;
                        return true;
                    }
                return false;
            });
        return true;
    }();
    (void)done;
}
