#include "localisation/LanguageSwitch.h"

#include "localisation/CurrentLanguage.h"
#include "localisation/LanguageFiles.h"
#include "localisation/LanguageNames.h"
#include "localisation/LanguageReader.h"
#include "localisation/LanguageTexts.h"
#include "localisation/MessageTexts.h"
#include "localisation/OwnToolkitTexts.h"
#include "localisation/ParameterNames.h"
#include "platform/gui/forms/Application.h"
#include "platform/gui/forms/LayoutFit.h"
#include "platform/gui/menus/Menus.h"
#include "platform/os/Folders.h"
#include "platform/os/ProfileStrings.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QLibraryInfo>
#include <QTranslator>
#include <QUrl>
#include <QWidget>

#include <filesystem>
#include <memory>

const std::array<TLanguageMenuEntry, 16> LanguageMenuEntries = {{
    {"ENGLISH", "English2", "English1", u"English", 38},
    {"FRENCH", "French2", "French1", u"Fran\u00E7ais", 37},
    {"GERMAN", "German2", "German1", u"Deutsch", 36},
    {"SPANISH", "Spanish2", "Spanish1", u"Espanol", 39},
    {"ITALIAN", "Italian2", "Italian1", u"Italian", 40},
    {"DUTCH", "Dutch2", "Dutch1", u"Nederlands", 41},
    {"SWEDISH", "Swedish1", "Swedish2", u"Swedish", 152},
    {"POLISH", "Polish2", "Polish1", u"Polish", 154},
    {"TURKISH", "Turkish2", "Turkish1", u"Turkish", 153},
    {"DANISH", "Danish1", "Danish2", u"Danish", 155},
    {"PORTUGUESE", "Portuguese1", "Portuguese", u"Portuguese", 203},
    {"RUSSIAN", "Russian2", "Russian1", u"Russian", 64},
    {"HUNGARIAN", "Hungarian2", "Hungarian1", u"Hungarian", 119},
    {"CHINESE", "Chinese2", "Chinese1", u"Chinese", 70},
    {"KOREAN", "Korean2", "Korean1", u"Korean", 85},
    {"JAPANESE", "Japanese2", "Japanese1", u"Japanese", 94},
}};

std::function<bool(const std::string& path)> OpenDocument = [](const std::string& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
};

namespace {

// The languages "Language.ini" is asked about, in this order.
const char* const OfferOrder[] = {"FRENCH",  "GERMAN",     "SPANISH", "ITALIAN", "DUTCH",
                                  "SWEDISH", "PORTUGUESE", "POLISH",  "TURKISH", "DANISH",
                                  "RUSSIAN", "HUNGARIAN",  "CHINESE", "KOREAN",  "JAPANESE"};

constexpr DWORD IniValueBuffer = 499;

const TLanguageMenuEntry* EntryOf(const AnsiString& language)
{
    for (const TLanguageMenuEntry& entry : LanguageMenuEntries)
        if (language == entry.Key)
            return &entry;
    return nullptr;
}

TMenuItem* MenuItem(TComponent* mainForm, const char* name)
{
    return qobject_cast<TMenuItem*>(mainForm->FindComponent(name));
}

} // namespace

namespace {

// Applies the current language to one window.
void ApplyLanguage(TCustomForm* form)
{
    const AnsiString name = form->GetName();
    if (name == MessageTextsWindow)
        ReadLanguageFile(form, MessageTexts.data(), MessageTextCount);
    else if (name == ParameterNamesWindow)
        ReadLanguageFile(form, ParameterNames.data(), ParameterNameCount);
    else
        ReadLanguageFile(form, nullptr, 0);
    // A menu bar in another script may need another height.
    if (QWidget* bar = form->MenuBarWidget())
        form->SetMenuBarWidget(bar);
    // A window on the screen grows at once for the longer texts of the
    // new language; a hidden one is fitted when it next shows.
    if (form->GetVisible() && form->GetFormStyle() != fsMDIChild)
        FitLayoutToTexts(form);
}

// The toolkit's translations of a language, by the names of its files:
// the first that is there is taken.
struct TToolkitLanguage {
    const char* Key;
    std::array<const char*, 2> Files;
};

const TToolkitLanguage ToolkitLanguages[] = {
    {"FRENCH", {"fr"}},
    {"GERMAN", {"de"}},
    {"SPANISH", {"es"}},
    {"ITALIAN", {"it"}},
    {"DUTCH", {"nl"}},
    {"SWEDISH", {"sv"}},
    {"POLISH", {"pl"}},
    {"TURKISH", {"tr"}},
    {"DANISH", {"da"}},
    // Portugal's when the system has it, else Brazil's.
    {"PORTUGUESE", {"pt", "pt_BR"}},
    {"RUSSIAN", {"ru"}},
    {"HUNGARIAN", {"hu"}},
    {"CHINESE", {"zh_CN"}},
    {"KOREAN", {"ko"}},
    {"JAPANESE", {"ja"}},
};

} // namespace

