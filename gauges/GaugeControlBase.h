#pragma once
// What the graphic and the windowed gauge bases add alike to their class
// library base: the library's version, an update bracket that holds redraws
// back, the redraw every setter ends with (UpdateControlCanvas) and four
// notices (mouse enter and leave, font and text changed).
#include "gauges/GaugeTypes.h"
#include "platform/gui/controls/Control.h"
#include "platform/gui/controls/WinControl.h"
#include "platform/gui/graphics/Canvas.h"

template <class Base> class TGaugeControlBase : public Base {
public:
    explicit TGaugeControlBase(TComponent* AOwner) : Base(AOwner) {}

    AnsiString GetVersion() const { return Version; }
    void SetVersion(const AnsiString& Value) { Version = Value; }

    bool Designing() const { return this->ComponentState & csDesigning; }
    bool Loading() const { return this->ComponentState & csLoading; }
    // Redraws wait until the outermost EndUpdate.
    void BeginUpdate() { ++UpdateCount; }
    void EndUpdate()
    {
        --UpdateCount;
        UpdateControlCanvas();
    }
    int GetUpdateCount() const { return UpdateCount; }
    // Repaints now unless loading or inside an update bracket.
    virtual void UpdateControlCanvas()
    {
        if (!Loading() && UpdateCount == 0)
            this->Repaint();
    }

    using TControl::OnMouseEnter;
    using TControl::OnMouseLeave;
    TNotifyEvent OnFontChanged;
    TNotifyEvent OnTextChanged;

protected:
    void Dispatch(TMessage& Message) override
    {
        switch (Message.Msg) {
        case CM_MOUSEENTER:
        case CM_MOUSELEAVE:
            // The parent hears of it as from the class library; the control's
            // own event goes through the overridable operation.
            if (TWinControl* parent = this->GetParent())
                parent->Perform(Message.Msg, 0, Message.LParam ? Message.LParam : LPARAM(this));
            if (Message.LParam == 0) {
                if (Message.Msg == CM_MOUSEENTER)
                    MouseEnter();
                else
                    MouseLeave();
            }
            return;
        case CM_FONTCHANGED:
            Base::Dispatch(Message);
            FontChanged();
            return;
        case CM_TEXTCHANGED:
            Base::Dispatch(Message);
            TextChanged();
            return;
        default:
            Base::Dispatch(Message);
        }
    }
    // Fills the client area with Color on the control's canvas.
    void ClearClientCanvas()
    {
        TCanvas* c = this->GetCanvas();
        c->Brush->SetStyle(bsSolid);
        c->Brush->SetColor(this->Color);
        c->FillRect(this->GetClientRect());
    }
    virtual void MouseEnter() { Fire(OnMouseEnter); }
    virtual void MouseLeave() { Fire(OnMouseLeave); }
    virtual void FontChanged() { Fire(OnFontChanged); }
    virtual void TextChanged() { Fire(OnTextChanged); }

    AnsiString Version = GaugeLibraryVersion;
    int UpdateCount = 0;

private:
    void Fire(const TNotifyEvent& Event)
    {
        if (Event)
            Event(this);
    }
};
