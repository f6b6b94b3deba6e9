#include "widgets/core/WideStrings.h"

#include "platform/os/CodePages.h"
#include "platform/rtl/AnsiStrings.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/QuickSort.h"
#include "widgets/core/UniErrors.h"
#include "widgets/core/UniFiler.h"
#include "widgets/core/WStrUtils.h"
#include "widgets/core/WideConversions.h"

#include <cstring>

namespace {

class UpdateScope {
public:
    explicit UpdateScope(TWideStrings* s) : List(s) { List->BeginUpdate(); }
    ~UpdateScope() { List->EndUpdate(); }
    UpdateScope(const UpdateScope&) = delete;
    UpdateScope& operator=(const UpdateScope&) = delete;

private:
    TWideStrings* List;
};

bool IsBlank(WideChar c)
{
    return c >= 1 && c <= 32;
}

WideChar Widened(char c)
{
    const WideString wide = AnsiToWide(AnsiString(1, c));
    return wide.empty() ? WideChar(c) : wide[0];
}

char Narrowed(WideChar c)
{
    const AnsiString narrow = WideToAnsi(WideString(1, c));
    return narrow.size() == 1 ? narrow[0] : '?';
}

// The rest of the stream, as whole UTF-16 code units.
WideString ReadUnits(TStream* Stream)
{
    const int64_t bytes = std::max<int64_t>(0, Stream->GetSize() - Stream->GetPosition());
    WideString text(size_t(bytes / 2), u'\0');
    if (!text.empty())
        Stream->ReadBuffer(text.data(), int64_t(text.size()) * 2);
    return text;
}

void WriteUnits(TStream* Stream, const WideString& Text)
{
    if (!Text.empty())
        Stream->WriteBuffer(Text.data(), int64_t(Text.size()) * 2);
}

} // namespace

// ---------------------------------------------------------------- enumerator

bool TWideStringsEnumerator::MoveNext()
{
    if (FIndex >= FStrings->GetCount() - 1)
        return false;
    ++FIndex;
    return true;
}

WideString TWideStringsEnumerator::Current() const
{
    return FStrings->Get(FIndex);
}

// ---------------------------------------------------------------- TWideStrings

TWideStrings::~TWideStrings()
{
    if (FAdapter)
        FAdapter->ReleaseStrings();
}

void TWideStrings::Error(const char* Msg, int Data)
{
    throw EStringListError(ListErrorText(Msg, Data));
}

void TWideStrings::Error(PResStringRec Msg, int Data)
{
    throw EStringListError(ListErrorText(LoadResString(Msg).c_str(), Data));
}

void TWideStrings::SetStringsAdapter(std::shared_ptr<IWideStringsAdapter> Value)
{
    if (FAdapter)
        FAdapter->ReleaseStrings();
    FAdapter = std::move(Value);
    if (FAdapter)
        FAdapter->ReferenceStrings(this);
}

WideChar TWideStrings::GetDelimiter() const
{
    if (!(FDefined & DelimiterDefined)) {
        FDelimiter = u',';
        FDefined |= DelimiterDefined;
    }
    return FDelimiter;
}

void TWideStrings::SetDelimiter(WideChar Value)
{
    FDelimiter = Value;
    FDefined |= DelimiterDefined;
}

WideChar TWideStrings::GetQuoteChar() const
{
    if (!(FDefined & QuoteCharDefined)) {
        FQuoteChar = u'"';
        FDefined |= QuoteCharDefined;
    }
    return FQuoteChar;
}

void TWideStrings::SetQuoteChar(WideChar Value)
{
    FQuoteChar = Value;
    FDefined |= QuoteCharDefined;
}

TObject* TWideStrings::GetObject(int) const
{
    return nullptr;
}

void TWideStrings::PutObject(int, TObject*) {}

void TWideStrings::Put(int Index, const WideString& S)
{
    TObject* object = GetObject(Index);
    Delete(Index);
    InsertObject(Index, S, object);
}

