/*
 * Reads component layouts from text and checks the resulting components, property values, error
 * messages and round trips. The LayoutText fixture registers the test classes and empties
 * TTestWidget::LoadedOrder before each test, so the Loaded order is seen per test. Read wraps
 * ReadComponentLayoutText without a given root, and ErrorOf turns an expected exception type into
 * its message. FullLayout uses every kind of property and is shared by several tests. Later tests
 * convert between text and binary layouts and read layouts compiled into the program's Qt
 * resources.
 */
#include "LayoutTestComponents.h"

#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/LayoutText.h"
#include "platform/rtl/Streams.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <memory>

using namespace layouttest;

namespace {

class LayoutText : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Until the classes are registered, no class name in a layout can be turned into a
        // component.
        RegisterLayoutTestClasses();
        // LoadedOrder is static and shared by all widgets, so each test must start with it empty.
        TTestWidget::LoadedOrder.clear();
    }

    // Reads Text into a new root of the class the layout names.
    std::unique_ptr<TComponent> Read(const std::string& text)
    {
        // The returned root owns every component read, so destroying it frees the whole layout.
        return std::unique_ptr<TComponent>(ReadComponentLayoutText(text, nullptr));
    }

    // Only E is caught: any other exception escapes and fails the test, and a successful read
    // gives "no error". The root from a successful read is freed at once.
    template <class E> std::string ErrorOf(const std::string& text)
    {
        try {
            Read(text);
        } catch (const E& e) {
            return e.Message;
        }
        return "no error";
    }
};

// Doubled quotes give one quote, and #13#10 are character codes joined to the quoted parts.
// Items.Strings lists strings in parentheses, Panels lists collection items between < and >, and
// Data is hex bytes in braces. Buddy = Edit names a component that appears only further down.
const char* FullLayout = R"(object Main: TTestForm
  Caption = 'Main window'
  object Panel: TTestWidget
    Caption = 'It''s a panel'#13#10'second line'
    Hint = '中文 and é'
    Left = -12
    Big = 5000000000
    Visible = False
    Ratio = 2.5
    Accel = 'x'
    Align = alClient
    Anchors = [akLeft, akRight, akBottom]
    Color = clRed
    Font.Name = 'Arial'
    Font.Size = 12
    Items.Strings = (
      'one'
      'two')
    Panels = <
      item
        Width = 80
        Text = 'first'
      end
      item
      end>
    Buddy = Edit
    WideTitleW = 'Größe'
    Data = {
      00FF10}
    OnClick = PanelClick
    object Edit: TTestWidget
      Caption = 'inside'
      Buddy = Panel
    end
  end
end
)";

TEST_F(LayoutText, ReadsEveryKindOfPropertyAndCreatesTheChildrenByClassName)
{
    auto root = Read(FullLayout);
    auto* form = qobject_cast<TTestForm*>(root.get());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetName(), "Main");
    EXPECT_EQ(form->GetCaption(), "Main window");
    // Edit is nested in Panel in the text, yet both are counted on the form.
    ASSERT_EQ(form->ComponentCount(), 2);

    auto* panel = qobject_cast<TTestWidget*>(form->FindComponent("Panel"));
    auto* edit = qobject_cast<TTestWidget*>(form->FindComponent("Edit"));
    ASSERT_TRUE(panel && edit);
    EXPECT_EQ(panel->Owner, form);
    EXPECT_EQ(edit->Owner, form) << "the root owns every component of the layout";
    EXPECT_EQ(panel->ParentWidget, nullptr);
    EXPECT_EQ(edit->ParentWidget, panel) << "nesting in the text gives the parent";

    // The doubled quote gives one quote, and #13#10 gives CR LF between the two quoted parts.
    EXPECT_EQ(panel->GetCaption(), "It's a panel\r\nsecond line");
    EXPECT_EQ(panel->GetHint(), u"中文 and é");
    EXPECT_EQ(panel->GetLeft(), -12);
    EXPECT_EQ(panel->GetBig(), 5000000000LL);
    EXPECT_FALSE(panel->GetVisible());
    EXPECT_DOUBLE_EQ(panel->GetRatio(), 2.5);
    EXPECT_EQ(panel->GetAccel(), 'x');
    EXPECT_EQ(panel->GetAlign(), alClient);
    EXPECT_EQ(panel->GetAnchors(), TAnchors(akLeft | akRight | akBottom));
    // clRed became 0xFF through the registered colour names.
    EXPECT_EQ(panel->GetColor(), 0xFF);
    EXPECT_EQ(panel->GetFont()->GetName(), "Arial");
    EXPECT_EQ(panel->GetFont()->GetSize(), 12);
    // Text ends each string with CR LF, the last one included.
    EXPECT_EQ(panel->GetItems()->Text(), "one\r\ntwo\r\n");
    ASSERT_EQ(panel->GetPanels()->Count(), 2);
    auto* first = qobject_cast<TTestPanel*>(panel->GetPanels()->Items(0));
    auto* second = qobject_cast<TTestPanel*>(panel->GetPanels()->Items(1));
    EXPECT_EQ(first->GetWidth(), 80);
    EXPECT_EQ(first->GetText(), "first");
    EXPECT_EQ(second->GetWidth(), 50) << "an item without properties keeps its defaults";
    EXPECT_EQ(panel->GetBuddy(), edit) << "a reference to a component read later";
    EXPECT_EQ(edit->GetBuddy(), panel);
    EXPECT_EQ(panel->WideTitle, u"Größe");
    // {00FF10} gives three bytes, the first a zero, so the length must be given to std::string.
    EXPECT_EQ(panel->Data, std::string("\x00\xFF\x10", 3));
}

