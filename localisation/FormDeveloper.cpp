/*
 * Runs the developer's language and screen tools. Most actions walk the windows from
 * ProgramWindows, which creates every window first, and write one line per step into the memo
 * through Report. Language files are written, copied between folders, compared with English, or
 * edited text by text through the change-language prompt, while a TMark shows which control is
 * being edited. Screen dumps save a picture of each window. An error for one window shows a box
 * and the loop goes on with the next window.
 */
#include "localisation/FormDeveloper.h"

#include "localisation/CurrentLanguage.h"
#include "localisation/FormChangeLanguage.h"
#include "localisation/LanguageFiles.h"
#include "localisation/LanguageNames.h"
#include "localisation/LanguageReader.h"
#include "localisation/LanguageSwitch.h"
#include "localisation/LanguageTexts.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "localisation/WindowOnDemand.h"
#include "platform/gui/forms/Application.h"
#include "platform/gui/graphics/Color.h"
#include "platform/gui/stdctrls/Image.h"
#include "platform/gui/windows/WindowObject.h"
#include "platform/os/Folders.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/FileRoutines.h"
#include "widgets/controls/CloseOnEscape.h"
#include "widgets/controls/UniButtons.h"
#include "widgets/controls/UniComboBox.h"
#include "widgets/controls/UniEdit.h"
#include "widgets/controls/UniLabeledEdit.h"
#include "widgets/controls/UniStdCtrls.h"
#include "widgets/controls/UniTabControl.h"
#include "widgets/core/UniClipboard.h"
#include "widgets/dialogs/UniDialogs.h"

#include <QPixmap>
#include <QWidget>

#include <exception>
#include <filesystem>

TFormDeveloper* FormDeveloper = nullptr;

namespace {

// A relative folder, so the dumps go into the folder NativePathFromAnsi makes of it.
constexpr const char* ScreensFolder = "screens";

// The windows the writer leaves out: the tools themselves.
bool IsToolWindow(const AnsiString& name)
{
    return name == "FormDeveloper" || name == "FormChangeLanguage";
}

void Redraw()
{
    // Called after each error box; nothing happens when no redraw hook is set.
    if (RedrawActiveLabel)
        RedrawActiveLabel();
}

WideString ErrorText(const std::exception& error)
{
    return AnsiToWide(error.what());
}

// How the translator sees which control a text belongs to: coloured
// controls turn lime green, buttons show their caption in "<< >>"; undone
// when its texts are asked for.
class TMark {
public:
    // Button types are tested first, so a button gets the caption mark rather than the colour.
    explicit TMark(TComponent* component) : Component(component)
    {
        if (auto* button = qobject_cast<TUniButton*>(component))
            Mark(button);
        else if (auto* speed = qobject_cast<TUniSpeedButton*>(component))
            Mark(speed);
        else if (auto* control = qobject_cast<TControl*>(component)) {
            OldColor = control->GetColor();
            control->SetColor(clLime);
            Coloured = true;
        }
    }
    // Exactly one of the two flags can be set, so only the mark that was made is undone; the
    // component must still exist when the mark ends.
    ~TMark()
    {
        if (Captioned) {
            if (auto* button = qobject_cast<TUniButton*>(Component))
                button->SetCaption(OldCaption);
            else if (auto* speed = qobject_cast<TUniSpeedButton*>(Component))
                speed->SetCaption(OldCaption);
        } else if (Coloured) {
            // Coloured is set only after the TControl cast succeeded, so this static_cast is of
            // the same object.
            static_cast<TControl*>(Component)->SetColor(OldColor);
        }
    }
    TMark(const TMark&) = delete;
    TMark& operator=(const TMark&) = delete;

private:
    // Serves both button types through their shared GetCaption and SetCaption: "OK" becomes
    // "<<OK>>".
    template <class T> void Mark(T* button)
    {
        OldCaption = button->GetCaption();
        button->SetCaption(u"<<" + OldCaption + u">>");
        Captioned = true;
    }
    TComponent* Component;
    WideString OldCaption;
    TColor OldColor = clBtnFace;
    bool Captioned = false;
    bool Coloured = false;
};

} // namespace