WideString TWideStrings::GetTextStr() const
{
    const int count = GetCount();
    size_t size = 0;
    for (int i = 0; i < count; ++i)
        size += Get(i).size() + 2;
    WideString result;
    result.reserve(size);
    for (int i = 0; i < count; ++i) {
        result += Get(i);
        result += u"\r\n";
    }
    return result;
}

void TWideStrings::SetTextStr(const WideString& Value)
{
    UpdateScope update(this);
    Clear();
    const WideChar* p = Value.data();
    const WideChar* end = p + Value.size();
    while (p < end) {
        const WideChar* start = p;
        while (p < end && *p != u'\n' && *p != u'\r' && *p != u'\x2028')
            ++p;
        Add(WideString(start, size_t(p - start)));
        if (p < end && *p == u'\r')
            ++p;
        if (p < end && *p == u'\n')
            ++p;
        if (p < end && *p == u'\x2028')
            ++p;
    }
}

int TWideStrings::CompareStrings(const WideString& S1, const WideString& S2) const
{
    return WideCompareText(S1, S2);
}

int TWideStrings::Add(const WideString& S)
{
    const int index = GetCount();
    Insert(index, S);
    return index;
}

int TWideStrings::AddObject(const WideString& S, TObject* AObject)
{
    const int index = Add(S);
    PutObject(index, AObject);
    return index;
}

void TWideStrings::AddStrings(TStrings* Strings)
{
    UpdateScope update(this);
    for (int i = 0; i < Strings->GetCount(); ++i)
        AddObject(StringToWideStringEx(Strings->Get(i), DefaultSystemCodePage()), Strings->GetObject(i));
}

void TWideStrings::AddStrings(TWideStrings* Strings)
{
    UpdateScope update(this);
    for (int i = 0; i < Strings->GetCount(); ++i)
        AddObject(Strings->Get(i), Strings->GetObject(i));
}

void TWideStrings::Assign(TPersistent* Source)
{
    if (auto* wide = qobject_cast<TWideStrings*>(Source)) {
        if (wide == this)
            return;
        UpdateScope update(this);
        Clear();
        FDefined = wide->FDefined;
        FQuoteChar = wide->FQuoteChar;
        FDelimiter = wide->FDelimiter;
        AddStrings(wide);
        return;
    }
    if (auto* ansi = qobject_cast<TStrings*>(Source)) {
        UpdateScope update(this);
        Clear();
        SetQuoteChar(Widened(ansi->GetQuoteChar()));
        SetDelimiter(Widened(ansi->GetDelimiter()));
        AddStrings(ansi);
        return;
    }
    TPersistent::Assign(Source);
}

void TWideStrings::AssignTo(TPersistent* Dest)
{
    if (auto* wide = qobject_cast<TWideStrings*>(Dest)) {
        wide->Assign(this);
        return;
    }
    if (auto* ansi = qobject_cast<TStrings*>(Dest)) {
        ansi->BeginUpdate();
        try {
            ansi->Clear();
            ansi->SetQuoteChar(Narrowed(GetQuoteChar()));
            ansi->SetDelimiter(Narrowed(GetDelimiter()));
            for (int i = 0; i < GetCount(); ++i)
                ansi->AddObject(WideStringToStringEx(Get(i), DefaultSystemCodePage()), GetObject(i));
        } catch (...) {
            ansi->EndUpdate();
            throw;
        }
        ansi->EndUpdate();
        return;
    }
    TPersistent::AssignTo(Dest);
}

void TWideStrings::BeginUpdate()
{
    if (FUpdateCount == 0)
        SetUpdateState(true);
    ++FUpdateCount;
}

void TWideStrings::EndUpdate()
{
    if (FUpdateCount > 0 && --FUpdateCount == 0)
        SetUpdateState(false);
}

bool TWideStrings::Equals(const TWideStrings* Strings) const
{
    if (!Strings || Strings->GetCount() != GetCount())
        return false;
    for (int i = 0; i < GetCount(); ++i)
        if (Get(i) != Strings->Get(i))
            return false;
    return true;
}

