/*
 * Keeps a list of wide strings whose text splits at CR, LF, CR LF or U+2028 and stops at a 0. Most
 * list operations are forwarded to the shared StringLists templates. TWideStrings streams its text
 * as raw UTF-16 and can hand an adapter an 8-bit view. In that view,
 * TAnsiStringsForWideStringsAdapter converts each item through a code page, and update nesting is
 * counted on the wide list. TUniStrings adds character-set detection on load, a UTF-16 byte-order
 * mark on save, and filer properties in UTF-8 and UTF-7 forms. TUniStringList adds change
 * notifications, and for UTF-16 streams it counts lines in one pass and then fills its storage in
 * a second.
 */
#include "widgets/core/WideStrings.h"

#include "platform/os/CodePages.h"
#include "platform/rtl/AnsiStrings.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/StringListAlgorithms.h"
#include "widgets/core/UniErrors.h"
#include "widgets/core/UniFiler.h"
#include "widgets/core/WStrUtils.h"
#include "widgets/core/WideConversions.h"

#include <cstring>
#include <typeinfo>

namespace {

using UpdateScope = StringLists::UpdateScope<TWideStrings>;

// The lines of a wide text end at CR LF, LF, CR or U+2028 (CR LF U+2028 is
// one break). Like the delimited text, the text ends at a 0, as the wide text
// of a C string does.
struct WideLines {
    template <class List> static void Set(List& L, const WideString& Text)
    {
        StringLists::SetText<u'\r', u'\n', u'\x2028'>(L, Text, true);
    }
    static int Count(const WideString& Text)
    {
        // TUniStringList::SetTextStr uses this count to reserve storage before Set splits the same
        // text.
        return StringLists::LineCount<u'\r', u'\n', u'\x2028'>(Text, true);
    }
    // With More, the text goes on after End (StringLists::ForEachLine).
    template <class Line>
    static const WideChar* ForEach(const WideChar* Text, const WideChar* End, bool More, Line&& line)
    {
        return StringLists::ForEachLine<u'\r', u'\n', u'\x2028'>(Text, End, true, More, line);
    }
};

WideChar Widened(char c)
{
    // A byte that converts to nothing is used as the code unit unchanged.
    const WideString wide = AnsiToWide(AnsiString(1, c));
    return wide.empty() ? WideChar(c) : wide[0];
}

char Narrowed(WideChar c)
{
    const AnsiString narrow = WideToAnsi(WideString(1, c));
    // Anything that does not convert to exactly one byte becomes '?'.
    return narrow.size() == 1 ? narrow[0] : '?';
}

// The rest of the stream, as whole UTF-16 code units.
WideString ReadUnits(TStream* Stream)
{
    // The count is floored at 0. An odd trailing byte is not read: with 7 bytes left, 3 units (6
    // bytes) are read.
    const int64_t bytes = std::max<int64_t>(0, Stream->GetSize() - Stream->GetPosition());
    WideString text(size_t(bytes / 2), u'\0');
    if (!text.empty())
        Stream->ReadBuffer(text.data(), int64_t(text.size()) * 2);
    return text;
}

void SwapBytes(WideChar* p, WideChar* end)
{
    // Swaps the two bytes of each unit, for example 0x4100 becomes 0x0041.
    for (; p != end; ++p)
        *p = WideChar((*p >> 8) | (*p << 8));
}

// The rest of the stream in CharSet, as wide text.
WideString ReadText(TStream* Stream, TUniStreamCharSet CharSet)
{
    WideString text;
    // A CharSet not listed here reads nothing and gives empty text.
    switch (CharSet) {
    case csUnicode:
        text = ReadUnits(Stream);
        break;
    case csUnicodeSwapped:
        text = ReadUnits(Stream);
        SwapBytes(text.data(), text.data() + text.size());
        break;
    case csUtf8:
        text = UTF8ToWideString(Stream->ReadRest());
        break;
    case csAnsi:
        text = StringToWideStringEx(Stream->ReadRest(), DefaultSystemCodePage());
        break;
    }
    return text;
}

// Calls Line(start, length) for each line of the rest of the stream, read
// as whole UTF-16 code units (byte-swapped with Swapped) a piece at a time:
// the lines WideLines::ForEach finds in ReadUnits(Stream). A line longer
// than a piece is gathered whole first.
template <class Line> void ForEachLineOfUnits(TStream* Stream, bool Swapped, Line&& line)
{
    constexpr size_t PieceUnits = 32 * 1024;
    // Counts whole units left; an odd trailing byte is ignored.
    size_t left = size_t(std::max<int64_t>(0, Stream->GetSize() - Stream->GetPosition()) / 2);
    // The first buffer is no larger than the data, and at most one piece.
    size_t capacity = std::min(left, PieceUnits);
    auto buffer = std::make_unique_for_overwrite<WideChar[]>(capacity);
    size_t kept = 0; // the start of a line that goes on in the next piece
    while (left > 0) {
        const size_t piece = std::min(left, PieceUnits);
        // The buffer must hold the unfinished line kept so far plus the new piece, and it at least
        // doubles. With capacity 32768, 20000 units kept and a full piece, it grows to 65536.
        if (kept + piece > capacity) {
            capacity = std::max(capacity * 2, kept + piece);
            auto larger = std::make_unique_for_overwrite<WideChar[]>(capacity);
            std::copy_n(buffer.get(), kept, larger.get());
            buffer = std::move(larger);
        }
        WideChar* const read = buffer.get() + kept;
        Stream->ReadBuffer(read, int64_t(piece) * 2);
        if (Swapped)
            SwapBytes(read, read + piece);
        left -= piece;
        WideChar* const end = read + piece;
        // left > 0 tells ForEach that more text follows, so an unfinished last line is left for
        // the next piece. rest marks where the unconsumed text starts.
        const WideChar* rest = WideLines::ForEach(buffer.get(), end, left > 0, line);
        if (rest != end && *rest == 0) {
            // The 0 ends the text; the stream is left at its end all the same.
            Stream->Seek(int64_t(left) * 2, soFromCurrent);
            return;
        }
        // The unfinished line moves to the front, so the next piece is read directly after it.
        kept = size_t(end - rest);
        std::memmove(buffer.get(), rest, kept * sizeof(WideChar));
    }
}

void WriteUnits(TStream* Stream, const WideString& Text)
{
    // Empty text writes nothing, and no byte-order mark is written here.
    if (!Text.empty())
        Stream->WriteBuffer(Text.data(), int64_t(Text.size()) * 2);
}

} // namespace