// Windows are created on demand first, so that every window is counted, then each TUniForm owned
// by Application is collected in component order.
std::vector<TUniForm*> ProgramWindows()
{
    if (MakeEveryWindow)
        MakeEveryWindow();
    std::vector<TUniForm*> windows;
    for (int i = 0; i < Application->ComponentCount(); ++i)
        if (auto* form = qobject_cast<TUniForm*>(Application->Components(i)))
            windows.push_back(form);
    return windows;
}

TFormDeveloper::TFormDeveloper(TComponent* AOwner) : TUniForm(AOwner, "FormDeveloper")
{
    Bind(_PageControl1, "_PageControl1");
    Bind(_ButtonDump, "_ButtonDump");
    Bind(_ButtonUpdateHelpFiles, "_ButtonUpdateHelpFiles");
    Bind(_CheckBoxWriteEnglish, "_CheckBoxWriteEnglish");
    Bind(_ButtonEditLanguages, "_ButtonEditLanguages");
    Bind(_ButtonImport, "_ButtonImport");
    Bind(_LabeledEditSource, "_LabeledEditSource");
    Bind(_LabeledEditDestination, "_LabeledEditDestination");
    Bind(_ComboBoxSourceLanguage, "_ComboBoxSourceLanguage");
    Bind(_ComboBoxDestinationLanguage, "_ComboBoxDestinationLanguage");
    Bind(_ButtonShowDifferences, "_ButtonShowDifferences");
    Bind(_MemoDeveloper, "_MemoDeveloper");
    Bind(_ButtonCopyToClipBoard, "_ButtonCopyToClipBoard");
    Bind(_ImageDump, "_ImageDump");
    _ButtonDump->OnClick = [this](TObject* s) { _ButtonDumpClick(s); };
    _ButtonUpdateHelpFiles->OnClick = [this](TObject* s) { _ButtonUpdateHelpFilesClick(s); };
    _ButtonEditLanguages->OnClick = [this](TObject* s) { _ButtonEditLanguagesClick(s); };
    _ButtonImport->OnClick = [this](TObject* s) { _ButtonImportClick(s); };
    _ButtonShowDifferences->OnClick = [this](TObject* s) { _ButtonShowDifferencesClick(s); };
    _ButtonCopyToClipBoard->OnClick = [this](TObject* s) { _ButtonCopyToClipBoardClick(s); };
    // EditLanguageEntry shows the prompt through this; OnDemand creates the prompt window the
    // first time.
    ShowPrompt = [] { return OnDemand(FormChangeLanguage)->ShowModal(); };
    CloseOnEscape(this);
}

TFormDeveloper::~TFormDeveloper()
{
    // Cleared only when the global still points at this window.
    if (FormDeveloper == this)
        FormDeveloper = nullptr;
}

void TFormDeveloper::Report(const WideString& line)
{
    _MemoDeveloper->GetLines()->Add(line);
}

void TFormDeveloper::ReadLanguageFile(TComponent* form, WideString* table, int count)
{
    ::ReadLanguageFile(form, table, count);
}

// Passes on the state of the "write English" box, and sends each line the writer reports into the
// memo.
void TFormDeveloper::WriteLanguageFile(TComponent* form, WideString* table, int count)
{
    ::WriteLanguageFile(form, table, count, _CheckBoxWriteEnglish->IsChecked(),
                        [this](const WideString& line) { Report(line); });
}

void TFormDeveloper::_ButtonUpdateHelpFilesClick(TObject*)
{
    // The language folder is made before any file is written into it.
    ForceDirectories(AnsiString(LanguageFolder));
    _MemoDeveloper->GetLines()->Clear();
    for (TUniForm* form : ProgramWindows()) {
        const AnsiString name = form->GetName();
        if (IsToolWindow(name)) {
            Report(AnsiToWide("Ignoring..." + name));
            continue;
        }
        Report(AnsiToWide("Writing language for ... " + name));
        // Each window's message table is handed to the writer along with the window.
        const TMessageTable table = MessageTableOf(form);
        try {
            WriteLanguageFile(form, table.Entries, table.Count);
        } catch (const std::exception& error) {
            WideShowMessage(u"Problem creating language files : " + ErrorText(error));
            Redraw();
        }
    }
    Report(u"Finished.");
}