void TWideStrings::Exchange(int Index1, int Index2)
{
    UpdateScope update(this);
    const WideString s = Get(Index1);
    TObject* o = GetObject(Index1);
    Put(Index1, Get(Index2));
    PutObject(Index1, GetObject(Index2));
    Put(Index2, s);
    PutObject(Index2, o);
}

WideChar* TWideStrings::GetTextW() const
{
    return WStrNew(GetTextStr().c_str());
}

void TWideStrings::SetTextW(const WideChar* Text)
{
    SetTextStr(WStrPas(Text));
}

int TWideStrings::IndexOf(const WideString& S) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (CompareStrings(Get(i), S) == 0)
            return i;
    return -1;
}

int TWideStrings::IndexOfName(const WideString& Name) const
{
    for (int i = 0; i < GetCount(); ++i) {
        const WideString s = Get(i);
        const size_t p = s.find(NameValueSeparator());
        if (p != WideString::npos && CompareStrings(s.substr(0, p), Name) == 0)
            return i;
    }
    return -1;
}

int TWideStrings::IndexOfObject(TObject* AObject) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (GetObject(i) == AObject)
            return i;
    return -1;
}

void TWideStrings::InsertObject(int Index, const WideString& S, TObject* AObject)
{
    Insert(Index, S);
    PutObject(Index, AObject);
}

void TWideStrings::LoadFromFile(const WideString& FileName)
{
    TUniFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&stream);
}

void TWideStrings::LoadFromStream(TStream* Stream)
{
    UpdateScope update(this);
    SetTextStr(ReadUnits(Stream));
}

void TWideStrings::Move(int CurIndex, int NewIndex)
{
    if (CurIndex == NewIndex)
        return;
    UpdateScope update(this);
    const WideString s = Get(CurIndex);
    TObject* o = GetObject(CurIndex);
    Delete(CurIndex);
    InsertObject(NewIndex, s, o);
}

void TWideStrings::SaveToFile(const WideString& FileName)
{
    // Made whole in memory first, so a failure leaves the old file alone.
    TMemoryStream memory;
    SaveToStream(&memory);
    TUniFileStream file(FileName, fmCreate);
    memory.SaveToStream(&file);
}

void TWideStrings::SaveToStream(TStream* Stream)
{
    WriteUnits(Stream, GetTextStr());
}

WideString TWideStrings::DelimitedText() const
{
    const WideChar quote = GetQuoteChar(), delimiter = GetDelimiter();
    const int count = GetCount();
    if (count == 1 && Get(0).empty())
        return WideString(2, quote);
    WideString result;
    for (int i = 0; i < count; ++i) {
        const WideString s = Get(i);
        bool quoted = false;
        for (WideChar c : s)
            if (c <= u' ' || c == quote || c == delimiter)
                quoted = true;
        if (i > 0)
            result += delimiter;
        result += quoted ? WideQuotedStr(s, quote) : s;
    }
    return result;
}

void TWideStrings::SetDelimitedText(const WideString& Value)
{
    UpdateScope update(this);
    Clear();
    const WideChar quote = GetQuoteChar(), delimiter = GetDelimiter();
    const WideChar* p = Value.c_str(); // the text ends at its terminator
    auto skipBlanks = [&] {
        while (IsBlank(*p))
            ++p;
    };
    skipBlanks();
    while (*p) {
        WideString item;
        if (*p == quote) {
            item = WideExtractQuotedStr(p, quote);
        } else {
            const WideChar* start = p;
            while (*p > u' ' && *p != delimiter)
                ++p;
            item.assign(start, size_t(p - start));
        }
        Add(item);
        skipBlanks();
        if (*p == delimiter) {
            if (p[1] == 0)
                Add(WideString());
            ++p;
            skipBlanks();
        }
    }
}

WideString TWideStrings::CommaText() const
{
    const uint8_t defined = FDefined;
    const WideChar delimiter = FDelimiter, quote = FQuoteChar;
    FDelimiter = u',';
    FQuoteChar = u'"';
    FDefined |= DelimiterDefined | QuoteCharDefined;
    WideString result;
    try {
        result = DelimitedText();
    } catch (...) {
        FDefined = defined;
        FDelimiter = delimiter;
        FQuoteChar = quote;
        throw;
    }
    FDefined = defined;
    FDelimiter = delimiter;
    FQuoteChar = quote;
    return result;
}