// ---------------------------------------------------------------- enumerator

bool TWideStringsEnumerator::MoveNext()
{
    // The count is read on each call, so items added during enumeration are still reached.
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
    // Releasing the adapter leaves it without a reference to this list.
    if (FAdapter)
        FAdapter->ReleaseStrings();
}

void TWideStrings::Error(const char* Msg, int Data)
{
    StringLists::RaiseError(Msg, Data);
}

void TWideStrings::Error(PResStringRec Msg, int Data)
{
    StringLists::RaiseError(LoadResString(Msg).c_str(), Data);
}

void TWideStrings::SetStringsAdapter(std::shared_ptr<IWideStringsAdapter> Value)
{
    // The old adapter is released before the new one takes a reference. Passing null only
    // detaches.
    if (FAdapter)
        FAdapter->ReleaseStrings();
    FAdapter = std::move(Value);
    if (FAdapter)
        FAdapter->ReferenceStrings(this);
}

WideChar TWideStrings::GetDelimiter() const
{
    // The default ',' is stored and marked defined on first read, so a later Assign copies it as
    // set.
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

// The base list holds no objects: GetObject gives null and PutObject stores nothing.
TObject* TWideStrings::GetObject(int) const
{
    return nullptr;
}

void TWideStrings::PutObject(int, TObject*) {}

void TWideStrings::Put(int Index, const WideString& S)
{
    StringLists::Put(*this, Index, S);
}

WideString TWideStrings::GetTextStr() const
{
    return StringLists::Text(*this);
}

void TWideStrings::SetTextStr(const WideString& Value)
{
    WideLines::Set(*this, Value);
}

int TWideStrings::CompareStrings(const WideString& S1, const WideString& S2) const
{
    return WideCompareText(S1, S2);
}

int TWideStrings::Add(const WideString& S)
{
    return StringLists::Add(*this, S);
}

int TWideStrings::AddObject(const WideString& S, TObject* AObject)
{
    return StringLists::AddObject(*this, S, AObject);
}

void TWideStrings::AddStrings(TStrings* Strings)
{
    StringLists::AddStrings(*this, *Strings, [](const AnsiString& S) {
        // 8-bit items are widened through the system's default code page.
        return StringToWideStringEx(S, DefaultSystemCodePage());
    });
}

void TWideStrings::AddStrings(TWideStrings* Strings)
{
    StringLists::AddStrings(*this, *Strings);
}

void TWideStrings::Assign(TPersistent* Source)
{
    if (auto* wide = qobject_cast<TWideStrings*>(Source)) {
        // Assigning a list to itself returns at once, because Clear would empty the source too.
        if (wide == this)
            return;
        UpdateScope update(*this);
        Clear();
        // FDefined is copied along with the two characters, so a source that never set them stays
        // unset.
        FDefined = wide->FDefined;
        FQuoteChar = wide->FQuoteChar;
        FDelimiter = wide->FDelimiter;
        AddStrings(wide);
        return;
    }
    if (auto* ansi = qobject_cast<TStrings*>(Source)) {
        UpdateScope update(*this);
        Clear();
        // The 8-bit quote and delimiter are widened through Widened, which keeps the byte value
        // when conversion yields nothing.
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
        // BeginUpdate and EndUpdate stay paired even when a step throws. Items are narrowed
        // through the system's default code page, and their objects are carried along.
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
    StringLists::BeginUpdate(FUpdateCount, [this](bool Updating) { SetUpdateState(Updating); });
}

void TWideStrings::EndUpdate()
{
    StringLists::EndUpdate(FUpdateCount, [this](bool Updating) { SetUpdateState(Updating); });
}

bool TWideStrings::Equals(const TWideStrings* Strings) const
{
    return StringLists::Equals(*this, Strings);
}

void TWideStrings::Exchange(int Index1, int Index2)
{
    StringLists::Exchange(*this, Index1, Index2);
}

WideChar* TWideStrings::GetTextW() const
{
    return WStrNew(GetTextStr().c_str());
}

void TWideStrings::SetTextW(const WideChar* Text)
{
    // The list's text is read from Text only up to its first 0.
    SetTextStr(WStrPas(Text));
}

int TWideStrings::IndexOf(const WideString& S) const
{
    return StringLists::IndexOf(*this, S);
}

int TWideStrings::IndexOfName(const WideString& Name) const
{
    return StringLists::IndexOfName(*this, Name, NameValueSeparator());
}

int TWideStrings::IndexOfObject(TObject* AObject) const
{
    return StringLists::IndexOfObject(*this, AObject);
}

void TWideStrings::InsertObject(int Index, const WideString& S, TObject* AObject)
{
    StringLists::InsertObject(*this, Index, S, AObject);
}

void TWideStrings::LoadFromFile(const WideString& FileName)
{
    TUniFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&stream);
}

void TWideStrings::LoadFromStream(TStream* Stream)
{
    UpdateScope update(*this);
    // Reads the rest as raw UTF-16 in this class, with no character-set detection; TUniStrings
    // overrides this to detect the character set.
    SetTextStr(ReadUnits(Stream));
}

void TWideStrings::Move(int CurIndex, int NewIndex)
{
    StringLists::Move(*this, CurIndex, NewIndex);
}

void TWideStrings::SaveToFile(const WideString& FileName)
{
    // Made whole in memory first and replaced at once, so a failure leaves the old file alone.
    TUniMemoryStream memory;
    SaveToStream(&memory);
    memory.SaveToFile(FileName);
}

void TWideStrings::SaveToStream(TStream* Stream)
{
    // Writes raw UTF-16 with no byte-order mark.
    WriteUnits(Stream, GetTextStr());
}

WideString TWideStrings::DelimitedText() const
{
    // Because the getters are used, the defaults ',' and '"' apply when nothing was set.
    return StringLists::DelimitedText(*this, GetDelimiter(), GetQuoteChar(), WideQuotedStr);
}

void TWideStrings::SetDelimitedText(const WideString& Value)
{
    // The text ends at its first 0, as a C string does, inside quotes too.
    StringLists::SetDelimitedText(*this, Value, GetDelimiter(), GetQuoteChar(), {true, true});
}

WideString TWideStrings::CommaText() const
{
    // Ignores the list's own Delimiter and QuoteChar. SetCommaText sets both, so DelimitedText
    // agrees with it afterwards.
    return StringLists::DelimitedText(*this, u',', u'"', WideQuotedStr);
}

void TWideStrings::SetCommaText(const WideString& Value)
{
    SetDelimiter(u',');
    SetQuoteChar(u'"');
    SetDelimitedText(Value);
}

WideString TWideStrings::Names(int Index) const
{
    return StringLists::Names(*this, Index, NameValueSeparator());
}

// What follows the first separator of the item found (the 8-bit list counts
// the name's length instead).
WideString TWideStrings::Values(const WideString& Name) const
{
    const int i = IndexOfName(Name);
    if (i < 0)
        return {};
    const WideString s = Get(i);
    // If the item holds no separator, npos + 1 wraps to 0 and the whole item is returned.
    return s.substr(s.find(NameValueSeparator()) + 1);
}

void TWideStrings::SetValues(const WideString& Name, const WideString& Value)
{
    StringLists::SetValues(*this, Name, Value, NameValueSeparator());
}

WideString TWideStrings::ValueFromIndex(int Index) const
{
    return StringLists::ValueFromIndex(*this, Index, NameValueSeparator());
}

void TWideStrings::SetValueFromIndex(int Index, const WideString& Value)
{
    StringLists::SetValueFromIndex(*this, Index, Value, NameValueSeparator());
}

bool TWideStrings::HasDataFor(TFiler* Filer) const
{
    // With an ancestor, data is written unless the ancestor is a TWideStrings equal to this list.
    // An ancestor of another type always counts as different. Without an ancestor, only a
    // non-empty list has data.
    if (Filer->Ancestor) {
        auto* ancestor = qobject_cast<TWideStrings*>(Filer->Ancestor);
        return !(ancestor && Equals(ancestor));
    }
    return GetCount() > 0;
}

void TWideStrings::ReadData(TReader* Reader)
{
    UpdateScope update(*this);
    Clear();
    // Accepts either a list of items or a single text, which is split into lines.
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
    // Data is always written in list form.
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
    TUniMemoryStream memory;
    SaveToStream(&memory);
    memory.SaveToFile(FileName);
}

void TAnsiStrings::LoadFromFileEx(const WideString& FileName, UINT CodePage)
{
    TUniFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStreamEx(&stream, CodePage);
}

void TAnsiStrings::SaveToFileEx(const WideString& FileName, UINT CodePage)
{
    TUniMemoryStream memory;
    // UTF-8 files get the EF BB BF mark before the text; no other code page gets a mark.
    if (CodePage == CP_UTF8)
        memory.WriteBuffer("\xEF\xBB\xBF", 3);
    SaveToStreamEx(&memory, CodePage);
    memory.SaveToFile(FileName);
}

TAnsiStringsForWideStringsAdapter::TAnsiStringsForWideStringsAdapter(TWideStrings* AWideStrings,
                                                                     UINT AdapterCodePage)
    : FWideStrings(AWideStrings), FAdapterCodePage(AdapterCodePage)
{
}

UINT TAnsiStringsForWideStringsAdapter::AdapterCodePage() const
{
    // 0 stands for the system's default code page, resolved on every call.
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
    // The view's update state is forwarded, so nesting is counted on the wide list and its
    // notifications fire there.
    if (Updating)
        FWideStrings->BeginUpdate();
    else
        FWideStrings->EndUpdate();
}

void TAnsiStringsForWideStringsAdapter::LoadFromStreamEx(TStream* Stream, UINT CodePage)
{
    // The whole rest of the stream is converted from CodePage and set as the wide list's text.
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
    // Writes only the converted bytes; SaveToFileEx adds the UTF-8 mark.
    Stream->WriteBuffer(bytes.data(), int64_t(bytes.size()));
}

// ---------------------------------------------------------------- TUniStrings

TUniStrings::TUniStrings() : FAnsiStrings(std::make_unique<TAnsiStringsForWideStringsAdapter>(this, 0)) {}

TUniStrings::~TUniStrings() = default;

void TUniStrings::SetAnsiStrings(TAnsiStringsForWideStringsAdapter* Value)
{
    // Value's contents are copied through Assign, and this list keeps its own adapter.
    FAnsiStrings->Assign(Value);
}

void TUniStrings::LoadFromFile(const WideString& FileName)
{
    TUniFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    // The detected set is recorded in FLastFileCharSet. The stream is then rewound so that
    // LoadFromStream starts from the beginning and detects again.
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
    UpdateScope update(*this);
    // Without detection, the stream is read as raw UTF-16 units.
    const TUniStreamCharSet charSet = WithBOM ? AutoDetectCharacterSet(Stream) : csUnicode;
    SetTextStr(ReadText(Stream, charSet));
}

void TUniStrings::SaveToStream_BOM(TStream* Stream, bool WithBOM)
{
    // Writes FF FE, the little-endian UTF-16 mark, ahead of the raw units.
    if (WithBOM)
        Stream->WriteBuffer("\xFF\xFE", 2);
    WriteUnits(Stream, GetTextStr());
}

void TUniStrings::DefineProperties(TFiler* Filer)
{
    TWideStrings::DefineProperties(Filer);
    // "WideStrings" is read but never written (no writer, and no data claimed).
    Filer->DefineProperty(
        "WideStrings", [this](TReader* r) { ReadData(r); }, nullptr, false);
    Filer->DefineProperty(
        "WideStringsW",
        [this](TReader* r) {
            // Applied while streaming is allowed, or into a list still empty.
            const bool apply = IsUTFStreamingAllowed(r) || GetCount() == 0;
            UpdateScope update(*this);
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
    // Only a writer asks; a reader is spared converting every item.
    bool hasUtf7 = false;
    // Items are checked only for a writer. The UTF-7 form is written only when some item is not
    // plain text and HasDataFor reports data.
    if (dynamic_cast<TWriter*>(Filer))
        for (int i = 0; i < GetCount() && !hasUtf7; ++i)
            hasUtf7 = !IsPlainText(Get(i));
    Filer->DefineProperty(
        "WideStrings_UTF7",
        [this](TReader* r) {
            // Unlike "WideStringsW", this form is applied only when UTF streaming is allowed, even
            // into an empty list.
            const bool apply = IsUTFStreamingAllowed(r);
            UpdateScope update(*this);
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
    // Handlers are dropped first, so any Changing or Changed run later during destruction calls no
    // handler.
    OnChange = nullptr;
    OnChanging = nullptr;
}

void TUniStringList::Changed()
{
    // Notifications are held back while an update is open.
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
        // Changing runs before FUpdating is set, and FUpdating is cleared before Changed, so
        // neither call is suppressed by the update it marks.
        Changing();
        FUpdating = true;
    } else {
        FUpdating = false;
        Changed();
    }
}

int TUniStringList::IndexOfName(const WideString& Name) const
{
    return FItems.IndexOfName(Name, NameValueSeparator());
}

// Through CustomSort, so a list that overrides it sorts its own way.
void TUniStringList::Sort()
{
    CustomSort([](TUniStringList* List, int Index1, int Index2) {
        // The default order comes from FItems.CompareItems for the two indices.
        return List->FItems.CompareItems(Index1, Index2);
    });
}

void TUniStringList::CustomSort(TUniStringListSortCompare Compare)
{
    // Compare receives the list itself along with the two indices.
    FItems.SortWith([this, &Compare](int i, int j) { return Compare(this, i, j); });
}

void TUniStringList::SetTextStr(const WideString& Value)
{
    // Growing step by step would move every item again at each step (a
    // large file has hundreds of thousands). A sorted list may drop equal
    // lines, so it grows as the lines come.
    UpdateScope update(*this);
    Clear();
    if (!GetSorted())
        FItems.ReserveStorage(WideLines::Count(Value));
    TUniStrings::SetTextStr(Value);
}

void TUniStringList::LoadFromStream_BOM(TStream* Stream, bool WithBOM)
{
    // A class of its own may add, insert or set the text its own way: it
    // reads through SetTextStr. A sorted list may drop equal lines.
    if (typeid(*this) != typeid(TUniStringList) || GetSorted()) {
        TUniStrings::LoadFromStream_BOM(Stream, WithBOM);
        return;
    }
    UpdateScope update(*this);
    const TUniStreamCharSet charSet = WithBOM ? AutoDetectCharacterSet(Stream) : csUnicode;
    // Only UTF-16 in either byte order takes the piece-wise path. UTF-8 and ANSI text is converted
    // whole and set through SetTextStr.
    if (charSet != csUnicode && charSet != csUnicodeSwapped) {
        SetTextStr(ReadText(Stream, charSet));
        return;
    }
    // What SetTextStr does, item by item, in this class while the update is
    // open (no notification), with less memory: the text is read a piece at
    // a time (twice, the first time to count the lines), never whole, and
    // each line is copied once, into the string its item takes over.
    const int64_t start = Stream->GetPosition();
    const bool swapped = charSet == csUnicodeSwapped;
    int count = 0;
    // The first pass only counts lines, then the stream is rewound to the same position for the
    // second pass.
    ForEachLineOfUnits(Stream, swapped, [&count](const WideChar*, size_t) { ++count; });
    Stream->SetPosition(start);
    // The count sizes the storage, and the second pass appends each line. Both passes read the
    // same units from the same position, so they find the same lines.
    FItems.ReplaceUnannounced(count, [&](auto&& Append) {
        ForEachLineOfUnits(Stream, swapped, [&Append](const WideChar* Line, size_t Length) {
            Append(WideString(Line, Length));
        });
    });
}

int TUniStringList::CompareStrings(const WideString& S1, const WideString& S2) const
{
    // Whether case matters follows GetCaseSensitive at the time of each comparison.
    return GetCaseSensitive() ? WideCompareStr(S1, S2) : WideCompareText(S1, S2);
}