void TFormDeveloper::_ButtonImportClick(TObject*)
{
    // Both folders must already exist; nothing is created here.
    const AnsiString source = WideToAnsi(_LabeledEditSource->GetText());
    const AnsiString destination = WideToAnsi(_LabeledEditDestination->GetText());
    if (!DirectoryExists(source) || !DirectoryExists(destination)) {
        WideShowMessage(u"Directory not found");
        return;
    }
    const AnsiString sourceLanguage = WideToAnsi(_ComboBoxSourceLanguage->GetText());
    const AnsiString destinationLanguage = WideToAnsi(_ComboBoxDestinationLanguage->GetText());
    // The list holds only the sixteen keys; a typed name could name anything.
    if (!IsLanguageKey(sourceLanguage) || !IsLanguageKey(destinationLanguage)) {
        WideShowMessage(u"Language not entered");
        return;
    }
    _MemoDeveloper->GetLines()->Clear();
    Report(AnsiToWide("Copying language from " + source + " to " + destination + ". " + sourceLanguage +
                      " to " + destinationLanguage));
    // One report callback is shared by all windows of the copy.
    const TLanguageReport report = [this](const WideString& line) { Report(line); };
    for (TUniForm* form : ProgramWindows()) {
        Report(AnsiToWide("Copying language for ... " + form->GetName()));
        const TMessageTable table = MessageTableOf(form);
        try {
            // The destination arguments come before the source ones in this call.
            CopyLanguageFile(form, table.Entries, destinationLanguage, destination, sourceLanguage, source,
                             table.Count, report);
        } catch (const std::exception& error) {
            WideShowMessage(u"Problem copying language files : " + ErrorText(error));
            Redraw();
        }
    }
    Report(u"Finished.");
}

void TFormDeveloper::_ButtonShowDifferencesClick(TObject*)
{
    _MemoDeveloper->GetLines()->Clear();
    if (MakeEveryWindow)
        MakeEveryWindow();
    // The main window only decides which languages are offered; without it every language is
    // skipped and only "Finished." is reported.
    TComponent* mainForm = Application->FindComponent(MainWindowName);
    const TLanguageReport report = [this](const WideString& line) { Report(line); };
    for (const char* language : ComparedLanguages) {
        if (!mainForm || !LanguageOffered(mainForm, language))
            continue;
        Report(AnsiToWide(AnsiString("Comparing ENGLISH to ") + language));
        Report(u"");
        // Here every TCustomForm among the application's components is compared, the tool windows
        // included.
        for (int i = 0; i < Application->ComponentCount(); ++i) {
            auto* form = qobject_cast<TCustomForm*>(Application->Components(i));
            if (!form)
                continue;
            const TMessageTable table = MessageTableOf(form);
            try {
                CompareLanguageFile(form, table.Entries, language, table.Count, report);
            } catch (const std::exception& error) {
                // The box names the language file of the window that failed.
                WideShowMessage(LanguageFileProblemText(LanguageFilePath(form->GetName()), error));
                Redraw();
            }
        }
        Report(u"");
    }
    Report(u"Finished.");
}

void TFormDeveloper::_ButtonEditLanguagesClick(TObject*)
{
    // Only the prompt window is skipped; this developer window is walked like the others.
    for (TUniForm* form : ProgramWindows())
        if (form->GetName() != "FormChangeLanguage")
            EditLanguageForForm(form);
}

