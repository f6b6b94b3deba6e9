/*
 * Implements the shared behaviour of the 8-bit string list using only the list's virtual item
 * methods (Get, GetCount, Insert, Delete, Clear and the object accessors). Text, delimited text,
 * name/value access, streaming and searching are all built from those calls, so a subclass that
 * overrides the storage gets the rest. Bulk operations open an UpdateScope; FUpdateCount counts
 * nesting, and SetUpdateState hears only the outermost open and close.
 */
#include "platform/rtl/Strings.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/AnsiStrings.h"

namespace {

// Quotes S with Quote, doubling the quote characters inside.
AnsiString QuotedWith(const AnsiString& S, char Quote)
{
    // Example with quote ": a"b becomes "a""b", which SetDelimitedText reads back as a"b.
    AnsiString result(1, Quote);
    for (char c : S) {
        result += c;
        if (c == Quote)
            result += c;
    }
    result += Quote;
    return result;
}

bool IsBlank(char c)
{
    // The unsigned cast makes bytes above 127 non-blank; codes 0 to 32 are blank.
    return static_cast<unsigned char>(c) <= ' ';
}

// Runs of the class library's update bracket, closed on every way out.
class UpdateScope {
public:
    explicit UpdateScope(TStrings* s) : List(s) { List->BeginUpdate(); }
    ~UpdateScope() { List->EndUpdate(); }
    UpdateScope(const UpdateScope&) = delete;
    UpdateScope& operator=(const UpdateScope&) = delete;

private:
    TStrings* List;
};

} // namespace

TStrings::~TStrings() = default;

void TStrings::Error(const char* Msg, int Data)
{
    throw EStringListError(ListErrorText(Msg, Data));
}

TObject* TStrings::GetObject(int) const
{
    // The base list keeps no objects: GetObject gives null and PutObject drops them, so AddObject
    // on a list without overrides loses the object.
    return nullptr;
}

void TStrings::Put(int Index, const AnsiString& S)
{
    // Replacing is a delete followed by an insert, carrying the old object over so only the string
    // changes.
    TObject* object = GetObject(Index);
    Delete(Index);
    InsertObject(Index, S, object);
}

void TStrings::PutObject(int, TObject*) {}

AnsiString TStrings::GetTextStr() const
{
    const int count = GetCount();
    size_t size = 0;
    // Each item needs two extra characters for CR LF; items a and bc give "a\r\nbc\r\n", 7
    // characters, reserved up front.
    for (int i = 0; i < count; ++i)
        size += Get(i).size() + 2;
    AnsiString result;
    result.reserve(size);
    for (int i = 0; i < count; ++i) {
        result += Get(i);
        result += "\r\n";
    }
    return result;
}

void TStrings::SetTextStr(const AnsiString& Value)
{
    UpdateScope update(this);
    Clear();
    size_t p = 0;
    const size_t n = Value.size();
    // CR, LF and CR LF each end one line, and a trailing break adds no empty line, so "a\r\n\nb"
    // gives a, an empty item, then b.
    while (p < n) {
        size_t start = p;
        while (p < n && Value[p] != '\n' && Value[p] != '\r')
            ++p;
        Add(Value.substr(start, p - start));
        if (p < n && Value[p] == '\r')
            ++p;
        if (p < n && Value[p] == '\n')
            ++p;
    }
}

int TStrings::CompareStrings(const AnsiString& S1, const AnsiString& S2) const
{
    return AnsiCompareText(S1, S2);
}

int TStrings::Add(const AnsiString& S)
{
    int index = GetCount();
    Insert(index, S);
    return index;
}

int TStrings::AddObject(const AnsiString& S, TObject* AObject)
{
    // Add's returned index is used because an overriding Add, such as a sorted one, may not
    // append.
    int index = Add(S);
    PutObject(index, AObject);
    return index;
}

void TStrings::AddStrings(TStrings* Strings)
{
    UpdateScope update(this);
    for (int i = 0; i < Strings->GetCount(); ++i)
        AddObject(Strings->Get(i), Strings->GetObject(i));
}

