/*
 * Lets layouts carry wide texts. For each published std::u16string or char16_t property of an
 * instance, it registers extra values named after the property with "W" and "_UTF7" added. Reading
 * decodes such a value and writes it back into the property; string twins are applied only when
 * IsUTFStreamingAllowed says so. Writing stores "_UTF7" for a string and "W" for a character, each
 * only when the value differs from the ancestor's. IsWriting decides whether the current value is
 * read at all.
 */
#include "widgets/core/UniFiler.h"

#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"
#include "widgets/core/WideConversions.h"

#include <QMetaProperty>

bool RuntimeUTFStreaming = true;

namespace {

bool IsWideStringProperty(const QMetaProperty& Prop)
{
    return Prop.metaType() == QMetaType::fromType<std::u16string>();
}

bool IsWideCharProperty(const QMetaProperty& Prop)
{
    return Prop.metaType().id() == QMetaType::Char16;
}

// Only a writer asks whether a value is to be written (and what it is): a
// reader is spared reading and converting every wide property each time it
// meets a name that is not a published property.
bool IsWriting(TFiler* Filer)
{
    // The filer is a writer exactly when it casts to TWriter.
    return dynamic_cast<TWriter*>(Filer) != nullptr;
}

// The same property of the filer's ancestor, when it has one.
QVariant AncestorValue(TFiler* Filer, const QMetaProperty& Prop)
{
    // With no ancestor, or when the ancestor's class lacks the property, the result is an invalid
    // QVariant, which callers count as differing.
    if (!Filer->Ancestor)
        return {};
    const QMetaObject* mo = Filer->Ancestor->metaObject();
    const int index = mo->indexOfProperty(Prop.name());
    return index < 0 ? QVariant() : mo->property(index).read(Filer->Ancestor);
}

void DefineWideStringTwins(TFiler* Filer, TPersistent* Instance, const QMetaProperty& Prop)
{
    const AnsiString name = Prop.name();
    auto apply = [Instance, Prop](TReader* Reader, const WideString& Value) {
        if (IsUTFStreamingAllowed(Reader))
            Prop.write(Instance, QVariant::fromValue(Value));
    };
    // The string "W" twin is read-only and never stored. It accepts an 8-bit value as UTF-8 bytes
    // or a wide value as it is.
    Filer->DefineProperty(
        name + "W", [apply](TReader* r) { apply(r, ReadUTF8Value(r)); }, nullptr, false);
    auto readUtf7 = [apply](TReader* r) { apply(r, UTF7ToWideString(r->ReadString())); };
    if (!IsWriting(Filer)) {
        Filer->DefineProperty(name + "_UTF7", readUtf7, nullptr, false);
        return;
    }

    // The "_UTF7" value is stored only for a stored property whose non-empty value differs from
    // the ancestor's and does not survive the 8-bit form. Plain text is left to the ordinary
    // property.
    const WideString value = Prop.read(Instance).value<std::u16string>();
    const QVariant ancestor = AncestorValue(Filer, Prop);
    const bool differs = !ancestor.isValid() || ancestor.value<std::u16string>() != value;
    Filer->DefineProperty(
        name + "_UTF7", readUtf7, [value](TWriter* w) { w->WriteString(WideStringToUTF7(value)); },
        Prop.isStored() && differs && !value.empty() && !IsPlainText(value));
}

void DefineWideCharTwins(TFiler* Filer, TPersistent* Instance, const QMetaProperty& Prop)
{
    const AnsiString name = Prop.name();
    const bool writing = IsWriting(Filer);
    const WideChar value = writing ? Prop.read(Instance).value<char16_t>() : u'\0';
    const QVariant ancestor = writing ? AncestorValue(Filer, Prop) : QVariant();
    // Qt declares no defaults: without an ancestor every value is written.
    const bool differs = writing && (!ancestor.isValid() || ancestor.value<char16_t>() != value);
    Filer->DefineProperty(
        name + "W",
        [Instance, Prop](TReader* r) {
            // An empty text sets '\0', and two or more units raise EReadError. Unlike the string
            // twins, the character twins are applied whatever IsUTFStreamingAllowed says.
            const WideString text = r->ReadWideString();
            if (text.size() >= 2)
                throw EReadError(SInvalidPropertyValue);
            Prop.write(Instance, QVariant::fromValue(text.empty() ? u'\0' : text[0]));
        },
        [value](TWriter* w) { w->WriteWideString(WideString(1, value)); },
        Prop.isStored() && Prop.isReadable() && Prop.isWritable() && differs);
    Filer->DefineProperty(
        name + "_UTF7",
        [Instance, Prop](TReader* r) {
            // The "_UTF7" twin of a character is read-only. It keeps only the first unit, or '\0'
            // for empty text.
            const WideString text = UTF7ToWideString(r->ReadString());
            Prop.write(Instance, QVariant::fromValue(text.empty() ? u'\0' : text[0]));
        },
        nullptr, false);
}

} // namespace

bool IsUTFStreamingAllowed(TReader* Reader)
{
    // A reader without an owner never applies the twins. Otherwise designing, or
    // RuntimeUTFStreaming, allows them.
    return Reader && Reader->Owner && ((Reader->Owner->ComponentState & csDesigning) || RuntimeUTFStreaming);
}

bool IsPlainText(const WideString& S)
{
    // The text is encoded to UTF-8, read back through AnsiToWide, and compared with the original.
    return AnsiToWide(UTF8Encode(S)) == S;
}

WideString ReadUTF8Value(TReader* Reader)
{
    // NextValue only looks at the type. An 8-bit value is then decoded as UTF-8, and any other
    // kind is read as a wide string.
    const TValueType type = Reader->NextValue();
    if (type == vaString || type == vaLString)
        return UTF8Decode(Reader->ReadString());
    return Reader->ReadWideString();
}

void UniPersistent_AfterInherited_DefineProperties(TFiler* Filer, TPersistent* Instance)
{
    const QMetaObject* mo = Instance->metaObject();
    // Only properties from FirstPublishedProperty on are visited. Types other than the two wide
    // ones get no twins.
    for (int i = FirstPublishedProperty(); i < mo->propertyCount(); ++i) {
        const QMetaProperty prop = mo->property(i);
        if (IsWideStringProperty(prop))
            DefineWideStringTwins(Filer, Instance, prop);
        else if (IsWideCharProperty(prop))
            DefineWideCharTwins(Filer, Instance, prop);
    }
}
