/*
 * Keeps one table of file formats for the whole program, each an extension, a description and a
 * factory, seeded with bitmaps, icons and JPEG and extended by RegisterFileFormat. Lookups by
 * extension, file loading, streaming and the dialog filter all read that table. Loading builds a
 * new graphic, fills it, and only then hands it to Take, which makes the picture own it, routes
 * its OnChange to the picture's, and raises OnChange.
 */
#include "platform/gui/graphics/Picture.h"

#include "platform/gui/graphics/Icon.h"
#include "platform/gui/graphics/JpegImage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Streams.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

struct Format {
    AnsiString extension;
    AnsiString description;
    TGraphicFactory factory;
};

// Each byte is cast to unsigned char first, since std::tolower needs a value in the range of
// unsigned char.
AnsiString Lower(AnsiString s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

std::vector<Format>& Formats()
{
    // Built once, on the first call; "jpg" and "jpeg" are separate entries, so both appear in the
    // filter.
    static std::vector<Format> formats = [] {
        std::vector<Format> f;
        f.push_back({"bmp", "Bitmaps", [] { return std::make_unique<TBitmap>(); }});
        f.push_back({"ico", "Icons", [] { return std::make_unique<TIcon>(); }});
        f.push_back({"jpg", "JPEG Image File", [] { return std::make_unique<TJPEGImage>(); }});
        f.push_back({"jpeg", "JPEG Image File", [] { return std::make_unique<TJPEGImage>(); }});
        return f;
    }();
    return formats;
}

const Format* FindFormat(const AnsiString& extension)
{
    const AnsiString ext = Lower(extension);
    for (const Format& f : Formats())
        if (f.extension == ext)
            return &f;
    return nullptr;
}

// A fresh graphic of the same class as the given one.
std::unique_ptr<TGraphic> SameClass(TGraphic* graphic)
{
    if (qobject_cast<TBitmap*>(graphic))
        return std::make_unique<TBitmap>();
    if (qobject_cast<TJPEGImage*>(graphic))
        return std::make_unique<TJPEGImage>();
    if (qobject_cast<TIcon*>(graphic))
        return std::make_unique<TIcon>();
    // For other classes, builds one graphic from each factory and compares the exact class, so a
    // class only this loop finds must be registered.
    for (const Format& f : Formats()) {
        std::unique_ptr<TGraphic> g = f.factory();
        if (g->metaObject() == graphic->metaObject())
            return g;
    }
    throw EInvalidGraphic("Unknown picture class " + AnsiString(graphic->metaObject()->className()));
}

} // namespace

TPicture::TPicture(QObject* parent) : TPersistent(parent) {}

TPicture::~TPicture() = default;

void TPicture::RegisterFileFormat(const AnsiString& Extension, const AnsiString& Description,
                                  TGraphicFactory Factory)
{
    const AnsiString ext = Lower(Extension);
    auto& formats = Formats();
    // An extension registered again replaces its earlier entry and moves to the end of the table,
    // so it then comes last in GraphicFilter.
    formats.erase(
        std::remove_if(formats.begin(), formats.end(), [&](const Format& f) { return f.extension == ext; }),
        formats.end());
    formats.push_back({ext, Description, std::move(Factory)});
}

bool TPicture::IsRegistered(const AnsiString& Extension)
{
    return FindFormat(Extension) != nullptr;
}

std::unique_ptr<TGraphic> TPicture::GraphicForExtension(const AnsiString& Extension)
{
    const Format* format = FindFormat(Extension);
    if (!format)
        throw EInvalidGraphic("Unknown picture file extension (." + Extension + ")");
    return format->factory();
}

AnsiString TPicture::GraphicFilter()
{
    AnsiString all, each;
    for (const Format& f : Formats()) {
        const AnsiString mask = "*." + f.extension;
        // With only "bmp" and "ico" registered, all becomes "*.bmp;*.ico" and each "|Bitmaps
        // (*.bmp)|*.bmp|Icons (*.ico)|*.ico".
        all += (all.empty() ? "" : ";") + mask;
        each += "|" + f.description + " (" + mask + ")|" + mask;
    }
    return "All (" + all + ")|" + all + each;
}