void TStrings::Assign(TPersistent* Source)
{
    auto* other = qobject_cast<TStrings*>(Source);
    if (!other) {
        TPersistent::Assign(Source);
        return;
    }
    // Assigning to itself returns here, since Clear would empty the source before copying.
    if (other == this)
        return;
    UpdateScope update(this);
    Clear();
    FDelimiter = other->FDelimiter;
    FQuoteChar = other->FQuoteChar;
    FNameValueSeparator = other->FNameValueSeparator;
    AddStrings(other);
}

void TStrings::BeginUpdate()
{
    // The state changes while the count is still 0, so a list can announce
    // the coming change once.
    if (FUpdateCount == 0)
        SetUpdateState(true);
    ++FUpdateCount;
}

void TStrings::EndUpdate()
{
    // An EndUpdate at count 0 is ignored rather than driving the count negative.
    if (FUpdateCount > 0 && --FUpdateCount == 0)
        SetUpdateState(false);
}

bool TStrings::Equals(TStrings* Strings) const
{
    // Strings are compared with !=, exactly and case-sensitively, unlike IndexOf, which uses
    // CompareStrings; objects are ignored.
    if (!Strings || Strings->GetCount() != GetCount())
        return false;
    for (int i = 0; i < GetCount(); ++i)
        if (Get(i) != Strings->Get(i))
            return false;
    return true;
}

void TStrings::Exchange(int Index1, int Index2)
{
    UpdateScope update(this);
    AnsiString s = Get(Index1);
    TObject* o = GetObject(Index1);
    Put(Index1, Get(Index2));
    PutObject(Index1, GetObject(Index2));
    Put(Index2, s);
    PutObject(Index2, o);
}

int TStrings::IndexOf(const AnsiString& S) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (CompareStrings(Get(i), S) == 0)
            return i;
    return -1;
}

int TStrings::IndexOfName(const AnsiString& Name) const
{
    for (int i = 0; i < GetCount(); ++i) {
        AnsiString s = Get(i);
        auto p = s.find(FNameValueSeparator);
        if (p != AnsiString::npos && CompareStrings(s.substr(0, p), Name) == 0)
            return i;
    }
    return -1;
}

int TStrings::IndexOfObject(TObject* AObject) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (GetObject(i) == AObject)
            return i;
    return -1;
}

void TStrings::InsertObject(int Index, const AnsiString& S, TObject* AObject)
{
    Insert(Index, S);
    PutObject(Index, AObject);
}

void TStrings::Move(int CurIndex, int NewIndex)
{
    // Delete runs first, so NewIndex counts in the shortened list: Move(0,2) on a,b,c gives b,c
    // and then b,c,a.
    if (CurIndex == NewIndex)
        return;
    UpdateScope update(this);
    AnsiString s = Get(CurIndex);
    TObject* o = GetObject(CurIndex);
    Delete(CurIndex);
    InsertObject(NewIndex, s, o);
}

void TStrings::LoadFromFile(const AnsiString& FileName)
{
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&stream);
}

void TStrings::LoadFromStream(TStream* Stream)
{
    // SetTextStr opens its own scope inside this one; the count goes 1, 2, 1, 0, and only the last
    // EndUpdate calls SetUpdateState(false).
    UpdateScope update(this);
    SetTextStr(Stream->ReadRest());
}

void TStrings::SaveToFile(const AnsiString& FileName)
{
    // Built in memory first, so a failure leaves no half-written file behind
    // the one that was there.
    TMemoryStream memory;
    SaveToStream(&memory);
    memory.SaveToFile(FileName);
}

void TStrings::SaveToStream(TStream* Stream)
{
    AnsiString text = GetTextStr();
    Stream->WriteBuffer(text.data(), int64_t(text.size()));
}

AnsiString TStrings::DelimitedText() const
{
    const int count = GetCount();
    // A lone empty item is written as two quotes so it differs from an empty list, which gives an
    // empty string.
    if (count == 1 && Get(0).empty())
        return AnsiString(2, FQuoteChar);
    AnsiString result;
    for (int i = 0; i < count; ++i) {
        AnsiString s = Get(i);
        bool quote = false;
        // With ',' and '"', items a b and c give "a b",c, because the blank forces quoting.
        for (char c : s)
            if (IsBlank(c) || c == FQuoteChar || c == FDelimiter)
                quote = true;
        if (i > 0)
            result += FDelimiter;
        result += quote ? QuotedWith(s, FQuoteChar) : s;
    }
    return result;
}

