#pragma once
// Lists of UTF-16 strings: the abstract TWideStrings (each item with an
// object), TUniStrings (files and streams with byte-order marks, layout
// storage, an 8-bit view), the sorted, notifying TUniStringList, and the
// adapter that shows a wide list as an 8-bit TStrings.
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "widgets/core/ResourceStrings.h"
#include "widgets/core/UniStreams.h"

#include <functional>
#include <memory>

class TReader;
class TWriter;
class TWideStrings;
class TAnsiStringsForWideStringsAdapter;

// Something that follows a wide list (a control's item view): it is handed
// the list when attached and told to let go before it is replaced or the
// list goes.
class IWideStringsAdapter {
public:
    virtual ~IWideStringsAdapter() = default;
    virtual void ReferenceStrings(TWideStrings* S) = 0;
    virtual void ReleaseStrings() = 0;
};

// Walks a list: MoveNext, then Current.
class TWideStringsEnumerator {
public:
    explicit TWideStringsEnumerator(const TWideStrings* Strings) : FStrings(Strings) {}
    bool MoveNext();
    WideString Current() const;

private:
    const TWideStrings* FStrings;
    int FIndex = -1;
};

class TWideStrings : public TPersistent {
    Q_OBJECT
public:
    TWideStrings() = default;
    ~TWideStrings() override;

    // What a concrete list supplies.
    virtual WideString Get(int Index) const = 0;
    virtual int GetCount() const = 0;
    virtual void Clear() = 0;
    virtual void Delete(int Index) = 0;
    virtual void Insert(int Index, const WideString& S) = 0;

    virtual int GetCapacity() const { return GetCount(); }
    virtual TObject* GetObject(int Index) const;
    virtual WideString GetTextStr() const;
    virtual void Put(int Index, const WideString& S);
    virtual void PutObject(int Index, TObject* AObject);
    virtual void SetCapacity(int) {}
    // Lines end at CR LF, LF, CR or U+2028 (CR LF U+2028 is one break); a
    // text ending with a break gives no empty last item.
    virtual void SetTextStr(const WideString& Value);
    // Without case, by the runtime's collation.
    virtual int CompareStrings(const WideString& S1, const WideString& S2) const;
    virtual int Add(const WideString& S);
    virtual int AddObject(const WideString& S, TObject* AObject);
    virtual void AddStrings(TStrings* Strings);
    virtual void AddStrings(TWideStrings* Strings);
    virtual void Exchange(int Index1, int Index2);
    // A new buffer (WStrNew) holding the text; release it with WStrDispose.
    virtual WideChar* GetTextW() const;
    virtual int IndexOf(const WideString& S) const;
    virtual int IndexOfName(const WideString& Name) const;
    virtual int IndexOfObject(TObject* AObject) const;
    virtual void InsertObject(int Index, const WideString& S, TObject* AObject);
    // Read-only, others may read (fmOpenRead | fmShareDenyWrite).
    virtual void LoadFromFile(const WideString& FileName);
    // The rest of the stream as UTF-16 code units.
    virtual void LoadFromStream(TStream* Stream);
    virtual void Move(int CurIndex, int NewIndex);
    virtual void SaveToFile(const WideString& FileName);
    // The text as UTF-16 code units, no byte-order mark.
    virtual void SaveToStream(TStream* Stream);
    virtual void SetTextW(const WideChar* Text);

