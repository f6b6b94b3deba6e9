#include "platform/rtl/Strings.h"

#include "platform/rtl/AnsiStrings.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/StringListAlgorithms.h"

using StringLists::UpdateScope;

TStrings::~TStrings() = default;

void TStrings::Error(const char* Msg, int Data)
{
    StringLists::RaiseError(Msg, Data);
}

TObject* TStrings::GetObject(int) const
{
    return nullptr;
}

void TStrings::Put(int Index, const AnsiString& S)
{
    StringLists::Put(*this, Index, S);
}

void TStrings::PutObject(int, TObject*) {}

AnsiString TStrings::GetTextStr() const
{
    return StringLists::Text(*this);
}

void TStrings::SetTextStr(const AnsiString& Value)
{
    StringLists::SetText<'\r', '\n'>(*this, Value);
}

int TStrings::CompareStrings(const AnsiString& S1, const AnsiString& S2) const
{
    return AnsiCompareText(S1, S2);
}

int TStrings::Add(const AnsiString& S)
{
    return StringLists::Add(*this, S);
}

int TStrings::AddObject(const AnsiString& S, TObject* AObject)
{
    return StringLists::AddObject(*this, S, AObject);
}

void TStrings::AddStrings(TStrings* Strings)
{
    StringLists::AddStrings(*this, *Strings);
}

void TStrings::Assign(TPersistent* Source)
{
    auto* other = qobject_cast<TStrings*>(Source);
    if (!other) {
        TPersistent::Assign(Source);
        return;
    }
    if (other == this)
        return;
    UpdateScope update(*this);
    Clear();
    FDelimiter = other->FDelimiter;
    FQuoteChar = other->FQuoteChar;
    FNameValueSeparator = other->FNameValueSeparator;
    AddStrings(other);
}

void TStrings::BeginUpdate()
{
    StringLists::BeginUpdate(FUpdateCount, [this](bool Updating) { SetUpdateState(Updating); });
}

void TStrings::EndUpdate()
{
    StringLists::EndUpdate(FUpdateCount, [this](bool Updating) { SetUpdateState(Updating); });
}

bool TStrings::Equals(TStrings* Strings) const
{
    return StringLists::Equals(*this, Strings);
}

void TStrings::Exchange(int Index1, int Index2)
{
    StringLists::Exchange(*this, Index1, Index2);
}

int TStrings::IndexOf(const AnsiString& S) const
{
    return StringLists::IndexOf(*this, S);
}

int TStrings::IndexOfName(const AnsiString& Name) const
{
    return StringLists::IndexOfName(*this, Name, FNameValueSeparator);
}

int TStrings::IndexOfObject(TObject* AObject) const
{
    return StringLists::IndexOfObject(*this, AObject);
}

void TStrings::InsertObject(int Index, const AnsiString& S, TObject* AObject)
{
    StringLists::InsertObject(*this, Index, S, AObject);
}

void TStrings::Move(int CurIndex, int NewIndex)
{
    StringLists::Move(*this, CurIndex, NewIndex);
}

void TStrings::LoadFromFile(const AnsiString& FileName)
{
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&stream);
}

void TStrings::LoadFromStream(TStream* Stream)
{
    UpdateScope update(*this);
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
    return StringLists::DelimitedText(*this, FDelimiter, FQuoteChar, AnsiQuotedStr);
}

void TStrings::SetDelimitedText(const AnsiString& Value)
{
    // A 0 outside quotes ends the text, as in the class library, unless it is
    // this list's delimiter or quote character. Inside quotes it is kept.
    StringLists::SetDelimitedText(*this, Value, FDelimiter, FQuoteChar,
                                  {FDelimiter != '\0' && FQuoteChar != '\0', false});
}

AnsiString TStrings::CommaText() const
{
    return StringLists::DelimitedText(*this, ',', '"', AnsiQuotedStr);
}

void TStrings::SetCommaText(const AnsiString& Value)
{
    FDelimiter = ',';
    FQuoteChar = '"';
    SetDelimitedText(Value);
}

AnsiString TStrings::Names(int Index) const
{
    return StringLists::Names(*this, Index, FNameValueSeparator);
}

// What follows the name's length and the separator (the wide list takes what
// follows the first separator, which differs for a sorted list's name holding one).
AnsiString TStrings::Values(const AnsiString& Name) const
{
    int i = IndexOfName(Name);
    return i < 0 ? AnsiString() : Get(i).substr(Name.size() + 1);
}

void TStrings::SetValues(const AnsiString& Name, const AnsiString& Value)
{
    StringLists::SetValues(*this, Name, Value, FNameValueSeparator);
}

AnsiString TStrings::ValueFromIndex(int Index) const
{
    return StringLists::ValueFromIndex(*this, Index, FNameValueSeparator);
}

void TStrings::SetValueFromIndex(int Index, const AnsiString& Value)
{
    StringLists::SetValueFromIndex(*this, Index, Value, FNameValueSeparator);
}

void TStrings::DefineProperties(TFiler* Filer)
{
    bool hasData;
    if (auto* ancestor = qobject_cast<TStrings*>(Filer->Ancestor))
        hasData = !Equals(ancestor);
    else
        hasData = GetCount() > 0;
    Filer->DefineProperty(
        "Strings", [this](TReader* r) { r->ReadStrings(this); },
        [this](TWriter* w) { w->WriteStrings(this); }, hasData);
}