void TStrings::SetDelimitedText(const AnsiString& Value)
{
    UpdateScope update(this);
    Clear();
    const size_t n = Value.size();
    size_t p = 0;
    auto skipBlanks = [&] {
        while (p < n && Value[p] != '\0' && IsBlank(Value[p]))
            ++p;
    };
    skipBlanks();
    while (p < n) {
        AnsiString item;
        if (Value[p] == FQuoteChar) {
            // A quoted item: doubled quotes stand for one, the closing quote ends it.
            ++p;
            while (p < n) {
                if (Value[p] == FQuoteChar) {
                    if (p + 1 < n && Value[p + 1] == FQuoteChar) {
                        item += FQuoteChar;
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += Value[p++];
            }
        } else {
            size_t start = p;
            // An unquoted item also ends at a blank, so a b,c yields three items: a, b and c.
            while (p < n && !IsBlank(Value[p]) && Value[p] != FDelimiter)
                ++p;
            item = Value.substr(start, p - start);
        }
        Add(item);
        skipBlanks();
        if (p < n && Value[p] == FDelimiter) {
            // A delimiter as the last character adds an empty item, so a, gives a and an empty
            // item.
            if (p + 1 == n)
                Add("");
            ++p;
            skipBlanks();
        }
    }
}

AnsiString TStrings::CommaText() const
{
    auto* self = const_cast<TStrings*>(this);
    char delimiter = FDelimiter, quote = FQuoteChar;
    // The comma and double quote replace the settings only for this call and are restored
    // afterwards.
    self->FDelimiter = ',';
    self->FQuoteChar = '"';
    AnsiString result = DelimitedText();
    self->FDelimiter = delimiter;
    self->FQuoteChar = quote;
    return result;
}

void TStrings::SetCommaText(const AnsiString& Value)
{
    // Unlike CommaText, this leaves the delimiter and quote set to comma and double quote.
    FDelimiter = ',';
    FQuoteChar = '"';
    SetDelimitedText(Value);
}

AnsiString TStrings::Names(int Index) const
{
    AnsiString s = Get(Index);
    auto p = s.find(FNameValueSeparator);
    return p == AnsiString::npos ? AnsiString() : s.substr(0, p);
}

AnsiString TStrings::Values(const AnsiString& Name) const
{
    int i = IndexOfName(Name);
    return i < 0 ? AnsiString() : Get(i).substr(Name.size() + 1);
}

void TStrings::SetValues(const AnsiString& Name, const AnsiString& Value)
{
    int i = IndexOfName(Name);
    // An empty Value deletes the named item; a missing name gets a new empty item at the end, into
    // which Put writes the name, separator and value.
    if (!Value.empty()) {
        if (i < 0)
            i = Add("");
        Put(i, Name + FNameValueSeparator + Value);
    } else if (i >= 0) {
        Delete(i);
    }
}

AnsiString TStrings::ValueFromIndex(int Index) const
{
    if (Index < 0)
        return {};
    AnsiString s = Get(Index);
    auto p = s.find(FNameValueSeparator);
    return p == AnsiString::npos ? AnsiString() : s.substr(p + 1);
}

void TStrings::SetValueFromIndex(int Index, const AnsiString& Value)
{
    if (!Value.empty()) {
        if (Index < 0)
            Index = Add("");
        // Names gives an empty name for an item without a separator, so with '=' that item becomes
        // =Value.
        Put(Index, Names(Index) + FNameValueSeparator + Value);
    } else if (Index >= 0) {
        Delete(Index);
    }
}

void TStrings::DefineProperties(TFiler* Filer)
{
    bool hasData;
    // With an ancestor, the strings are written only when they differ from it; without one, only
    // when there are items.
    if (auto* ancestor = qobject_cast<TStrings*>(Filer->Ancestor))
        hasData = !Equals(ancestor);
    else
        hasData = GetCount() > 0;
    Filer->DefineProperty(
        "Strings", [this](TReader* r) { r->ReadStrings(this); },
        [this](TWriter* w) { w->WriteStrings(this); }, hasData);
}
