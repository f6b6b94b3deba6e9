/*
 * Keeps an ordered list of bitmaps that the list owns, each a copy of the one passed in, and calls
 * Changed after each edit. The saved form is a 4-byte signature, a 32-bit count, then each bitmap
 * in turn. That form serves both files and a binary "Bitmaps" property of stored components. Bulk
 * loads and Assign run between BeginUpdate and EndUpdate.
 */
#include "gauges/GaugeBitmaps.h"

#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/graphics/Graphic.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Streams.h"

#include <algorithm>
#include <cstring>

namespace {

// The caller keeps its own bitmap; the list holds only this copy.
std::unique_ptr<TBitmap> CopyOf(TBitmap* B)
{
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(B);
    return copy;
}

} // namespace

TGaugeBitmaps::TGaugeBitmaps(QObject* parent) : TGaugePersistent(parent) {}

TGaugeBitmaps::~TGaugeBitmaps()
{
    OnChange = nullptr;
}

void TGaugeBitmaps::CheckIndex(int Index) const
{
    // Valid indices are 0..Count()-1, so an empty list rejects every index.
    if (Index < 0 || Index >= Count())
        throw EListError(Format("List index out of bounds (%d)", {Index}));
}

TBitmap* TGaugeBitmaps::GetBitmap(int Index) const
{
    CheckIndex(Index);
    return Items[size_t(Index)].get();
}

void TGaugeBitmaps::SetBitmap(int Index, TBitmap* B)
{
    CheckIndex(Index);
    Items[size_t(Index)]->Assign(B);
    Changed();
}

int TGaugeBitmaps::Add(TBitmap* B)
{
    Items.push_back(CopyOf(B));
    Changed();
    return Count() - 1;
}

void TGaugeBitmaps::Insert(int Index, TBitmap* B)
{
    // Index equal to Count() is allowed and appends the bitmap.
    if (Index < 0 || Index > Count())
        throw EListError(Format("List index out of bounds (%d)", {Index}));
    Items.insert(Items.begin() + Index, CopyOf(B));
    Changed();
}

void TGaugeBitmaps::Delete(int Index)
{
    CheckIndex(Index);
    Items.erase(Items.begin() + Index);
    Changed();
}

void TGaugeBitmaps::Exchange(int Index1, int Index2)
{
    CheckIndex(Index1);
    CheckIndex(Index2);
    std::swap(Items[size_t(Index1)], Items[size_t(Index2)]);
    Changed();
}

void TGaugeBitmaps::Move(int CurIndex, int NewIndex)
{
    CheckIndex(CurIndex);
    CheckIndex(NewIndex);
    // NewIndex is checked against the count before removal. Move(0, 2) on A, B, C erases A to
    // leave B, C, then inserts it at 2, giving B, C, A.
    auto item = std::move(Items[size_t(CurIndex)]);
    Items.erase(Items.begin() + CurIndex);
    Items.insert(Items.begin() + NewIndex, std::move(item));
    Changed();
}

// Compares pointers, so only the list's own copies are found, never the bitmap that was passed to
// Add.
int TGaugeBitmaps::IndexOf(const TBitmap* B) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items[size_t(i)].get() == B)
            return i;
    return -1;
}

void TGaugeBitmaps::Clear()
{
    BeginUpdate();
    Items.clear();
    EndUpdate();
    Changed();
}

void TGaugeBitmaps::SaveToStream(TStream* S) const
{
    S->WriteBuffer(GaugeBitmapsSignature, 4);
    const int32_t count = Count();
    S->WriteBuffer(&count, 4);
    for (const auto& item : Items)
        item->SaveToStream(S);
}

void TGaugeBitmaps::LoadFromStream(TStream* S)
{
    char signature[4] = {};
    // A short read or a wrong signature fails before anything is added.
    if (S->Read(signature, 4) != 4 || std::memcmp(signature, GaugeBitmapsSignature, 4) != 0)
        throw EReadError("Invalid file format");
    int32_t count = 0;
    S->ReadBuffer(&count, 4);
    // Bitmaps are appended to what the list already holds; only the property reader clears first.
    // A zero or negative count adds nothing. Each Add raises Changed.
    for (int32_t i = 0; i < count; ++i) {
        TBitmap scratch;
        scratch.LoadFromStream(S);
        Add(&scratch);
    }
}

void TGaugeBitmaps::SaveToFile(const AnsiString& FileName) const
{
    TMemoryStream stream;
    SaveToStream(&stream);
    WriteGraphicFile(FileName,
                     QByteArray(static_cast<const char*>(stream.Memory()), qsizetype(stream.GetSize())));
}

void TGaugeBitmaps::LoadFromFile(const AnsiString& FileName)
{
    const QByteArray data = ReadGraphicFile(FileName);
    TMemoryStream stream;
    stream.WriteBuffer(data.constData(), data.size());
    stream.SetPosition(0);
    BeginUpdate();
    // EndUpdate runs on failure too, so the update calls stay paired. Bitmaps read before the
    // error remain in the list.
    try {
        LoadFromStream(&stream);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TGaugeBitmaps::Assign(TPersistent* Source)
{
    // A null source empties the list.
    if (!Source) {
        Clear();
        return;
    }
    auto* other = qobject_cast<TGaugeBitmaps*>(Source);
    // A source of another type, or the list itself, leaves everything as it was.
    if (!other || other == this)
        return;
    BeginUpdate();
    Items.clear();
    for (const auto& item : other->Items)
        Items.push_back(CopyOf(item.get()));
    EndUpdate();
}

void TGaugeBitmaps::DefineProperties(TFiler* Filer)
{
    Filer->DefineBinaryProperty(
        "Bitmaps",
        [this](TStream* S) {
            BeginUpdate();
            try {
                Items.clear();
                LoadFromStream(S);
            } catch (...) {
                EndUpdate();
                throw;
            }
            EndUpdate();
        },
        [this](TStream* S) { SaveToStream(S); }, Count() >= 1);
}
