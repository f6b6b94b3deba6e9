// Window text through ANSI and Unicode windows, re-created windows, and the
// chain of window procedures.
#include "tests/platform/gui/GuiTestSupport.h"

#include "platform/gui/forms/Form.h"
#include "platform/gui/graphics/AnsiText.h"
#include "platform/gui/stdctrls/Edit.h"
#include "platform/os/CodePages.h"

#include <QLineEdit>

#include <memory>

namespace {

using guitest::GuiTest;

// An edit whose window is a Unicode window, as the Unicode widget layer
// makes them: same class, registered with the wide call.
class TUnicodeEdit : public TEdit {
public:
    using TEdit::TEdit;

protected:
    // Copies the class information the ANSI class was registered with, registers it again under a
    // derived name with RegisterClassW so its windows are Unicode, and creates the window with the
    // 8-bit caption converted to wide text, storing the result in FHandle.
    void CreateWindowHandle(const TCreateParams& Params) override
    {
        WNDCLASS wc;
        // ASSERT_TRUE returns from this void method on failure, leaving FHandle unset.
        ASSERT_TRUE(GetClassInfo(Params.WinClassName, &wc));
        // A separate class name keeps the wide registration apart from the ANSI class it was
        // copied from.
        wc.lpszClassName = Params.WinClassName + ".UnicodeClass";
        RegisterClassW(wc);
        FHandle =
            CreateWindowExW(Params.ExStyle, wc.lpszClassName, AnsiToWide(Params.Caption).c_str(),
                            Params.Style, Params.X, Params.Y, Params.Width, Params.Height, Params.WndParent);
    }
};

// Each test gets a 300 by 200 form; edits from Make get that form as owner and parent.
class WindowTextTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(0, 0, 300, 200);
    }
    template <class T> T* Make()
    {
        auto* edit = new T(Form.get());
        edit->SetParent(Form.get());
        edit->SetBounds(10, 10, 200, 24);
        // Forcing the handle lets tests call WindowHandle and read the Qt widget right away.
        edit->HandleNeeded();
        return edit;
    }
    // Records the wParam of each WM_CHAR the edit's window procedure sees.
    static void RecordChars(TEdit* edit, std::vector<WPARAM>& into)
    {
        // The previous method is captured by value so every message still goes on to it after
        // WindowProc is replaced.
        TWndMethod old = edit->WindowProc;
        edit->WindowProc = [old, &into](TMessage& m) {
            if (m.Msg == WM_CHAR)
                into.push_back(m.WParam);
            old(m);
        };
    }
    static QString WidgetText(TWinControl* control)
    {
        // A control whose widget is not a QLineEdit yields a placeholder text, so the comparison
        // fails instead of dereferencing null.
        auto* line = qobject_cast<QLineEdit*>(WidgetOf(control->WindowHandle()));
        return line ? line->text() : QString("<no edit line>");
    }
    std::unique_ptr<TForm> Form;
};

// The same wide text goes into both kinds of window: the ANSI one stores it through the code page,
// where ß fits and the Chinese character becomes '?', while the Unicode one keeps it whole. Both
// give the same 8-bit text.
TEST_F(WindowTextTest, ACharacterOutsideTheCodePageIsAQuestionMarkInAnAnsiWindowAndKeptInAUnicodeOne)
{
    const WideString text = u"Stra\u00DFe \u4E2D";
    struct Row {
        const char* Kind;
        TEdit* Edit;
        WideString WindowText;
    };
    const Row rows[] = {
        {"ANSI", Make<TEdit>(), u"Stra\u00DFe ?"},
        {"Unicode", Make<TUnicodeEdit>(), text},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Kind);
        const HWND h = row.Edit->WindowHandle();
        EXPECT_EQ(IsWindowUnicode(h), std::string(row.Kind) == "Unicode");
        SetWindowTextW(h, text.c_str());
        EXPECT_EQ(GetWindowTextWide(h), row.WindowText);
        EXPECT_EQ(WidgetText(row.Edit), WideToQString(row.WindowText));
        // The class library's 8-bit text holds what the code page can.
        EXPECT_EQ(row.Edit->GetText(), "Stra\xDF"
                                       "e ?");
        EXPECT_EQ(GetWindowTextAnsi(h), "Stra\xDF"
                                        "e ?");
    }
}

