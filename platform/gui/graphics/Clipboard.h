#pragma once
// TClipboard: the system clipboard with the class library's formats: 8-bit
// text in the ANSI code page (CF_TEXT), UTF-16 text (CF_UNICODETEXT) and
// pictures (CF_BITMAP). Formats set between Open and Close are offered
// together when the outermost Close comes.
#include "platform/rtl/Persistent.h"

#include <QImage>
#include <QString>

#include <optional>

enum : UINT { CF_TEXT = 1, CF_BITMAP = 2, CF_DIB = 8, CF_UNICODETEXT = 13 };

class TClipboard : public TPersistent {
    Q_OBJECT
public:
    explicit TClipboard(QObject* parent = nullptr) : TPersistent(parent) {}

    void Open();
    void Close();
    void Clear();
    bool HasFormat(UINT Format) const;

    // Characters the code page cannot hold read as "?".
    AnsiString GetAsText() const;
    void SetAsText(const AnsiString& Text);
    // The UTF-16 text format alone: empty when there is no text.
    WideString GetUnicodeText() const;
    void SetUnicodeText(const WideString& Text);

    // Pictures: Assign(bitmap or picture) puts one on the clipboard; a
    // bitmap or picture assigned from the clipboard takes it.
    void Assign(TPersistent* Source) override;
    QImage GetImage() const;

protected:
    void AssignTo(TPersistent* Dest) override;

private:
    void Commit();

    int OpenCount = 0;
    std::optional<QString> PendingText;
    std::optional<QImage> PendingImage;
    bool PendingClear = false;
};

// The program's clipboard object, created on first use.
TClipboard* Clipboard();