void TWideStrings::SetCommaText(const WideString& Value)
{
    SetDelimiter(u',');
    SetQuoteChar(u'"');
    SetDelimitedText(Value);
}

WideString TWideStrings::Names(int Index) const
{
    const WideString s = Get(Index);
    const size_t p = s.find(NameValueSeparator());
    return p == WideString::npos ? WideString() : s.substr(0, p);
}

WideString TWideStrings::Values(const WideString& Name) const
{
    const int i = IndexOfName(Name);
    if (i < 0)
        return {};
    const WideString s = Get(i);
    return s.substr(s.find(NameValueSeparator()) + 1);
}

void TWideStrings::SetValues(const WideString& Name, const WideString& Value)
{
    int i = IndexOfName(Name);
    if (!Value.empty()) {
        if (i < 0)
            i = Add(WideString());
        Put(i, Name + NameValueSeparator() + Value);
    } else if (i >= 0) {
        Delete(i);
    }
}

WideString TWideStrings::ValueFromIndex(int Index) const
{
    if (Index < 0)
        return {};
    const WideString s = Get(Index);
    const size_t p = s.find(NameValueSeparator());
    // An item without a name has no value.
    return p == WideString::npos ? WideString() : s.substr(p + 1);
}

void TWideStrings::SetValueFromIndex(int Index, const WideString& Value)
{
    if (!Value.empty()) {
        if (Index < 0)
            Index = Add(WideString());
        Put(Index, Names(Index) + NameValueSeparator() + Value);
    } else if (Index >= 0) {
        Delete(Index);
    }
}

bool TWideStrings::HasDataFor(TFiler* Filer) const
{
    if (Filer->Ancestor) {
        auto* ancestor = qobject_cast<TWideStrings*>(Filer->Ancestor);
        return !(ancestor && Equals(ancestor));
    }
    return GetCount() > 0;
}

void TWideStrings::ReadData(TReader* Reader)
{
    UpdateScope update(this);
    Clear();
    if (Reader->NextValue() == vaList) {
        Reader->ReadListBegin();
        while (!Reader->EndOfList())
            Add(Reader->ReadWideString());
        Reader->ReadListEnd();
    } else {
        SetTextStr(Reader->ReadWideString());
    }
}

void TWideStrings::WriteData(TWriter* Writer)
{
    Writer->WriteListBegin();
    for (int i = 0; i < GetCount(); ++i)
        Writer->WriteWideString(Get(i));
    Writer->WriteListEnd();
}

void TWideStrings::DefineProperties(TFiler* Filer)
{
    Filer->DefineProperty(
        "Strings", [this](TReader* r) { ReadData(r); }, [this](TWriter* w) { WriteData(w); },
        HasDataFor(Filer));
}

// ---------------------------------------------------------------- 8-bit view

void TAnsiStrings::LoadFromFile(const WideString& FileName)
{
    TUniFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&stream);
}

void TAnsiStrings::SaveToFile(const WideString& FileName)
{
    TMemoryStream memory;
    SaveToStream(&memory);
    TUniFileStream file(FileName, fmCreate);
    memory.SaveToStream(&file);
}

void TAnsiStrings::LoadFromFileEx(const WideString& FileName, UINT CodePage)
{
    TUniFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStreamEx(&stream, CodePage);
}

void TAnsiStrings::SaveToFileEx(const WideString& FileName, UINT CodePage)
{
    TMemoryStream memory;
    if (CodePage == CP_UTF8)
        memory.WriteBuffer("\xEF\xBB\xBF", 3);
    SaveToStreamEx(&memory, CodePage);
    TUniFileStream file(FileName, fmCreate);
    memory.SaveToStream(&file);
}

TAnsiStringsForWideStringsAdapter::TAnsiStringsForWideStringsAdapter(TWideStrings* AWideStrings,
                                                                     UINT AdapterCodePage)
    : FWideStrings(AWideStrings), FAdapterCodePage(AdapterCodePage)
{
}

