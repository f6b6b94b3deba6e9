/*
 * Tests how wide text is streamed in component layouts and the helpers around it. TUniTestControl
 * holds a wide caption, an unstored hint, a wide character and a wide list, and hooks the twin
 * definitions into DefineProperties; when a value is not plain ASCII, the layout writer adds a
 * twin (a _UTF7 or W property, or the WideStrings list) next to the 8-bit form, and reading a twin
 * restores what the 8-bit form lost. The UniLayouts fixture registers the class once and resets
 * the global RuntimeUTFStreaming after each test, because some tests turn it off. The rest covers
 * reading UTF-8 values, component helpers kept in a list sorted by component, binary search with
 * an insert position and the syncing of wide strings with 8-bit properties.
 */
#include "widgets/core/UniFiler.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/LayoutText.h"
#include "platform/rtl/Streams.h"
#include "widgets/core/SyncedWideStrings.h"
#include "widgets/core/UniErrors.h"
#include "widgets/core/WideComponentHelper.h"
#include "widgets/core/WideStrings.h"

#include <gtest/gtest.h>

#include <memory>

// A Unicode control as far as layouts see it: wide caption and hint, a wide
// password character and a wide list.
class TUniTestControl : public TComponent {
    Q_OBJECT
    Q_PROPERTY(std::u16string Caption READ GetCaption WRITE SetCaption)
    Q_PROPERTY(std::u16string Hint READ GetHint WRITE SetHint STORED false)
    Q_PROPERTY(char16_t PasswordChar READ GetPasswordChar WRITE SetPasswordChar)
    Q_PROPERTY(TUniStringList* List READ GetList WRITE SetList)
public:
    explicit TUniTestControl(TComponent* AOwner) : TComponent(AOwner) {}
    std::u16string GetCaption() const { return FCaption; }
    void SetCaption(const std::u16string& v) { FCaption = v; }
    std::u16string GetHint() const { return FHint; }
    void SetHint(const std::u16string& v) { FHint = v; }
    char16_t GetPasswordChar() const { return FPasswordChar; }
    void SetPasswordChar(char16_t v) { FPasswordChar = v; }
    TUniStringList* GetList() const { return FList.get(); }
    // Copies the given list into FList through Assign, so the control keeps owning its own list.
    void SetList(TUniStringList* v) { FList->Assign(v); }

protected:
    // Inherited properties are defined first, then the twins for this control's wide properties.
    void DefineProperties(TFiler* Filer) override
    {
        TComponent::DefineProperties(Filer);
        UniPersistent_AfterInherited_DefineProperties(Filer, this);
    }

private:
    std::u16string FCaption, FHint;
    // 0 means no password character; an empty PasswordCharW value reads back as this 0.
    char16_t FPasswordChar = 0;
    std::unique_ptr<TUniStringList> FList = std::make_unique<TUniStringList>();
};

namespace {

class UniLayouts : public testing::Test {
protected:
    // Registered once per suite so ReadComponentLayoutText can build the class named in the layout
    // text.
    static void SetUpTestSuite() { RegisterClass<TUniTestControl>(); }
    // RuntimeUTFStreaming is global, so it is put back even when a test fails after clearing it.
    void TearDown() override { RuntimeUTFStreaming = true; }