TEST_F(WindowTextTest, TheEightBitTextReachesBothKindsOfWindowThroughTheCodePage)
{
    // Both kinds of window must show the 8-bit text as wide text through the code page, and return
    // it unchanged.
    for (TEdit* edit : {static_cast<TEdit*>(Make<TEdit>()), static_cast<TEdit*>(Make<TUnicodeEdit>())}) {
        // 0x80 is the euro sign in Windows-1252.
        edit->SetText("Price \x80"
                      "5");
        EXPECT_EQ(GetWindowTextWide(edit->WindowHandle()), u"Price \u20AC5");
        EXPECT_EQ(WidgetText(edit), QString::fromUtf8("Price €5"));
        EXPECT_EQ(edit->GetText(), "Price \x80"
                                   "5");
    }
}

TEST_F(WindowTextTest, RecreateWndMakesANewWindowAndKeepsTheText)
{
    Form->Show();
    TEdit* edit = Make<TEdit>();
    edit->SetText("Keep \x80 me");
    edit->SetMaxLength(20);
    const HWND before = edit->WindowHandle();
    // Re-creation destroys the old window and makes a new one; the text and MaxLength must be
    // carried across to it.
    edit->RecreateWnd();
    ASSERT_TRUE(edit->HandleAllocated());
    EXPECT_NE(edit->WindowHandle(), before);
    EXPECT_FALSE(IsWindow(before));
    EXPECT_EQ(edit->GetText(), "Keep \x80 me");
    EXPECT_EQ(WidgetText(edit), QString::fromUtf8("Keep € me"));
    auto* line = qobject_cast<QLineEdit*>(WidgetOf(edit->WindowHandle()));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->maxLength(), 20);
}

// Text set before the handle exists is held by the control and put into the window when the window
// is created.
TEST_F(WindowTextTest, TextSetBeforeTheWindowExistsArrivesInIt)
{
    auto* edit = new TEdit(Form.get());
    edit->SetParent(Form.get());
    edit->SetText("early");
    EXPECT_FALSE(edit->HandleAllocated());
    EXPECT_EQ(edit->GetText(), "early");
    edit->HandleNeeded();
    EXPECT_EQ(GetWindowTextAnsi(edit->WindowHandle()), "early");
    EXPECT_EQ(WidgetText(edit), "early");
}

// Each buffer size is tried in both character sets; the count returned excludes the null, and any
// text that does not fit is cut.
TEST_F(WindowTextTest, GetTextCutsToTheBufferInTheCallersCharacterSet)
{
    TUnicodeEdit* edit = Make<TUnicodeEdit>();
    SetWindowTextW(edit->WindowHandle(), u"\u4E2D\u6587abc");
    const HWND h = edit->WindowHandle();
    struct Row {
        int Size;
        const char* Ansi;
        const char16_t* Wide;
    };
    // Size 1 holds only the null, giving "" and 0; size 3 holds two characters and the null, which
    // are two '?' in ANSI because neither Chinese character is in the code page; size 6 and larger
    // hold all five.
    const Row rows[] = {{1, "", u""},
                        {3, "??", u"\u4E2D\u6587"},
                        {6, "??abc", u"\u4E2D\u6587abc"},
                        {99, "??abc", u"\u4E2D\u6587abc"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Size);
        std::string a(size_t(row.Size), 'x');
        EXPECT_EQ(GetWindowTextA(h, a.data(), row.Size), int(std::strlen(row.Ansi)));
        EXPECT_STREQ(a.c_str(), row.Ansi);
        std::u16string w(size_t(row.Size), u'x');
        EXPECT_EQ(GetWindowTextW(h, w.data(), row.Size), int(std::u16string(row.Wide).size()));
        EXPECT_EQ(std::u16string(w.c_str()), row.Wide);
    }
    EXPECT_EQ(GetWindowTextLengthA(h), 5);
    EXPECT_EQ(GetWindowTextLengthW(h), 5);
}

TEST_F(WindowTextTest, AProcedurePutInFrontOfTheChainSeesMessagesAndPassesThemOn)
{
    TEdit* edit = Make<TEdit>();
    const HWND h = edit->WindowHandle();
    std::vector<std::string> seen;
    // Declared before the call so the lambda, which captures it by reference, reads the previous
    // procedure once SetWindowProc has returned it.
    WNDPROC previous;
    previous = SetWindowProc(h, [&](HWND w, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
        if (msg == WM_SETTEXT)
            seen.push_back(reinterpret_cast<const char*>(lp));
        return CallWindowProc(previous, w, msg, wp, lp);
    });
    SetWindowTextA(h, "through the chain");
    EXPECT_EQ(seen, std::vector<std::string>{"through the chain"});
    EXPECT_EQ(edit->GetText(), "through the chain");
    // The control's own Perform does not pass through the window's chain.
    edit->SetText("performed");
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(GetWindowTextAnsi(h), "performed");
    // Restores the previous procedure so the lambda, which refers to this test's locals, is never
    // called after the test returns.
    SetWindowProc(h, previous);
}