UINT TAnsiStringsForWideStringsAdapter::AdapterCodePage() const
{
    return FAdapterCodePage == 0 ? DefaultSystemCodePage() : FAdapterCodePage;
}

AnsiString TAnsiStringsForWideStringsAdapter::Get(int Index) const
{
    return WideStringToStringEx(FWideStrings->Get(Index), AdapterCodePage());
}

int TAnsiStringsForWideStringsAdapter::GetCount() const
{
    return FWideStrings->GetCount();
}

void TAnsiStringsForWideStringsAdapter::Clear()
{
    FWideStrings->Clear();
}

void TAnsiStringsForWideStringsAdapter::Delete(int Index)
{
    FWideStrings->Delete(Index);
}

void TAnsiStringsForWideStringsAdapter::Insert(int Index, const AnsiString& S)
{
    FWideStrings->Insert(Index, StringToWideStringEx(S, AdapterCodePage()));
}

void TAnsiStringsForWideStringsAdapter::Put(int Index, const AnsiString& S)
{
    FWideStrings->Put(Index, StringToWideStringEx(S, AdapterCodePage()));
}

TObject* TAnsiStringsForWideStringsAdapter::GetObject(int Index) const
{
    return FWideStrings->GetObject(Index);
}

void TAnsiStringsForWideStringsAdapter::PutObject(int Index, TObject* AObject)
{
    FWideStrings->PutObject(Index, AObject);
}

void TAnsiStringsForWideStringsAdapter::SetUpdateState(bool Updating)
{
    if (Updating)
        FWideStrings->BeginUpdate();
    else
        FWideStrings->EndUpdate();
}

