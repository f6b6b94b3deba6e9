#pragma once
// TGaugeBitmaps: an owned list of bitmaps that layouts store as one binary
// property ("Bitmaps") and that can be saved to and loaded from streams and
// files: the signature "bT5\0", the count, then each bitmap as a BMP file.
#include "gauges/GaugePersistent.h"

#include <memory>
#include <vector>

class TBitmap;
class TStream;

class TGaugeBitmaps : public TGaugePersistent {
    Q_OBJECT
public:
    explicit TGaugeBitmaps(QObject* parent = nullptr);
    ~TGaugeBitmaps() override;

    int Count() const { return int(Items.size()); }
    // The entry itself, not a copy; EListError outside 0..Count-1.
    TBitmap* GetBitmap(int Index) const;
    // Copies B into entry Index.
    void SetBitmap(int Index, TBitmap* B);
    // Appends (inserts) a copy of B; returns its index.
    int Add(TBitmap* B);
    void Insert(int Index, TBitmap* B);
    void Delete(int Index);
    void Exchange(int Index1, int Index2);
    void Move(int CurIndex, int NewIndex);
    // The position of that very bitmap object, or -1.
    int IndexOf(const TBitmap* B) const;
    void Clear();

    // Loading appends to what is there; a stream with another signature
    // raises EReadError "Invalid file format" and adds nothing, and a broken
    // bitmap keeps the ones read before it.
    void SaveToStream(TStream* S) const;
    void LoadFromStream(TStream* S);
    void SaveToFile(const AnsiString& FileName) const;
    void LoadFromFile(const AnsiString& FileName);
    // nullptr clears; another list is copied; anything else is ignored.
    void Assign(TPersistent* Source) override;

protected:
    void DefineProperties(TFiler* Filer) override;

private:
    void CheckIndex(int Index) const;
    std::vector<std::unique_ptr<TBitmap>> Items;
};

inline constexpr char GaugeBitmapsSignature[4] = {'b', 'T', '5', '\0'};
