/*
 * Collects the texts of the program's windows for the language-file tools by making every window
 * once, hidden, and walking each form's texts. ProgramWindowTexts walks each window twice, once
 * with the reader and once with the writer. A text counts as translated only when the reader reads
 * its section too, its English is not empty and it is not a language's own name. Each text gets a
 * note for translators built from its control's kind and room. Table windows not yet made are
 * filled from the English tables. ProgramMenus walks each form's menus recursively, and both entry
 * points call CreateProgramWindows first.
 */
#include "tools/language-files/WindowTexts.h"

#include "app/ProgramStart.h"
#include "localisation/FormDeveloper.h"
#include "localisation/LanguageSwitch.h"
#include "localisation/LanguageTexts.h"
#include "localisation/LanguageTools.h"
#include "localisation/MessageTexts.h"
#include "localisation/ParameterNames.h"
#include "platform/gui/controls/Control.h"
#include "platform/gui/forms/Application.h"
#include "platform/gui/menus/Menus.h"
#include "platform/rtl/Conversions.h"
#include "widgets/controls/UniMenus.h"

#include <algorithm>
#include <set>
#include <string>

namespace {

// The language tools' own windows, which ProgramWindowTexts leaves out.
bool IsToolWindow(const AnsiString& name)
{
    return name == "FormDeveloper" || name == "FormChangeLanguage";
}

// What an entry of a window's message table is.
WideString TableNote(const AnsiString& window)
{
    // Any window other than MessageTextsWindow gets the printer-setting note, so callers pass only
    // windows that carry a table.
    return window == MessageTextsWindow
               ? u"A message of the program: a message box, a question, a hint, a status or log line. "
                 u"\"%0:s\", \"%1:d\" ... stand for names and numbers filled in; keep each, in any order."
               : u"The name of a printer setting, in the diagnostics window's settings report (a table row).";
}

// A window that carries a message table but is not made yet: its file holds
// the table's entries.
TSourceWindow TableWindow(const char* name, WideString (*english)(int), int count)
{
    TSourceWindow window{name, {}};
    // Each index from 0 to count-1 becomes the section ExtraTextSection(i); an empty English text
    // is kept but not marked translated and gets no note.
    for (int i = 0; i < count; ++i) {
        const WideString text = english(i);
        window.Texts.push_back(
            {ExtraTextSection(i), text, !text.empty(), text.empty() ? u"" : TableNote(name)});
    }
    return window;
}

// The kind of control a text belongs to, in the words of a translator.
std::string KindOf(const TLanguageText& text, TComponent* form)
{
    // The form itself stands for its title bar.
    if (text.Component == form)
        return "the window's title";
    const std::string type = text.Component->metaObject()->className();
    auto is = [&type](const char* kind) { return type.find(kind) != std::string::npos; };
    // Order matters: "LabeledEdit" holds both "Label" and "Edit", and "ToolButton" and
    // "RadioButton" hold "Button", so each longer name is tested before the shorter one it
    // contains.
    std::string kind = is("LabeledEdit")   ? "the label above an edit box"
                       : is("Label")       ? "a label"
                       : is("Edit")        ? "the text of an edit box"
                       : is("MenuItem")    ? "a menu item"
                       : is("ToolButton")  ? "a tool-bar button"
                       : is("CheckBox")    ? "a check box"
                       : is("RadioButton") ? "a radio button (one choice of several)"
                       : is("RadioGroup")
                           ? (text.Property == "Item" ? "one choice of a group" : "a group's title")
                       : is("GroupBox")                ? "a frame's title"
                       : is("PageControl")             ? "a tab"
                       : is("ListView")                ? "a column title of a list"
                       : IsChartSeries(text.Component) ? "a line of a chart (its legend)"
                       : is("Button")                  ? "a button"
                                                       : "a control";
    // A hint drops the kind's first word, so "a button" becomes "the tip shown when the mouse
    // rests on button".
    if (text.Property == "Hint")
        kind = "the tip shown when the mouse rests on " + kind.substr(kind.find(' ') + 1);
    return kind;
}

// The room a caption has: the width of its button, box or tool button.
std::string RoomOf(const TLanguageText& text, TComponent* form)
{
    auto* control = qobject_cast<TControl*>(text.Component);
    // Only a Caption of a control other than the form has a room; anything else gets no room text.
    if (!control || text.Component == form || text.Property != "Caption")
        return "";
    const std::string type = text.Component->metaObject()->className();
    // Plain labels get no room, but a LabeledEdit, whose class name also holds "Label", does.
    if (type.find("Label") != std::string::npos && type.find("LabeledEdit") == std::string::npos)
        return "";
    // An auto-sized tool button has no fixed width, so the width of its whole bar is given
    // instead.
    if (type.find("ToolButton") != std::string::npos && control->GetAutoSize() && control->GetParent())
        return " Room: as wide as its caption, in one row of " +
               std::to_string(control->GetParent()->GetWidth()) +
               " pixels with the other buttons of its bar: keep it short.";
    if (type.find("ToolButton") != std::string::npos && control->GetWidth() <= 32)
        return " Room: a 32-pixel button, about four Latin letters or two CJK characters: abbreviate.";
    // The leading space lets NoteOf append this right after the kind's full stop.
    return " Room: " + std::to_string(control->GetWidth()) + " pixels.";
}

WideString NoteOf(const TLanguageText& text, TUniForm* form, const TMessageTable& table)
{
    // A text with no component is a message-table entry, but only when the form has a table.
    if (!text.Component && table.Entries)
        return TableNote(form->GetName());
    return u"Window \"" + form->GetCaption() + u"\" (" + AnsiToWide(form->GetName()) + u"): " +
           AnsiToWide(KindOf(text, form) + "." + RoomOf(text, form));
}

WideString CaptionOf(TMenuItem* item)
{
    // A TUniMenuItem holds a wide caption; any other item's caption is converted from ANSI.
    if (auto* wide = qobject_cast<TUniMenuItem*>(item))
        return wide->GetCaption();
    return AnsiToWide(item->GetCaption());
}

void AddMenu(const AnsiString& window, TMenuItem* parent, std::vector<TMenuGroup>& menus)
{
    // A null or leaf item makes no group.
    if (!parent || parent->Count() == 0)
        return;
    // The group is named by the window and the parent item, or "menu bar" when the parent has no
    // name.
    TMenuGroup menu{
        window + " " + (parent->GetName().empty() ? AnsiString("menu bar") : parent->GetName()), {}, {}};
    for (int i = 0; i < parent->Count(); ++i) {
        TMenuItem* item = parent->Items(i);
        const AnsiString name = item->GetName();
        // Items with no name, or a name starting with "_", have no section, so only their caption
        // is recorded.
        if (name.empty() || name[0] == '_')
            menu.FixedCaptions.push_back(CaptionOf(item));
        else
            menu.Sections.push_back(name + " Caption");
        // Submenus are walked before the group is pushed, so every group appears in menus before
        // the group of its parent.
        AddMenu(window, item, menus);
    }
    menus.push_back(std::move(menu));
}

} // namespace

