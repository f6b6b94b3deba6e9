// Wide text in the one-line edit and the memo: selections counted in wide
// characters, the wide password character beside the 8-bit one, and memo
// lines read, replaced, inserted and deleted through the Unicode window.
#include "tests/widgets/controls/UniTestSupport.h"

#include "platform/gui/stdctrls/Edit.h"
#include "platform/gui/windows/WindowObject.h"
#include "platform/rtl/Conversions.h"
#include "widgets/controls/UniEdit.h"
#include "widgets/core/UniApiDraw.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>

#include <vector>

namespace {

using namespace unitest;

std::vector<WideString> LinesOf(TUniMemo* Memo)
{
    std::vector<WideString> lines;
    for (int i = 0; i < Memo->GetLines()->GetCount(); ++i)
        lines.push_back(Memo->GetLines()->Get(i));
    return lines;
}

TEST_F(UniTest, SelectionIsCountedInWideCharactersAndSelTextIsWide)
{
    auto* edit = Make<TUniEdit>();
    edit->SetText(u"ab\u4E2D\u6587cd");
    edit->SetSelStart(2);
    edit->SetSelLength(2);
    EXPECT_EQ(edit->GetSelText(), u"\u4E2D\u6587");
    edit->SetSelText(u"\u20AC");
    EXPECT_EQ(edit->GetText(), u"ab\u20ACcd");
    EXPECT_EQ(edit->GetSelStart(), 3);
    EXPECT_EQ(edit->GetSelLength(), 0);
}

// A window's text set through the wide call: whole in a Unicode window, as
// the code page holds it in an 8-bit one, and refused for a window that is gone.
TEST_F(UniTest, WindowTextSetWideReachesUnicodeWindowsWhole)
{
    const WideString text = u"Stra\u00DFe \u4E2D \U0001F600";
    auto* wide = Make<TUniEdit>();
    ASSERT_TRUE(Uni_SetWindowTextW(wide->Handle(), text.c_str()));
    EXPECT_EQ(GetWindowTextWide(wide->Handle()), text);
    EXPECT_EQ(wide->GetText(), text);

    auto* narrow = Make<TEdit>();
    ASSERT_TRUE(Uni_SetWindowTextW(narrow->Handle(), text.c_str()));
    EXPECT_EQ(narrow->GetText(), "Stra\xDF"
                                 "e ? ?");

    ASSERT_TRUE(Uni_SetWindowTextW(wide->Handle(), nullptr));
    EXPECT_EQ(wide->GetText(), u"");
    EXPECT_FALSE(Uni_SetWindowTextW(nullptr, text.c_str()));
}

TEST_F(UniTest, AWidePasswordCharacterShowsWholeWhileTheEightBitOneReadsAStar)
{
    auto* edit = Make<TUniEdit>();
    edit->SetText(u"secret");
    edit->SetPasswordChar(u'\u25CF');
    EXPECT_EQ(edit->GetPasswordChar(), u'\u25CF');
    EXPECT_EQ(static_cast<TCustomEdit*>(edit)->GetPasswordChar(), '*');
    auto* line = qobject_cast<QLineEdit*>(WidgetOf(edit->Handle()));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->echoMode(), QLineEdit::Password);
    EXPECT_EQ(line->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, line), 0x25CF);
    // It survives a new window.
    edit->RecreateWnd();
    line = qobject_cast<QLineEdit*>(WidgetOf(edit->Handle()));
    EXPECT_EQ(line->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, line), 0x25CF);
    EXPECT_EQ(edit->GetText(), u"secret");
    // The 8-bit character set directly is what the wide getter returns then.
    static_cast<TCustomEdit*>(edit)->SetPasswordChar('#');
    EXPECT_EQ(edit->GetPasswordChar(), u'#');
    edit->SetPasswordChar(0);
    line = qobject_cast<QLineEdit*>(WidgetOf(edit->Handle()));
    EXPECT_EQ(line->echoMode(), QLineEdit::Normal);
}

TEST_F(UniTest, MemoLinesAreWideAndKeepTheirPlaceOnInsertPutAndDelete)
{
    auto* memo = Make<TUniMemo>(8, 8, 200, 120);
    TUniStrings* lines = memo->GetLines();
    lines->Add(u"\u4E2D one");
    lines->Add(u"two \u20AC");
    lines->Insert(0, u"zero");
    EXPECT_EQ(LinesOf(memo), (std::vector<WideString>{u"zero", u"\u4E2D one", u"two \u20AC"}));
    EXPECT_EQ(memo->GetText(), u"zero\r\n\u4E2D one\r\ntwo \u20AC\r\n");
    lines->Put(1, u"\u0416");
    lines->Delete(0);
    EXPECT_EQ(LinesOf(memo), (std::vector<WideString>{u"\u0416", u"two \u20AC"}));
    // Just past the last line appends after a non-empty last line.
    lines->Insert(2, u"end");
    EXPECT_EQ(LinesOf(memo), (std::vector<WideString>{u"\u0416", u"two \u20AC", u"end"}));
    // Text ending in a line break: the next line still lands after it.
    memo->SetText(u"a\r\n");
    lines->Add(u"b");
    EXPECT_EQ(memo->GetText(), u"a\r\nb\r\n");
    EXPECT_EQ(LinesOf(memo), (std::vector<WideString>{u"a", u"b"}));
    auto* plain = qobject_cast<QPlainTextEdit*>(WidgetOf(memo->Handle()));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->toPlainText(), Q(u"a\nb\n"));
}

TEST_F(UniTest, MemoTextGivenWithBareLineFeedsIsStoredWithCrLf)
{
    auto* memo = Make<TUniMemo>(8, 8, 200, 120);
    memo->GetLines()->SetTextStr(u"\u4E2D\nx\ny");
    EXPECT_EQ(memo->GetText(), u"\u4E2D\r\nx\r\ny");
    EXPECT_EQ(memo->GetLines()->GetCount(), 3);
    memo->GetLines()->Clear();
    EXPECT_EQ(memo->GetText(), u"");
    EXPECT_EQ(memo->GetLines()->GetCount(), 0);
}

TEST_F(UniTest, InputMethodTextArrivesWholeInAUnicodeEdit)
{
    auto* edit = Make<TUniEdit>();
    Form->Show();
    edit->SetFocus();
    std::vector<int> pressed;
    edit->OnKeyPress = [&](TObject*, char& key) { pressed.push_back(static_cast<unsigned char>(key)); };
    QInputMethodEvent composed;
    composed.setCommitString(QString::fromUtf8("\u4E2D\u00E9"));
    QApplication::sendEvent(WidgetOf(edit->Handle()), &composed);
    EXPECT_EQ(edit->GetText(), u"\u4E2D\u00E9");
    // 8-bit key handlers see 255 for the character beyond the code page.
    EXPECT_EQ(pressed, (std::vector<int>{255, 0xE9}));
}

} // namespace