TEST_F(LayoutText, LoadedRunsOnceForEachComponentAfterEverythingIsRead)
{
    auto root = Read(FullLayout);
    // Loaded runs once each, in reading order: Panel before its child Edit.
    EXPECT_EQ(TTestWidget::LoadedOrder, (std::vector<std::string>{"Panel", "Edit"}));
    auto* panel = qobject_cast<TTestWidget*>(root->FindComponent("Panel"));
    // SetBuddy saved ComponentState: references are resolved while csLoading is still set but
    // after csReading is cleared.
    EXPECT_TRUE(panel->StateWhileReading & csLoading) << "references are set while still loading";
    EXPECT_FALSE(panel->StateWhileReading & csReading);
    // After reading, no component is left in either state.
    for (TComponent* c : {root.get(), root->Components(0), root->Components(1)})
        EXPECT_EQ(c->ComponentState & (csLoading | csReading), 0u) << c->GetName();
}

TEST_F(LayoutText, ReadsIntoAGivenRootAndReusesComponentsItAlreadyHas)
{
    // A stack root: it is destroyed at the end of the test, together with the widget it owns.
    TTestForm form(nullptr);
    auto* existing = new TTestWidget(&form);
    existing->SetName("Panel");
    existing->SetLeft(99);
    // The layout's Panel matches the existing component by name, so no second one is created.
    ReadComponentLayoutText("object Main: TTestForm\n"
                            "  object Panel: TTestWidget\n"
                            "    Caption = 'read'\n"
                            "  end\n"
                            "end\n",
                            &form);
    ASSERT_EQ(form.ComponentCount(), 1);
    EXPECT_EQ(form.Components(0), existing);
    EXPECT_EQ(existing->GetCaption(), "read");
    // Properties absent from the text keep their values, so Left stays 99.
    EXPECT_EQ(existing->GetLeft(), 99);
}

TEST_F(LayoutText, StringListsAlsoReadWithoutTheStringsSuffixOrFromOneText)
{
    // Items without the .Strings suffix, with all the strings on one line.
    auto root = Read("object W: TTestWidget\n"
                     "  Items = ('a' 'b' 'c')\n"
                     "end\n");
    EXPECT_EQ(qobject_cast<TTestWidget*>(root.get())->GetItems()->CommaText(), "a,b,c");
    // The new root replaces the first one, which unique_ptr then frees.
    root = Read("object W: TTestWidget\n"
                "  Items = 'x'#13#10'y'\n"
                "end\n");
    EXPECT_EQ(qobject_cast<TTestWidget*>(root.get())->GetItems()->CommaText(), "x,y");
}

