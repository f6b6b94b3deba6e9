#include "localisation/LanguageSwitch.h"

#include "localisation/CurrentLanguage.h"
#include "localisation/LabelDateNames.h"
#include "localisation/LanguageFiles.h"
#include "localisation/LanguageNames.h"
#include "localisation/LanguageReader.h"
#include "localisation/LanguageTexts.h"
#include "localisation/MessageTexts.h"
#include "localisation/ParameterNames.h"
#include "platform/gui/forms/Application.h"
#include "platform/gui/forms/LayoutFit.h"
#include "platform/gui/menus/Menus.h"
#include "platform/os/Folders.h"
#include "platform/os/ProfileStrings.h"
#include "platform/rtl/ProgramLocale.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QUrl>
#include <QWidget>

#include <filesystem>
#include <memory>

std::function<bool(const std::string& path)> OpenDocument = [](const std::string& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
};

namespace {

constexpr DWORD IniValueBuffer = 499;

TMenuItem* MenuItem(TComponent* mainForm, const char* name)
{
    return qobject_cast<TMenuItem*>(mainForm->FindComponent(name));
}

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
    // The names of keys follow the locale: every short-cut is shown anew,
    // whether its item's caption changed or not.
    for (int i = 0; i < form->ComponentCount(); ++i)
        if (auto* item = qobject_cast<TMenuItem*>(form->Components(i)); item && item->GetShortCut())
            item->MenuChanged(false);
    // A menu bar in another script may need another height.
    if (QWidget* bar = form->MenuBarWidget())
        form->SetMenuBarWidget(bar);
    // A window on the screen grows at once for the longer texts of the
    // new language; a hidden one is fitted when it next shows.
    if (form->GetVisible() && form->GetFormStyle() != fsMDIChild)
        FitLayoutToTexts(form);
}

} // namespace

QString ToolkitTranslationFile(const char* locale)
{
    if (!locale)
        return {};
    for (const QString& folder :
         {QLibraryInfo::path(QLibraryInfo::TranslationsPath), QStringLiteral(":/toolkit")}) {
        const QString file =
            folder + QStringLiteral("/qtbase_") + QLatin1String(locale) + QStringLiteral(".qm");
        if (QFileInfo::exists(file))
            return file;
    }
    return {};
}

bool LoadToolkitTexts(const AnsiString& language)
{
    static std::unique_ptr<QTranslator> loaded;
    if (loaded) {
        QCoreApplication::removeTranslator(loaded.get());
        loaded.reset();
    }
    if (!QCoreApplication::instance())
        return false;
    const QString file = ToolkitTranslationFile(LanguageOf(language).ToolkitTranslation);
    auto translator = std::make_unique<QTranslator>();
    if (file.isEmpty() || !translator->load(file))
        return false;
    QCoreApplication::installTranslator(translator.get());
    loaded = std::move(translator);
    return true;
}

void UseLanguageLocale(const AnsiString& language)
{
    SetProgramLocale(QLocale(QString::fromLatin1(LanguageOf(language).DesktopLocale)));
}

std::vector<TMessageTranslation> MessageTranslations(int index)
{
    std::vector<TMessageTranslation> translations;
    try {
        const std::shared_ptr<const TIniDocument> file =
            KeptLanguageDocument(LanguageFilePath(MessageTextsWindow));
        if (!file)
            return translations;
        for (const TLanguage& language : Languages) {
            if (language.Key == AnsiString(EnglishLanguage))
                continue;
            const WideString text = LanguageValue(*file, ExtraTextSection(index), language.Key);
            if (!text.empty())
                translations.push_back({DesktopEntryLocale(language.DesktopLocale), text});
        }
    } catch (const std::exception&) {
        // A file that cannot be read: the desktop shows the English.
    }
    return translations;
}

std::string DesktopEntryLocale(const char* desktopLocale)
{
    const QLocale locale(QString::fromLatin1(desktopLocale));
    if (locale.language() == QLocale::Chinese)
        return locale.name().toStdString();
    return QLocale::languageToCode(locale.language()).toStdString();
}

void ChangeLanguage(const AnsiString& language)
{
    const TLabelDateNames labelDateNames = LabelDateNamesNow();
    CurrentLanguage = LanguageOrEnglish(language);
    // The toolkit's words and the locale first: the menus the files then
    // name anew show their keys' names in the new language.
    LoadToolkitTexts(CurrentLanguage);
    UseLanguageLocale(CurrentLanguage);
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
    // The code page stays until the next start: labels keep date names it holds.
    KeepLabelDateNamesThePageHolds(labelDateNames);
    for (int i = 0; i < Application->ComponentCount(); ++i)
        if (auto* follower = dynamic_cast<TLanguageFollower*>(Application->Components(i)))
            follower->LanguageChanged();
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
    // Each language but English is asked about; the order of asking changes
    // nothing, since items are only ever shown.
    for (const TLanguage& language : Languages) {
        if (language.Key == AnsiString(EnglishLanguage))
            continue;
        char value[IniValueBuffer] = {};
        GetPrivateProfileStringA("Language", language.Key, "", value, IniValueBuffer, OfferedLanguagesFile);
        if (AnsiString(value) != "TRUE")
            continue;
        for (const char* name : {language.MainItem, language.PopupItem})
            if (TMenuItem* item = MenuItem(mainForm, name))
                item->SetVisible(true);
    }
}

bool LanguageOffered(TComponent* mainForm, const AnsiString& language)
{
    const TLanguage* entry = FindLanguage(language);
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