void CreateProgramWindows()
{
    // A function-local flag: every call after the first returns at once, so ProgramWindowTexts and
    // ProgramMenus can both call this.
    static bool made = false;
    if (made)
        return;
    made = true;
    RegisterLayoutClasses();
    CreateEveryWindow();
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
        // The reader's walk only records which sections it reads back; a section the writer finds
        // but the reader does not read is kept but not marked translated.
        for (const TLanguageText& text :
             WalkLanguageTexts(form, table.Entries, table.Count, TLanguageTool::Reader).Texts)
            read.insert(text.Section);
        const TLanguageWalk walk = WalkLanguageTexts(form, table.Entries, table.Count, TLanguageTool::Writer);
        TSourceWindow window{name, {}};
        for (const TLanguageText& text : walk.Texts) {
            const WideString english = text.Get();
            const bool nameOfLanguage = IsLanguageNameSection(text.Section);
            WideString note = english.empty() ? u"" : NoteOf(text, form, table);
            // The note is extended only when a note exists, that is, when the English text is not
            // empty.
            if (nameOfLanguage && !english.empty())
                note += u" A language named in itself, the same in every language: never translated.";
            window.Texts.push_back({text.Section, english,
                                    read.count(text.Section) && !english.empty() && !nameOfLanguage, note});
        }
        // Each component the writer walk could not place becomes one problem line.
        for (TComponent* other : walk.Others)
            problems.push_back(WideToAnsi(PrefixLine(form, other)));
        windows.push_back(std::move(window));
    }
    // A table window not among the made windows is added from the English table, so its entries
    // still reach the files.
    if (!names.count(MessageTextsWindow))
        windows.push_back(TableWindow(MessageTextsWindow, EnglishMessageText, MessageTextCount));
    if (!names.count(ParameterNamesWindow))
        windows.push_back(TableWindow(ParameterNamesWindow, EnglishParameterName, ParameterNameCount));
    // Sorting after the appends puts the table windows into name order with the rest.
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
