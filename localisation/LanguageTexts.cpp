#include "localisation/LanguageTexts.h"

#include "localisation/MessageTexts.h"
#include "platform/gui/comctrls/ListView.h"
#include "platform/gui/comctrls/PageControl.h"
#include "platform/gui/comctrls/ToolBar.h"
#include "platform/gui/forms/Frame.h"
#include "platform/gui/menus/Menus.h"
#include "platform/gui/stdctrls/Button.h"
#include "platform/gui/stdctrls/Edit.h"
#include "platform/gui/stdctrls/GroupBox.h"
#include "platform/gui/stdctrls/Image.h"
#include "platform/gui/stdctrls/Label.h"
#include "platform/gui/stdctrls/LabeledEdit.h"
#include "platform/gui/stdctrls/RadioGroup.h"
#include "platform/gui/stdctrls/SpeedButton.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"
#include "widgets/controls/UniButtons.h"
#include "widgets/controls/UniEdit.h"
#include "widgets/controls/UniLabeledEdit.h"
#include "widgets/controls/UniListView.h"
#include "widgets/controls/UniMenus.h"
#include "widgets/controls/UniRadioGroup.h"
#include "widgets/controls/UniStdCtrls.h"
#include "widgets/controls/UniTabControl.h"
#include "widgets/controls/UniToolBar.h"

#include <QMetaProperty>

#include <algorithm>
#include <cstring>
#include <initializer_list>

int MainComponentCount = -1;

