/*
 * Gives the toolkit Swedish words for its own buttons, file dialogs and edit menus from a fixed
 * table built into the program, with no translation file. OwnToolkitTranslator hands out a
 * translator only for the key "SWEDISH". The translator looks up each request by the asking class
 * and the exact English text. When that pair is not in the table it answers with an empty text,
 * which leaves the toolkit's English in place. The translator refers to the table rather than
 * holding a copy, and the table lives as long as the program.
 */
#include "localisation/OwnToolkitTexts.h"

#include <QTranslator>

#include <cstring>
#include <vector>

namespace {

// One of the toolkit's words: the class that asks for it, its English as the
// toolkit gives it (with its "&"), and the language's word.
struct TToolkitWord {
    // Compared with the toolkit's context byte for byte, case included, so it must be the class
    // name exactly as the toolkit passes it.
    const char* Context;
    // Must match the source text byte for byte, "&" included: "&Open" and "Open" are different
    // entries.
    const char* English;
    // Read as UTF-8 when returned; its "&" marks the letter of the keyboard shortcut in this
    // language.
    const char* Translation;
};

// Swedish, as Swedish desktops word these buttons and dialogs.
const std::vector<TToolkitWord> SwedishWords = {
    // The buttons of message boxes and button rows.
    {"QPlatformTheme", "OK", "OK"},
    {"QPlatformTheme", "Save", "Spara"},
    {"QPlatformTheme", "Save All", "Spara alla"},
    {"QPlatformTheme", "Open", "Öppna"},
    {"QPlatformTheme", "&Yes", "&Ja"},
    {"QPlatformTheme", "Yes to &All", "Ja till &alla"},
    {"QPlatformTheme", "&No", "&Nej"},
    {"QPlatformTheme", "N&o to All", "N&ej till alla"},
    {"QPlatformTheme", "Abort", "Avbryt"},
    {"QPlatformTheme", "Retry", "Försök igen"},
    {"QPlatformTheme", "Ignore", "Ignorera"},
    {"QPlatformTheme", "Close", "Stäng"},
    {"QPlatformTheme", "Cancel", "Avbryt"},
    {"QPlatformTheme", "Discard", "Förkasta"},
    {"QPlatformTheme", "Help", "Hjälp"},
    {"QPlatformTheme", "Apply", "Verkställ"},
    {"QPlatformTheme", "Reset", "Återställ"},
    {"QPlatformTheme", "Restore Defaults", "Återställ standardvärden"},
    {"QMessageBox", "Show Details...", "Visa detaljer..."},
    {"QMessageBox", "Hide Details...", "Dölj detaljer..."},
    // The file dialogs.
    {"QFileDialog", "&Open", "&Öppna"},
    {"QFileDialog", "&Save", "&Spara"},
    {"QFileDialog", "&Choose", "&Välj"},
    {"QFileDialog", "&Delete", "&Ta bort"},
    {"QFileDialog", "&New Folder", "&Ny mapp"},
    {"QFileDialog", "&Rename", "&Byt namn"},
    {"QFileDialog", "Show &hidden files", "Visa &dolda filer"},
    {"QFileDialog", "All Files (*)", "Alla filer (*)"},
    {"QFileDialog", "Back", "Bakåt"},
    {"QFileDialog", "Forward", "Framåt"},
    {"QFileDialog", "Go back", "Gå bakåt"},
    {"QFileDialog", "Go forward", "Gå framåt"},
    {"QFileDialog", "Parent Directory", "Överordnad mapp"},
    {"QFileDialog", "Go to the parent directory", "Gå till överordnad mapp"},
    {"QFileDialog", "Create New Folder", "Skapa ny mapp"},
    {"QFileDialog", "Create a New Folder", "Skapa en ny mapp"},
    {"QFileDialog", "List View", "Listvy"},
    {"QFileDialog", "Change to list view mode", "Byt till listvy"},
    {"QFileDialog", "Detail View", "Detaljvy"},
    {"QFileDialog", "Change to detail view mode", "Byt till detaljvy"},
    {"QFileDialog", "Sidebar", "Sidopanel"},
    {"QFileDialog", "List of places and bookmarks", "Lista över platser och bokmärken"},
    {"QFileDialog", "Look in:", "Leta i:"},
    {"QFileDialog", "File &name:", "Fil&namn:"},
    {"QFileDialog", "Files of type:", "Filtyp:"},
    {"QFileDialog", "Directory:", "Mapp:"},
    {"QFileDialog", "Directories", "Mappar"},
    {"QFileDialog", "Files", "Filer"},
    {"QFileSystemModel", "Name", "Namn"},
    {"QFileSystemModel", "Size", "Storlek"},
    {"QFileSystemModel", "Type", "Typ"},
    {"QFileSystemModel", "Date Modified", "Ändringsdatum"},
    {"QFileSystemModel", "Computer", "Dator"},
    {"QAbstractFileIconProvider", "Folder", "Mapp"},
    {"QAbstractFileIconProvider", "Drive", "Enhet"},
    // The menu of edit boxes.
    {"QLineEdit", "&Undo", "&Ångra"},
    {"QLineEdit", "&Redo", "&Gör om"},
    {"QLineEdit", "Cu&t", "Klipp &ut"},
    {"QLineEdit", "&Copy", "&Kopiera"},
    {"QLineEdit", "&Paste", "Klistra &in"},
    {"QLineEdit", "Delete", "Ta bort"},
    {"QLineEdit", "Select All", "Markera allt"},
    {"QWidgetTextControl", "&Undo", "&Ångra"},
    {"QWidgetTextControl", "&Redo", "&Gör om"},
    {"QWidgetTextControl", "Cu&t", "Klipp &ut"},
    {"QWidgetTextControl", "&Copy", "&Kopiera"},
    {"QWidgetTextControl", "&Paste", "Klistra &in"},
    {"QWidgetTextControl", "Delete", "Ta bort"},
    {"QWidgetTextControl", "Select All", "Markera allt"},
};

class TOwnToolkitTranslator : public QTranslator {
public:
    // Keeps only a reference to `words`, which must outlive the translator; SwedishWords is a
    // namespace-level table, so it does.
    explicit TOwnToolkitTranslator(const std::vector<TToolkitWord>& words) : Words(words) {}
    // The base class has no file loaded, yet this translator always has words to give.
    bool isEmpty() const override { return false; }
    // The disambiguation and count are ignored, so a pair is matched on context and source text
    // alone; each call walks the table from its start and the first match wins.
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        if (!context || !sourceText)
            return QString();
        for (const TToolkitWord& word : Words)
            if (std::strcmp(word.Context, context) == 0 && std::strcmp(word.English, sourceText) == 0)
                return QString::fromUtf8(word.Translation);
        // An empty text: the toolkit keeps its English.
        return QString();
    }

private:
    const std::vector<TToolkitWord>& Words;
};

} // namespace

// The key is compared exactly, case included: "Swedish" gets null, as any language without a table
// does. The caller owns the result and must keep it alive while the toolkit uses it.
std::unique_ptr<QTranslator> OwnToolkitTranslator(const AnsiString& language)
{
    if (language == "SWEDISH")
        return std::make_unique<TOwnToolkitTranslator>(SwedishWords);
    return nullptr;
}