TEST_F(LayoutText, ValueSyntax)
{
    // Each case sets either Left or Caption, and the other must keep its default. A '+' joins
    // string parts, even across a line break. #$41 is a character code in hex. A character the
    // 8-bit code page lacks becomes '?'. Text after // is ignored. An integer property also takes
    // a registered colour name, so clRed gives 255.
    struct Case {
        const char* Line;
        int Left;
        const char* Caption;
    } cases[] = {
        {"Left = $10", 16, ""},
        {"Left = -$1", -1, ""},
        {"Left = $FFFFFFFF", -1, ""},
        {"Left = +7", 7, ""},
        {"Caption = 'a' +\n    'b' + #65", 0, "abA"},
        {"Caption = #$41#66", 0, "AB"},
        {"Caption = ''", 0, ""},
        {"Caption = '€'", 0, "\x80"},
        {"Caption = '中'", 0, "?"},
        {"Caption = 'x' // a comment", 0, "x"},
        {"Left = clRed", 255, ""},
    };
    for (const Case& c : cases) {
        auto root = Read(std::string("object W: TTestWidget\n  ") + c.Line + "\nend\n");
        auto* w = qobject_cast<TTestWidget*>(root.get());
        EXPECT_EQ(w->GetLeft(), c.Left) << c.Line;
        EXPECT_EQ(w->GetCaption(), c.Caption) << c.Line;
    }
}