    void Assign(TPersistent* Source) override;
    void Append(const WideString& S) { Add(S); }
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }
    // Same count and the same items compared exactly (objects ignored).
    bool Equals(const TWideStrings* Strings) const;
    TWideStringsEnumerator GetEnumerator() const { return TWideStringsEnumerator(this); }

    // The class library's properties.
    int Count() const { return GetCount(); }
    WideString Strings(int Index) const { return Get(Index); }
    void SetStrings(int Index, const WideString& S) { Put(Index, S); }
    TObject* Objects(int Index) const { return GetObject(Index); }
    void SetObjects(int Index, TObject* AObject) { PutObject(Index, AObject); }
    WideString Text() const { return GetTextStr(); }
    void SetText(const WideString& Value) { SetTextStr(Value); }
    WideString CommaText() const;
    void SetCommaText(const WideString& Value);
    WideString DelimitedText() const;
    void SetDelimitedText(const WideString& Value);
    WideString Names(int Index) const;
    WideString Values(const WideString& Name) const;
    // An empty value deletes the item; a new name is added at the end.
    void SetValues(const WideString& Name, const WideString& Value);
    WideString ValueFromIndex(int Index) const;
    void SetValueFromIndex(int Index, const WideString& Value);
    WideChar GetDelimiter() const;
    void SetDelimiter(WideChar Value);
    WideChar GetQuoteChar() const;
    void SetQuoteChar(WideChar Value);
    WideChar NameValueSeparator() const { return u'='; }
    std::shared_ptr<IWideStringsAdapter> GetStringsAdapter() const { return FAdapter; }
    void SetStringsAdapter(std::shared_ptr<IWideStringsAdapter> Value);

    // Raises EStringListError with Msg, its "%d" replaced by Data.
    [[noreturn]] static void Error(const char* Msg, int Data);
    [[noreturn]] static void Error(PResStringRec Msg, int Data);

protected:
    virtual void SetUpdateState(bool) {}
    void AssignTo(TPersistent* Dest) override;
    void DefineProperties(TFiler* Filer) override;
    // The "Strings" of a layout: wide items, or one text.
    void ReadData(TReader* Reader);
    void WriteData(TWriter* Writer);
    // Whether the list differs from the filer's ancestor (or, without one, has items).
    bool HasDataFor(TFiler* Filer) const;

private:
    enum : uint8_t { DelimiterDefined = 1, QuoteCharDefined = 2 };
    mutable uint8_t FDefined = 0;
    mutable WideChar FDelimiter = u',';
    mutable WideChar FQuoteChar = u'"';
    int FUpdateCount = 0;
    std::shared_ptr<IWideStringsAdapter> FAdapter;
};

// An 8-bit TStrings that files can be read into and written from in a
// chosen code page.
class TAnsiStrings : public TStrings {
    Q_OBJECT
public:
    using TStrings::LoadFromFile;
    using TStrings::SaveToFile;
    void LoadFromFile(const WideString& FileName);
    void SaveToFile(const WideString& FileName);
    void LoadFromFileEx(const WideString& FileName, UINT CodePage);
    // Code page 65001 writes the UTF-8 mark first.
    void SaveToFileEx(const WideString& FileName, UINT CodePage);
    virtual void LoadFromStreamEx(TStream* Stream, UINT CodePage) = 0;
    virtual void SaveToStreamEx(TStream* Stream, UINT CodePage) = 0;
};

// A wide list seen as 8-bit strings in a code page (0: the system's).
class TAnsiStringsForWideStringsAdapter : public TAnsiStrings {
    Q_OBJECT
public:
    explicit TAnsiStringsForWideStringsAdapter(TWideStrings* AWideStrings, UINT AdapterCodePage = 0);

    AnsiString Get(int Index) const override;
    int GetCount() const override;
    void Clear() override;
    void Delete(int Index) override;
    void Insert(int Index, const AnsiString& S) override;
    void Put(int Index, const AnsiString& S) override;
    TObject* GetObject(int Index) const override;
    void PutObject(int Index, TObject* AObject) override;
    // The rest of the stream in CodePage becomes the wide list's text.
    void LoadFromStreamEx(TStream* Stream, UINT CodePage) override;
    void SaveToStreamEx(TStream* Stream, UINT CodePage) override;
    virtual UINT AdapterCodePage() const;

protected:
    void SetUpdateState(bool Updating) override;

private:
    TWideStrings* FWideStrings;
    UINT FAdapterCodePage;
};

// A wide list that reads every byte-order mark and writes UTF-16 with FF FE.
class TUniStrings : public TWideStrings {
    Q_OBJECT
    Q_PROPERTY(
        TAnsiStringsForWideStringsAdapter* AnsiStrings READ GetAnsiStrings WRITE SetAnsiStrings STORED false)
public:
    TUniStrings();
    ~TUniStrings() override;

    // Remembers the character set of the file (LastFileCharSet).
    void LoadFromFile(const WideString& FileName) override;
    void LoadFromStream(TStream* Stream) override;
    void SaveToFile(const WideString& FileName) override;
    void SaveToStream(TStream* Stream) override;
    // With WithBOM the character set comes from the mark, else UTF-16.
    virtual void LoadFromStream_BOM(TStream* Stream, bool WithBOM);
    virtual void SaveToStream_BOM(TStream* Stream, bool WithBOM);