void TPicture::Changed()
{
    if (OnChange)
        OnChange(this);
}

void TPicture::Take(std::unique_ptr<TGraphic> graphic)
{
    Graphic = std::move(graphic);
    // A null graphic gets no hook, but OnChange still fires, so emptying the picture is reported
    // too.
    if (Graphic)
        Graphic->OnChange = [this](TObject*) { Changed(); };
    Changed();
}

void TPicture::SetGraphic(TGraphic* Value)
{
    if (!Value) {
        Take(nullptr);
        return;
    }
    // Value stays the caller's; the picture owns a fresh object of Value's class filled by its
    // Assign. SameClass throws EInvalidGraphic for a class it cannot make.
    std::unique_ptr<TGraphic> copy = SameClass(Value);
    copy->Assign(Value);
    Take(std::move(copy));
}

TBitmap* TPicture::GetBitmap()
{
    if (auto* bitmap = qobject_cast<TBitmap*>(Graphic.get()))
        return bitmap;
    // A different graphic, or none, is discarded here and OnChange fires.
    Take(std::make_unique<TBitmap>());
    return static_cast<TBitmap*>(Graphic.get());
}

TIcon* TPicture::GetIcon()
{
    if (auto* icon = qobject_cast<TIcon*>(Graphic.get()))
        return icon;
    Take(std::make_unique<TIcon>());
    return static_cast<TIcon*>(Graphic.get());
}

void TPicture::LoadFromFile(const AnsiString& FileName)
{
    const size_t slash = FileName.find_last_of("\\/");
    const size_t dot = FileName.rfind('.');
    // The extension counts only after the last path separator: "a/b.JPG" gives "JPG", matched
    // without case, while "v1.2/readme" gives "", which no built-in format has.
    const AnsiString ext =
        dot == AnsiString::npos || (slash != AnsiString::npos && dot < slash) ? "" : FileName.substr(dot + 1);
    std::unique_ptr<TGraphic> graphic = GraphicForExtension(ext);
    // Loading into a new graphic before Take leaves the held one in place if loading throws.
    graphic->LoadFromFile(FileName);
    Take(std::move(graphic));
}

void TPicture::SaveToFile(const AnsiString& FileName)
{
    if (Graphic && !Graphic->Empty())
        Graphic->SaveToFile(FileName);
}

void TPicture::Assign(TPersistent* Source)
{
    if (!Source) {
        SetGraphic(nullptr);
    } else if (auto* picture = qobject_cast<TPicture*>(Source)) {
        SetGraphic(picture->Graphic.get());
    } else if (auto* graphic = qobject_cast<TGraphic*>(Source)) {
        SetGraphic(graphic);
    } else {
        TPersistent::Assign(Source);
    }
}

void TPicture::DefineProperties(TFiler* Filer)
{
    TPersistent::DefineProperties(Filer);
    Filer->DefineBinaryProperty(
        "Data",
        [this](TStream* stream) {
            // Reads one length byte, then that many bytes of class name, and picks the first
            // format whose product has that class name, compared without case.
            uint8_t length = 0;
            stream->ReadBuffer(&length, 1);
            std::string name(length, '\0');
            stream->ReadBuffer(name.data(), length);
            std::unique_ptr<TGraphic> graphic;
            for (const Format& f : Formats()) {
                std::unique_ptr<TGraphic> g = f.factory();
                if (SameText(g->metaObject()->className(), name)) {
                    graphic = std::move(g);
                    break;
                }
            }
            if (!graphic)
                throw EInvalidGraphic("Unknown picture class " + name);
            graphic->ReadData(stream);
            Take(std::move(graphic));
        },
        [this](TStream* stream) {
            // This writer runs only when the last argument is true, that is with a non-empty
            // graphic, which it relies on when it uses Graphic.
            const std::string name = Graphic->metaObject()->className();
            const auto length = uint8_t(name.size());
            stream->WriteBuffer(&length, 1);
            stream->WriteBuffer(name.data(), length);
            Graphic->WriteData(stream);
        },
        Graphic && !Graphic->Empty());
}
