/*
 * Both entry points go through ReadTexts, which finds the window's kept language document, builds
 * the walk of its texts only when that document exists, and sets each text from the current
 * language's value. The first exception ends the loop, shows one message naming the file and calls
 * the redraw hook if it is installed.
 */
#include "localisation/LanguageReader.h"

#include "localisation/CurrentLanguage.h"
#include "localisation/LanguageFiles.h"
#include "localisation/LanguageTexts.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "platform/rtl/Component.h"
#include "widgets/dialogs/UniDialogs.h"

#include <exception>

std::function<void()> RedrawActiveLabel;

namespace {

// Puts the current language's values from one window's language file into
// the texts of the walk.
void ReadTexts(const AnsiString& windowName, const std::function<TLanguageWalk()>& walkTexts)
{
    const std::string path = LanguageFilePath(windowName);
    try {
        const std::shared_ptr<const TIniDocument> file = KeptLanguageDocument(path);
        if (!file)
            return;
        // Built after the document check, so a window with no language file is never walked.
        const TLanguageWalk walk = walkTexts();
        for (const TLanguageText& text : walk.Texts)
            text.Set(LanguageValue(*file, text.Section, CurrentLanguage.c_str()));
    } catch (const std::exception& error) {
        // Texts set before the throw keep their new values.
        WideShowMessage(LanguageFileProblemText(path, error));
        if (RedrawActiveLabel)
            RedrawActiveLabel();
    }
}

} // namespace

void ReadLanguageFile(TComponent* form, WideString* table, int count)
{
    ReadTexts(form->GetName(), [&] { return WalkLanguageTexts(form, table, count, TLanguageTool::Reader); });
}

void ReadLanguageTable(const AnsiString& windowName, WideString* table, int count)
{
    ReadTexts(windowName, [&] { return WalkLanguageTable(table, count, TLanguageTool::Reader); });
}