bool LoadToolkitTexts(const AnsiString& language)
{
    static std::unique_ptr<QTranslator> loaded;
    if (loaded) {
        QCoreApplication::removeTranslator(loaded.get());
        loaded.reset();
    }
    if (!QCoreApplication::instance())
        return false;
    for (const TToolkitLanguage& toolkit : ToolkitLanguages) {
        if (language != toolkit.Key)
            continue;
        for (const char* file : toolkit.Files) {
            if (!file)
                break;
            auto translator = std::make_unique<QTranslator>();
            if (translator->load(QStringLiteral("qtbase_") + QLatin1String(file),
                                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
                QCoreApplication::installTranslator(translator.get());
                loaded = std::move(translator);
                return true;
            }
        }
    }
    // A language the system has no translation of the toolkit for: our own
    // words for what the windows show.
    if (std::unique_ptr<QTranslator> own = OwnToolkitTranslator(language)) {
        QCoreApplication::installTranslator(own.get());
        loaded = std::move(own);
        return true;
    }
    return false;
}

std::vector<TMessageTranslation> MessageTranslations(int index)
{
    std::vector<TMessageTranslation> translations;
    try {
        const std::optional<TIniDocument> file = LoadLanguageDocument(LanguageFilePath(MessageTextsWindow));
        if (!file)
            return translations;
        for (const TToolkitLanguage& language : ToolkitLanguages) {
            const WideString text = LanguageValue(*file, ExtraTextSection(index), language.Key);
            if (!text.empty())
                translations.push_back({language.Files[0], text});
        }
    } catch (const std::exception&) {
        // A file that cannot be read: the desktop shows the English.
    }
    return translations;
}

void ChangeLanguage(const AnsiString& language)
{
    CurrentLanguage = LanguageOrEnglish(language);
    LoadToolkitTexts(CurrentLanguage);
    bool messageTexts = false, parameterNames = false;
    for (int i = 0; i < Application->ComponentCount(); ++i) {
        auto* form = qobject_cast<TCustomForm*>(Application->Components(i));
        if (!form)
            continue;
        messageTexts = messageTexts || form->GetName() == MessageTextsWindow;
        parameterNames = parameterNames || form->GetName() == ParameterNamesWindow;
        ApplyLanguage(form);
    }
    // The tables serve the whole program, made their windows or not.
    if (!messageTexts)
        ReadLanguageTable(MessageTextsWindow, MessageTexts.data(), MessageTextCount);
    if (!parameterNames)
        ReadLanguageTable(ParameterNamesWindow, ParameterNames.data(), ParameterNameCount);
}

void ApplyLanguageToNewWindow(TCustomForm* window)
{
    if (LanguageOrEnglish(CurrentLanguage) != EnglishLanguage)
        ApplyLanguage(window);
}

void LoadLanguageMenus(TComponent* mainForm)
{
    if (!std::filesystem::is_regular_file(NativePathFromAnsi(OfferedLanguagesFile)))
        return;
    for (const char* language : OfferOrder) {
        char value[IniValueBuffer] = {};
        GetPrivateProfileStringA("Language", language, "", value, IniValueBuffer, OfferedLanguagesFile);
        if (AnsiString(value) != "TRUE")
            continue;
        const TLanguageMenuEntry* entry = EntryOf(language);
        for (const char* name : {entry->MainItem, entry->PopupItem})
            if (TMenuItem* item = MenuItem(mainForm, name))
                item->SetVisible(true);
    }
}

bool LanguageOffered(TComponent* mainForm, const AnsiString& language)
{
    const TLanguageMenuEntry* entry = EntryOf(language);
    if (!entry)
        return false;
    if (language == EnglishLanguage)
        return true;
    TMenuItem* item = MenuItem(mainForm, entry->MainItem);
    return item && item->GetVisible();
}

bool OpenManual()
{
    namespace fs = std::filesystem;
    for (const AnsiString& name :
         {LanguageOrEnglish(CurrentLanguage) + "_Manual.chm", AnsiString("English_Manual.chm")}) {
        const std::string path = NativePathFromAnsi(name);
        if (fs::is_regular_file(path))
            return OpenDocument && OpenDocument(path);
    }
    return false;
}
