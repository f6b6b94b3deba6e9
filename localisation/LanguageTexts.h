#pragma once
// Which texts of a window its language file holds, and under which
// sections: the rules that the language reader and the developer tools
// (writer, copier, comparer and translation editor) share.
//
// A window's components are visited in the order the window owns them (of
// the main window only the first MainComponentCount). A component whose name
// is empty or begins with "_" is never visited. The others are sorted by
// their class: labels, edits, labelled edits, menu items, buttons, tool
// buttons, check boxes, speed buttons, radio buttons, radio groups, group
// boxes, images, page controls, list views and chart series each give their
// captions, hints, texts, items or titles; each tool takes its own columns of
// that table. A component of another class holds no text the tools know.
//
// Sections are named by the owner, a blank and the property word: "ButtonOk
// Caption", "ButtonOk Hint", "EditName Text", "RadioGroupBaud Item2",
// "SeriesSpeed Title"; the window's caption is "<window name> Caption", and
// entry i of the window's message table " Extra Text<i>".
#include "platform/rtl/Types.h"

#include <functional>
#include <vector>

class TComponent;

enum class TLanguageTool { Reader, Writer, Copier, Comparer, Editor };

// One text of a window as a tool sees it.
struct TLanguageText {
    // The component it belongs to: the window itself for its caption, none
    // for an entry of the message table.
    TComponent* Component = nullptr;
    AnsiString Section;
    // The property word ("Caption", "Hint", "Text", "Item", "Title", "Extra
    // Text"), shown to the translator.
    AnsiString Property;
    // The text the window shows now, as wide text.
    std::function<WideString()> Get;
    // Shows a new text; set only for the reader.
    std::function<void(const WideString&)> Set;
};

struct TLanguageWalk {
    std::vector<TLanguageText> Texts;
    // Visited components of a class the tool knows no texts of, in their order
    // (frames a window makes as it runs are passed over).
    std::vector<TComponent*> Others;
};

// The number of the main window's first components that take part: those it
// owned when its creation handler had added the status bar's progress bar,
// less that bar. Negative (the start) means every component.
extern int MainComponentCount;
// The main window's name, whose components MainComponentCount limits.
inline constexpr const char* MainWindowName = "FormMain";

// The texts of one window for one tool, in the order the tool handles them:
// the caption, the message table's entries 0 .. count - 1, then each visited
// component's texts.
TLanguageWalk WalkLanguageTexts(TComponent* form, WideString* table, int count, TLanguageTool tool);

// The entries 0 .. count - 1 of a window's message table, as
// WalkLanguageTexts gives them after the caption.
TLanguageWalk WalkLanguageTable(WideString* table, int count, TLanguageTool tool);

// The section of entry i of a message table.
AnsiString ExtraTextSection(int index);

// Chart series are recognised by their class name ("TLineSeries",
// "TAreaSeries", without a namespace) or a base class of that name (a series
// of marks is a kind of line series), so that these rules need not know the
// chart package; their title is the property "Title".
bool IsChartSeries(const TComponent* component);