    static std::unique_ptr<TUniTestControl> Read(const std::string& text)
    {
        auto control = std::make_unique<TUniTestControl>(nullptr);
        ReadComponentLayoutText(text, control.get());
        return control;
    }
};

// ASCII values get no twin, and the hint is STORED false, so its non-ASCII text writes neither
// itself nor a twin.
TEST_F(UniLayouts, PlainTextHasNoTwins)
{
    TUniTestControl c(nullptr);
    c.SetName("C");
    c.SetCaption(u"Plain");
    c.SetHint(u"\u00E9 not stored");
    c.GetList()->Add(u"ascii");
    EXPECT_EQ(WriteComponentLayoutText(&c), "object C: TUniTestControl\n"
                                            "  Caption = 'Plain'\n"
                                            "  List.Strings = (\n"
                                            "    'ascii')\n"
                                            "end\n");
}

// Each non-ASCII value gets its twin; lines are found with find, so the 8-bit lines around them
// are not pinned. Rewriting what was read gives the same text, so reading and writing agree.
TEST_F(UniLayouts, WideTextsGetTheirTwinsAndReadBack)
{
    TUniTestControl c(nullptr);
    c.SetName("C");
    c.SetCaption(u"\u00E9");
    c.SetPasswordChar(u'\u2022');
    c.GetList()->Add(u"a");
    c.GetList()->Add(u"\u4E2D");
    const std::string text = WriteComponentLayoutText(&c);
    EXPECT_NE(text.find("  Caption_UTF7 = '+AOk'\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  PasswordCharW = '\xE2\x80\xA2'\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  List.WideStrings_UTF7 = (\n    'a'\n    '+Ti0')\n"), std::string::npos) << text;

    auto back = Read(text);
    EXPECT_EQ(back->GetCaption(), u"\u00E9");
    EXPECT_EQ(back->GetPasswordChar(), u'\u2022');
    EXPECT_EQ(back->GetList()->Text(), u"a\r\n\u4E2D\r\n");
    EXPECT_EQ(WriteComponentLayoutText(back.get()), text);
}

// The 8-bit properties hold '?' for lost characters, and the twins that follow replace them.
TEST_F(UniLayouts, TwinsRepairAnEightBitLayout)
{
    const std::string layout = "object C: TUniTestControl\n"
                               "  Caption = '?'\n"
                               "  Caption_UTF7 = '+AOk-t+AOk-'\n"
                               "  List.Strings = ('?' 'b')\n"
                               "  List.WideStrings_UTF7 = ('+Ti0-' 'b')\n"
                               "  PasswordChar_UTF7 = '+ICI-'\n"
                               "end\n";
    auto c = Read(layout);
    EXPECT_EQ(c->GetCaption(), u"\u00E9t\u00E9");
    EXPECT_EQ(c->GetList()->Text(), u"\u4E2D\r\nb\r\n");
    EXPECT_EQ(c->GetPasswordChar(), u'\u2022');

    // Without streaming at run time the twins are read and dropped, except
    // the character's.
    RuntimeUTFStreaming = false;
    c = Read(layout);
    EXPECT_EQ(c->GetCaption(), u"?");
    EXPECT_EQ(c->GetList()->Text(), u"?\r\nb\r\n");
    EXPECT_EQ(c->GetPasswordChar(), u'\u2022');
}

// A W twin carries UTF-8 text, and the WideStrings list has no twin of its own.
TEST_F(UniLayouts, UTF8TwinsAndTheWideStringsList)
{
    auto c = Read("object C: TUniTestControl\n"
                  "  CaptionW = '\xC3\xA9'\n"
                  "  List.WideStrings = ('x' 'y')\n"
                  "end\n");
    EXPECT_EQ(c->GetCaption(), u"\u00E9");
    EXPECT_EQ(c->GetList()->Text(), u"x\r\ny\r\n");

    // The UTF-8 list fills an empty list even when streaming is not allowed...
    RuntimeUTFStreaming = false;
    c = Read("object C: TUniTestControl\n"
             "  List.WideStringsW = ('\xE4\xB8\xAD')\n"
             "end\n");
    EXPECT_EQ(c->GetList()->Text(), u"\u4E2D\r\n");
    // ...but replaces nothing then.
    c = Read("object C: TUniTestControl\n"
             "  List.Strings = ('old')\n"
             "  List.WideStringsW = ('new')\n"
             "end\n");
    EXPECT_EQ(c->GetList()->Text(), u"old\r\n");
}

TEST_F(UniLayouts, WideCharacterValuesAreChecked)
{
    // An empty value reads as 0 and one character as itself; two characters or an integer raise
    // EReadError with "Invalid property value", and a bad UTF-7 value raises an Exception.
    EXPECT_EQ(Read("object C: TUniTestControl\n  PasswordCharW = ''\nend\n")->GetPasswordChar(), 0);
    EXPECT_EQ(Read("object C: TUniTestControl\n  PasswordCharW = '*'\nend\n")->GetPasswordChar(), u'*');
    for (const char* bad : {"  PasswordCharW = 'ab'\n", "  PasswordCharW = 5\n"}) {
        try {
            Read(std::string("object C: TUniTestControl\n") + bad + "end\n");
            ADD_FAILURE() << bad;
        } catch (const EReadError& e) {
            EXPECT_NE(e.Message.find("Invalid property value"), std::string::npos) << e.Message;
        }
    }
    EXPECT_THROW(Read("object C: TUniTestControl\n  Caption_UTF7 = '+'\nend\n"), Exception);
}

// Four values in different encodings: 8-bit bytes are taken as UTF-8, UTF-8 and wide strings read
// as they are, and an integer raises EReadError. The writer's scope ends before the stream is
// rewound, so it is done with the stream before the reader starts.
TEST(UTF8Values, EightBitBytesAreUTF8)
{
    TStringStream stream;
    {
        TWriter writer(&stream);
        writer.WriteString("\xC3\xA9");
        writer.WriteUTF8String("\xE4\xB8\xAD");
        writer.WriteWideString(u"\u00E9");
        writer.WriteInteger(1);
    }
    stream.SetPosition(0);
    TReader reader(&stream);
    EXPECT_EQ(ReadUTF8Value(&reader), u"\u00E9");
    EXPECT_EQ(ReadUTF8Value(&reader), u"\u4E2D");
    EXPECT_EQ(ReadUTF8Value(&reader), u"\u00E9");
    EXPECT_THROW(ReadUTF8Value(&reader), EReadError);
    EXPECT_FALSE(IsUTFStreamingAllowed(&reader)); // a reader without an owner
    // Plain text means ASCII, space and '~' included; é is not plain.
    EXPECT_TRUE(IsPlainText(u"abc ~"));
    EXPECT_FALSE(IsPlainText(u"\u00E9"));
}

TEST(ComponentHelpers, SortedByComponentAndGoneWithIt)
{
    TComponentList helpers;
    std::vector<std::unique_ptr<TComponent>> components;
    for (int i = 0; i < 5; ++i)
        components.push_back(std::make_unique<TComponent>(nullptr));
    for (auto& c : components)
        new TWideComponentHelper(c.get(), &helpers);
    ASSERT_EQ(helpers.Count(), 5);
    for (int i = 1; i < helpers.Count(); ++i)
        EXPECT_LT(static_cast<TWideComponentHelper*>(helpers.Items(i - 1))->Component(),
                  static_cast<TWideComponentHelper*>(helpers.Items(i))->Component());
    for (auto& c : components)
        EXPECT_EQ(FindWideComponentHelper(&helpers, c.get())->Component(), c.get());
    TComponent stranger(nullptr);
    EXPECT_EQ(FindWideComponentHelper(&helpers, &stranger), nullptr);

    components[2].reset();
    EXPECT_EQ(helpers.Count(), 4);
    for (size_t i : {0u, 1u, 3u, 4u})
        EXPECT_NE(FindWideComponentHelper(&helpers, components[i].get()), nullptr);

    try {
        // Built without a list, a helper raises EUniInternalError with the message checked below.
        TWideComponentHelper wrong(nullptr);
        ADD_FAILURE();
    } catch (const EUniInternalError& e) {
        EXPECT_EQ(e.Message, "UNI Internal Error: TWideComponentHelper.Create should never be encountered.");
    }
}

TEST(FindSortedList, BinarySearchWithInsertPosition)
{
    TList list;
    int values[] = {10, 20, 30};
    for (int& v : values)
        list.Add(&v);
    // Negative, zero or positive as the item is below, equal to or above the target.
    auto compare = [](void* item, void* target) {
        return *static_cast<int*>(item) - *static_cast<int*>(target);
    };
    int index = -1;
    int twenty = 20, five = 5, twentyFive = 25, forty = 40;
    // A hit returns true with the match's index; a miss returns false with the insert position: 5
    // goes to 0, 25 to 2 and 40 to 3, the count.
    EXPECT_TRUE(FindSortedListByTarget(&list, compare, &twenty, index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(FindSortedListByTarget(&list, compare, &five, index));
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(FindSortedListByTarget(&list, compare, &twentyFive, index));
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(FindSortedListByTarget(&list, compare, &forty, index));
    EXPECT_EQ(index, 3);
}

TEST(SyncedWideStrings, FollowTheEightBitProperty)
{
    WideString wide = u"\u00E9\u4E2D";
    // The stored wide text is kept while its 8-bit form matches the property; when the property
    // differs, as "x" does, the wide text is replaced by it.
    EXPECT_EQ(GetSyncedWideString(wide, "\xE9?"), u"\u00E9\u4E2D");
    EXPECT_EQ(GetSyncedWideString(wide, "x"), u"x"); // changed behind its back
    EXPECT_EQ(wide, u"x");

    AnsiString ansi = "\xE9?";
    std::vector<AnsiString> calls;
    auto setAnsi = [&](const AnsiString& v) {
        calls.push_back(v);
        ansi = v;
    };
    wide = u"\u00E9\u4E2D";
    // The same 8-bit form: the property is emptied first so that it changes.
    SetSyncedWideString(u"\u00E9\u6587", wide, ansi, setAnsi);
    EXPECT_EQ(calls, (std::vector<AnsiString>{"", "\xE9?"}));
    EXPECT_EQ(wide, u"\u00E9\u6587");
    calls.clear();
    SetSyncedWideString(u"\u00E9\u6587", wide, ansi, setAnsi); // no change
    EXPECT_TRUE(calls.empty());
    SetSyncedWideString(u"plain", wide, ansi, setAnsi);
    EXPECT_EQ(calls, (std::vector<AnsiString>{"plain"}));
    EXPECT_FALSE(ClassIsRegistered(u"{00000000-0000-0000-0000-000000000000}"));
}

} // namespace

#include "UniFilerTest.moc"
