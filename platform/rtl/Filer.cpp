/*
 * Reads and writes component layouts in a tagged binary format. Each value starts with a
 * TValueType byte, names are strings with a one-byte length, and lists end with vaNull. TReader
 * walks a layout recursively (ReadRootComponent, each component's ReadState, ReadData, then
 * ReadProperty and ReadComponent). It finds properties through Qt's meta-objects, sets them in
 * their exact type, and keeps component references as fixups that are resolved after the whole
 * tree is read; Loaded then runs in reading order. TWriter mirrors this and writes only what
 * differs from a fresh instance or an ancestor. A depth limit caps nesting, and components created
 * by a failed read are deleted again.
 */
#include "platform/rtl/Filer.h"

#include "platform/os/CodePages.h"
#include "platform/rtl/CaseFold.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Collection.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"

#include <QMetaEnum>
#include <QString>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <strings.h>
#include <typeinfo>
#include <unordered_map>

// Set by the program to find components outside the root being read, by name. When it is empty, an
// undotted reference that the root cannot find raises, and a dotted one whose owner is not the
// root stays unset.
std::function<TComponent*(const AnsiString& Name)> FindGlobalComponent;

namespace {

// Layouts are small; a deeper nesting than this is a damaged or hostile file.
constexpr int MaxNesting = 200;

// strncasecmp compares only a.size() bytes, so equal lengths are checked first; otherwise "Left"
// would match "LeftX".
bool SameText(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// ------------------------------------------------- 80-bit extended floats

void DoubleToExtended(double value, uint8_t out[10])
{
    // Builds the x87 80-bit layout: a 64-bit mantissa with an explicit integer bit, then a 15-bit
    // exponent biased by 16383 with the sign in its top bit, stored little-endian in ten bytes.
    uint64_t mantissa = 0;
    unsigned exponent = 0;
    const unsigned sign = std::signbit(value) ? 0x8000 : 0;
    // A NaN keeps only its sign; any payload is dropped.
    if (std::isnan(value)) {
        exponent = 0x7FFF;
        mantissa = 0xC000000000000000ull;
    } else if (std::isinf(value)) {
        exponent = 0x7FFF;
        mantissa = 0x8000000000000000ull;
    } else if (value != 0) {
        int e;
        double m = std::frexp(std::fabs(value), &e); // value = m * 2^e, m in [0.5, 1)
        // frexp gives m in [0.5, 1), so m·2^64 puts the top bit at bit 63, the explicit integer
        // bit. The value is then 1.x·2^(e-1), so the biased exponent is e-1+16383 = e+16382. For
        // example, 1.0 gives m 0.5 and e 1, hence mantissa 2^63 and exponent 16383.
        mantissa = uint64_t(std::ldexp(m, 64));
        exponent = unsigned(e + 16382);
    }
    for (int i = 0; i < 8; ++i)
        out[i] = uint8_t(mantissa >> (8 * i));
    uint16_t top = uint16_t(sign | exponent);
    out[8] = uint8_t(top);
    out[9] = uint8_t(top >> 8);
}

double ExtendedToDouble(const uint8_t in[10])
{
    uint64_t mantissa = 0;
    for (int i = 7; i >= 0; --i)
        mantissa = (mantissa << 8) | in[i];
    unsigned top = unsigned(in[8]) | (unsigned(in[9]) << 8);
    const bool negative = top & 0x8000;
    const int exponent = int(top & 0x7FFF);
    double value;
    if (exponent == 0x7FFF)
        value = (mantissa << 1) ? std::nan("") : INFINITY;
    else if (exponent == 0 && mantissa == 0)
        value = 0;
    else
        value = std::ldexp(double(mantissa), exponent - 16383 - 63);
    return negative ? -value : value;
}

// ------------------------------------------------- property types

bool IsStdString(QMetaType t)
{
    return t == QMetaType::fromType<std::string>();
}

bool IsWideString(QMetaType t)
{
    return t == QMetaType::fromType<std::u16string>();
}

// Whether an integral property type is unsigned; nothing for other types.
std::optional<bool> IntegralUnsigned(QMetaType t)
{
    // Long and ULong count whatever their width. Char, Char16 and Bool do not, so they take their
    // own branches in the reader and writer.
    switch (t.id()) {
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::SChar:
        return false;
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return true;
    default:
        return std::nullopt;
    }
}

bool IsIntegral(QMetaType t)
{
    return IntegralUnsigned(t).has_value();
}

bool IsUnsigned(QMetaType t)
{
    return IntegralUnsigned(t).value_or(false);
}

bool IsObjectPointer(QMetaType t)
{
    return t.flags().testFlag(QMetaType::PointerToQObject);
}

// The enumerator behind an enum or flags property, also when moc could not
// resolve it from the property's own class.
QMetaEnum EnumOf(const QMetaProperty& prop)
{
    if (prop.isEnumType())
        return prop.enumerator();
    QMetaType t = prop.metaType();
    const QMetaObject* scope = t.metaObject();
    if (!scope)
        return {};
    // The scope is cut off: "TFoo::Align" becomes "Align", and "QFlags<Anchor>" becomes "Anchor".
    QByteArray name = t.name();
    int colon = name.lastIndexOf(':');
    if (colon >= 0)
        name = name.mid(colon + 1);
    if (name.startsWith("QFlags<"))
        name = name.mid(7, name.size() - 8).split(':').last();
    // Each enumerator is matched on both its name and its enumName, so a flags type is found by
    // its own name or by the enum's.
    for (int i = 0; i < scope->enumeratorCount(); ++i) {
        QMetaEnum e = scope->enumerator(i);
        if (name == e.name() || name == e.enumName())
            return e;
    }
    return {};
}

bool IsEnumLike(const QMetaProperty& prop)
{
    if (prop.isEnumType())
        return true;
    const QMetaType type = prop.metaType();
    return type.flags().testFlag(QMetaType::IsEnumeration) || std::strncmp(type.name(), "QFlags<", 7) == 0;
}

// Raw integer contents of enum, flags and integral values, of any width.
int64_t RawInteger(const QVariant& v)
{
    // Reads the value's bytes at its type's width, sign- or zero-extending to 64 bits. The byte
    // 0xC8 gives 200 for an unsigned type and -56 for a signed one. Widths other than 1, 2, 4 and
    // 8 give 0.
    const int size = int(v.metaType().sizeOf());
    const void* p = v.constData();
    const bool isUnsigned = IsUnsigned(v.metaType());
    switch (size) {
    case 1:
        return isUnsigned ? int64_t(*static_cast<const uint8_t*>(p))
                          : int64_t(*static_cast<const int8_t*>(p));
    case 2:
        return isUnsigned ? int64_t(*static_cast<const uint16_t*>(p))
                          : int64_t(*static_cast<const int16_t*>(p));
    case 4:
        return isUnsigned ? int64_t(*static_cast<const uint32_t*>(p))
                          : int64_t(*static_cast<const int32_t*>(p));
    case 8:
        return *static_cast<const int64_t*>(p);
    default:
        return 0;
    }
}

// The value of an integral, enum or flags type of Qt's type t, in its own
// bytes (the low ones of Value) in Bits.
void FromRawInteger(QMetaType t, int64_t value, void* bits)
{
    const int size = int(t.sizeOf());
    // fits checks the type's range; 8-byte types always fit. A UShort (size 2) accepts 0..65535,
    // and a Short accepts -32768..32767.
    bool fits = size >= 8 || (IsUnsigned(t) ? value >= 0 && value < (int64_t(1) << (8 * size))
                                            : value >= -(int64_t(1) << (8 * size - 1)) &&
                                                  value < (int64_t(1) << (8 * size - 1)));
    // The class library allows an unsigned 32-bit value written as its signed twin.
    if (!fits && size == 4 && IsUnsigned(t) && value >= INT32_MIN && value < 0)
        fits = true;
    // A value outside the range raises, for example 70000 for a UShort. -1 for a UInt passes
    // through the exception above and is stored as 4294967295.
    if (!fits || size <= 0 || size > 8)
        throw EReadError(SInvalidPropertyValue);
    std::memcpy(bits, &value, size_t(size)); // little-endian: the low bytes
}

// Hands Value, an object of the property's own type, to the class's setter
// through its meta-call, as QMetaProperty::write does once its QVariant
// holds that type (it then cannot fail), without making the QVariant.
void WriteExact(QObject* object, const QMetaProperty& prop, void* value)
{
    // argv[0] points at the value itself, so its bytes must already be in the property's exact
    // type. The typed lambda and FromRawInteger both ensure that.
    int status = -1;
    int flags = 0;
    QVariant none;
    void* argv[] = {value, &none, &status, &flags};
    QMetaObject::metacall(object, QMetaObject::WriteProperty, prop.propertyIndex(), argv);
}

bool IsEnumValue(const QMetaEnum& e, int64_t raw)
{
    // For flags, any mix of declared bits passes, 0 included; with keys 1 and 4, 5 passes and 2
    // does not. Key values are widened as 32 unsigned bits. For a plain enum only a declared value
    // passes.
    if (e.isFlag()) {
        int64_t bits = 0;
        for (int i = 0; i < e.keyCount(); ++i)
            bits |= uint32_t(e.value(i));
        return (raw & ~bits) == 0;
    }
    for (int i = 0; i < e.keyCount(); ++i)
        if (e.value(i) == raw)
            return true;
    return false;
}

int KeyValue(const QMetaEnum& e, const AnsiString& key)
{
    // A linear search; the first key equal without case wins. An unknown key raises.
    for (int i = 0; i < e.keyCount(); ++i)
        if (SameText(e.key(i), key))
            return e.value(i);
    throw EReadError(SInvalidPropertyValue);
}

// The published properties of a class, the most derived of each name, in
// the order of the hash of their folded names (names that SameText finds
// equal have equal hashes).
struct PublishedProperty {
    uint64_t Hash;
    QMetaProperty Property;
};
using PropertyTable = std::vector<PublishedProperty>;

PropertyTable MakePropertyTable(const QMetaObject* mo)
{
    PropertyTable table;
    // Runs from the highest index down, so a derived class's property is seen before a base's of
    // the same name and hides it. Indexes below FirstPublishedProperty are QObject's own and are
    // skipped.
    for (int i = mo->propertyCount() - 1; i >= FirstPublishedProperty(); --i) {
        const QMetaProperty prop = mo->property(i);
        const uint64_t hash = FoldedHash(prop.name());
        const bool hidden = std::any_of(table.begin(), table.end(), [&](const PublishedProperty& p) {
            return p.Hash == hash && strcasecmp(p.Property.name(), prop.name()) == 0;
        });
        if (!hidden)
            table.push_back({hash, prop});
    }
    // The stable sort orders by hash for the binary search in FindProperty. Different names may
    // still share a hash.
    std::stable_sort(table.begin(), table.end(),
                     [](const PublishedProperty& a, const PublishedProperty& b) { return a.Hash < b.Hash; });
    return table;
}

// The most derived published property of the object's class named Name
// without case. Each class's table is made once (per thread), since layouts
// name properties of the same few classes over and over, most often several
// of one object in a row (the last table is kept at hand). A class may
// publish a property again under its base's name (a wide Caption over the
// 8-bit one): the most derived one is the property.
QMetaProperty FindProperty(const QObject* object, std::string_view name)
{
    // One thread-local object, found once a call.
    struct Tables {
        // One table per class, built on first use and kept for the thread's life.
        std::unordered_map<const QMetaObject*, PropertyTable> Classes;
        // The last class and its table, so consecutive properties of one object skip the map
        // lookup. LastTable points into Classes, whose element addresses unordered_map keeps when
        // it grows.
        const QMetaObject* LastClass = nullptr;
        const PropertyTable* LastTable = nullptr;
        // A direct-mapped cache of 64 answers keyed by class and exact spelling. A new answer
        // overwrites its slot, even an invalid property for a name that was not found.
        struct Answer {
            const QMetaObject* Class = nullptr;
            std::string Name;
            QMetaProperty Property;
        } Recent[64];
    };
    // thread_local gives each thread its own tables and cache, so no lock is needed here.
    thread_local Tables tables;
    Tables& t = tables;
    const QMetaObject* mo = object->metaObject();
    // The same few names of the same classes come again and again, spelt
    // the same way: the answers for them are kept, by class and exact name.
    const size_t slot = (reinterpret_cast<uintptr_t>(mo) / 16 + name.size() * 31 +
                         (name.empty() ? 0 : uint8_t(name.front()) * 7 + uint8_t(name.back()))) %
                        std::size(t.Recent);
    // The slot mixes the class address divided by 16, the name length, and the first and last
    // bytes. A collision only costs a fresh lookup, since the full class and name are compared.
    Tables::Answer& recent = t.Recent[slot];
    // Not-found answers are cached too, so a misspelt name costs a single search per slot.
    if (recent.Class == mo && recent.Name == name)
        return recent.Property;
    if (mo != t.LastClass) {
        // try_emplace inserts an empty table only for a new class, and the table is built then,
        // once.
        auto [entry, added] = t.Classes.try_emplace(mo);
        if (added)
            entry->second = MakePropertyTable(mo);
        t.LastClass = mo;
        t.LastTable = &entry->second;
    }
    const PropertyTable* lastTable = t.LastTable;
    const uint64_t hash = FoldedHash(name);
    // lower_bound finds the first entry with this hash. Each entry of equal hash is then compared
    // by length and without case, since different names can share a hash.
    auto it = std::lower_bound(lastTable->begin(), lastTable->end(), hash,
                               [](const PublishedProperty& p, uint64_t h) { return p.Hash < h; });
    QMetaProperty found;
    for (; it != lastTable->end() && it->Hash == hash; ++it) {
        const char* candidate = it->Property.name();
        if (std::strlen(candidate) == name.size() && strncasecmp(candidate, name.data(), name.size()) == 0) {
            found = it->Property;
            break;
        }
    }
    // The result, valid or not, replaces the slot's previous answer.
    recent.Class = mo;
    recent.Name = name;
    recent.Property = found;
    return found;
}

// Whether no more derived class publishes a property of the same name.
bool IsMostDerived(const QMetaObject* mo, int index)
{
    // indexOfProperty searches the most derived class first, so a base property shadowed by a
    // derived one of the same name fails this test.
    return mo->indexOfProperty(mo->property(index).name()) == index;
}

// ------------------------------------------------- integer names

struct IntegerConsts {
    TIdentToInt IdentToInt;
    TIntToIdent IntToIdent;
};

std::map<AnsiString, IntegerConsts>& IntegerConstsTable()
{
    // A function-local static, built on first use. Every access goes through IntegerConstsLock.
    static std::map<AnsiString, IntegerConsts> table;
    return table;
}

std::mutex IntegerConstsLock;

const IntegerConsts* FindIntegerConsts(const char* typeName)
{
    std::lock_guard lock(IntegerConstsLock);
    auto& table = IntegerConstsTable();
    // A null type name is looked up as the empty name.
    auto it = table.find(typeName ? typeName : "");
    return it == table.end() ? nullptr : &it->second;
}

// The value of an integer name: from the table of the property's type, or,
// for a plain integer type that has none, from any table (names such as
// "clRed" and "crHand" do not collide).
bool IdentToInteger(const QMetaProperty& prop, const AnsiString& ident, int64_t& value)
{
    // A type with a table is answered by that table alone, even when it has no IdentToInt. Only a
    // type with no table at all falls back to every table.
    if (const IntegerConsts* consts = FindIntegerConsts(prop.metaType().name()))
        return consts->IdentToInt && consts->IdentToInt(ident, value);
    std::lock_guard lock(IntegerConstsLock);
    // The map is ordered by type name, so the first table in that order that knows the name wins.
    for (auto& [name, consts] : IntegerConstsTable())
        if (consts.IdentToInt && consts.IdentToInt(ident, value))
            return true;
    return false;
}

// Sets a flag for the life of a scope.
struct StateScope {
    TComponent* Component;
    unsigned Flag;
    // Sets the flag on construction and clears it on destruction, also while an exception unwinds.
    // It clears the flag even if it was set before the scope began.
    StateScope(TComponent* c, unsigned f) : Component(c), Flag(f) { Component->ComponentState |= Flag; }
    ~StateScope() { Component->ComponentState &= ~Flag; }
    StateScope(const StateScope&) = delete;
    StateScope& operator=(const StateScope&) = delete;
};

AnsiString ReferenceName(TComponent* target, TComponent* root)
{
    // The root itself, an ownerless component, or one owned by the root is written by name alone.
    // Any other is written as "Owner.Name", which ResolveFixups splits at the first dot.
    if (target == root || !target->Owner || target->Owner == root)
        return target->GetName();
    return target->Owner->GetName() + "." + target->GetName();
}

// Deletes objects made only to read defaults from, whatever their base.
struct DefaultsDeleter {
    void operator()(TPersistent* p) const { delete p; }
};
using DefaultsPtr = std::unique_ptr<TPersistent, DefaultsDeleter>;

DefaultsPtr FreshInstanceOf(const QMetaObject* mo)
{
    TPersistentClass info = GetClassOf(mo);
    // An unregistered class gives no defaults object. The writer then compares against nothing and
    // writes every stored value.
    return DefaultsPtr(info ? info->Create(nullptr) : nullptr);
}

} // namespace

// ================================================================ shared

int FirstPublishedProperty()
{
    // QObject's own properties (objectName) come first in every class, and the published ones
    // start after them.
    return QObject::staticMetaObject.propertyCount();
}

QObject* ObjectProperty(QObject* Instance, const QMetaProperty& Prop)
{
    if (!IsObjectPointer(Prop.metaType()))
        return nullptr;
    QVariant v = Prop.read(Instance);
    // A failed read gives an invalid QVariant and so a null pointer.
    return v.isValid() ? *static_cast<QObject* const*>(v.constData()) : nullptr;
}

bool IsStringValue(TValueType Value)
{
    // vaIdent is not counted as a string, so an identifier never fills a string list.
    return Value == vaString || Value == vaLString || Value == vaWString || Value == vaUTF8String;
}

void RegisterIntegerConsts(const AnsiString& TypeName, TIdentToInt IdentToInt, TIntToIdent IntToIdent)
{
    std::lock_guard lock(IntegerConstsLock);
    // Registering a type again replaces both of its functions.
    IntegerConstsTable()[TypeName] = {std::move(IdentToInt), std::move(IntToIdent)};
}

// ================================================================ reader

struct DepthGuard {
    TReader* Reader;
    explicit DepthGuard(TReader* r) : Reader(r)
    {
        // The counter is undone before raising, since a destructor does not run when the
        // constructor throws. Components, lists and collections share one counter.
        if (++Reader->FDepth > MaxNesting) {
            --Reader->FDepth;
            throw EReadError("Layout nested too deeply");
        }
    }
    ~DepthGuard() { --Reader->FDepth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

TReader::TReader(TStream* AStream) : TFiler(AStream)
{
    // Only an exact TStringStream takes the fast path. The calls below name TStringStream's own
    // functions and so would bypass a subclass's overrides.
    if (AStream && typeid(*AStream) == typeid(TStringStream))
        FStringStream = static_cast<TStringStream*>(AStream);
}

void TReader::Read(void* Buffer, int64_t Count)
{
    if (FStringStream) {
        // When Take gives a pointer, Count bytes are copied straight from it and the slower paths
        // are skipped.
        if (const char* bytes = FStringStream->Take(Count)) {
            std::memcpy(Buffer, bytes, size_t(Count));
            return;
        }
    }
    // As ReadBuffer: what there is is taken, then a short read raises.
    if (FStringStream && Count > 0 && Count <= (1 << 30)) {
        // Counts above 1 GiB skip this branch, since this Read takes an int; they go to ReadBuffer
        // instead.
        if (FStringStream->TStringStream::Read(Buffer, int(Count)) != Count)
            throw EReadError(SReadError);
        return;
    }
    FStream->ReadBuffer(Buffer, Count);
}

inline uint8_t TReader::ReadByte()
{
    uint8_t b;
    // The qualified call avoids virtual dispatch on the string stream. No byte at all, such as at
    // the end of the stream, raises.
    if (!(FStringStream ? FStringStream->TStringStream::ReadByte(b) : FStream->ReadByte(b)))
        throw EReadError(SReadError);
    return b;
}

inline uint8_t TReader::PeekByte()
{
    uint8_t b;
    if (!(FStringStream ? FStringStream->TStringStream::PeekByte(b) : FStream->PeekByte(b)))
        throw EReadError(SReadError);
    return b;
}

int64_t TReader::Position()
{
    return FStringStream ? FStringStream->Position() : FStream->GetPosition();
}

// A 32-bit count of units that must all be in the stream.
int64_t TReader::ReadCount(int UnitSize)
{
    int32_t count;
    Read(&count, 4);
    // A negative count, or one whose units would reach past the end, raises before any buffer is
    // sized. A vaWString count of 1000 needs 2000 bytes left.
    int64_t left = FStream->GetSize() - FStream->GetPosition();
    if (count < 0 || int64_t(count) * UnitSize > left)
        throw EReadError(SReadError);
    return count;
}

TValueType TReader::ReadValue()
{
    uint8_t b = ReadByte();
    // Every tag up to vaDouble is accepted; a greater byte is no value type and raises.
    if (b > vaDouble)
        throw EReadError(SInvalidImage);
    return TValueType(b);
}

TValueType TReader::NextValue()
{
    const uint8_t b = PeekByte();
    if (b > vaDouble) {
        // Past it, as reading it would have left the stream.
        ReadByte();
        throw EReadError(SInvalidImage);
    }
    return TValueType(b);
}

bool TReader::EndOfList()
{
    // The next byte may be the length of a property name rather than a value
    // type, so it is looked at, not checked.
    return PeekByte() == vaNull;
}

void TReader::CheckValue(TValueType Value)
{
    // On a mismatch the reader steps back over the tag and skips the whole value, so the stream is
    // past it when the error reaches a caller.
    if (ReadValue() != Value) {
        FStream->Seek(-1, soFromCurrent);
        SkipValue();
        throw EReadError(SInvalidPropertyValue);
    }
}

void TReader::ReadListBegin()
{
    CheckValue(vaList);
}

void TReader::ReadListEnd()
{
    CheckValue(vaNull);
}

void TReader::SkipValue()
{
    DepthGuard guard(this);
    // Each skip is clamped to what is left, so a truncated value ends at the end of the stream
    // instead of seeking past it.
    auto skip = [this](int64_t n) {
        FStream->Seek(std::min(n, FStream->GetSize() - FStream->GetPosition()), soFromCurrent);
    };
    switch (ReadValue()) {
    case vaNull:
    case vaFalse:
    case vaTrue:
    case vaNil:
        break;
    // A list skips nested values until its vaNull, recursing under the depth guard.
    case vaList:
        while (!EndOfList())
            SkipValue();
        ReadListEnd();
        break;
    case vaInt8:
        skip(1);
        break;
    case vaInt16:
        skip(2);
        break;
    case vaInt32:
    case vaSingle:
        skip(4);
        break;
    case vaInt64:
    case vaCurrency:
    case vaDate:
    case vaDouble:
        skip(8);
        break;
    case vaExtended:
        skip(10);
        break;
    // Short strings and identifiers are a length byte and text, which ReadStr consumes.
    case vaString:
    case vaIdent:
        ReadStr();
        break;
    // The long forms carry a 32-bit count that ReadCount checks against the stream's size.
    case vaBinary:
    case vaLString:
    case vaUTF8String:
        skip(ReadCount(1));
        break;
    case vaWString:
        skip(ReadCount(2) * 2);
        break;
    // A set is a run of names ended by an empty one.
    case vaSet:
        while (!ReadStr().empty()) {
        }
        break;
    // A collection is a list of items. Each item may be preceded by an integer index and holds a
    // list of name/value pairs.
    case vaCollection:
        while (!EndOfList()) {
            TValueType v = NextValue();
            if (v == vaInt8 || v == vaInt16 || v == vaInt32)
                SkipValue();
            ReadListBegin();
            while (!EndOfList()) {
                ReadStr();
                SkipValue();
            }
            ReadListEnd();
        }
        ReadListEnd();
        break;
    }
}

int TReader::ReadInteger()
{
    int64_t v = ReadInt64();
    // Any integer tag is accepted, but values outside 32 bits raise, for example a vaInt64 holding
    // 2^31.
    if (v < INT32_MIN || v > INT32_MAX)
        throw EReadError(SInvalidPropertyValue);
    return int(v);
}

int64_t TReader::ReadInt64()
{
    // Each width is sign-extended. The bytes are read straight into the integer, so the stored
    // order must be the machine's.
    switch (ReadValue()) {
    case vaInt8: {
        int8_t v;
        Read(&v, 1);
        return v;
    }
    case vaInt16: {
        int16_t v;
        Read(&v, 2);
        return v;
    }
    case vaInt32: {
        int32_t v;
        Read(&v, 4);
        return v;
    }
    case vaInt64: {
        int64_t v;
        Read(&v, 8);
        return v;
    }
    default:
        // Any other tag steps back, skips the value and raises. Every typed read here follows this
        // pattern.
        FStream->Seek(-1, soFromCurrent);
        SkipValue();
        throw EReadError(SInvalidPropertyValue);
    }
}

bool TReader::ReadBoolean()
{
    TValueType v = ReadValue();
    if (v == vaTrue || v == vaFalse)
        return v == vaTrue;
    FStream->Seek(-1, soFromCurrent);
    SkipValue();
    throw EReadError(SInvalidPropertyValue);
}

double TReader::ReadFloat()
{
    // Dispatches on the peeked tag, so each reader it calls reads the tag itself. Integer tags are
    // accepted as floats.
    switch (NextValue()) {
    case vaExtended: {
        ReadValue();
        uint8_t bytes[10];
        Read(bytes, 10);
        return ExtendedToDouble(bytes);
    }
    case vaSingle:
        return ReadSingle();
    case vaDouble:
    case vaDate:
        return ReadDate();
    case vaCurrency:
        return ReadCurrency();
    default:
        return double(ReadInt64());
    }
}

float TReader::ReadSingle()
{
    TValueType v = NextValue();
    // Anything but a single is converted: an extended through ReadFloat, and every other tag
    // through ReadInt64, which raises for non-integers.
    if (v != vaSingle)
        return float(v == vaExtended ? ReadFloat() : double(ReadInt64()));
    ReadValue();
    float f;
    Read(&f, 4);
    return f;
}

double TReader::ReadDate()
{
    TValueType v = NextValue();
    // Doubles and dates share an 8-byte layout. Extended and integer tags are converted, and
    // anything else raises through ReadInt64.
    if (v != vaDate && v != vaDouble)
        return v == vaExtended ? ReadFloat() : double(ReadInt64());
    ReadValue();
    double d;
    Read(&d, 8);
    return d;
}

double TReader::ReadCurrency()
{
    if (NextValue() != vaCurrency)
        return ReadFloat();
    ReadValue();
    int64_t c;
    Read(&c, 8);
    // Currency is an integer count of ten-thousandths: 12345 reads as 1.2345.
    return double(c) / 10000.0;
}

AnsiString TReader::ReadIdent()
{
    // The four literal tags come back as their names, matching what WriteIdent turns into tags.
    switch (ReadValue()) {
    case vaIdent:
        return ReadStr();
    case vaFalse:
        return "False";
    case vaTrue:
        return "True";
    case vaNil:
        return "nil";
    case vaNull:
        return "Null";
    default:
        FStream->Seek(-1, soFromCurrent);
        SkipValue();
        throw EReadError(SInvalidPropertyValue);
    }
}

AnsiString TReader::ReadString()
{
    TValueType v = NextValue();
    // vaString has a one-byte length and vaLString a 32-bit count. The wide and UTF-8 forms are
    // read as UTF-16 and converted to the ANSI code page.
    if (v == vaString || v == vaLString) {
        ReadValue();
        AnsiString s(size_t(v == vaString ? ReadByte() : ReadCount(1)), '\0');
        Read(s.data(), int64_t(s.size()));
        return s;
    }
    return WideToMultiByte(ReadWideString());
}

WideString TReader::ReadWideString()
{
    switch (ReadValue()) {
    case vaString:
    // For the narrow forms the reader steps back over the tag so ReadString can read it again,
    // then widens the result.
    case vaLString: {
        FStream->Seek(-1, soFromCurrent);
        return MultiByteToWide(ReadString());
    }
    case vaWString: {
        WideString w(size_t(ReadCount(2)), u'\0');
        Read(w.data(), int64_t(w.size()) * 2);
        return w;
    }
    case vaUTF8String: {
        std::string utf8(size_t(ReadCount(1)), '\0');
        Read(utf8.data(), int64_t(utf8.size()));
        // UTF-8 is decoded through QString into UTF-16.
        return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())).toStdU16String();
    }
    default:
        FStream->Seek(-1, soFromCurrent);
        SkipValue();
        throw EReadError(SInvalidPropertyValue);
    }
}

char TReader::ReadChar()
{
    AnsiString s = ReadString();
    // Exactly one byte is required; an empty or longer string raises.
    if (s.size() != 1)
        throw EReadError(SInvalidPropertyValue);
    return s[0];
}

WideChar TReader::ReadWideChar()
{
    WideString s = ReadWideString();
    if (s.size() > 1)
        throw EReadError(SInvalidPropertyValue);
    // An empty string reads as the null character.
    return s.empty() ? u'\0' : s[0];
}

AnsiString TReader::ReadStr()
{
    AnsiString store;
    // If the view points into the stream's buffer rather than into store, it is copied into store
    // before returning.
    const std::string_view text = ReadStrView(store);
    if (text.data() != store.data())
        store.assign(text);
    return store;
}

std::string_view TReader::ReadStrView(AnsiString& Store)
{
    // The length byte limits names to 255 bytes. The view stays valid only while the stream's
    // buffer and Store are unchanged.
    const uint8_t size = ReadByte();
    if (FStringStream)
        if (const char* text = FStringStream->Take(size))
            return std::string_view(text, size);
    Store.assign(size, '\0');
    Read(Store.data(), size);
    return Store;
}

void TReader::ReadSignature()
{
    char signature[4];
    // Reads with Read rather than ReadBuffer, so a short stream raises the invalid-image error
    // rather than a read error.
    if (FStream->Read(signature, 4) != 4 || std::memcmp(signature, FilerSignature, 4) != 0)
        throw EReadError(SInvalidImage);
}

void TReader::ReadPrefix(unsigned& Flags, int& Position)
{
    Flags = 0;
    Position = -1;
    const uint8_t b = PeekByte();
    // A prefix byte has its high nibble all set, and the flags are its low nibble. Without one,
    // the flags are 0 and the position is -1.
    if ((b & 0xF0) != 0xF0)
        return;
    ReadByte();
    Flags = b & 0x0F;
    // Only ffChildPos carries extra data, an integer.
    if (Flags & ffChildPos)
        Position = ReadInteger();
}

void TReader::DefineProperty(const AnsiString& Name, TReaderProc ReadData, TWriterProc, bool)
{
    // DefineProperties calls this for each name it defines. Only the name being read (FPropName)
    // is read, and only once, and FHandled tells ReadProperty that it was.
    if (!FHandled && ReadData && SameText(Name, FPropName)) {
        FHandled = true;
        ReadData(this);
    }
}

void TReader::DefineBinaryProperty(const AnsiString& Name, TStreamProc ReadData, TStreamProc, bool)
{
    if (FHandled || !ReadData || !SameText(Name, FPropName))
        return;
    FHandled = true;
    // The value must be binary. Its bytes are copied into a memory stream of the counted size
    // before the callback sees them.
    CheckValue(vaBinary);
    TMemoryStream data;
    data.SetSize(ReadCount(1));
    Read(data.Memory(), data.GetSize());
    ReadData(&data);
}

void TReader::ReadStrings(TStrings* Strings)
{
    // BeginUpdate and EndUpdate stay paired, also when reading fails.
    Strings->BeginUpdate();
    try {
        Strings->Clear();
        // Either a list of strings or a single text, which SetText splits into lines.
        if (NextValue() == vaList) {
            ReadListBegin();
            while (!EndOfList())
                Strings->Add(ReadString());
            ReadListEnd();
        } else {
            Strings->SetText(ReadString());
        }
    } catch (...) {
        Strings->EndUpdate();
        throw;
    }
    Strings->EndUpdate();
}

void TReader::ReadCollection(TCollection* Collection)
{
    DepthGuard guard(this);
    Collection->BeginUpdate();
    try {
        // An empty collection in the layout leaves the existing items as they are; otherwise all
        // of them are replaced.
        if (!EndOfList())
            Collection->Clear();
        while (!EndOfList()) {
            TValueType v = NextValue();
            // The optional index before an item is read and dropped, and items are added in order.
            if (v == vaInt8 || v == vaInt16 || v == vaInt32)
                ReadInteger();
            TCollectionItem* item = Collection->Add();
            ReadListBegin();
            while (!EndOfList())
                ReadProperty(item);
            ReadListEnd();
        }
        ReadListEnd();
    } catch (...) {
        Collection->EndUpdate();
        throw;
    }
    Collection->EndUpdate();
}

void TReader::ReadProperty(TPersistent* Instance)
{
    // The start of the property is recorded for error reports.
    ErrorPosition = Position();
    AnsiString pathStore;
    // pathStore owns the text only when the view does not point into the stream; it must outlive
    // every use of path.
    const std::string_view path = ReadStrView(pathStore);
    try {
        QObject* object = Instance;
        std::string_view last = path;
        // A dotted name walks through object properties: "Font.Size" finds Font, then Size on it.
        // Each step must give a TPersistent.
        for (size_t dot; (dot = last.find('.')) != std::string_view::npos;) {
            QMetaProperty prop = FindProperty(object, last.substr(0, dot));
            QObject* sub = prop.isValid() ? ObjectProperty(object, prop) : nullptr;
            if (!qobject_cast<TPersistent*>(sub))
                throw EReadError("Property " + AnsiString(path) + " does not exist");
            object = sub;
            last.remove_prefix(dot + 1);
        }
        auto* target = static_cast<TPersistent*>(object);
        QMetaProperty prop = FindProperty(target, last);
        if (prop.isValid()) {
            ReadPropValue(target, prop);
            return;
        }
        // A component's Left and Top, when its class leaves them to
        // TComponent, are read as its DefineProperties would read them.
        if (target == Instance && (last.size() == 3 || last.size() == 4)) {
            // Only the instance itself qualifies, not an object reached through a dotted name. The
            // length test spares the compare for other names.
            int* design = nullptr;
            if (auto* component = qobject_cast<TComponent*>(target);
                component && component->KeepsBaseDefinitions())
                design = SameText(last, "Left")  ? &component->DesignLeft
                         : SameText(last, "Top") ? &component->DesignTop
                                                 : nullptr;
            if (design) {
                *design = ReadInteger();
                return;
            }
        }
        // Kept per call: a ReadData may read properties of its own.
        AnsiString outerName = std::move(FPropName);
        const bool outerHandled = FHandled;
        // DefineProperties sees this name, and FHandled starts false, so only a matching
        // DefineProperty call reads the value.
        FPropName = last;
        FHandled = false;
        bool handled;
        try {
            target->DefineProperties(this);
            handled = FHandled;
        } catch (...) {
            // The outer name and flag are restored on both paths, so an enclosing ReadProperty
            // continues with its own.
            FPropName = std::move(outerName);
            FHandled = outerHandled;
            throw;
        }
        FPropName = std::move(outerName);
        FHandled = outerHandled;
        if (handled)
            return;
        // Events are bound in code; a layout may still name their handlers.
        const bool isEvent = last.size() > 2 && (last[0] == 'O' || last[0] == 'o') &&
                             (last[1] == 'n' || last[1] == 'N') && std::isupper(uint8_t(last[2]));
        // An event is "On" in any case followed by a capital letter, as in "OnClick". Its handler
        // name, nil or Null is skipped; any other value still raises.
        TValueType v = NextValue();
        if (isEvent && (v == vaIdent || v == vaNil || v == vaNull)) {
            SkipValue();
            return;
        }
        throw EReadError("Property " + AnsiString(path) + " does not exist");
    } catch (Exception& e) {
        // Context is added only once. A nested ReadProperty, through a sub-component or
        // DefineProperties, has already prefixed the message, so the innermost text is kept.
        if (e.Message.rfind("Error reading ", 0) != 0)
            e.Message =
                "Error reading " + Instance->GetNamePath() + "." + AnsiString(path) + ": " + e.Message;
        throw;
    }
}

void TReader::ReadPropValue(TPersistent* Instance, const QMetaProperty& Prop)
{
    const QMetaType type = Prop.metaType();
    // Object properties are read even when read-only, since they are filled in place.
    if (IsObjectPointer(type)) {
        ReadObjectValue(Instance, Prop, ObjectProperty(Instance, Prop));
        return;
    }
    // The value is skipped before raising, so the stream is at the next property.
    if (!Prop.isWritable()) {
        SkipValue();
        throw EReadError("Property is read-only");
    }
    // Each value is made in the property's own type (the QVariant that
    // QMetaProperty::write would take needs no conversion) and set at once.
    auto set = [&](auto value) { WriteExact(Instance, Prop, &value); };
    // Qt's own types (int, bool, ...) are never enumerations: the names of
    // the others need not be looked at for them.
    const int id = type.id();
    // Four forms are accepted: a set of key names combined by OR, a key name, an integer name from
    // a registered table, or a plain integer.
    if ((id >= QMetaType::User || Prop.isEnumType()) && IsEnumLike(Prop)) {
        QMetaEnum e = EnumOf(Prop);
        TValueType v = NextValue();
        int64_t raw = 0;
        // Set keys are combined with OR: keys worth 1 and 2 give raw 3.
        if (v == vaSet && e.isValid()) {
            ReadValue();
            for (AnsiString key = ReadStr(); !key.empty(); key = ReadStr())
                raw |= KeyValue(e, key);
        } else if (v == vaIdent && e.isValid()) {
            raw = KeyValue(e, ReadIdent());
        } else if (v == vaIdent) {
            if (!IdentToInteger(Prop, ReadIdent(), raw))
                throw EReadError(SInvalidPropertyValue);
        } else {
            raw = ReadInt64();
        }
        // An enumeration holds only its own values, a set only its own bits:
        // anything else stored into it is undefined.
        if (e.isValid() && !IsEnumValue(e, raw))
            throw EReadError(SInvalidPropertyValue);
        // The buffer is aligned to 8 so that the setter may read it as any integer type up to 64
        // bits.
        alignas(8) unsigned char bits[8];
        FromRawInteger(type, raw, bits);
        WriteExact(Instance, Prop, bits);
    } else if (id == QMetaType::Bool) {
        set(ReadBoolean());
    } else if (IsIntegral(type)) {
        int64_t raw;
        // An identifier, such as a colour name, is turned into a number through the registered
        // tables.
        if (NextValue() == vaIdent) {
            if (!IdentToInteger(Prop, ReadIdent(), raw))
                throw EReadError(SInvalidPropertyValue);
        } else {
            raw = ReadInt64();
        }
        alignas(8) unsigned char bits[8];
        FromRawInteger(type, raw, bits);
        WriteExact(Instance, Prop, bits);
    } else if (id == QMetaType::Double) {
        set(ReadFloat());
    } else if (id == QMetaType::Float) {
        set(ReadSingle());
    } else if (IsStdString(type)) {
        set(ReadString());
    } else if (IsWideString(type)) {
        set(ReadWideString());
    } else if (id == QMetaType::Char) {
        set(ReadChar());
    } else if (id == QMetaType::Char16) {
        set(ReadWideChar());
    } else {
        // Any other type skips its value, then raises with the type's name.
        SkipValue();
        throw EReadError(AnsiString("Properties of type ") + type.name() + " cannot be read");
    }
}

void TReader::ReadObjectValue(TPersistent* Instance, const QMetaProperty& Prop, QObject* Current)
{
    const QMetaObject* propClass = Prop.metaType().metaObject();
    // Only component-typed properties take an identifier, which names a component to bind later.
    const bool isReference = propClass && propClass->inherits(&TComponent::staticMetaObject);
    switch (NextValue()) {
    case vaNil:
    case vaNull:
        ReadValue();
        // nil writes a null pointer of the property's own type.
        if (!Prop.isWritable() || !Prop.write(Instance, QVariant(Prop.metaType(), nullptr)))
            throw EReadError(SInvalidPropertyValue);
        return;
    case vaIdent:
        if (!isReference || !Prop.isWritable()) {
            SkipValue();
            throw EReadError(SInvalidPropertyValue);
        }
        // The reference is kept with its position and resolved after the whole layout, since the
        // named component may come later.
        FFixups.push_back({Instance, Prop, ReadIdent(), ErrorPosition});
        return;
    case vaList:
        // A list fills a string list in place.
        if (auto* strings = qobject_cast<TStrings*>(Current)) {
            ReadStrings(strings);
            return;
        }
        break;
    case vaCollection:
        if (auto* collection = qobject_cast<TCollection*>(Current)) {
            ReadValue();
            ReadCollection(collection);
            return;
        }
        break;
    default:
        // A string list written as one text.
        if (auto* strings = qobject_cast<TStrings*>(Current); strings && IsStringValue(NextValue())) {
            ReadStrings(strings);
            return;
        }
        break;
    }
    SkipValue();
    throw EReadError(SInvalidPropertyValue);
}

void TReader::ResolveFixups()
{
    std::vector<Fixup> fixups;
    // The fixups are swapped out first, so FFixups is empty afterwards, even when one fails.
    fixups.swap(FFixups);
    for (const Fixup& f : fixups) {
        TComponent* target = nullptr;
        const AnsiString& ref = f.Reference;
        auto dot = ref.find('.');
        if (dot == AnsiString::npos) {
            // A plain name is the root itself or one of its components, and failing that the
            // global lookup.
            target = SameText(ref, Root->GetName()) ? Root : Root->FindComponent(ref);
            if (!target && FindGlobalComponent)
                target = FindGlobalComponent(ref);
        } else {
            // The name is split at the first dot: "Form2.Button1" gives owner "Form2" and name
            // "Button1".
            AnsiString owner = ref.substr(0, dot), name = ref.substr(dot + 1);
            TComponent* scope = SameText(owner, Root->GetName()) ? Root
                                : FindGlobalComponent            ? FindGlobalComponent(owner)
                                                                 : nullptr;
            if (!scope)
                continue; // another window that is not there (yet): left empty
            target = scope->FindComponent(name);
        }
        // ErrorPosition goes back to where the reference was read, so the error points there.
        ErrorPosition = f.Position;
        AnsiString where = "Error reading " + f.Instance->GetNamePath() + "." + f.Property.name() + ": ";
        if (!target)
            throw EReadError(where + "Component " + ref + " not found");
        QVariant v = QVariant::fromValue(static_cast<QObject*>(target));
        // The pointer must convert to the property's type, so a component of the wrong class fails
        // here.
        if (!v.convert(f.Property.metaType()) || !f.Property.write(f.Instance, v))
            throw EReadError(where + SInvalidPropertyValue);
    }
}

void TReader::ReadData(TComponent* Instance)
{
    DepthGuard guard(this);
    // Properties come first, then the children, and each list ends with vaNull.
    while (!EndOfList())
        ReadProperty(Instance);
    ReadListEnd();
    TComponent* oldParent = Parent;
    TComponent* oldOwner = Owner;
    // Children take the parent and owner the instance gives; with no child owner, the root owns
    // them. The previous pair is restored on both paths, since reading nests.
    Parent = Instance->GetChildParent();
    Owner = Instance->GetChildOwner();
    if (!Owner)
        Owner = Root;
    try {
        while (!EndOfList())
            ReadComponent(nullptr);
        ReadListEnd();
    } catch (...) {
        Parent = oldParent;
        Owner = oldOwner;
        throw;
    }
    Parent = oldParent;
    Owner = oldOwner;
}

TComponent* TReader::ReadComponent(TComponent* Component)
{
    DepthGuard guard(this);
    ErrorPosition = Position();
    unsigned flags;
    int position;
    ReadPrefix(flags, position);
    const AnsiString className = ReadStr();
    const AnsiString name = ReadStr();
    TComponent* result = Component;
    // With no component given, one of that name under the owner is reused after its class is
    // checked. A name this read has already created raises.
    if (!result && Owner && !name.empty()) {
        result = Owner->FindComponent(name);
        // Components of the layout itself are never reused: two of a name is an error.
        if (result && std::find(FCreated.begin(), FCreated.end(), result) != FCreated.end())
            throw EComponentError("A component named " + name + " already exists");
        if (result) {
            bool isA = false;
            // The check walks up the class chain, so a component of a derived class matches a
            // layout that names its base.
            for (const QMetaObject* mo = result->metaObject(); mo && !isA; mo = mo->superClass())
                isA = SameText(mo->className(), className);
            if (!isA)
                throw EReadError("Component " + name + " is a " + result->ClassName() + ", not a " +
                                 className);
        }
    }
    const size_t mark = FCreated.size();
    if (!result) {
        TPersistentClass info = FindClass(className);
        if (!info->IsComponent())
            throw EReadError("Class " + className + " is not a component");
        // A new component is created with the current Owner and recorded in FCreated.
        result = static_cast<TComponent*>(info->Create(Owner));
        FCreated.push_back(result);
    }
    // created is true only when this call grew FCreated past the mark taken before.
    const bool created = FCreated.size() > mark;
    try {
        // csLoading lasts until Loaded runs, and csReading only while the component's own state is
        // read.
        result->ComponentState |= csLoading | csReading;
        if (created && !name.empty())
            result->SetName(name);
        result->SetParentComponent(Parent);
        // Listed before its children, so its Loaded runs before theirs. One
        // just made cannot be listed yet.
        if (created || std::find(FLoaded.begin(), FLoaded.end(), result) == FLoaded.end())
            FLoaded.push_back(result);
        result->ReadState(this);
        result->ComponentState &= ~unsigned(csReading);
    } catch (...) {
        if (created) {
            // Everything read inside it goes with it, the innermost first.
            while (FCreated.size() > mark) {
                TComponent* c = FCreated.back();
                FCreated.pop_back();
                // Each component is removed from FLoaded before it is deleted, so Loaded never
                // runs on a freed component.
                FLoaded.erase(std::remove(FLoaded.begin(), FLoaded.end(), c), FLoaded.end());
                delete c;
            }
        } else {
            // A reused component stays, but it leaves the loading list and drops both flags.
            FLoaded.erase(std::remove(FLoaded.begin(), FLoaded.end(), result), FLoaded.end());
            result->ComponentState &= ~unsigned(csReading | csLoading);
        }
        throw;
    }
    return result;
}

TComponent* TReader::ReadRootComponent(TComponent* ARoot)
{
    ReadSignature();
    ErrorPosition = Position();
    unsigned flags;
    int position;
    ReadPrefix(flags, position);
    const AnsiString className = ReadStr();
    const AnsiString name = ReadStr();
    std::unique_ptr<TComponent> made;
    // With no root given, one is made from the layout's class. made owns it until the read
    // succeeds and deletes it on failure.
    if (!ARoot) {
        TPersistentClass info = FindClass(className);
        if (!info->IsComponent())
            throw EReadError("Class " + className + " is not a component");
        made.reset(static_cast<TComponent*>(info->Create(nullptr)));
        ARoot = made.get();
    }
    // Root, lookup root, owner and parent all start at the root, and lists from an earlier read
    // are cleared.
    Root = LookupRoot = Owner = Parent = ARoot;
    FLoaded.clear();
    FCreated.clear();
    FFixups.clear();
    try {
        ARoot->ComponentState |= csLoading | csReading;
        if (!name.empty())
            ARoot->SetName(name);
        FLoaded.push_back(ARoot);
        ARoot->ReadState(this);
        ARoot->ComponentState &= ~unsigned(csReading);
        // Order matters: references are resolved only once the whole tree exists, and Loaded runs
        // after that, in reading order, with parents before children.
        ResolveFixups();
        // A copy is iterated, so changes to FLoaded during a Loaded do not disturb the loop.
        for (TComponent* c : std::vector<TComponent*>(FLoaded)) {
            c->Loaded();
            c->ComponentState &= ~unsigned(csLoading);
        }
        FLoaded.clear();
    } catch (...) {
        // Flags are cleared on every component still listed. Components created by failed
        // ReadComponent calls were already deleted there.
        for (TComponent* c : FLoaded)
            c->ComponentState &= ~unsigned(csLoading | csReading);
        ARoot->ComponentState &= ~unsigned(csLoading | csReading);
        FLoaded.clear();
        FCreated.clear();
        FFixups.clear();
        throw;
    }
    FCreated.clear();
    // Ownership of a newly made root passes to the caller.
    return made ? made.release() : ARoot;
}

// ================================================================ writer

void TWriter::Write(const void* Buffer, int64_t Count)
{
    FStream->WriteBuffer(Buffer, Count);
}

void TWriter::WriteValue(TValueType Value)
{
    uint8_t b = Value;
    Write(&b, 1);
}

void TWriter::WriteInteger(int64_t Value)
{
    // The smallest tag that holds the value is used: 100 gives vaInt8, 1000 gives vaInt16, 100000
    // gives vaInt32.
    if (Value >= INT8_MIN && Value <= INT8_MAX) {
        WriteValue(vaInt8);
        int8_t v = int8_t(Value);
        Write(&v, 1);
    } else if (Value >= INT16_MIN && Value <= INT16_MAX) {
        WriteValue(vaInt16);
        int16_t v = int16_t(Value);
        Write(&v, 2);
    } else if (Value >= INT32_MIN && Value <= INT32_MAX) {
        WriteValue(vaInt32);
        int32_t v = int32_t(Value);
        Write(&v, 4);
    } else {
        WriteValue(vaInt64);
        Write(&Value, 8);
    }
}

void TWriter::WriteFloat(double Value)
{
    // Every double fits the extended format exactly, so ReadFloat gives back the same double.
    WriteValue(vaExtended);
    uint8_t bytes[10];
    DoubleToExtended(Value, bytes);
    Write(bytes, 10);
}

void TWriter::WriteSingle(float Value)
{
    WriteValue(vaSingle);
    Write(&Value, 4);
}

void TWriter::WriteDate(double Value)
{
    WriteValue(vaDate);
    Write(&Value, 8);
}

void TWriter::WriteCurrency(double Value)
{
    WriteValue(vaCurrency);
    // The value is scaled to ten-thousandths and rounded: 1.23456 gives 12346.
    int64_t c = int64_t(std::llround(Value * 10000.0));
    Write(&c, 8);
}

void TWriter::WriteIdent(const AnsiString& Ident)
{
    // The four literal names get their own tags, matching ReadIdent.
    if (SameText(Ident, "False"))
        WriteValue(vaFalse);
    else if (SameText(Ident, "True"))
        WriteValue(vaTrue);
    else if (SameText(Ident, "nil"))
        WriteValue(vaNil);
    else if (SameText(Ident, "Null"))
        WriteValue(vaNull);
    else {
        WriteValue(vaIdent);
        WriteStr(Ident);
    }
}

void TWriter::WriteString(const AnsiString& Value)
{
    // Up to 255 bytes take a one-byte length; longer strings take vaLString with a 32-bit count.
    if (Value.size() <= 255) {
        WriteValue(vaString);
        uint8_t n = uint8_t(Value.size());
        Write(&n, 1);
    } else {
        WriteValue(vaLString);
        int32_t n = int32_t(Value.size());
        Write(&n, 4);
    }
    Write(Value.data(), int64_t(Value.size()));
}

void TWriter::WriteWideString(const WideString& Value)
{
    WriteValue(vaWString);
    // The count is in UTF-16 units, and the bytes written are twice that.
    int32_t n = int32_t(Value.size());
    Write(&n, 4);
    Write(Value.data(), int64_t(Value.size()) * 2);
}

void TWriter::WriteUTF8String(const std::string& Utf8)
{
    WriteValue(vaUTF8String);
    int32_t n = int32_t(Utf8.size());
    Write(&n, 4);
    Write(Utf8.data(), int64_t(Utf8.size()));
}

void TWriter::WriteBinary(const std::string& Bytes)
{
    WriteValue(vaBinary);
    int32_t n = int32_t(Bytes.size());
    Write(&n, 4);
    Write(Bytes.data(), int64_t(Bytes.size()));
}

void TWriter::WriteStr(const AnsiString& Value)
{
    // Names and set keys have a one-byte length, so longer ones raise, and the message shows their
    // first 40 bytes.
    if (Value.size() > 255)
        throw EWriteError("Name too long for a layout: " + Value.substr(0, 40) + "...");
    uint8_t n = uint8_t(Value.size());
    Write(&n, 1);
    Write(Value.data(), n);
}

void TWriter::WriteSignature()
{
    Write(FilerSignature, 4);
}

void TWriter::WritePrefix(unsigned Flags, int Position)
{
    // With no flags, no prefix byte is written at all.
    if (Flags == 0)
        return;
    uint8_t b = uint8_t(0xF0 | (Flags & 0x0F));
    Write(&b, 1);
    if (Flags & ffChildPos)
        WriteInteger(Position);
}

void TWriter::WriteIntegerOrName(int64_t Value, QMetaType Type)
{
    // A registered IntToIdent may give a name for the number; otherwise the plain number is
    // written.
    const IntegerConsts* consts = FindIntegerConsts(Type.name());
    AnsiString ident;
    if (consts && consts->IntToIdent && consts->IntToIdent(Value, ident))
        WriteIdent(ident);
    else
        WriteInteger(Value);
}

void TWriter::WritePropName(const AnsiString& Name)
{
    // FPropPath holds the dotted path of the enclosing objects, for example "Font." before "Size".
    WriteStr(FPropPath + Name);
}

void TWriter::DefineProperty(const AnsiString& Name, TReaderProc, TWriterProc WriteData, bool HasData)
{
    // Nothing is written unless HasData is true; the callback then writes the value after the
    // name.
    if (HasData && WriteData) {
        WritePropName(Name);
        WriteData(this);
    }
}

void TWriter::DefineBinaryProperty(const AnsiString& Name, TStreamProc, TStreamProc WriteData, bool HasData)
{
    if (!HasData || !WriteData)
        return;
    TMemoryStream data;
    // The data is produced before the name is written, so a callback that throws leaves no name
    // without a value.
    WriteData(&data);
    WritePropName(Name);
    WriteBinary(std::string(static_cast<const char*>(data.Memory()), size_t(data.GetSize())));
}

void TWriter::WriteStrings(TStrings* Value)
{
    WriteListBegin();
    for (int i = 0; i < Value->Count(); ++i)
        WriteString(Value->Strings(i));
    WriteListEnd();
}

void TWriter::WriteCollection(TCollection* Value)
{
    WriteValue(vaCollection);
    // Defaults for the items come from one fresh item of an empty clone, so each item writes only
    // what differs from a new item.
    std::unique_ptr<TCollection> scratch(Value->CloneEmpty());
    TPersistent* defaults = scratch->Add();
    AnsiString oldPath = FPropPath;
    // Item properties are named without the outer path.
    FPropPath.clear();
    for (int i = 0; i < Value->Count(); ++i) {
        WriteListBegin();
        WriteProperties(Value->Items(i), defaults);
        WriteListEnd();
    }
    FPropPath = oldPath;
    WriteListEnd();
}

void TWriter::WriteProperties(TPersistent* Instance)
{
    DefaultsPtr fresh = FreshInstanceOf(Instance->metaObject());
    WriteProperties(Instance, fresh.get());
}

void TWriter::WriteProperties(TPersistent* Instance, TPersistent* Defaults)
{
    const QMetaObject* mo = Instance->metaObject();
    // Only the most derived property of each name is written.
    for (int i = FirstPublishedProperty(); i < mo->propertyCount(); ++i)
        if (IsMostDerived(mo, i))
            WriteProperty(Instance, mo->property(i), Defaults);
    TPersistent* oldAncestor = Ancestor;
    // Ancestor is the defaults object while DefineProperties runs, and is restored on both paths.
    Ancestor = Defaults;
    try {
        Instance->DefineProperties(this);
    } catch (...) {
        Ancestor = oldAncestor;
        throw;
    }
    Ancestor = oldAncestor;
}

void TWriter::WriteProperty(TPersistent* Instance, const QMetaProperty& Prop, TPersistent* Defaults)
{
    // Properties that cannot be read or are not stored are left out.
    if (!Prop.isReadable() || !Prop.isStored())
        return;
    const QMetaType type = Prop.metaType();
    QVariant value = Prop.read(Instance);
    QMetaProperty defaultProp;
    if (Defaults) {
        int index = Defaults->metaObject()->indexOfProperty(Prop.name());
        if (index >= 0)
            defaultProp = Defaults->metaObject()->property(index);
    }
    QVariant defaultValue = defaultProp.isValid() ? defaultProp.read(Defaults) : QVariant();

    if (IsObjectPointer(type)) {
        QObject* object = ObjectProperty(Instance, Prop);
        QObject* defaultObject = defaultProp.isValid() ? ObjectProperty(Defaults, defaultProp) : nullptr;
        const QMetaObject* propClass = type.metaObject();
        if (propClass && propClass->inherits(&TComponent::staticMetaObject)) {
            // A reference equal to the default is left out; any other is written as a name, or as
            // nil.
            if (!Prop.isWritable() || object == defaultObject)
                return;
            WritePropName(Prop.name());
            if (auto* target = qobject_cast<TComponent*>(object))
                WriteIdent(ReferenceName(target, Root));
            else
                WriteValue(vaNil);
            return;
        }
        if (auto* collection = qobject_cast<TCollection*>(object)) {
            // An empty collection is left out.
            if (collection->Count() > 0) {
                WritePropName(Prop.name());
                WriteCollection(collection);
            }
            return;
        }
        if (auto* sub = qobject_cast<TPersistent*>(object)) {
            AnsiString oldPath = FPropPath;
            // A sub-object's properties are written flat with a dotted prefix, the way
            // ReadProperty walks back through them.
            FPropPath += AnsiString(Prop.name()) + ".";
            try {
                WriteProperties(sub, qobject_cast<TPersistent*>(defaultObject));
            } catch (...) {
                FPropPath = oldPath;
                throw;
            }
            FPropPath = oldPath;
        }
        return;
    }
    if (!Prop.isWritable())
        return;
    // A value equal to the default of the same type is left out.
    if (defaultValue.isValid() && defaultValue.metaType() == value.metaType() && defaultValue == value)
        return;

    if (IsEnumLike(Prop)) {
        QMetaEnum e = EnumOf(Prop);
        int64_t raw = RawInteger(value);
        WritePropName(Prop.name());
        if (e.isValid() && e.isFlag()) {
            WriteValue(vaSet);
            for (int i = 0; i < e.keyCount(); ++i) {
                int64_t bit = e.value(i);
                // Only single-bit keys are written, so combined masks and 0 repeat nothing. With
                // keys 1, 2 and 3 and raw 3, the names for 1 and 2 are written.
                if (bit != 0 && (bit & (bit - 1)) == 0 && (raw & bit))
                    WriteStr(e.key(i));
            }
            // The empty name ends the set.
            WriteStr("");
        } else if (const char* key = e.isValid() ? e.valueToKey(int(raw)) : nullptr) {
            WriteIdent(key);
        } else {
            WriteIntegerOrName(raw, type);
        }
    } else if (type.id() == QMetaType::Bool) {
        WritePropName(Prop.name());
        WriteBoolean(value.toBool());
    } else if (IsIntegral(type)) {
        WritePropName(Prop.name());
        WriteIntegerOrName(RawInteger(value), type);
    } else if (type.id() == QMetaType::Double) {
        WritePropName(Prop.name());
        WriteFloat(value.toDouble());
    } else if (type.id() == QMetaType::Float) {
        WritePropName(Prop.name());
        WriteSingle(value.toFloat());
    } else if (IsStdString(type)) {
        WritePropName(Prop.name());
        WriteString(value.value<std::string>());
    } else if (IsWideString(type)) {
        WritePropName(Prop.name());
        WriteWideString(value.value<std::u16string>());
    } else if (type.id() == QMetaType::Char) {
        WritePropName(Prop.name());
        WriteChar(value.value<char>());
    } else if (type.id() == QMetaType::Char16) {
        WritePropName(Prop.name());
        WriteWideChar(value.value<char16_t>());
    }
    // Other types are not layout material and are left out.
}

void TWriter::WriteData(TComponent* Instance)
{
    WriteStr(Instance->ClassName());
    WriteStr(Instance->GetName());
    DefaultsPtr fresh;
    // The root uses the given Ancestor as its defaults; every other component uses a fresh
    // instance of its class.
    TPersistent* defaults = Ancestor;
    if (!defaults || Instance != Root) {
        fresh = FreshInstanceOf(Instance->metaObject());
        defaults = fresh.get();
    }
    AnsiString oldPath = FPropPath;
    FPropPath.clear();
    TPersistent* oldAncestor = Ancestor;
    // Ancestor is cleared for the component's own properties, and WriteProperties sets it again
    // for DefineProperties.
    Ancestor = nullptr;
    try {
        WriteProperties(Instance, defaults);
        WriteListEnd();
        // Two vaNull ends are written, one after the properties and one after the children, as
        // ReadData expects.
        Instance->GetChildren([this](TComponent* child) { WriteComponent(child); }, Root);
        WriteListEnd();
    } catch (...) {
        FPropPath = oldPath;
        Ancestor = oldAncestor;
        throw;
    }
    FPropPath = oldPath;
    Ancestor = oldAncestor;
}

void TWriter::WriteComponent(TComponent* Component)
{
    // csWriting covers the whole WriteState and is cleared even when it throws.
    StateScope writing(Component, csWriting);
    Component->WriteState(this);
}

void TWriter::WriteRootComponent(TComponent* ARoot)
{
    // Root is what references are named relative to, through ReferenceName.
    Root = LookupRoot = ARoot;
    WriteSignature();
    WriteComponent(ARoot);
}

// ================================================================ streams

TComponent* TStream::ReadComponent(TComponent* Instance)
{
    // The reader lives only for this call, and its lists go with it.
    TReader reader(this);
    return reader.ReadRootComponent(Instance);
}

void TStream::WriteComponent(TComponent* Instance)
{
    TWriter writer(this);
    writer.WriteRootComponent(Instance);
}
