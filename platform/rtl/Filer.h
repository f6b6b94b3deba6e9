#pragma once
// The filer: reads and writes components in the class library's binary
// layout format ("TPF0", then each component as class name, name, properties
// and owned children), through their published properties.
//
// How published properties map to Q_PROPERTY types (every control author
// follows this table):
//
//   class library type        Q_PROPERTY type                   stored as
//   ------------------------  --------------------------------  -----------------------------
//   Integer, Cardinal, ...     int, unsigned, short, qint64, ...  vaInt8/16/32 (vaInt64 when wider)
//   Boolean                    bool                              vaFalse / vaTrue
//   Double, Extended           double                            vaExtended (10-byte float)
//   Single                     float                             vaSingle
//   AnsiString                 std::string (ANSI code page)      vaString / vaLString
//   WideString                 std::u16string                    vaWString (type 18)
//   Char / WideChar            char / char16_t                   vaString / vaWString, one unit
//   enumeration                an enum with Q_ENUM / Q_ENUM_NS   vaIdent, the enumerator's name
//   set of enumeration         QFlags<E> with Q_FLAG / Q_FLAG_NS vaSet, the names of the set bits
//   TPersistent sub-object     T* (T a TPersistent)              its own properties, "Font.Name"
//     TStrings                 TStrings* / TStringList*          "Items.Strings" = vaList of strings
//     TCollection              TCollection* (or a subclass)      vaCollection of items
//   component reference        T* (T a TComponent)               vaIdent with the component's name
//   integer with names         a type named in                   vaIdent when the value has a
//     (colours, cursors)         RegisterIntegerConsts()           name, else the integer. Names
//                                                                  are written only for a type of
//                                                                  its own (an enum without Q_ENUM:
//                                                                  enum TColor : int32_t {}); a
//                                                                  plain int typedef reads names
//                                                                  and writes numbers
//   events (OnClick, ...)      not properties: std::function     not stored; "OnX = Handler" in a
//                                members bound in code            layout is accepted and ignored
//
// Enumerators and flag values carry the class library's names (alClient,
// akLeft); an enum for a set holds the bit values (1 << n). A property is
// stored when it is readable, STORED (the default) and differs from the
// same property of the writer's Ancestor, or, without one, of a fresh
// object of the registered class; Name is written in the component header.
// Values that are not published properties go through DefineProperties.
#include "platform/rtl/Component.h"

#include <QMetaProperty>

#include <functional>
#include <string_view>
#include <vector>

class TStream;
class TStringStream;
class TCollection;
class TStrings;

enum TValueType : uint8_t {
    vaNull = 0,
    vaList = 1,
    vaInt8 = 2,
    vaInt16 = 3,
    vaInt32 = 4,
    vaExtended = 5,
    vaString = 6,
    vaIdent = 7,
    vaFalse = 8,
    vaTrue = 9,
    vaBinary = 10,
    vaSet = 11,
    vaLString = 12,
    vaNil = 13,
    vaCollection = 14,
    vaSingle = 15,
    vaCurrency = 16,
    vaDate = 17,
    vaWString = 18,
    vaInt64 = 19,
    vaUTF8String = 20,
    vaDouble = 21,
};

// Flags in a component's header byte (0xF0 | flags).
enum TFilerFlag : uint8_t { ffInherited = 1, ffChildPos = 2, ffInline = 4 };

inline constexpr char FilerSignature[4] = {'T', 'P', 'F', '0'};
inline constexpr const char* SInvalidPropertyValue = "Invalid property value";
inline constexpr const char* SInvalidImage = "Invalid stream format";

using TReaderProc = std::function<void(TReader* Reader)>;
using TWriterProc = std::function<void(TWriter* Writer)>;
using TStreamProc = std::function<void(TStream* Stream)>;

