// The Multi Label window's tool bar in each of the sixteen languages: its
// ten buttons stand in one row of the 800-pixel window, each caption whole
// on its button.
#include "tests/app/AppTestSupport.h"

#include "admin/FormMultiLabel.h"
#include "localisation/LanguageNames.h"
#include "platform/gui/forms/LayoutFit.h"
#include "platform/rtl/Conversions.h"
#include "widgets/controls/UniListBox.h"
#include "widgets/controls/UniToolBar.h"

#include <string>

namespace {

constexpr int WindowWidth = 800;

class MultiLabelBar : public apptest::ProgramTest {};

TEST_F(MultiLabelBar, TheButtonsStandInOneRowInEveryLanguage)
{
    Start();
    for (const char* language : LanguageKeys) {
        SCOPED_TRACE(language);
        ChangeLanguage(language);
        ASSERT_EQ(CurrentLanguage, language);
        TFormMultiLabel* window = OnDemand(FormMultiLabel);
        ASSERT_NE(window, nullptr);
        window->Show();
        guitest::Settle();
        EXPECT_EQ(window->GetClientWidth(), WindowWidth) << "the window grew to hold its bar";
        TToolBar* bar = window->ToolButtonClose->ToolBar();
        ASSERT_NE(bar, nullptr);
        ASSERT_EQ(bar->ButtonCount(), 10);
        const int row = bar->Buttons(0)->GetTop();
        for (int i = 0; i < bar->ButtonCount(); ++i) {
            TToolButton* button = bar->Buttons(i);
            const std::string caption = UTF8Encode(bar->ButtonText(button));
            EXPECT_EQ(button->GetTop(), row) << "\"" << caption << "\" wraps to another row";
            EXPECT_LE(button->GetLeft() + button->GetWidth(), bar->GetClientWidth())
                << "\"" << caption << "\" ends outside the bar";
            // The caption with a blank's room on each side.
            const int needs = CanvasTextWidth(bar->GetFont(), bar->ButtonText(button) + u"  ");
            EXPECT_GE(button->GetWidth(), needs) << "\"" << caption << "\" is cut";
        }
        // The list starts below the bar.
        EXPECT_GE(window->_UniListBoxMultiLabels->GetTop(), bar->GetTop() + bar->GetHeight());
        window->Hide();
    }
}

} // namespace
