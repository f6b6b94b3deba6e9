#pragma once
// TFormDeveloper: "Developer form". The tools that make and keep the
// language files, run from inside the program over the windows it has
// created: write every window's English texts into its language file, copy
// one language between two folders of language files, list the texts a
// language still lacks, walk a window's texts one by one for translation,
// and save a picture of every window for translators. It reports in its
// memo. Its own components are all named with "_": it is never translated.
#include "localisation/LanguageTools.h"
#include "widgets/controls/UniForms.h"

#include <functional>

class TImage;
class TUniButton;
class TUniCheckBox;
class TUniComboBox;
class TUniLabeledEdit;
class TUniMemo;
class TUniPageControl;

class TFormDeveloper : public TUniForm {
    Q_OBJECT
public:
    explicit TFormDeveloper(TComponent* AOwner);
    ~TFormDeveloper() override;

    TUniPageControl* _PageControl1 = nullptr;
    TUniButton* _ButtonDump = nullptr;
    TUniButton* _ButtonUpdateHelpFiles = nullptr;
    TUniCheckBox* _CheckBoxWriteEnglish = nullptr;
    TUniButton* _ButtonEditLanguages = nullptr;
    TUniButton* _ButtonImport = nullptr;
    TUniLabeledEdit* _LabeledEditSource = nullptr;
    TUniLabeledEdit* _LabeledEditDestination = nullptr;
    TUniComboBox* _ComboBoxSourceLanguage = nullptr;
    TUniComboBox* _ComboBoxDestinationLanguage = nullptr;
    TUniButton* _ButtonShowDifferences = nullptr;
    TUniMemo* _MemoDeveloper = nullptr;
    TUniButton* _ButtonCopyToClipBoard = nullptr;
    TImage* _ImageDump = nullptr;

    // The language switch's reader (LanguageReader.h).
    void ReadLanguageFile(TComponent* form, WideString* table, int count);
    void WriteLanguageFile(TComponent* form, WideString* table, int count);

    void _ButtonDumpClick(TObject* Sender);
    void _ButtonUpdateHelpFilesClick(TObject* Sender);
    void _ButtonEditLanguagesClick(TObject* Sender);
    void _ButtonImportClick(TObject* Sender);
    void _ButtonShowDifferencesClick(TObject* Sender);
    void _ButtonCopyToClipBoardClick(TObject* Sender);

    // Walks the window's texts through the prompt; a window without a
    // language file is passed over.
    void EditLanguageForForm(TComponent* form);
    // Asks for one text in the current language; stores it (as wide text)
    // and returns true on OK, false on "Next Form".
    bool EditLanguageEntry(const AnsiString& section, const AnsiString& property, const AnsiString& file,
                           const AnsiString& language);

    // Shows the prompt and returns its modal result (tests answer it).
    std::function<int()> ShowPrompt;

private:
    void Report(const WideString& line);
};

// The program's windows the tools visit: the application's forms made of
// the Unicode layer, label windows included, in the order it owns them; the
// windows the program makes on demand are made first.
std::vector<TUniForm*> ProgramWindows();

extern TFormDeveloper* FormDeveloper;