    TUniStreamCharSet LastFileCharSet() const { return FLastFileCharSet; }
    // The list as 8-bit strings in the system code page.
    TAnsiStringsForWideStringsAdapter* GetAnsiStrings() const { return FAnsiStrings.get(); }
    void SetAnsiStrings(TAnsiStringsForWideStringsAdapter* Value);

protected:
    void DefineProperties(TFiler* Filer) override;

private:
    TUniStreamCharSet FLastFileCharSet = csUnicode;
    std::unique_ptr<TAnsiStringsForWideStringsAdapter> FAnsiStrings;
};

class TUniStringList;
// Negative, 0 or positive, comparing the items at Index1 and Index2.
using TUniStringListSortCompare = std::function<int(TUniStringList* List, int Index1, int Index2)>;

class TUniStringList : public TUniStrings {
    Q_OBJECT
public:
    TUniStringList() = default;
    ~TUniStringList() override;

    WideString Get(int Index) const override { return FItems.Get(Index); }
    int GetCount() const override { return FItems.Count(); }
    int GetCapacity() const override { return FItems.Capacity(); }
    TObject* GetObject(int Index) const override { return FItems.GetObject(Index); }
    // Sorted lists raise "Operation not allowed on sorted string list".
    void Put(int Index, const WideString& S) override { FItems.Put(Index, S); }
    void PutObject(int Index, TObject* AObject) override { FItems.PutObject(Index, AObject); }
    void SetCapacity(int NewCapacity) override { FItems.SetCapacity(NewCapacity); }
    int Add(const WideString& S) override { return AddObject(S, nullptr); }
    // Sorted: at its place; an equal item follows Duplicates.
    int AddObject(const WideString& S, TObject* AObject) override { return FItems.AddObject(S, AObject); }
    void Clear() override { FItems.Clear(); }
    void Delete(int Index) override { FItems.Delete(Index); }
    void Exchange(int Index1, int Index2) override { FItems.Exchange(Index1, Index2); }
    // Binary search: true when found; Index is the match (with dupAccept the
    // first of equal items) or where S would go.
    virtual bool Find(const WideString& S, int& Index) const { return FItems.Find(S, Index); }
    int IndexOf(const WideString& S) const override { return FItems.IndexOf(S); }
    int IndexOfName(const WideString& Name) const override;
    void Insert(int Index, const WideString& S) override { InsertObject(Index, S, nullptr); }
    void InsertObject(int Index, const WideString& S, TObject* AObject) override
    {
        FItems.InsertObject(Index, S, AObject);
    }
    virtual void Sort();
    // Does nothing on a sorted list.
    virtual void CustomSort(TUniStringListSortCompare Compare);
    int CompareStrings(const WideString& S1, const WideString& S2) const override;
    // As the inherited one; the item array is made big enough for all the lines first.
    void SetTextStr(const WideString& Value) override;
    // Reads the list as SetTextStr would be given the text.
    void LoadFromStream_BOM(TStream* Stream, bool WithBOM) override;

    bool GetSorted() const { return FItems.Sorted; }
    void SetSorted(bool Value) { FItems.SetSorted(Value); }
    TDuplicates GetDuplicates() const { return FItems.Duplicates; }
    void SetDuplicates(TDuplicates Value) { FItems.Duplicates = Value; }
    bool GetCaseSensitive() const { return FItems.CaseSensitive; }
    // A sorted list is sorted again by the new rule.
    void SetCaseSensitive(bool Value) { FItems.SetCaseSensitive(Value); }

    // Around every change; quiet while an update is open, then once for it.
    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    virtual void Changed();
    virtual void Changing();
    virtual void InsertItem(int Index, const WideString& S, TObject* AObject)
    {
        FItems.InsertItem(Index, S, AObject);
    }
    void SetUpdateState(bool Updating) override;

private:
    friend class TStringItems<TUniStringList, WideString>;
    TStringItems<TUniStringList, WideString> FItems{this, TItemGrowth::ClassLibrary};
    bool FUpdating = false;
};