TEST_F(WindowTextTest, TheControlsWindowProcSeesMessagesFromTheWindowAndFromPerform)
{
    TEdit* edit = Make<TEdit>();
    std::vector<UINT> seen;
    TWndMethod old = edit->WindowProc;
    edit->WindowProc = [&](TMessage& m) {
        if (m.Msg == WM_USER + 5 || m.Msg == WM_SETTEXT)
            seen.push_back(m.Msg);
        old(m);
    };
    // Perform and SendMessageA deliver at once; the posted message arrives only when the queue is
    // pumped, hence the wait for the third entry.
    edit->Perform(WM_USER + 5, 0, 0);
    SendMessageA(edit->WindowHandle(), WM_SETTEXT, 0, LPARAM("x"));
    PostMessage(edit->WindowHandle(), WM_USER + 5, 0, 0);
    ASSERT_TRUE(guitest::PumpUntil([&] { return seen.size() == 3; }));
    EXPECT_EQ(seen, (std::vector<UINT>{WM_USER + 5, WM_SETTEXT, WM_USER + 5}));
    // Restored because the lambda refers to this test's local vector.
    edit->WindowProc = old;
}

TEST_F(WindowTextTest, ACharacterMessageIsConvertedForAnAnsiWindow)
{
    TEdit* ansi = Make<TEdit>();
    TUnicodeEdit* wide = Make<TUnicodeEdit>();
    std::vector<WPARAM> ansiChars, wideChars;
    RecordChars(ansi, ansiChars);
    RecordChars(wide, wideChars);
    // 'a' is the same in both; in the code page the euro sign is 0x80, and the Chinese character,
    // which is not in it, becomes '?' for the ANSI window.
    for (char16_t c : {u'a', u'\u20AC', u'\u4E2D'}) {
        SendMessageW(ansi->WindowHandle(), WM_CHAR, c, 1);
        SendMessageW(wide->WindowHandle(), WM_CHAR, c, 1);
    }
    EXPECT_EQ(ansiChars, (std::vector<WPARAM>{'a', 0x80, '?'}));
    EXPECT_EQ(wideChars, (std::vector<WPARAM>{u'a', 0x20AC, 0x4E2D}));
    EXPECT_EQ(WidgetText(ansi), QString::fromUtf8("a€?"));
}

// Under a double-byte code page a character crosses between the character
// sets whole, as on Windows: to an ANSI window as its lead and then its
// trail byte (from the input method one WM_IME_CHAR with the lead byte high,
// which the window's default procedure types as the two), and from an ANSI
// caller to a Unicode window as one character once its trail byte came.
TEST_F(WindowTextTest, ADoubleByteCharacterCrossesBetweenCharacterSetsWhole)
{
    // Page 932 here encodes "漢" as 8A BF and "字" as 8E 9A.
    ASSERT_TRUE(SetAnsiCodePageForTesting(932));
    TEdit* ansi = Make<TEdit>();
    TUnicodeEdit* wide = Make<TUnicodeEdit>();
    std::vector<WPARAM> ansiChars, wideChars;
    RecordChars(ansi, ansiChars);
    RecordChars(wide, wideChars);
    // "漢" (8A BF) typed, "字" (8E 9A) composed.
    SendMessageW(ansi->WindowHandle(), WM_CHAR, 0x6F22, 1);
    // One WM_IME_CHAR to the ANSI window arrives as two WM_CHAR messages, 0x8E and then 0x9A.
    SendMessageW(ansi->WindowHandle(), WM_IME_CHAR, 0x5B57, 1);
    // The lead byte alone gives the Unicode window nothing; one WM_CHAR with 0x6F22 comes only
    // after the trail byte 0xBF.
    SendMessageA(wide->WindowHandle(), WM_CHAR, 0x8A, 1);
    SendMessageA(wide->WindowHandle(), WM_CHAR, 0xBF, 1);
    // The lead byte 0x8E sits in the high byte, so this one message becomes the single character
    // 0x5B57.
    SendMessageA(wide->WindowHandle(), WM_IME_CHAR, 0x8E9A, 1);
    SetAnsiCodePageForTesting(0);
    EXPECT_EQ(ansiChars, (std::vector<WPARAM>{0x8A, 0xBF, 0x8E, 0x9A}));
    EXPECT_EQ(wideChars, (std::vector<WPARAM>{0x6F22, 0x5B57}));
    EXPECT_EQ(WidgetText(ansi), QString::fromUtf8("漢字"));
}

} // namespace