namespace {

// The rows of the class table; a component takes the first row its class
// (or a class it derives from) has.
enum class TRow {
    Label,
    Edit,
    PlainEdit,
    LabeledEdit,
    MenuItem,
    Button,
    ToolButton,
    CheckBox,
    SpeedButton,
    RadioButton,
    RadioGroup,
    GroupBox,
    Image,
    PageControl,
    ListView,
    PlainListView,
    Series,
    None
};

template <class T> bool Is(TComponent* component)
{
    return qobject_cast<T*>(component) != nullptr;
}

bool IsSeries(TComponent* component)
{
    return IsChartSeries(component);
}

// The class table in its order: the Unicode control of each row and the
// class library's 8-bit control that the comparer takes as well.
struct TClassRow {
    TRow Row;
    bool (*Wide)(TComponent*);
    bool (*Plain)(TComponent*);
};
const TClassRow ClassRows[] = {
    {TRow::Label, Is<TUniLabel>, Is<TLabel>},
    {TRow::Edit, Is<TUniEdit>, Is<TEdit>},
    {TRow::PlainEdit, Is<TEdit>, nullptr},
    {TRow::LabeledEdit, Is<TUniLabeledEdit>, Is<TLabeledEdit>},
    {TRow::MenuItem, Is<TUniMenuItem>, Is<TMenuItem>},
    {TRow::Button, Is<TUniButton>, Is<TButton>},
    {TRow::ToolButton, Is<TUniToolButton>, Is<TToolButton>},
    {TRow::CheckBox, Is<TUniCheckBox>, Is<TCheckBox>},
    {TRow::SpeedButton, Is<TUniSpeedButton>, Is<TSpeedButton>},
    {TRow::RadioButton, Is<TUniRadioButton>, Is<TRadioButton>},
    {TRow::RadioGroup, Is<TUniRadioGroup>, Is<TRadioGroup>},
    {TRow::GroupBox, Is<TUniGroupBox>, Is<TGroupBox>},
    {TRow::Image, Is<TImage>, nullptr},
    {TRow::PageControl, Is<TUniPageControl>, Is<TPageControl>},
    {TRow::ListView, Is<TUniListView>, Is<TListView>},
    {TRow::PlainListView, Is<TListView>, nullptr},
    {TRow::Series, IsSeries, nullptr},
};

// The row of a component for a tool. Only the reader and the copier know
// the plain edit and list view.
TRow RowOf(TComponent* c, TLanguageTool tool)
{
    const bool plainToo = tool == TLanguageTool::Comparer;
    const bool plainRows = tool == TLanguageTool::Reader || tool == TLanguageTool::Copier;
    for (const TClassRow& row : ClassRows) {
        if ((row.Row == TRow::PlainEdit || row.Row == TRow::PlainListView) && !plainRows)
            continue;
        if (row.Wide(c) || (plainToo && row.Plain && row.Plain(c)))
            return row.Row;
    }
    return TRow::None;
}

// What each tool handles of a row, in its order. "Item" stands for the
// items, pages or columns, numbered from 0. Tool and speed buttons show
// their captions here (they have no pictures), so their captions are
// handled with their hints. Edits keep their texts in the reader: an edit's
// text is what the user typed.
std::vector<const char*> Columns(TRow row, TLanguageTool tool)
{
    using P = std::vector<const char*>;
    const bool reader = tool == TLanguageTool::Reader;
    const bool editor = tool == TLanguageTool::Editor;
    switch (row) {
    case TRow::Label:
    case TRow::MenuItem:
    case TRow::Button:
    case TRow::CheckBox:
    case TRow::RadioButton:
    case TRow::ToolButton:
    case TRow::SpeedButton:
        return editor ? P{"Hint", "Caption"} : P{"Caption", "Hint"};
    case TRow::GroupBox:
        return editor ? P{} : P{"Caption", "Hint"};
    case TRow::Edit:
        if (tool == TLanguageTool::Copier)
            return {};
        return reader ? P{"Hint"} : editor ? P{"Hint", "Text"} : P{"Text", "Hint"};
    case TRow::PlainEdit:
        return {"Text", "Hint"};
    case TRow::LabeledEdit:
        return reader   ? P{"Caption", "Hint"}
               : editor ? P{"Hint", "Text", "Caption"}
                        : P{"Text", "Caption", "Hint"};
    case TRow::RadioGroup:
        return editor ? P{"Hint", "Caption", "Item"} : P{"Caption", "Hint", "Item"};
    case TRow::Image:
        return reader ? P{} : P{"Hint"};
    case TRow::PageControl:
    case TRow::ListView:
        return editor ? P{} : P{"Item"};
    case TRow::PlainListView:
        return reader ? P{"Item"} : P{};
    case TRow::Series:
        return {"Title"};
    case TRow::None:
        break;
    }
    return {};
}

// A text property read through the property system, whatever its string
// type: the Unicode controls publish wide texts, the class library 8-bit ones.
WideString ReadText(QObject* object, const char* name)
{
    const QVariant value = object->property(name);
    if (value.metaType() == QMetaType::fromType<std::u16string>())
        return value.value<std::u16string>();
    if (value.metaType() == QMetaType::fromType<std::string>())
        return AnsiToWide(value.value<std::string>());
    if (value.metaType() == QMetaType::fromType<QString>())
        return value.toString().toStdU16String();
    return {};
}

// Writes it the same way: a wide property takes the text whole, an 8-bit one
// its form in the code page.
void WriteText(QObject* object, const char* name, const WideString& text)
{
    const QMetaObject* meta = object->metaObject();
    const int index = meta->indexOfProperty(name);
    if (index < 0)
        throw EComponentError(AnsiString("\"") + object->objectName().toStdString() + "\" has no " + name);
    const QMetaProperty property = meta->property(index);
    QVariant value;
    if (property.metaType() == QMetaType::fromType<std::u16string>())
        value = QVariant::fromValue(std::u16string(text));
    else if (property.metaType() == QMetaType::fromType<std::string>())
        value = QVariant::fromValue(std::string(WideToAnsi(text)));
    else
        value = QVariant(QString::fromStdU16String(text));
    if (!property.write(object, value))
        throw EComponentError(AnsiString("The ") + name + " of \"" + object->objectName().toStdString() +
                              "\" cannot be set");
}

// The objects behind a row's numbered items that carry a "Caption" (pages,
// columns); radio groups keep plain string lists instead.
QObject* ItemObject(TComponent* c, TRow row, int j)
{
    if (row == TRow::PageControl)
        return static_cast<TPageControl*>(c)->Pages(j);
    return static_cast<TCustomListView*>(c)->GetColumns()->Items(j);
}

int ItemCount(TComponent* c, TRow row)
{
    switch (row) {
    case TRow::RadioGroup:
        if (auto* wide = qobject_cast<TUniCustomRadioGroup*>(c))
            return wide->GetItems()->GetCount();
        return static_cast<TCustomRadioGroup*>(c)->GetItems()->GetCount();
    case TRow::PageControl:
        return static_cast<TPageControl*>(c)->PageCount();
    case TRow::ListView:
    case TRow::PlainListView:
        return static_cast<TCustomListView*>(c)->GetColumns()->Count();
    default:
        return 0;
    }
}

void AddItems(TLanguageWalk& walk, TComponent* c, TRow row, bool reader)
{
    const AnsiString name = c->GetName();
    const int count = ItemCount(c, row);
    for (int j = 0; j < count; ++j) {
        TLanguageText text{c, name + " Item" + std::to_string(j), "Item", {}, {}};
        if (row == TRow::RadioGroup) {
            if (auto* wide = qobject_cast<TUniCustomRadioGroup*>(c)) {
                text.Get = [wide, j] { return wide->GetItems()->Get(j); };
                if (reader)
                    text.Set = [wide, j](const WideString& v) { wide->GetItems()->Put(j, v); };
            } else {
                auto* plain = static_cast<TCustomRadioGroup*>(c);
                text.Get = [plain, j] { return AnsiToWide(plain->GetItems()->Get(j)); };
            }
        } else {
            QObject* item = ItemObject(c, row, j);
            text.Get = [item] { return ReadText(item, "Caption"); };
            if (reader)
                text.Set = [item](const WideString& v) { WriteText(item, "Caption", v); };
        }
        walk.Texts.push_back(std::move(text));
    }
}

void AddProperty(TLanguageWalk& walk, TComponent* c, TRow row, const char* property, bool reader)
{
    if (std::strcmp(property, "Item") == 0) {
        AddItems(walk, c, row, reader);
        return;
    }
    // A labelled edit's caption is its label's.
    QObject* owner = c;
    if (row == TRow::LabeledEdit && std::strcmp(property, "Caption") == 0) {
        if (auto* wide = qobject_cast<TUniCustomLabeledEdit*>(c))
            owner = wide->GetEditLabel();
        else
            owner = static_cast<TCustomLabeledEdit*>(c)->GetEditLabel();
    }
    TLanguageText text{c, c->GetName() + " " + property, property, {}, {}};
    text.Get = [owner, property] { return ReadText(owner, property); };
    if (reader)
        text.Set = [owner, property](const WideString& v) { WriteText(owner, property, v); };
    walk.Texts.push_back(std::move(text));
}

} // namespace