void TAnsiStringsForWideStringsAdapter::LoadFromStreamEx(TStream* Stream, UINT CodePage)
{
    BeginUpdate();
    try {
        FWideStrings->SetTextStr(StringToWideStringEx(Stream->ReadRest(), CodePage));
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TAnsiStringsForWideStringsAdapter::SaveToStreamEx(TStream* Stream, UINT CodePage)
{
    const AnsiString bytes = WideStringToStringEx(FWideStrings->GetTextStr(), CodePage);
    Stream->WriteBuffer(bytes.data(), int64_t(bytes.size()));
}

// ---------------------------------------------------------------- TUniStrings

TUniStrings::TUniStrings() : FAnsiStrings(std::make_unique<TAnsiStringsForWideStringsAdapter>(this, 0)) {}

TUniStrings::~TUniStrings() = default;

void TUniStrings::SetAnsiStrings(TAnsiStringsForWideStringsAdapter* Value)
{
    FAnsiStrings->Assign(Value);
}

void TUniStrings::LoadFromFile(const WideString& FileName)
{
    TUniFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    FLastFileCharSet = AutoDetectCharacterSet(&stream);
    stream.SetPosition(0);
    LoadFromStream(&stream);
}

void TUniStrings::LoadFromStream(TStream* Stream)
{
    LoadFromStream_BOM(Stream, true);
}

void TUniStrings::SaveToFile(const WideString& FileName)
{
    TWideStrings::SaveToFile(FileName);
}

void TUniStrings::SaveToStream(TStream* Stream)
{
    SaveToStream_BOM(Stream, true);
}

void TUniStrings::LoadFromStream_BOM(TStream* Stream, bool WithBOM)
{
    UpdateScope update(this);
    const TUniStreamCharSet charSet = WithBOM ? AutoDetectCharacterSet(Stream) : csUnicode;
    WideString text;
    switch (charSet) {
    case csUnicode:
        text = ReadUnits(Stream);
        break;
    case csUnicodeSwapped:
        text = ReadUnits(Stream);
        for (WideChar& c : text)
            c = WideChar((c >> 8) | (c << 8));
        break;
    case csUtf8:
        text = UTF8ToWideString(Stream->ReadRest());
        break;
    case csAnsi:
        text = StringToWideStringEx(Stream->ReadRest(), DefaultSystemCodePage());
        break;
    }
    SetTextStr(text);
}

void TUniStrings::SaveToStream_BOM(TStream* Stream, bool WithBOM)
{
    if (WithBOM)
        Stream->WriteBuffer("\xFF\xFE", 2);
    WriteUnits(Stream, GetTextStr());
}

void TUniStrings::DefineProperties(TFiler* Filer)
{
    TWideStrings::DefineProperties(Filer);
    Filer->DefineProperty(
        "WideStrings", [this](TReader* r) { ReadData(r); }, nullptr, false);
    Filer->DefineProperty(
        "WideStringsW",
        [this](TReader* r) {
            // Applied while streaming is allowed, or into a list still empty.
            const bool apply = IsUTFStreamingAllowed(r) || GetCount() == 0;
            UpdateScope update(this);
            if (apply)
                Clear();
            r->ReadListBegin();
            while (!r->EndOfList()) {
                const WideString item = ReadUTF8Value(r);
                if (apply)
                    Add(item);
            }
            r->ReadListEnd();
        },
        nullptr, false);
    bool hasUtf7 = false;
    for (int i = 0; i < GetCount() && !hasUtf7; ++i)
        hasUtf7 = !IsPlainText(Get(i));
    Filer->DefineProperty(
        "WideStrings_UTF7",
        [this](TReader* r) {
            const bool apply = IsUTFStreamingAllowed(r);
            UpdateScope update(this);
            if (apply)
                Clear();
            r->ReadListBegin();
            while (!r->EndOfList()) {
                const WideString item = UTF7ToWideString(r->ReadString());
                if (apply)
                    Add(item);
            }
            r->ReadListEnd();
        },
        [this](TWriter* w) {
            w->WriteListBegin();
            for (int i = 0; i < GetCount(); ++i)
                w->WriteString(WideStringToUTF7(Get(i)));
            w->WriteListEnd();
        },
        HasDataFor(Filer) && hasUtf7);
}

// ---------------------------------------------------------------- TUniStringList

TUniStringList::~TUniStringList()
{
    OnChange = nullptr;
    OnChanging = nullptr;
}

void TUniStringList::CheckIndex(int Index) const
{
    if (Index < 0 || Index >= GetCount())
        Error(SListIndexError, Index);
}

void TUniStringList::Changed()
{
    if (!FUpdating && OnChange)
        OnChange(this);
}

void TUniStringList::Changing()
{
    if (!FUpdating && OnChanging)
        OnChanging(this);
}

void TUniStringList::SetUpdateState(bool Updating)
{
    // An update announces itself once before and once after.
    if (Updating) {
        Changing();
        FUpdating = true;
    } else {
        FUpdating = false;
        Changed();
    }
}

WideString TUniStringList::Get(int Index) const
{
    CheckIndex(Index);
    return FList[size_t(Index)].String;
}

TObject* TUniStringList::GetObject(int Index) const
{
    CheckIndex(Index);
    return FList[size_t(Index)].Object;
}

void TUniStringList::Put(int Index, const WideString& S)
{
    if (FSorted)
        Error(SSortedListError, 0);
    CheckIndex(Index);
    Changing();
    FList[size_t(Index)].String = S;
    Changed();
}

void TUniStringList::PutObject(int Index, TObject* AObject)
{
    CheckIndex(Index);
    Changing();
    FList[size_t(Index)].Object = AObject;
    Changed();
}

void TUniStringList::SetCapacity(int NewCapacity)
{
    if (NewCapacity < GetCount())
        return;
    if (size_t(NewCapacity) > FList.capacity())
        FList.reserve(size_t(NewCapacity));
    else
        FList.shrink_to_fit();
}

int TUniStringList::Add(const WideString& S)
{
    return AddObject(S, nullptr);
}

int TUniStringList::AddObject(const WideString& S, TObject* AObject)
{
    int index;
    if (!FSorted) {
        index = GetCount();
    } else if (Find(S, index)) {
        switch (FDuplicates) {
        case dupIgnore:
            return index;
        case dupError:
            Error(SDuplicateString, 0);
        case dupAccept:
            break;
        }
    }
    InsertItem(index, S, AObject);
    return index;
}

void TUniStringList::InsertItem(int Index, const WideString& S, TObject* AObject)
{
    Changing();
    const size_t capacity = FList.capacity();
    if (FList.size() == capacity) {
        // The class library's growth: a quarter above 64 items, else 16 or 4.
        const size_t delta = capacity > 64 ? capacity / 4 : capacity > 8 ? 16 : 4;
        FList.reserve(capacity + delta);
    }
    FList.insert(FList.begin() + Index, Item{S, AObject});
    Changed();
}

void TUniStringList::Insert(int Index, const WideString& S)
{
    InsertObject(Index, S, nullptr);
}

void TUniStringList::InsertObject(int Index, const WideString& S, TObject* AObject)
{
    if (FSorted)
        Error(SSortedListError, 0);
    if (Index < 0 || Index > GetCount())
        Error(SListIndexError, Index);
    InsertItem(Index, S, AObject);
}

void TUniStringList::Clear()
{
    if (FList.empty())
        return;
    Changing();
    FList.clear();
    FList.shrink_to_fit();
    Changed();
}

void TUniStringList::Delete(int Index)
{
    CheckIndex(Index);
    Changing();
    FList.erase(FList.begin() + Index);
    Changed();
}

void TUniStringList::Exchange(int Index1, int Index2)
{
    CheckIndex(Index1);
    CheckIndex(Index2);
    Changing();
    std::swap(FList[size_t(Index1)], FList[size_t(Index2)]);
    Changed();
}

bool TUniStringList::Find(const WideString& S, int& Index) const
{
    bool found = false;
    int low = 0, high = GetCount() - 1;
    while (low <= high) {
        const int i = (low + high) >> 1;
        const int c = CompareStrings(FList[size_t(i)].String, S);
        if (c < 0) {
            low = i + 1;
        } else {
            high = i - 1;
            if (c == 0) {
                found = true;
                if (FDuplicates != dupAccept)
                    low = i;
            }
        }
    }
    Index = low;
    return found;
}

int TUniStringList::IndexOf(const WideString& S) const
{
    if (!FSorted)
        return TWideStrings::IndexOf(S);
    int index;
    return Find(S, index) ? index : -1;
}

int TUniStringList::IndexOfName(const WideString& Name) const
{
    if (!FSorted)
        return TWideStrings::IndexOfName(Name);
    const WideString prefix = Name + NameValueSeparator();
    int index;
    Find(prefix, index);
    if (index >= 0 && index < GetCount() &&
        CompareStrings(FList[size_t(index)].String.substr(0, prefix.size()), prefix) == 0)
        return index;
    return -1;
}

void TUniStringList::QuickSort(const TUniStringListSortCompare& Compare)
{
    QuickSortRange(
        0, GetCount() - 1, [&](int i, int j) { return Compare(this, i, j); },
        [&](int i, int j) { std::swap(FList[size_t(i)], FList[size_t(j)]); });
}

void TUniStringList::Sort()
{
    CustomSort([](TUniStringList* List, int Index1, int Index2) {
        return List->CompareStrings(List->FList[size_t(Index1)].String, List->FList[size_t(Index2)].String);
    });
}

void TUniStringList::CustomSort(TUniStringListSortCompare Compare)
{
    if (FSorted || GetCount() < 2)
        return;
    Changing();
    QuickSort(Compare);
    Changed();
}

int TUniStringList::CompareStrings(const WideString& S1, const WideString& S2) const
{
    return FCaseSensitive ? WideCompareStr(S1, S2) : WideCompareText(S1, S2);
}

void TUniStringList::SetSorted(bool Value)
{
    if (FSorted == Value)
        return;
    if (Value)
        Sort();
    FSorted = Value;
}

void TUniStringList::SetCaseSensitive(bool Value)
{
    if (FCaseSensitive == Value)
        return;
    FCaseSensitive = Value;
    if (FSorted) {
        // A sorted list must stay in the order Find searches by.
        FSorted = false;
        Sort();
        FSorted = true;
    }
}
