#pragma once
// What the object dialog tests share: the dialogs made once per test as the
// program makes them at start, actions run from inside a modal loop, and the
// controls' windows for real clicks.
#include "tests/platform/gui/GuiTestSupport.h"

#include "app/dialogs/ObjectDialogs.h"
#include "link/PrinterSelection.h"
#include "localisation/MessageTexts.h"
#include "platform/gui/controls/WinControl.h"
#include "platform/gui/forms/Form.h"
#include "platform/gui/stdctrls/ComboBox.h"
#include "platform/gui/windows/WindowObject.h"
#include "platform/os/CodePages.h"
#include "platform/rtl/Conversions.h"
#include "widgets/controls/UniEdit.h"
#include "widgets/controls/UniStdCtrls.h"

#include <QComboBox>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace dialogtest {

inline QWidget* WidgetOfControl(TWinControl* control)
{
    return WidgetOf(control->Handle());
}

// A user's click on a button (or any windowed control).
inline void ClickControl(TWinControl* control)
{
    guitest::Click(WidgetOfControl(control));
}

// A user's pick of an item from a drop-down list.
inline void PickItem(TCustomComboBox* combo, int index)
{
    auto* view = qobject_cast<QComboBox*>(WidgetOfControl(combo));
    ASSERT_NE(view, nullptr);
    view->setCurrentIndex(index);
}

// A user's click on a control without a window of its own (a speed button).
inline void ClickGraphicControl(TControl* control)
{
    const TPoint at = control->ClientToScreen(TPoint(control->GetWidth() / 2, control->GetHeight() / 2));
    QWidget* client = ClientWidgetOf(control->GetParent()->Handle());
    guitest::Click(client, client->mapFromGlobal(QPoint(at.X, at.Y)));
}

// Runs `action` once the form is on the screen, from inside its modal loop.
inline void WhenShown(TCustomForm* form, std::function<void()> action)
{
    auto* timer = new QTimer;
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, timer, [form, timer, action] {
        if (!form->GetShowing())
            return;
        timer->stop();
        timer->deleteLater();
        action();
    });
    timer->start();
}

template <class T> T* Find(TComponent* owner, const AnsiString& name)
{
    T* found = qobject_cast<T*>(owner->FindComponent(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// The English text of a message table entry, as 8-bit text.
inline std::string Message(int entry)
{
    return WideToAnsi(MessageTexts[size_t(entry)]);
}

// Once the dialog is shown modally: runs `fill`, presses `ok` and, when
// the dialog is still open after that (a refusal), Cancel; tells whether
// OK left the dialog open.
inline void WhenOpen(TCustomForm* form, TWinControl* ok, TWinControl* cancel, std::function<void()> fill,
                     bool* stayedOpen = nullptr)
{
    WhenShown(form, [=] {
        fill();
        ClickControl(ok);
        guitest::Settle();
        const bool open = form->GetShowing() && form->GetModalResult() == 0;
        if (stayedOpen)
            *stayedOpen = open;
        if (open)
            ClickControl(cancel);
    });
}
// The same around a ShowModal of the test's own; returns the modal result.
inline int RunDialog(TCustomForm* form, TWinControl* ok, TWinControl* cancel, std::function<void()> fill,
                     bool* stayedOpen = nullptr)
{
    WhenOpen(form, ok, cancel, std::move(fill), stayedOpen);
    return form->ShowModal();
}

// The texts of message boxes, as 8-bit text.
inline std::vector<std::string> TextsOf(const std::vector<TMessageBoxRequest>& boxes)
{
    std::vector<std::string> texts;
    for (const TMessageBoxRequest& box : boxes)
        texts.push_back(WideToAnsi(box.Text));
    return texts;
}

// Variable contents of each page, and a field width in characters that
// holds them though their bytes may be more.
struct TVariableContentCase {
    UINT Page;
    const char16_t* Content;
    int Width;
};
inline const TVariableContentCase VariableContentCases[] = {
    {1250, u"\u017Dlu\u0165", 4},                 // Žluť
    {1251, u"\u0413\u043E\u0434\u0435\u043D", 6}, // Годен
    {1252, u"\u20ACuro", 4},                      // €uro
    {932, u"\u8868\u793A\u30BD", 3},              // 表示ソ
    {936, u"\u4E57\u5BA2", 3},                    // 乗客
    {949, u"\uC720\uD1B5\uAE30\uD55C", 4},        // 유통기한
    {950, u"\u8A31\u529F", 2},                    // 許功
};

class DialogTest : public guitest::GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        LoadEnglishMessageTexts();
        SavedClass = PrinterModelClass;
        SavedFavourite = CurrentFavourite;
        PrinterModelClass = 1;
        Owner = new TComponent(nullptr);
        CreateObjectDialogs(Owner);
    }
    void TearDown() override
    {
        delete Owner;
        PrinterModelClass = SavedClass;
        CurrentFavourite = SavedFavourite;
        GuiTest::TearDown();
    }
    std::vector<std::string> BoxTexts() const { return TextsOf(Boxes); }
    TComponent* Owner = nullptr;

private:
    int SavedClass = 0;
    WideString SavedFavourite;
};

} // namespace dialogtest