AnsiString ExtraTextSection(int index)
{
    return " Extra Text" + std::to_string(index);
}

bool IsChartSeries(const TComponent* component)
{
    for (const QMetaObject* meta = component->metaObject(); meta; meta = meta->superClass()) {
        const char* name = meta->className();
        if (const char* colon = std::strrchr(name, ':'))
            name = colon + 1;
        if (std::strcmp(name, "TLineSeries") == 0 || std::strcmp(name, "TAreaSeries") == 0)
            return true;
    }
    return false;
}

TLanguageWalk WalkLanguageTable(WideString* table, int count, TLanguageTool tool)
{
    TLanguageWalk walk;
    // The message table holds more than the printers' own entries; a
    // language file that knows only those (or lacks a translation of ours)
    // leaves ours in English rather than blank.
    const bool messages = table == MessageTexts.data();
    for (int i = 0; table && i < count; ++i) {
        TLanguageText entry{nullptr, ExtraTextSection(i), "Extra Text", {}, {}};
        entry.Get = [table, i] { return table[i]; };
        // A translation whose placeholders are not those of its English text
        // (a language file edited by hand) would fail where the text is
        // shown: the English text stands in for it.
        if (tool == TLanguageTool::Reader && messages)
            entry.Set = [table, i](const WideString& v) { table[i] = TakenTranslation(i, v); };
        else if (tool == TLanguageTool::Reader)
            entry.Set = [table, i](const WideString& v) { table[i] = v; };
        walk.Texts.push_back(std::move(entry));
    }
    return walk;
}

TLanguageWalk WalkLanguageTexts(TComponent* form, WideString* table, int count, TLanguageTool tool)
{
    const bool reader = tool == TLanguageTool::Reader;
    TLanguageWalk walk;
    const AnsiString formName = form->GetName();
    if (tool != TLanguageTool::Editor) {
        TLanguageText caption{form, formName + " Caption", "Caption", {}, {}};
        caption.Get = [form] { return ReadText(form, "Caption"); };
        if (reader)
            caption.Set = [form](const WideString& v) { WriteText(form, "Caption", v); };
        walk.Texts.push_back(std::move(caption));
        for (TLanguageText& entry : WalkLanguageTable(table, count, tool).Texts)
            walk.Texts.push_back(std::move(entry));
    }
    int visited = form->ComponentCount();
    if (formName == MainWindowName && MainComponentCount >= 0)
        visited = std::min(visited, MainComponentCount);
    for (int i = 0; i < visited; ++i) {
        TComponent* c = form->Components(i);
        const AnsiString name = c->GetName();
        if (name.empty() || name[0] == '_')
            continue;
        // Rows and tiles a window makes as it runs (the user manager's rows,
        // the network monitor's printer tiles) hold their own controls and
        // take their texts from the message table: no language file names
        // them, so no text of theirs can be missing.
        if (qobject_cast<TCustomFrame*>(c))
            continue;
        const TRow row = RowOf(c, tool);
        if (row == TRow::None) {
            walk.Others.push_back(c);
            continue;
        }
        for (const char* property : Columns(row, tool))
            AddProperty(walk, c, row, property, reader);
    }
    return walk;
}
