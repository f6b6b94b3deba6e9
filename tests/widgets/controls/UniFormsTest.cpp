// Windows read from their layouts with wide texts: UTF-8 strings and the
// "_UTF7" twins reach the wide properties whole, a layout written again
// keeps them, and a missing layout is named in the error.
#include "tests/widgets/controls/UniTestSupport.h"

#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"
#include "widgets/controls/UniActnList.h"
#include "widgets/controls/UniEdit.h"
#include "widgets/controls/UniLabeledEdit.h"
#include "widgets/controls/UniMenus.h"
#include "widgets/controls/UniRadioGroup.h"
#include "widgets/controls/UniStdCtrls.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace unitest;

// The captions are UTF-8 in the layout text. Button1 gives its caption only through the
// Caption_UTF7 twin, and the labeled edit's label caption is set through the nested
// EditLabel.Caption.
const char* const WideLayout = "object Form1: TUniForm\n"
                               "  Width = 300\n"
                               "  Height = 200\n"
                               "  Caption = 'Etiketten \xE4\xB8\xAD'\n"
                               "  Menu = MainMenu1\n"
                               "  object MainMenu1: TUniMainMenu\n"
                               "    object File1: TUniMenuItem\n"
                               "      Caption = '&\xD0\x96\xD1\x83\xD1\x80\xD0\xBD\xD0\xB0\xD0\xBB'\n"
                               "    end\n"
                               "  end\n"
                               "  object Label1: TUniLabel\n"
                               "    Left = 8\n"
                               "    Top = 8\n"
                               "    Caption = '\xE2\x82\xAC 5'\n"
                               "    Hint = 'a|\xE4\xB8\xAD'\n"
                               "  end\n"
                               "  object Button1: TUniButton\n"
                               "    Left = 8\n"
                               "    Top = 40\n"
                               "    Caption_UTF7 = '+Ti0-OK'\n"
                               "  end\n"
                               "  object Edit1: TUniLabeledEdit\n"
                               "    Left = 100\n"
                               "    Top = 80\n"
                               "    EditLabel.Caption = '\xE6\x96\x87'\n"
                               "    Text = 'x\xE4\xB8\xAD'\n"
                               "  end\n"
                               "  object Radio1: TUniRadioGroup\n"
                               "    Left = 8\n"
                               "    Top = 110\n"
                               "    Width = 200\n"
                               "    Height = 80\n"
                               "    Items.Strings = ( '\xE4\xB8\xAD' 'b' )\n"
                               "    ItemIndex = 1\n"
                               "  end\n"
                               "end\n";

TEST_F(UniTest, ALayoutsUtf8StringsAndUtf7TwinsReachTheWidePropertiesWhole)
{
    // The form reads the layout text itself rather than a stored layout of that name.
    std::unique_ptr<TUniTextLayoutForm> form(new TUniTextLayoutForm(nullptr, WideLayout));
    EXPECT_EQ(form->GetCaption(), u"Etiketten \u4E2D");
    auto* label = guitest::Find<TUniLabel>(form.get(), "Label1");
    auto* button = guitest::Find<TUniButton>(form.get(), "Button1");
    auto* edit = guitest::Find<TUniLabeledEdit>(form.get(), "Edit1");
    auto* radio = guitest::Find<TUniRadioGroup>(form.get(), "Radio1");
    auto* file = guitest::Find<TUniMenuItem>(form.get(), "File1");
    ASSERT_TRUE(label && button && edit && radio && file);
    EXPECT_EQ(label->GetCaption(), u"\u20AC 5");
    EXPECT_EQ(label->GetHint(), u"a|\u4E2D");
    // The _UTF7 twin must give the wide caption shown, with the OK suffix left as it is.
    EXPECT_EQ(button->GetCaption(), u"\u4E2DOK");
    EXPECT_EQ(edit->GetText(), u"x\u4E2D");
    EXPECT_EQ(edit->GetEditLabel()->GetCaption(), u"\u6587");
    EXPECT_EQ(file->GetCaption(), u"&\u0416\u0443\u0440\u043D\u0430\u043B");
    ASSERT_EQ(radio->GetItems()->GetCount(), 2);
    EXPECT_EQ(radio->GetItems()->Get(0), u"\u4E2D");
    // Here ItemIndex comes after Items.Strings in the layout, and it is applied as read.
    EXPECT_EQ(radio->GetItemIndex(), 1);

    // Written out and read again, every wide text stays.
    const std::string written = WriteComponentLayoutText(form.get());
    std::unique_ptr<TUniTextLayoutForm> again(new TUniTextLayoutForm(nullptr, written));
    EXPECT_EQ(again->GetCaption(), u"Etiketten \u4E2D");
    EXPECT_EQ(guitest::Find<TUniButton>(again.get(), "Button1")->GetCaption(), u"\u4E2DOK");
    EXPECT_EQ(guitest::Find<TUniLabel>(again.get(), "Label1")->GetHint(), u"a|\u4E2D");
    EXPECT_EQ(guitest::Find<TUniLabeledEdit>(again.get(), "Edit1")->GetEditLabel()->GetCaption(), u"\u6587");
    EXPECT_EQ(guitest::Find<TUniMenuItem>(again.get(), "File1")->GetCaption(),
              u"&\u0416\u0443\u0440\u043D\u0430\u043B");
}

TEST_F(UniTest, AMissingLayoutIsNamedInTheError)
{
    try {
        // No layout has this name. The constructor must throw EResNotFound; if it returns,
        // ADD_FAILURE marks the test failed.
        TUniForm form(nullptr, "NoSuchLayout");
        ADD_FAILURE() << "a form without its layout was made";
    } catch (const EResNotFound& e) {
        // The message must name the missing layout so a user can tell which one was not found.
        EXPECT_NE(std::string(e.what()).find("NoSuchLayout"), std::string::npos) << e.what();
    }
}

// A main window that records the hint actions offered to it, as a status
// bar showing the application hint would take them.
class THintRecorder : public TUniForm {
public:
    using TUniForm::TUniForm;
    bool ExecuteAction(TObject* Action) override
    {
        // A wide hint action is recorded as it is, while a plain THintAction gets an "8-bit: "
        // prefix, so the test can tell which kind arrived.
        if (auto* wide = dynamic_cast<TUniHintAction*>(Action)) {
            Hints.push_back(wide->GetHint());
            return true;
        }
        if (auto* plain = dynamic_cast<THintAction*>(Action)) {
            Hints.push_back(u"8-bit: " + AnsiToWide(plain->GetHint()));
            return true;
        }
        // Every other action goes to the form's own handling.
        return TUniForm::ExecuteAction(Action);
    }
    std::vector<WideString> Hints;
};

TEST_F(UniTest, TheApplicationHintReachesWhoShowsItAsAWideHintAction)
{
    THintRecorder main(nullptr);
    // Application->MainForm is shared state, so the old value is saved here and put back before
    // any check.
    TCustomForm* oldMain = Application->MainForm;
    Application->MainForm = &main;
    UniApplication()->SetHint(u"Ready \u4E2D");
    // A hint the class library sets goes out through the layer's action too.
    Application->SetHint("plain");
    Application->MainForm = oldMain;
    // The hint is cleared so later tests do not start with it.
    UniApplication()->SetHint(u"");
    EXPECT_EQ(main.Hints, (std::vector<WideString>{u"Ready \u4E2D", u"plain"}));
}

} // namespace
