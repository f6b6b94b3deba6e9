#pragma once
// A label window of 1500 by 1000 tenths of a millimetre inside an MDI frame
// shown on the screen, as the label benchmarks draw on it. The benchmark adds
// its objects, then calls Finish.
#include "label/FormLabel.h"
#include "label/LabelDrawing.h"
#include "platform/gui/forms/Application.h"

struct TBenchLabelWindow {
    TBenchLabelWindow()
    {
        Application->Initialize();
        Frame = new TForm(Application);
        Frame->SetFormStyle(fsMDIForm);
        Frame->SetBounds(0, 0, 1000, 800);
        Application->MainForm = Frame;
        Frame->Show();
        Label = NewForm<TFormLabel>(Application);
        Label->Show();
        Label->LabelWidth = 1500;
        Label->LabelHeight = 1000;
    }
    ~TBenchLabelWindow()
    {
        Application->MainForm = nullptr;
        delete Frame;
    }
    TBenchLabelWindow(const TBenchLabelWindow&) = delete;
    TBenchLabelWindow& operator=(const TBenchLabelWindow&) = delete;

    // Sizes the window to the objects added and paints it.
    void Finish()
    {
        ResizeLabel(Label);
        Label->Repaint();
    }

    TForm* Frame;
    TFormLabel* Label;
};
