/*
 * Puts a custom control on a form and checks that its caption survives window creation and
 * RecreateWnd, and that the window's own text matches it.
 */
#include "tests/platform/gui/GuiTestSupport.h"

#include "platform/gui/controls/CustomControl.h"
#include "platform/gui/forms/Form.h"

namespace {

using guitest::GuiTest;

class SmokeControl : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
};

TEST_F(GuiTest, SmokeFormWithChild)
{
    auto* form = new TForm(Application);
    auto* child = new SmokeControl(form);
    child->SetParent(form);
    child->SetBounds(10, 10, 100, 20);
    child->SetCaption("Hello");
    EXPECT_EQ(child->GetCaption(), "Hello");
    form->Show();
    EXPECT_TRUE(child->HandleAllocated());
    EXPECT_EQ(child->GetCaption(), "Hello");
    EXPECT_EQ(GetWindowTextAnsi(child->Handle()), "Hello");
    child->RecreateWnd();
    EXPECT_EQ(child->GetCaption(), "Hello");
    // Pending events are handled before the form is deleted, so none reach a destroyed window.
    guitest::Settle();
    delete form;
}

} // namespace