class TFiler : public TObject {
public:
    explicit TFiler(TStream* AStream) : FStream(AStream) {}
    // A value that is not a published property: ReadData reads it when the
    // layout holds a property of that name; WriteData writes it when HasData.
    virtual void DefineProperty(const AnsiString& Name, TReaderProc ReadData, TWriterProc WriteData,
                                bool HasData) = 0;
    // The same for raw bytes (vaBinary): the procedures get a stream with them.
    virtual void DefineBinaryProperty(const AnsiString& Name, TStreamProc ReadData, TStreamProc WriteData,
                                      bool HasData) = 0;
    TStream* Stream() const { return FStream; }

    TComponent* Root = nullptr;
    TComponent* LookupRoot = nullptr;
    // The object whose values count as defaults while writing (nullptr: a
    // fresh object of the same class).
    TPersistent* Ancestor = nullptr;

protected:
    TStream* FStream;
};

// Names for integer values of a type (colours "clRed", cursors "crHand").
// TypeName is the name Qt knows the property's type by (e.g. "TColor").
using TIdentToInt = std::function<bool(const AnsiString& Ident, int64_t& Value)>;
using TIntToIdent = std::function<bool(int64_t Value, AnsiString& Ident)>;
void RegisterIntegerConsts(const AnsiString& TypeName, TIdentToInt IdentToInt, TIntToIdent IntToIdent);

class TReader : public TFiler {
public:
    explicit TReader(TStream* AStream);

    void DefineProperty(const AnsiString& Name, TReaderProc ReadData, TWriterProc WriteData,
                        bool HasData) override;
    void DefineBinaryProperty(const AnsiString& Name, TStreamProc ReadData, TStreamProc WriteData,
                              bool HasData) override;

    // Values. Each Read* raises EReadError "Invalid property value" when the
    // next value is of another kind, and "Stream read error" at the end.
    TValueType ReadValue();
    TValueType NextValue();
    bool EndOfList();
    void ReadListBegin();
    void ReadListEnd();
    void CheckValue(TValueType Value);
    void SkipValue();
    int ReadInteger();
    int64_t ReadInt64();
    bool ReadBoolean();
    double ReadFloat();
    float ReadSingle();
    double ReadDate();
    double ReadCurrency();
    AnsiString ReadIdent();
    // Any string value; wide ones come through the ANSI code page.
    AnsiString ReadString();
    // Any string value; ANSI ones come through the ANSI code page.
    WideString ReadWideString();
    char ReadChar();
    WideChar ReadWideChar();
    // A length-prefixed short string (names in headers and properties).
    AnsiString ReadStr();
    void ReadSignature();
    // Reads the header flags; Position is the child position when present.
    void ReadPrefix(unsigned& Flags, int& Position);

    // Components. ReadRootComponent reads the whole layout into Root (made
    // from the registry when nullptr), creates the owned components by class
    // name, resolves references and calls Loaded on everything read.
    TComponent* ReadRootComponent(TComponent* ARoot);
    TComponent* ReadComponent(TComponent* Component);
    // The properties, then the children, of Instance (its ReadState).
    void ReadData(TComponent* Instance);
    void ReadProperty(TPersistent* Instance);
    void ReadCollection(TCollection* Collection);
    // The items of a TStrings: a list of strings, or one string as its text.
    void ReadStrings(TStrings* Strings);

    TComponent* Owner = nullptr;
    TComponent* Parent = nullptr;
    // Where the property or component being read started in the stream;
    // kept when a read fails, so callers can name the place.
    int64_t ErrorPosition = -1;

private:
    struct Fixup {
        TPersistent* Instance;
        QMetaProperty Property;
        AnsiString Reference;
        int64_t Position;
    };
    uint8_t ReadByte();
    // The next byte, left to be read again.
    uint8_t PeekByte();
    void Read(void* Buffer, int64_t Count);
    int64_t ReadCount(int UnitSize);
    void ReadPropValue(TPersistent* Instance, const QMetaProperty& Prop);
    void ReadObjectValue(TPersistent* Instance, const QMetaProperty& Prop, QObject* Current);
    // ReadStr without a copy where the stream's data can be seen (a string
    // stream's, which reading leaves alone); else read into Store.
    std::string_view ReadStrView(AnsiString& Store);
    void ResolveFixups();
    void Enter();

