#pragma once
// What the label window tests share: a multiple-document frame for the label
// windows to live in, a host that records what the windows ask of the main
// window, and helpers to make and close label windows.
#include "tests/platform/gui/GuiTestSupport.h"

#include "label/FormLabel.h"
#include "label/LabelHost.h"

#include <string>
#include <vector>

namespace labeltest {

struct RecordingHost : TLabelHost {
    void EnableLabelTools() override { Calls.push_back("EnableLabelTools"); }
    void DisableLabelTools() override { Calls.push_back("DisableLabelTools"); }
    void EnableNextLabel(bool enabled) override
    {
        Calls.push_back(enabled ? "EnableNextLabel" : "DisableNextLabel");
    }
    void SelectPrinter(const WideString& favourite) override
    {
        Calls.push_back("SelectPrinter " + UTF8Encode(favourite));
    }
    void SaveActiveLabel() override
    {
        Calls.push_back("Save");
        if (SaveSucceeds && ActiveLabel)
            ActiveLabel->LabelModified = 0;
    }
    void ClearClosingFlag() override { Calls.push_back("ClearClosingFlag"); }
    void RemoveOpenFile(const WideString& fileName) override
    {
        Calls.push_back("RemoveOpenFile " + UTF8Encode(fileName));
    }
    void ShowObjectInfo(int type, int, int, float, float, float, float, float) override
    {
        Calls.push_back("ShowObjectInfo " + std::to_string(type));
    }
    bool GridOn() override { return Grid; }
    int GridSizeIndex() override { return GridSize; }
    bool BlackAroundLabel() override { return BlackBox; }
    bool ShowFieldBorders() override { return FieldBorders; }

    std::vector<std::string> Calls;
    bool SaveSucceeds = true;
    bool Grid = false;
    int GridSize = 1;
    bool BlackBox = true;
    bool FieldBorders = false;
};

class LabelWindowTest : public guitest::GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        SetLabelHost(&Host);
        Frame = new TForm(Application);
        Frame->SetFormStyle(fsMDIForm);
        Frame->SetBorderStyle(bsNone);
        Frame->SetBounds(0, 0, 900, 700);
        Application->MainForm = Frame;
        Frame->Show();
    }
    void TearDown() override
    {
        Application->MainForm = nullptr;
        delete Frame;
        SetLabelHost(nullptr);
        ActiveLabel = nullptr;
        OpenLabelCount = 0;
        GuiTest::TearDown();
    }
    // A new label window, shown and active, as the main window makes one.
    TFormLabel* NewLabel()
    {
        auto* label = NewForm<TFormLabel>(Application);
        label->Show();
        guitest::PumpUntil([&] { return ActiveLabel == label; });
        return label;
    }
    // Closes a label window and lets it go; false when it stayed open.
    bool CloseLabel(TFormLabel* label)
    {
        QPointer<QObject> alive(label);
        label->Close();
        guitest::Settle();
        return alive.isNull();
    }

    RecordingHost Host;
    TForm* Frame = nullptr;
};

} // namespace labeltest