void TFormDeveloper::EditLanguageForForm(TComponent* component)
{
    auto* form = qobject_cast<TCustomForm*>(component);
    if (!form)
        return;
    // The prompt must exist before its caption and labels are set below.
    OnDemand(FormChangeLanguage);
    const AnsiString name = form->GetName();
    const AnsiString file = LanguageFileName(name);
    // A window without a language file is left as it is and is not shown.
    if (!std::filesystem::exists(LanguageFilePath(name)))
        return;
    // The window is shown so that the marked control can be seen, then hidden again only if it was
    // hidden before.
    const bool wasShowing = form->GetVisible();
    form->Show();
    FormChangeLanguage->SetCaption(AnsiToWide("Language : " + LanguageOrEnglish(CurrentLanguage)));
    FormChangeLanguage->_LabelLanguageFile->SetCaption(AnsiToWide(file));
    FormChangeLanguage->_LabelCurrentForm->SetCaption(AnsiToWide(name));
    const TLanguageWalk walk = WalkLanguageTexts(form, nullptr, 0, TLanguageTool::Editor);
    bool next = false;
    // i is advanced only by the inner loop, which takes every consecutive text of one control
    // under the same mark. Example: texts A.Caption, A.Hint, B.Caption with Next Form on
    // A.Caption: A.Hint is skipped by the !next test, the outer loop ends and B is never shown.
    for (size_t i = 0; i < walk.Texts.size() && !next;) {
        TComponent* control = walk.Texts[i].Component;
        FormChangeLanguage->_LabelComponent->SetCaption(AnsiToWide(control->GetName()));
        FormChangeLanguage->_LabelComponentType->SetCaption(
            QString::fromLatin1(control->metaObject()->className()).toStdU16String());
        // The mark lasts for the control's texts and is undone when the inner loop ends.
        TMark mark(control);
        for (; i < walk.Texts.size() && walk.Texts[i].Component == control; ++i)
            if (!next && !EditLanguageEntry(walk.Texts[i].Section, walk.Texts[i].Property, file,
                                            LanguageOrEnglish(CurrentLanguage)))
                next = true;
    }
    if (!wasShowing)
        form->Hide();
}

// Returns true after OK even when the write fails, since the box already reports that failure;
// false without a prompt function or on any other result.
bool TFormDeveloper::EditLanguageEntry(const AnsiString& section, const AnsiString& property,
                                       const AnsiString& file, const AnsiString& language)
{
    // The edit starts with the entry's text in the current language, and the English text is shown
    // beside it for reference.
    FormChangeLanguage->LabeledEditChangeLanguageProperty->SetText(ReadIniWide(section, language, file));
    FormChangeLanguage->_LabelCurrentEnglishText->SetCaption(ReadIniWide(section, EnglishLanguage, file));
    FormChangeLanguage->_LabelPropertyType->SetCaption(AnsiToWide(property));
    if (!ShowPrompt || ShowPrompt() != mrOk)
        return false;
    if (!WriteIniWide(section, language, FormChangeLanguage->LabeledEditChangeLanguageProperty->GetText(),
                      file))
        WideShowMessage(AnsiToWide("The text could not be written to \"" + file + "\"."));
    return true;
}

void TFormDeveloper::_ButtonDumpClick(TObject*)
{
    const std::string folder = NativePathFromAnsi(ScreensFolder);
    std::error_code error;
    // The error_code overload keeps a failure from throwing; a missing folder shows up later as
    // pictures that could not be saved.
    std::filesystem::create_directories(folder, error);
    _MemoDeveloper->GetLines()->Clear();
    Report(AnsiToWide("Saving to " + folder));
    for (TUniForm* form : ProgramWindows()) {
        const AnsiString name = form->GetName();
        Report(AnsiToWide("Dumping screen for ... " + name));
        // A dialog is hidden again after its picture; other windows stay
        // shown. This window stays too: the user is working in it.
        const bool hideAgain = form->GetBorderStyle() == bsDialog && form != this;
        form->Show();
        form->Refresh();
        form->BringToFrontAndActivate();
        // Pending events are handled so that the window has painted before it is grabbed.
        Application->ProcessMessages();
        // Only the program's own window is taken, and the clipboard is left alone.
        QWidget* widget = WidgetOf(form->Handle());
        const QPixmap picture = widget ? widget->grab() : QPixmap();
        // The file name is the language name, " - " and the window name, as a BMP file in the
        // screens folder.
        const std::string path = folder + "/" + LanguageOrEnglish(CurrentLanguage) + " - " + name + ".bmp";
        // A window without a widget gives a null picture, which is reported like a failed save.
        if (picture.isNull() || !picture.save(QString::fromStdString(path), "BMP"))
            Report(AnsiToWide("The picture of " + name + " could not be saved."));
        if (hideAgain)
            form->Hide();
    }
    // The dumps brought other windows to the front, so this window is brought back if it is
    // visible.
    if (GetVisible())
        BringToFrontAndActivate();
    Report(u"Finished.");
}

void TFormDeveloper::_ButtonCopyToClipBoardClick(TObject*)
{
    // The whole memo is selected before the copy, and it stays selected afterwards.
    _MemoDeveloper->SelectAll();
    UniClipboard()->SetAsWideText(_MemoDeveloper->GetText());
}
