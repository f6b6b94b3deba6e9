#pragma once
// TPicture: holds one graphic of any registered class and loads files by
// their extension ("bmp", "ico", "jpg", "jpeg" and what is registered later).
#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/graphics/Graphic.h"

#include <functional>
#include <memory>

class TIcon;

using TGraphicFactory = std::function<std::unique_ptr<TGraphic>()>;

class TPicture : public TPersistent {
    Q_OBJECT
public:
    explicit TPicture(QObject* parent = nullptr);
    ~TPicture() override;

    TGraphic* GetGraphic() const { return Graphic.get(); }
    // Holds a copy of Value (nullptr empties the picture).
    void SetGraphic(TGraphic* Value);
    // The graphic as a bitmap; a picture holding something else (or
    // nothing) is replaced by an empty bitmap, as the class library does.
    TBitmap* GetBitmap();
    TIcon* GetIcon();
    int GetWidth() const { return Graphic ? Graphic->GetWidth() : 0; }
    int GetHeight() const { return Graphic ? Graphic->GetHeight() : 0; }

    // EInvalidGraphic "Unknown picture file extension (.xyz)" for an
    // extension no class is registered for; the picture is unchanged when
    // loading fails.
    void LoadFromFile(const AnsiString& FileName);
    // Saves the graphic in its own format; nothing happens when empty.
    void SaveToFile(const AnsiString& FileName);
    void Assign(TPersistent* Source) override;
    // In a layout the picture is the binary value "Data": the class name of
    // its graphic (a length byte and the name), then the graphic's own data.
    void DefineProperties(TFiler* Filer) override;

    TNotifyEvent OnChange;

    // Extension without the dot, compared without case.
    static void RegisterFileFormat(const AnsiString& Extension, const AnsiString& Description,
                                   TGraphicFactory Factory);
    static bool IsRegistered(const AnsiString& Extension);
    // A new, empty graphic of the class registered for the extension (without
    // the dot); EInvalidGraphic "Unknown picture file extension (.xyz)" when none is.
    static std::unique_ptr<TGraphic> GraphicForExtension(const AnsiString& Extension);
    // "All (*.bmp;*.ico;...)|*.bmp;*.ico;...|Bitmaps (*.bmp)|*.bmp|..." for file dialogs.
    static AnsiString GraphicFilter();

private:
    void Take(std::unique_ptr<TGraphic> graphic);
    void Changed();

    std::unique_ptr<TGraphic> Graphic;
};
