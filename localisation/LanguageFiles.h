#pragma once
// The language files: one INI file per window, "language\<window name>.ini"
// in the program's data folder, a section per text (LanguageTexts.h) and in
// it one key per language, "ENGLISH" to "JAPANESE", holding the text in that
// language. New files are UTF-16 with a byte-order mark, so that every script
// is held; 8-bit files in the code page are read as well.
#include "platform/os/IniDocument.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Types.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>

// The folder of the language files, as the program names it.
inline constexpr const char* LanguageFolder = "language";

// "language\<name>.ini", a path in the data folder.
AnsiString LanguageFileName(const AnsiString& formName);
// The real path of a window's file in `folder` (a program path; "" for the
// data folder's "language").
std::string LanguageFilePath(const AnsiString& formName, const AnsiString& folder = "");

// The profile-string reads and writes of one value: at most 498 characters
// come back, "" for a missing key.
WideString ReadIniWide(const AnsiString& section, const AnsiString& key, const AnsiString& file);
AnsiString ReadIniAnsi(const AnsiString& section, const AnsiString& key, const AnsiString& file);
// False when the value could not be written.
bool WriteIniWide(const AnsiString& section, const AnsiString& key, const WideString& value,
                  const AnsiString& file);

// A language file that exists but cannot be read. The message names the
// file and why in English (for the developer tools); `Shown` is the box's
// sentence in the current language, the file's name and the system's reason
// shown as outside text is.
class ELanguageFileUnreadable : public EInOutError {
public:
    ELanguageFileUnreadable(const AnsiString& message, const WideString& shown)
        : EInOutError(message, 0), Shown(shown)
    {
    }
    const char* ClassName() const override { return "ELanguageFileUnreadable"; }
    WideString Shown;
};

// The box that says a language file could not be read: it names the file
// (`path`) and why. For an error that is no ELanguageFileUnreadable, its
// message is the reason.
WideString LanguageFileProblemText(const std::string& path, const std::exception& error);
WideString LanguageFileProblemText(const std::string& path, const AnsiString& why);
// A language file's path as a box shows it.
WideString ShownLanguagePath(const std::string& path);

// A language file read whole. Nothing when there is no such file; raises
// ELanguageFileUnreadable, naming the file and why, when one exists but cannot be read
// (not a file, unreadable, larger than a profile file may be).
std::optional<TIniDocument> LoadLanguageDocument(const std::string& path);
// The same file as the readers take it, read once and kept (its sections
// indexed) while the file stays as it was: the start and every language
// switch read the same few megabytes again otherwise. Nothing and errors as
// LoadLanguageDocument.
std::shared_ptr<const TIniDocument> KeptLanguageDocument(const std::string& path);
// Writes the document as the file's new content in one piece, creating its
// folder when missing; raises EInOutError when it cannot.
void SaveLanguageDocument(const std::string& path, const TIniDocument& document);

// A value of a document as the reader takes it: missing and empty alike give
// "", at most 498 characters.
WideString LanguageValue(const TIniDocument& document, const AnsiString& section, const char* key);
// A value as a line of an INI file holds it so that it reads back as it is:
// a value with blanks at either end, or one in quotes, inside one more pair
// of quotes. Raises EInOutError for a line break, which no value can hold.
WideString StoredLanguageValue(const AnsiString& section, const WideString& value);
// Sets a value so that it reads back as it is (StoredLanguageValue).
void SetLanguageValue(TIniDocument& document, const AnsiString& section, const char* key,
                      const WideString& value);
// The same for a run of writes: each touches only its own section.
void SetLanguageValue(TIniBatchDocument& document, const AnsiString& section, const char* key,
                      const WideString& value);
