#include "localisation/LanguageReader.h"

#include "localisation/CurrentLanguage.h"
#include "localisation/LanguageFiles.h"
#include "localisation/LanguageTexts.h"
#include "localisation/MessageTexts.h"
#include "platform/rtl/Component.h"
#include "widgets/dialogs/UniDialogs.h"

#include <exception>

std::function<void()> RedrawActiveLabel;

namespace {

constexpr int MessageProblemReadingLanguageFiles = 82;

} // namespace

void ReadLanguageFile(TComponent* form, WideString* table, int count)
{
    try {
        std::optional<TIniDocument> file = LoadLanguageDocument(LanguageFilePath(form->GetName()));
        if (!file)
            return;
        // Hundreds of look-ups in one file go straight to their sections.
        file->IndexSections();
        const TLanguageWalk walk = WalkLanguageTexts(form, table, count, TLanguageTool::Reader);
        for (const TLanguageText& text : walk.Texts)
            text.Set(LanguageValue(*file, text.Section, CurrentLanguage.c_str()));
    } catch (const std::exception&) {
        WideShowMessage(MessageTexts[MessageProblemReadingLanguageFiles]);
        if (RedrawActiveLabel)
            RedrawActiveLabel();
    }
}