TEST_F(LayoutText, DesignPositionsOfComponentsWithoutParent)
{
    // These children have no parent widget. Left and Top, where no published property has that
    // name, go to DesignLeft and DesignTop, and the lowercase "top" shows the names match in any
    // case.
    auto root = Read("object F: TTestForm\n"
                     "  object C: TComponent\n"
                     "    Left = 8\n"
                     "    top = -16\n"
                     "  end\n"
                     "  object W: TTestWidget\n"
                     "    Left = 3\n"
                     "    Top = 5\n"
                     "  end\n"
                     "  object M: TTestMarker\n"
                     "    Left = 2\n"
                     "    Top = 7\n"
                     "  end\n"
                     "end\n");
    auto* c = root->FindComponent("C");
    auto* w = qobject_cast<TTestWidget*>(root->FindComponent("W"));
    auto* m = qobject_cast<TTestMarker*>(root->FindComponent("M"));
    ASSERT_TRUE(c && w && m);
    EXPECT_EQ(c->DesignLeft, 8);
    EXPECT_EQ(c->DesignTop, -16);
    EXPECT_EQ(w->GetLeft(), 3) << "a published Left comes first";
    EXPECT_EQ(w->DesignLeft, 0);
    EXPECT_EQ(w->DesignTop, 5);
    EXPECT_EQ(m->TenthsLeft, 20) << "a class's own DefineProperties decides";
    EXPECT_EQ(m->DesignLeft, 0);
    EXPECT_EQ(m->DesignTop, 7);

    // Each case puts one bad line into a component C. Even design positions, which are not
    // published properties, fail with the component, property and line named.
    struct Case {
        const char* Class;
        const char* Line;
        const char* Message;
    } cases[] = {
        {"TComponent", "Left = 'x'", "Error reading C.Left: Invalid property value on line 3"},
        {"TComponent", "Top = 1.5", "Error reading C.Top: Invalid property value on line 3"},
        {"TTestWidget", "Top = 'x'", "Error reading C.Top: Invalid property value on line 3"},
        {"TTestMarker", "Left = 'x'", "Error reading C.Left: Invalid property value on line 3"},
        {"TComponent", "Leftt = 1", "Error reading C.Leftt: Property Leftt does not exist on line 3"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(ErrorOf<EReadError>(std::string("object F: TTestForm\n  object C: ") + k.Class + "\n    " +
                                      k.Line + "\n  end\nend\n"),
                  k.Message)
            << k.Class << " " << k.Line;
}

TEST_F(LayoutText, EachClassFindsItsOwnPropertyOfANameInAnyCaseEveryTime)
{
    // The same names, spelt in several ways, for classes that publish them
    // or not, one after the other and in several readings, so that what
    // was found for one class or spelling never stands for another.
    const std::string text = "object F: TTestForm\n"
                             "  Caption = 'form'\n"
                             "  object W: TTestWidget\n"
                             "    caption = 'widget'\n"
                             "    Left = 3\n"
                             "  end\n"
                             "  object C: TComponent\n"
                             "    LEFT = 8\n"
                             "  end\n"
                             "  object M: TTestMarker\n"
                             "    left = 2\n"
                             "  end\n"
                             "  object V: TTestWidget\n"
                             "    CAPTION = 'other'\n"
                             "    lEfT = 4\n"
                             "  end\n"
                             "end\n";
    // Each reading builds a fresh root, which is freed at the end of its iteration.
    for (int reading = 0; reading < 3; ++reading) {
        auto root = Read(text);
        auto* form = qobject_cast<TTestForm*>(root.get());
        auto* w = qobject_cast<TTestWidget*>(root->FindComponent("W"));
        auto* v = qobject_cast<TTestWidget*>(root->FindComponent("V"));
        auto* c = root->FindComponent("C");
        auto* m = qobject_cast<TTestMarker*>(root->FindComponent("M"));
        ASSERT_TRUE(form && w && v && c && m);
        EXPECT_EQ(form->GetCaption(), "form");
        EXPECT_EQ(w->GetCaption(), "widget");
        EXPECT_EQ(v->GetCaption(), "other");
        EXPECT_EQ(w->GetLeft(), 3);
        EXPECT_EQ(v->GetLeft(), 4);
        // W publishes Left, so its design position stays 0. C has no Left property and takes the
        // value as DesignLeft.
        EXPECT_EQ(w->DesignLeft, 0);
        EXPECT_EQ(c->DesignLeft, 8);
        EXPECT_EQ(m->TenthsLeft, 20);
        EXPECT_EQ(m->DesignLeft, 0);
    }
    EXPECT_EQ(ErrorOf<EReadError>("object F: TTestForm\n  Left = 1\n  Caption = 1\nend\n"),
              "Error reading F.Caption: Invalid property value on line 3");
}

TEST_F(LayoutText, NumbersReadIntoEnumerationsThatHoldThem)
{
    // Align = 5 is alClient, the sixth value of TAlign. Anchors = 3 is akLeft | akTop. TColor has
    // no enumerators and takes any integer.
    auto root = Read("object W: TTestWidget\n  Align = 5\n  Anchors = 3\n  Color = 12345\nend\n");
    auto* w = qobject_cast<TTestWidget*>(root.get());
    EXPECT_EQ(w->GetAlign(), alClient);
    EXPECT_EQ(w->GetAnchors(), TAnchors(akLeft | akTop));
    EXPECT_EQ(w->GetColor(), 12345);
}

TEST_F(LayoutText, GarbledTextNamesTheLine)
{
    struct Case {
        const char* Text;
        const char* Message;
    } cases[] = {
        {"", "'object' expected on line 1"},
        {"object W: TTestWidget\n  Left = 1\n", "'end' expected on line 3"},
        {"object W: TTestWidget\n  Caption = 'open\nend\n", "Unterminated string on line 2"},
        {"object W: TTestWidget\n  Left 1\nend\n", "'=' expected on line 2"},
        {"object W: TTestWidget\n  Data = {0F1}\nend\n", "Invalid binary value on line 2"},
        {"object W: TTestWidget\n  Data = {0G}\nend\n", "Invalid binary value on line 2"},
        {"object W: TTestWidget\n  Left = 12abc\nend\n", "Invalid number on line 2"},
        {"object W: TTestWidget\n  Left = 99999999999999999999\nend\n", "Number out of range on line 2"},
        {"object W: TTestWidget\n  Anchors = [akLeft akTop]\nend\n", "',' expected on line 2"},
        {"object W: TTestWidget\n  Items = ('a'\nend\n", "Invalid property value on line 3"},
        {"object W: TTestWidget\n  Panels = < Width = 1 >\nend\n", "'item' expected on line 2"},
        {"object W: TTestWidget\n  Caption = #70000\nend\n", "Invalid string constant on line 2"},
        {"object W: TTestWidget\n  Left = \nend\n", "Invalid property value on line 3"},
        {"object W: TTestWidget\nend\nend\n", "End of layout expected on line 3"},
        {"object : TTestWidget\nend\n", "Identifier expected on line 1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf<EParserError>(c.Text), c.Message) << c.Text;
}

TEST_F(LayoutText, PropertiesThatDoNotFitTheClassNameTheLine)
{
    // A bad name is given as its full path, such as W.Font.Nme or W.Panels[0].Wide. A number given
    // for an enumeration must be one of its values, so Align 6 is refused, and so is Anchors 16,
    // beyond the four flags that add up to 15. Visible takes no number, Accel takes only one
    // character, the class property Font takes no string, and the reference Buddy takes a
    // component name, not a quoted string.
    struct Case {
        const char* Text;
        const char* Message;
    } cases[] = {
        {"object W: TTestWidget\n  Left = 1\n  Colour = 3\nend\n",
         "Error reading W.Colour: Property Colour does not exist on line 3"},
        {"object W: TTestWidget\n  Font.Nme = 'x'\nend\n",
         "Error reading W.Font.Nme: Property Font.Nme does not exist on line 2"},
        {"object W: TTestWidget\n  Caption.Size = 1\nend\n",
         "Error reading W.Caption.Size: Property Caption.Size does not exist on line 2"},
        {"object W: TTestWidget\n  Left = 'text'\nend\n",
         "Error reading W.Left: Invalid property value on line 2"},
        {"object W: TTestWidget\n  Align = alNowhere\nend\n",
         "Error reading W.Align: Invalid property value on line 2"},
        {"object W: TTestWidget\n  Anchors = [akLeft, akMiddle]\nend\n",
         "Error reading W.Anchors: Invalid property value on line 2"},
        // Numbers in place of names: only the enumeration's own values.
        {"object W: TTestWidget\n  Left = 1\n  Align = 6\nend\n",
         "Error reading W.Align: Invalid property value on line 3"},
        {"object W: TTestWidget\n  Align = -1\nend\n",
         "Error reading W.Align: Invalid property value on line 2"},
        {"object W: TTestWidget\n  Align = 4294967296\nend\n",
         "Error reading W.Align: Invalid property value on line 2"},
        {"object W: TTestWidget\n  Anchors = 16\nend\n",
         "Error reading W.Anchors: Invalid property value on line 2"},
        {"object W: TTestWidget\n  Align = [alRight, alLeft]\nend\n",
         "Error reading W.Align: Invalid property value on line 2"},
        {"object W: TTestWidget\n  Color = clPlaid\nend\n",
         "Error reading W.Color: Invalid property value on line 2"},
        {"object W: TTestWidget\n  Visible = 1\nend\n",
         "Error reading W.Visible: Invalid property value on line 2"},
        {"object W: TTestWidget\n  Accel = 'xy'\nend\n",
         "Error reading W.Accel: Invalid property value on line 2"},
        {"object W: TTestWidget\n  Font = 'Arial'\nend\n",
         "Error reading W.Font: Invalid property value on line 2"},
        {"object W: TTestWidget\n  Panels = <\n    item\n      Wide = 3\n    end>\nend\n",
         "Error reading W.Panels[0].Wide: Property Wide does not exist on line 4"},
        {"object W: TTestWidget\n  object C: TNoSuchClass\n  end\nend\n",
         "Class TNoSuchClass not found on line 2"},
        {"object W: TTestWidget\n  object C: TTestFont\n  end\nend\n",
         "Class TTestFont is not a component on line 2"},
        {"object W: TTestWidget\n  Buddy = Nobody\nend\n",
         "Error reading W.Buddy: Component Nobody not found on line 2"},
        {"object W: TTestWidget\n  Buddy = 'W'\nend\n",
         "Error reading W.Buddy: Invalid property value on line 2"},
        {"object W: TTestWidget\n  OnClick = 'text'\nend\n",
         "Error reading W.OnClick: Property OnClick does not exist on line 2"},
    };
    for (const Case& c : cases) {
        std::string message;
        // Catching EFilerError compares the message of any error of that type; any other exception
        // fails the test.
        try {
            Read(c.Text);
            message = "no error";
        } catch (const EFilerError& e) {
            message = e.Message;
        }
        EXPECT_EQ(message, c.Message) << c.Text;
    }
}

TEST_F(LayoutText, ASetterThatRefusesAValueKeepsItsClassAndGetsTheLine)
{
    std::string message;
    try {
        Read("object W: TTestWidget\n  Caption = 'x'\n  Left = -5000\nend\n");
    } catch (const EConvertError& e) {
        message = e.Message;
    }
    // The setter's EConvertError keeps its class, but its message gains the component, the
    // property and the line.
    EXPECT_EQ(message, "Error reading W.Left: Left out of range on line 3");
}

TEST_F(LayoutText, DesignPositionsOfComponentsWithoutAParentAreRead)
{
    // The root itself has no parent, so its Left and Top also become design positions.
    auto root = Read("object F: TTestForm\n  Left = 8\n  Top = 16\nend\n");
    EXPECT_EQ(root->DesignLeft, 8);
    EXPECT_EQ(root->DesignTop, 16);
}

TEST_F(LayoutText, AFailingLoadedLeavesNothingInTheLoadingState)
{
    TTestForm form(nullptr);
    // The form's own Loaded throws because of its caption.
    EXPECT_THROW(ReadComponentLayoutText("object F: TTestForm\n"
                                         "  Caption = 'fail in Loaded'\n"
                                         "  object W: TTestWidget\n"
                                         "  end\n"
                                         "end\n",
                                         &form),
                 EComponentError);
    // The child read before the failure stays on the given root, and neither the form nor the
    // child is left loading or reading.
    ASSERT_EQ(form.ComponentCount(), 1);
    EXPECT_EQ(form.ComponentState & (csLoading | csReading), 0u);
    EXPECT_EQ(form.Components(0)->ComponentState & (csLoading | csReading), 0u);
}

TEST_F(LayoutText, ADuplicateNameIsAComponentErrorWithItsLine)
{
    // Names clash ignoring case, so 'a' clashes with 'A'. The message uses the second spelling and
    // the line of its object.
    EXPECT_EQ(ErrorOf<EComponentError>("object W: TTestForm\n"
                                       "  object A: TTestWidget\n"
                                       "  end\n"
                                       "  object a: TTestWidget\n"
                                       "  end\n"
                                       "end\n"),
              "A component named a already exists on line 4");
}

TEST_F(LayoutText, AFailedChildGoesAwayWithWhatWasReadInsideItButTheGivenRootStays)
{
    TTestForm form(nullptr);
    // This first text fails as a syntax error, a property after a child object. The second text
    // fails while reading Inner's Left. After both reads, the form holds only Good, the component
    // read before either failure.
    EXPECT_THROW(ReadComponentLayoutText("object Main: TTestForm\n"
                                         "  object Good: TTestWidget\n"
                                         "  end\n"
                                         "  object Bad: TTestWidget\n"
                                         "    object Inner: TTestWidget\n"
                                         "    end\n"
                                         "    Left = 'oops'\n"
                                         "  end\n"
                                         "end\n",
                                         &form),
                 EParserError)
        << "properties after children are a syntax error";
    EXPECT_THROW(ReadComponentLayoutText("object Main: TTestForm\n"
                                         "  object Good: TTestWidget\n"
                                         "  end\n"
                                         "  object Bad: TTestWidget\n"
                                         "    object Inner: TTestWidget\n"
                                         "      Left = 'oops'\n"
                                         "    end\n"
                                         "  end\n"
                                         "end\n",
                                         &form),
                 EReadError);
    ASSERT_EQ(form.ComponentCount(), 1);
    EXPECT_EQ(form.Components(0)->GetName(), "Good");
    EXPECT_EQ(form.ComponentState & (csLoading | csReading), 0u);
    EXPECT_TRUE(TTestWidget::LoadedOrder.empty()) << "nothing is Loaded when reading failed";
}

TEST_F(LayoutText, TextToBinaryToTextGivesTheSameText)
{
    // Text goes to the binary layout and back.
    std::string text = LayoutBinaryToText(LayoutTextToBinary(FullLayout));
    // Everything comes back, the float in its canonical form.
    std::string expected = FullLayout;
    EXPECT_EQ(text, expected);
    // A second round trip from the result must give identical text, so the conversion settles
    // after one pass.
    EXPECT_EQ(LayoutBinaryToText(LayoutTextToBinary(text)), text);
}

TEST_F(LayoutText, ComponentWrittenAsTextReadsBackToTheSameBinary)
{
    // The binary written from the components read from FullLayout must match, byte for byte, the
    // binary written after a text round trip. Any failure shows the text.
    auto root = Read(FullLayout);
    TMemoryStream first;
    first.WriteComponent(root.get());
    std::string text = WriteComponentLayoutText(root.get());
    auto again = Read(text);
    TMemoryStream second;
    second.WriteComponent(again.get());
    ASSERT_EQ(first.GetSize(), second.GetSize()) << text;
    EXPECT_EQ(std::memcmp(first.Memory(), second.Memory(), size_t(first.GetSize())), 0) << text;
    // Writing the second reading as text gives the same text again.
    EXPECT_EQ(WriteComponentLayoutText(again.get()), text);
}

TEST_F(LayoutText, ReadsACompiledInLayoutByName)
{
    // The layout is looked up by name among the compiled-in resources. A null root means the
    // reader creates one, and the caller takes ownership of it.
    auto* root = ReadComponentLayout("TestLayoutForm", nullptr);
    std::unique_ptr<TComponent> owned(root);
    ASSERT_NE(qobject_cast<TTestForm*>(root), nullptr);
    EXPECT_EQ(qobject_cast<TTestForm*>(root)->GetCaption(), "From the resource");
    EXPECT_NE(root->FindComponent("Button"), nullptr);

    try {
        ReadComponentLayout("NoSuchLayout", nullptr);
        FAIL();
    } catch (const EResNotFound& e) {
        // A missing name raises EResNotFound, naming the resource with its .form suffix.
        EXPECT_EQ(e.Message, "Resource NoSuchLayout.form not found");
    }
}

TEST_F(LayoutText, TheProgramsLayoutsAreReadAsTheBuildCompiledThemAndStillTellTheLineOfAnError)
{
    // Every layout of the program is compiled, to what its text converts to.
    int compiled = 0;
    // Each text layout under :/forms must have a binary with the same file name under :/layouts,
    // equal to what LayoutTextToBinary makes of the text.
    for (QDirIterator it(":/forms", {"*.form"}, QDir::Files); it.hasNext();) {
        const QFileInfo text(it.next());
        QFile textFile(text.filePath());
        QFile binaryFile(":/layouts/" + text.fileName());
        if (text.completeBaseName() == "TestLayoutForm")
            continue; // this test's own, not the program's
        ASSERT_TRUE(binaryFile.open(QIODevice::ReadOnly)) << text.fileName().toStdString();
        ASSERT_TRUE(textFile.open(QIODevice::ReadOnly));
        EXPECT_EQ(binaryFile.readAll().toStdString(), LayoutTextToBinary(textFile.readAll().toStdString()))
            << text.fileName().toStdString();
        ++compiled;
    }
    // More than ten compared layouts show that the resource directory was found and walked.
    EXPECT_GT(compiled, 10);

    // Read into a root that has none of the window's properties: the fourth
    // line, "BorderStyle = bsDialog", is the first it cannot take.
    TTestForm root(nullptr);
    try {
        ReadComponentLayout("FormAbout", &root);
        FAIL();
    } catch (const Exception& e) {
        // The message starts with the resource's file name, names the property and ends with the
        // line in the text source, although the layout is read from its binary.
        EXPECT_EQ(e.Message.rfind("FormAbout.form: ", 0), 0u) << e.Message;
        EXPECT_NE(e.Message.find("BorderStyle"), std::string::npos) << e.Message;
        EXPECT_TRUE(e.Message.ends_with(" on line 4")) << e.Message;
    }
}

} // namespace

namespace {

TEST_F(LayoutText, PropertyNamesLongerThanAnyValueTypeReadBack)
{
    // The long property name is followed by another property, which must still be read correctly.
    auto root = Read(R"(object Main: TTestForm
  object Panel: TTestWidget
    HorizontalScrollIncrement = 7
    Left = 3
  end
end
)");
    auto* panel = static_cast<TTestWidget*>(root->FindComponent("Panel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetScrollIncrement(), 7);
    EXPECT_EQ(panel->GetLeft(), 3);

    // Writing the components as text and reading them again must keep the value under its long
    // name.
    auto again = Read(WriteComponentLayoutText(root.get()));
    EXPECT_EQ(static_cast<TTestWidget*>(again->FindComponent("Panel"))->GetScrollIncrement(), 7);
}

} // namespace
