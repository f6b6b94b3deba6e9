#pragma once
// What the tests of the Unicode controls share: a Unicode form read from
// layout text, the Qt widget of a control, and the texts with characters
// outside the code page that the tests send through the controls.
#include "tests/platform/gui/ControlTestSupport.h"

#include "platform/rtl/LayoutText.h"
#include "widgets/controls/UniForms.h"

#include <QWidget>

namespace unitest {

// U+4E2D has no Windows-1252 form; U+20AC (the euro sign) has one (0x80).
inline const WideString Chinese = u"\u4E2D";
inline const WideString Euro = u"\u20AC";
inline const WideString Mixed = u"\u4E2D\u20AC x";
// What an 8-bit control makes of Mixed.
inline const QString MixedThroughCodePage = QString::fromUtf8("?\u20AC x");

inline QString Q(const WideString& S)
{
    return QString::fromStdU16String(S);
}

// A Unicode form made from layout text ("object Form1: TUniForm ... end").
class TUniTextLayoutForm : public TUniForm {
public:
    TUniTextLayoutForm(TComponent* AOwner, const std::string& Text) : TUniForm(AOwner)
    {
        ReadFormLayout([&] { ReadComponentLayoutText(Text, this); });
    }
};

class UniTest : public guitest::GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        RegisterUniControls();
        Form = new TUniForm(nullptr);
        Form->SetBounds(10, 10, 400, 300);
    }
    void TearDown() override
    {
        delete Form;
        GuiTest::TearDown();
    }
    template <class T> T* Make(int Left = 8, int Top = 8, int Width = 120, int Height = 24)
    {
        auto* control = new T(Form);
        control->SetParent(Form);
        control->SetBounds(Left, Top, Width, Height);
        return control;
    }
    TUniForm* Form = nullptr;
};

} // namespace unitest