    // Where the position is asked for, to name the place of an error.
    int64_t Position();
    // The stream when it is exactly a TStringStream (the layouts' own), read
    // without virtual calls; else nullptr.
    TStringStream* FStringStream = nullptr;
    // DefineProperty matching while a property is looked up.
    AnsiString FPropName;
    bool FCanHandleExcepts = false;
    bool FHandled = false;
    std::vector<Fixup> FFixups;
    std::vector<TComponent*> FLoaded;
    std::vector<TComponent*> FCreated;
    int FDepth = 0;
    friend struct DepthGuard;
};

class TWriter : public TFiler {
public:
    explicit TWriter(TStream* AStream) : TFiler(AStream) {}

    void DefineProperty(const AnsiString& Name, TReaderProc ReadData, TWriterProc WriteData,
                        bool HasData) override;
    void DefineBinaryProperty(const AnsiString& Name, TStreamProc ReadData, TStreamProc WriteData,
                              bool HasData) override;

    void WriteValue(TValueType Value);
    void WriteListBegin() { WriteValue(vaList); }
    void WriteListEnd() { WriteValue(vaNull); }
    // The smallest of vaInt8, vaInt16, vaInt32, vaInt64 that holds Value.
    void WriteInteger(int64_t Value);
    void WriteBoolean(bool Value) { WriteValue(Value ? vaTrue : vaFalse); }
    void WriteFloat(double Value);
    void WriteSingle(float Value);
    void WriteDate(double Value);
    void WriteCurrency(double Value);
    void WriteIdent(const AnsiString& Ident);
    // vaString up to 255 bytes, else vaLString.
    void WriteString(const AnsiString& Value);
    // Always vaWString (type 18): a 32-bit count and the UTF-16 code units.
    void WriteWideString(const WideString& Value);
    void WriteUTF8String(const std::string& Utf8);
    void WriteChar(char Value) { WriteString(AnsiString(1, Value)); }
    void WriteWideChar(WideChar Value) { WriteWideString(WideString(1, Value)); }
    void WriteBinary(const std::string& Bytes);
    void WriteStr(const AnsiString& Value);
    void WriteSignature();
    void WritePrefix(unsigned Flags, int Position);

    void WriteRootComponent(TComponent* ARoot);
    void WriteComponent(TComponent* Component);
    // The header, properties and children of Instance (its WriteState).
    void WriteData(TComponent* Instance);
    void WriteProperties(TPersistent* Instance);
    void WriteCollection(TCollection* Value);
    void WriteStrings(TStrings* Value);
    void WritePropName(const AnsiString& Name);

private:
    void Write(const void* Buffer, int64_t Count);
    void WriteIntegerOrName(int64_t Value, QMetaType Type);
    void WriteProperties(TPersistent* Instance, TPersistent* Defaults);
    void WriteProperty(TPersistent* Instance, const QMetaProperty& Prop, TPersistent* Defaults);
    AnsiString FPropPath;
};

// Finds a component outside the root being read ("FormMain" or the owner
// part of "FormMain.PopupMenu1"); the GUI layer installs its form lookup.
extern std::function<TComponent*(const AnsiString& Name)> FindGlobalComponent;

// Everything in a value type that carries a text: vaString, vaLString,
// vaWString, vaUTF8String.
bool IsStringValue(TValueType Value);

// The object that a class-typed published property holds, or nullptr.
QObject* ObjectProperty(QObject* Instance, const QMetaProperty& Prop);
// The first published property (not QObject's own) of a class.
int FirstPublishedProperty();
