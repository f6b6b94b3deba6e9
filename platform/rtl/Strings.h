#pragma once
// TStrings: the abstract list of 8-bit strings with an object per item, and
// everything that is built on Get/Put/Insert/Delete: text with line breaks,
// delimited and comma text, name=value pairs, files and streams, and the
// "Strings" property in layouts.
#include "platform/rtl/List.h"
#include "platform/rtl/Persistent.h"

class TStream;

inline constexpr const char* SSortedListError = "Operation not allowed on sorted string list";
inline constexpr const char* SDuplicateString = "String list does not allow duplicates";

class TStrings : public TPersistent {
    Q_OBJECT
public:
    TStrings() = default;
    ~TStrings() override;

    // The operations a concrete list supplies.
    virtual AnsiString Get(int Index) const = 0;
    virtual int GetCount() const = 0;
    virtual void Clear() = 0;
    virtual void Delete(int Index) = 0;
    virtual void Insert(int Index, const AnsiString& S) = 0;

    // Defaults built on those.
    virtual TObject* GetObject(int Index) const;
    virtual void Put(int Index, const AnsiString& S);
    virtual void PutObject(int Index, TObject* AObject);
    virtual int GetCapacity() const { return GetCount(); }
    virtual void SetCapacity(int) {}
    virtual AnsiString GetTextStr() const;
    virtual void SetTextStr(const AnsiString& Value);
    // Compares two items the way IndexOf and sorting do: without case.
    virtual int CompareStrings(const AnsiString& S1, const AnsiString& S2) const;
    virtual int Add(const AnsiString& S);
    virtual int AddObject(const AnsiString& S, TObject* AObject);
    void Append(const AnsiString& S) { Add(S); }
    virtual void AddStrings(TStrings* Strings);
    void Assign(TPersistent* Source) override;
    void BeginUpdate();
    void EndUpdate();
    // Same count and the same items compared exactly (objects ignored).
    virtual bool Equals(TStrings* Strings) const;
    virtual void Exchange(int Index1, int Index2);
    virtual int IndexOf(const AnsiString& S) const;
    virtual int IndexOfName(const AnsiString& Name) const;
    virtual int IndexOfObject(TObject* AObject) const;
    virtual void InsertObject(int Index, const AnsiString& S, TObject* AObject);
    virtual void Move(int CurIndex, int NewIndex);
    virtual void LoadFromFile(const AnsiString& FileName);
    virtual void LoadFromStream(TStream* Stream);
    virtual void SaveToFile(const AnsiString& FileName);
    virtual void SaveToStream(TStream* Stream);

    // The class library's properties.
    int Count() const { return GetCount(); }
    AnsiString Strings(int Index) const { return Get(Index); }
    void SetStrings(int Index, const AnsiString& S) { Put(Index, S); }
    TObject* Objects(int Index) const { return GetObject(Index); }
    void SetObjects(int Index, TObject* AObject) { PutObject(Index, AObject); }
    // Items ended by CR LF each; setting splits at CR LF, LF or CR.
    AnsiString Text() const { return GetTextStr(); }
    void SetText(const AnsiString& Value) { SetTextStr(Value); }
    AnsiString CommaText() const;
    void SetCommaText(const AnsiString& Value);
    AnsiString DelimitedText() const;
    void SetDelimitedText(const AnsiString& Value);
    // The part of item Index before the separator ("" when it has none).
    AnsiString Names(int Index) const;
    // The part after "Name=" of the item with that name ("" when none).
    AnsiString Values(const AnsiString& Name) const;
    // An empty Value deletes the item; a new name is added at the end.
    void SetValues(const AnsiString& Name, const AnsiString& Value);
    AnsiString ValueFromIndex(int Index) const;
    void SetValueFromIndex(int Index, const AnsiString& Value);
    char GetDelimiter() const { return FDelimiter; }
    void SetDelimiter(char Value) { FDelimiter = Value; }
    char GetQuoteChar() const { return FQuoteChar; }
    void SetQuoteChar(char Value) { FQuoteChar = Value; }
    char GetNameValueSeparator() const { return FNameValueSeparator; }
    void SetNameValueSeparator(char Value) { FNameValueSeparator = Value; }
    int UpdateCount() const { return FUpdateCount; }

protected:
    virtual void SetUpdateState(bool) {}
    void DefineProperties(TFiler* Filer) override;
    // Raises EStringListError with Msg, its "%d" replaced by Data.
    [[noreturn]] static void Error(const char* Msg, int Data);

private:
    char FDelimiter = ',';
    char FQuoteChar = '"';
    char FNameValueSeparator = '=';
    int FUpdateCount = 0;
};
