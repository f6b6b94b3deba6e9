#include "tools/language-files/WindowTexts.h"

#include "app/ProgramStart.h"
#include "localisation/FormDeveloper.h"
#include "localisation/LanguageSwitch.h"
#include "localisation/LanguageTexts.h"
#include "localisation/LanguageTools.h"
#include "localisation/MessageTexts.h"
#include "localisation/ParameterNames.h"
#include "platform/gui/forms/Application.h"
#include "platform/gui/menus/Menus.h"
#include "platform/rtl/Conversions.h"
#include "widgets/controls/UniMenus.h"

#include <algorithm>
#include <set>

namespace {

bool IsToolWindow(const AnsiString& name)
{
    return name == "FormDeveloper" || name == "FormChangeLanguage";
}

// A window that carries a message table but is not made yet: its file holds
// the table's entries.
TSourceWindow TableWindow(const char* name, WideString (*english)(int), int count)
{
    TSourceWindow window{name, {}};
    for (int i = 0; i < count; ++i) {
        const WideString text = english(i);
        window.Texts.push_back({ExtraTextSection(i), text, !text.empty()});
    }
    return window;
}

WideString CaptionOf(TMenuItem* item)
{
    if (auto* wide = qobject_cast<TUniMenuItem*>(item))
        return wide->GetCaption();
    return AnsiToWide(item->GetCaption());
}

void AddMenu(const AnsiString& window, TMenuItem* parent, std::vector<TMenuGroup>& menus)
{
    if (!parent || parent->Count() == 0)
        return;
    TMenuGroup menu{
        window + " " + (parent->GetName().empty() ? AnsiString("menu bar") : parent->GetName()), {}, {}};
    for (int i = 0; i < parent->Count(); ++i) {
        TMenuItem* item = parent->Items(i);
        const AnsiString name = item->GetName();
        if (name.empty() || name[0] == '_')
            menu.FixedCaptions.push_back(CaptionOf(item));
        else
            menu.Sections.push_back(name + " Caption");
        AddMenu(window, item, menus);
    }
    menus.push_back(std::move(menu));
}

} // namespace

void CreateProgramWindows()
{
    static bool made = false;
    if (made)
        return;
    made = true;
    RegisterLayoutClasses();
    CreateLongLivedWindows();
}

std::vector<TSourceWindow> ProgramWindowTexts(std::vector<std::string>& problems)
{
    CreateProgramWindows();
    std::vector<TSourceWindow> windows;
    std::set<AnsiString> names;
    for (TUniForm* form : ProgramWindows()) {
        const AnsiString name = form->GetName();
        if (IsToolWindow(name))
            continue;
        names.insert(name);
        const TMessageTable table = MessageTableOf(form);
        std::set<AnsiString> read;
        for (const TLanguageText& text :
             WalkLanguageTexts(form, table.Entries, table.Count, TLanguageTool::Reader).Texts)
            read.insert(text.Section);
        const TLanguageWalk walk = WalkLanguageTexts(form, table.Entries, table.Count, TLanguageTool::Writer);
        TSourceWindow window{name, {}};
        for (const TLanguageText& text : walk.Texts) {
            const WideString english = text.Get();
            window.Texts.push_back({text.Section, english, read.count(text.Section) && !english.empty()});
        }
        for (TComponent* other : walk.Others)
            problems.push_back(WideToAnsi(PrefixLine(form, other)));
        windows.push_back(std::move(window));
    }
    if (!names.count(MessageTextsWindow))
        windows.push_back(TableWindow(MessageTextsWindow, EnglishMessageText, MessageTextCount));
    if (!names.count(ParameterNamesWindow))
        windows.push_back(TableWindow(ParameterNamesWindow, EnglishParameterName, ParameterNameCount));
    std::sort(windows.begin(), windows.end(),
              [](const TSourceWindow& a, const TSourceWindow& b) { return a.Name < b.Name; });
    return windows;
}

std::vector<TMenuGroup> ProgramMenus()
{
    CreateProgramWindows();
    std::vector<TMenuGroup> menus;
    for (TUniForm* form : ProgramWindows())
        for (int i = 0; i < form->ComponentCount(); ++i)
            if (auto* menu = qobject_cast<TMenu*>(form->Components(i)))
                AddMenu(form->GetName(), menu->Items(), menus);
    return menus;
}
