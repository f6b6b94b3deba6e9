#pragma once
// What the language tests share: a window read from layout text with a
// control of every kind the language files know, and language files written
// as the program writes them (UTF-16 with a byte-order mark).
#include "tests/platform/gui/ControlTestSupport.h"

#include "localisation/CurrentLanguage.h"
#include "localisation/LanguageFiles.h"
#include "localisation/LanguageSwitch.h"
#include "localisation/MessageTexts.h"
#include "localisation/ParameterNames.h"
#include "platform/rtl/LayoutText.h"
#include "widgets/controls/UniForms.h"

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

namespace langtest {

// A window of the program's kind with one control of each class the
// language files hold texts of, a component the tools never look at
// ("_Timer1", "_LabelKeep") and a panel, which holds no text they know.
inline std::string FixtureLayout(const std::string& name)
{
    return "object " + name +
           ": TUniForm\n"
           "  Width = 500\n"
           "  Height = 400\n"
           "  Caption = 'Fixture'\n"
           "  object _MainMenu1: TUniMainMenu\n"
           "    object File1: TUniMenuItem\n"
           "      Caption = '&File'\n"
           "      Hint = 'The file menu'\n"
           "    end\n"
           "  end\n"
           "  object LabelName: TUniLabel\n"
           "    Caption = 'Name'\n"
           "    Hint = 'The name'\n"
           "  end\n"
           "  object _LabelKeep: TUniLabel\n"
           "    Caption = 'keep'\n"
           "  end\n"
           "  object _Timer1: TTimer\n"
           "    Enabled = False\n"
           "  end\n"
           "  object ButtonOk: TUniButton\n"
           "    Top = 30\n"
           "    Caption = '&Ok'\n"
           "  end\n"
           "  object CheckBoxKeep: TUniCheckBox\n"
           "    Top = 60\n"
           "    Caption = 'Keep'\n"
           "  end\n"
           "  object RadioGroupSpeed: TUniRadioGroup\n"
           "    Top = 90\n"
           "    Width = 200\n"
           "    Height = 90\n"
           "    Caption = 'Speed'\n"
           "    Items.Strings = ( 'Slow' 'Medium' 'Fast' )\n"
           "  end\n"
           "  object LabeledEditTitle: TUniLabeledEdit\n"
           "    Left = 220\n"
           "    Top = 30\n"
           "    EditLabel.Caption = 'Title'\n"
           "    Text = 'typed'\n"
           "    Hint = 'The title'\n"
           "  end\n"
           "  object _ToolBar1: TUniToolBar\n"
           "    Top = 190\n"
           "    Height = 30\n"
           "    ShowCaptions = True\n"
           "    object ToolButtonNew: TUniToolButton\n"
           "      Caption = 'New'\n"
           "      Hint = 'New label'\n"
           "    end\n"
           "  end\n"
           "  object PageControlPages: TUniPageControl\n"
           "    Top = 230\n"
           "    Width = 200\n"
           "    Height = 100\n"
           "    object _TabSheet1: TUniTabSheet\n"
           "      Caption = 'One'\n"
           "    end\n"
           "    object _TabSheet2: TUniTabSheet\n"
           "      Caption = 'Two'\n"
           "    end\n"
           "  end\n"
           "  object ListViewRows: TUniListView\n"
           "    Left = 220\n"
           "    Top = 230\n"
           "    Width = 200\n"
           "    Height = 100\n"
           "    Columns = <\n"
           "      item\n"
           "        Caption = 'Name'\n"
           "      end\n"
           "      item\n"
           "        Caption = 'Address'\n"
           "      end>\n"
           "    ViewStyle = vsReport\n"
           "  end\n"
           "  object PanelInfo: TUniPanel\n"
           "    Left = 220\n"
           "    Top = 100\n"
           "  end\n"
           "end\n";
}

// A Unicode window made from layout text.
class TFixtureForm : public TUniForm {
public:
    TFixtureForm(TComponent* AOwner, const std::string& Text) : TUniForm(AOwner)
    {
        ReadFormLayout([&] { ReadComponentLayoutText(Text, this); });
    }
};

// One value of a section: key and text.
using TValues = std::initializer_list<std::pair<const char*, std::u16string>>;

// Writes a language file the way the program does: one UTF-16 document.
inline void WriteLanguageFileText(const AnsiString& formName,
                                  std::initializer_list<std::pair<const char*, TValues>> sections,
                                  const AnsiString& folder = "")
{
    TIniDocument file(TIniEncoding::Utf16LE);
    for (const auto& [section, values] : sections)
        for (const auto& [key, text] : values)
            SetLanguageValue(file, section, key, text);
    SaveLanguageDocument(LanguageFilePath(formName, folder), file);
}

inline void RemoveLanguageFile(const AnsiString& formName, const AnsiString& folder = "")
{
    std::error_code error;
    std::filesystem::remove_all(LanguageFilePath(formName, folder), error);
}

// Each test leaves the tables and the language as a fresh program has them.
class LanguageTest : public guitest::GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        RegisterUniControls();
    }
    void TearDown() override
    {
        CurrentLanguage = "ENGLISH";
        LoadToolkitTexts(CurrentLanguage);
        UseLanguageLocale(CurrentLanguage);
        LoadEnglishMessageTexts();
        LoadEnglishParameterNames();
        GuiTest::TearDown();
    }
};

} // namespace langtest
