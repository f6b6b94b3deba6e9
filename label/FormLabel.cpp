/*
 * Runs one label window: its open count, activation, closing, title, object slots and rulers. The
 * constructor binds the ruler controls and wires the window's events. It also counts the window
 * in, enabling the label tools for the first window or the next-label command for later ones.
 * FormClose counts it out again. The destructor does the same only for a window freed without
 * closing. Objects live in a fixed table: AddObject fills the first free slot, DeleteObject frees
 * one, and SlotOf and ObjectOf accept a control only if its tag points back at it. PinRulers keeps
 * both rulers at the client edges after every alignment and resize.
 */
#include "label/FormLabel.h"

#include "label/LabelDrawing.h"
#include "label/LabelHost.h"
#include "label/MainWindowServices.h"
#include "label/ObjectControls.h"
#include "link/PrinterSelection.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "platform/gui/stdctrls/Image.h"
#include "platform/gui/stdctrls/Panel.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/ShownText.h"

#include <algorithm>

// These globals are shared by all label windows. ActiveLabel is set on activation and cleared on
// close or destruction.
TFormLabel* ActiveLabel = nullptr;
int OpenLabelCount = 0;

TFormLabel::TFormLabel(TComponent* AOwner) : TLabelFormBase(AOwner, "FormLabel")
{
    TTraceScope trace("Label startup");
    Bind(_PanelRulerLeft, "_PanelRulerLeft");
    Bind(_PanelRulerTop, "_PanelRulerTop");
    Bind(_PanelForceScroll, "_PanelForceScroll");
    Bind(_ImageVerticalRuler, "_ImageVerticalRuler");
    Bind(_ImageHorizontalRuler, "_ImageHorizontalRuler");
    OnCreate = [this](TObject* sender) { FormCreate(sender); };
    OnActivate = [this](TObject* sender) { FormActivate(sender); };
    OnDeactivate = [this](TObject* sender) { FormDeactivate(sender); };
    OnResize = [this](TObject* sender) { FormResize(sender); };
    OnPaint = [this](TObject* sender) { FormPaint(sender); };
    OnDblClick = [this](TObject* sender) { FormDblClick(sender); };
    OnCloseQuery = [this](TObject* sender, bool& canClose) { FormCloseQuery(sender, canClose); };
    OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };
    OnMouseDown = [this](TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
        FormMouseDown(sender, button, shift, x, y);
    };
    OnMouseMove = [this](TObject* sender, TShiftState shift, int x, int y) {
        FormMouseMove(sender, shift, x, y);
    };
    OnMouseUp = [this](TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
        FormMouseUp(sender, button, shift, x, y);
    };
    OnKeyDown = [this](TObject* sender, WORD& key, TShiftState shift) { FormKeyDown(sender, key, shift); };
    SetPopupMenu(LabelHost()->ObjectPopupMenu());

    // Each record gets this window as its owner, so its setters mark the label modified.
    for (ObjectProperties& object : Objects)
        object.SetOwner(this);
    // The first open window enables the label tools; any later one enables moving to the next
    // label.
    ++OpenLabelCount;
    if (OpenLabelCount == 1)
        LabelHost()->EnableLabelTools();
    else
        LabelHost()->EnableNextLabel(true);
    // Every object's Modified flag is cleared after setup, so a new window starts with no object
    // marked as changed.
    for (ObjectProperties& object : Objects)
        object.Modified = 0;
}

TFormLabel::~TFormLabel()
{
    // A window freed without being closed (the program ending) still counts out.
    if (!IsClosing && OpenLabelCount > 0)
        --OpenLabelCount;
    // Clears the global pointer so it cannot point at a freed window.
    if (ActiveLabel == this)
        ActiveLabel = nullptr;
    // The images are the window's components and go with it.
    for (ObjectProperties& object : Objects) {
        // The pointers are only cleared, not freed, because the window owns the images.
        object.Image = nullptr;
        object.SourceImage = nullptr;
    }
}

void TFormLabel::FormCreate(TObject*)
{
    ClearLabel();
}

void TFormLabel::ClearLabel()
{
    TTraceScope trace("Clear label");
    // Only used slots are reset, and ObjectCount is left unchanged.
    for (ObjectProperties& object : Objects)
        if (object.Image)
            object.ResetObject(true);
    CurrentImage = nullptr;
    FileName.clear();
}

void TFormLabel::FormActivate(TObject*)
{
    // A window on its way out is not the active label again.
    if (IsClosing)
        return;
    ActiveLabel = this;
    IsActive = 1;
    // Activation selects this label's printer before the label is resized and its object read-out
    // refreshed.
    SelectLabelPrinter();
    ResizeLabel(this);
    // The read-out tells of this label's current object, not the last one's.
    if (const ObjectProperties* current = CurrentImage ? ObjectOf(CurrentImage) : nullptr) {
        LabelHost()->ShowObjectInfo(current->GetType(), current->GetAngle(), current->GetSize(),
                                    current->GetLineWidth(), current->GetY(), current->GetX(),
                                    current->GetHeight(), current->GetWidth());
        LabelHost()->ShowLabelNote(TextBeyondLabelNote(*this, *current));
    } else {
        LabelHost()->ClearObjectInfo();
    }
}

void TFormLabel::SelectLabelPrinter()
{
    // The label's own favourite printer comes first, converted from the code page. Without it, the
    // current favourite is used, and with neither the printer stays as it is.
    if (!Favourite.empty())
        LabelHost()->SelectPrinter(AnsiToWide(Favourite));
    else if (!CurrentFavourite.empty())
        LabelHost()->SelectPrinter(CurrentFavourite);
}

void TFormLabel::FormDeactivate(TObject*)
{
    // Coordinates of -1, -1 take the pointer marks off the rulers.
    TrackPointer(this, -1, -1, PointerMarkColour, LastPointerY, LastPointerX);
    IsActive = 0;
}

void TFormLabel::FormResize(TObject*)
{
    TrackPointer(this, -1, -1, PointerMarkColour, LastPointerY, LastPointerX);
    // The client area changes with the window and its scroll bars: the
    // rulers reach to its edges again.
    PinRulers();
    Invalidate();
}

void TFormLabel::FormPaint(TObject*)
{
    DrawLabelOnForm(this);
}

void TFormLabel::FormDblClick(TObject*)
{
    BackgroundDoubleClick = 1;
}

void TFormLabel::FormCloseQuery(TObject*, bool& CanClose)
{
    // An unmodified label closes without asking.
    if (!LabelModified)
        return;
    // The question names the label: leaving the program asks it of each one.
    switch (LabelAskYesNoCancel(MessageText(TextSaveLabelNamed, {ShownText(TitleShown())}))) {
    case mrYes: {
        // Save works on the active label: this one, while it closes.
        TFormLabel* previous = ActiveLabel;
        // ActiveLabel is restored only if the save left it pointing at this window.
        ActiveLabel = this;
        LabelHost()->SaveActiveLabel();
        if (ActiveLabel == this)
            ActiveLabel = previous;
        // A save that failed or was cancelled keeps the window, and the changes, open.
        if (LabelModified) {
            // The window stays open and the host's closing flag is cleared.
            CanClose = false;
            LabelHost()->ClearClosingFlag();
        }
        break;
    }
    case mrNo:
        break;
    // Cancel or any other answer keeps the window open, clears the host's closing flag and
    // repaints the label.
    default:
        CanClose = false;
        LabelHost()->ClearClosingFlag();
        Invalidate();
        break;
    }
}

void TFormLabel::FormClose(TObject*, TCloseAction& Action)
{
    TTraceScope trace("Label Close");
    // caFree frees the window after it closes. IsClosing then stops FormActivate from making it
    // active again and stops the destructor from counting it out a second time.
    Action = caFree;
    IsClosing = 1;
    if (OpenLabelCount > 0)
        --OpenLabelCount;
    ActiveLabel = nullptr;
    LabelHost()->ClearObjectInfo();
    // With no windows left the label tools are disabled. With one left, the next-label command is
    // disabled.
    if (OpenLabelCount == 0)
        LabelHost()->DisableLabelTools();
    else if (OpenLabelCount == 1)
        LabelHost()->EnableNextLabel(false);
    // The file name is taken off the host's list of open files, even when it is empty for a new
    // label.
    LabelHost()->RemoveOpenFile(FileName);
}

WideString TFormLabel::TitleShown() const
{
    // ShownTitle is used only while Title still holds what GiveTitle stored. For example, if Title
    // is later changed to "Box", the caption shows "Box" widened from the code page.
    return !ShownTitle.empty() && ShownTitleSent == Title ? ShownTitle : AnsiToWide(Title);
}

void TFormLabel::GiveTitle(const WideString& title, const AnsiString& substitute)
{
    ShownTitle = title;
    // A title that the code page can hold is stored in its converted form. Otherwise the caller's
    // substitute is stored, and ShownTitle keeps the full text.
    ShownTitleSent = FirstCharacterOutsideCodePage(title).empty() ? WideToAnsi(title) : substitute;
    Title = ShownTitleSent;
}

void TFormLabel::UpdateCaption()
{
    // Title and name may come from a file: shown as outside text is.
    WideString caption = ShownText(TitleShown());
    if (!FileName.empty())
        caption += u"  (" + ShownText(FileName) + u")";
    SetFormCaption(this, caption);
}

int TFormLabel::AddObject(int dx, int dy, const ObjectProperties& source)
{
    // A full table returns -1 before any slot is touched. The scan also returns -1 if no free slot
    // turns up.
    if (ObjectCount >= MaxLabelObjects)
        return -1;
    for (int slot = 0; slot < MaxLabelObjects; ++slot) {
        ObjectProperties& target = Objects[size_t(slot)];
        if (target.Image)
            continue;
        ++ObjectCount;
        // The move goes through the setters after the controls are built, so the setters' clamping
        // applies to the shifted position.
        CreateObjectControls(this, target, source, slot);
        target.SetX(target.GetX() + float(dx));
        target.SetY(target.GetY() + float(dy));
        return slot;
    }
    return -1;
}

int TFormLabel::CreateImageObject(int orientation, int angle, float x, float y, float width, float height,
                                  int type, const AnsiString& font, int size, const AnsiString& text,
                                  uint8_t inverse, TImage* sourcePicture, float lineWidth, uint8_t selected,
                                  uint16_t barType, uint8_t readable, uint8_t textPosition, int barWidth,
                                  uint8_t locked, TObjectFontStyle fontStyle, uint16_t alignment,
                                  const WideString& unicodeText)
{
    TTraceScope trace("Create image object");
    ObjectProperties record;
    // Type and orientation first: they decide how the sizes are clamped.
    record.SetType(type);
    record.SetOrientation(orientation);
    record.SetAngle(angle);
    record.SetX(x);
    record.SetY(y);
    record.SetWidth(width);
    record.SetHeight(height);
    record.SetFont(font);
    record.SetSize(size);
    record.SetText(text);
    record.SetInverse(inverse);
    record.SetLineWidth(lineWidth);
    record.SetBarType(barType);
    record.SetReadable(readable);
    record.SetTextPosition(textPosition);
    record.SetBarWidth(barWidth);
    record.SetFontStyle(fontStyle);
    record.SetAlignment(alignment);
    record.SetUnicodeText(unicodeText);
    // The selected and locked flags and the source picture are copied directly, bypassing the
    // setters.
    record.Selected = selected;
    record.Locked = locked;
    record.SourceImage = sourcePicture;
    return AddObject(0, 0, record);
}

bool TFormLabel::DeleteObject(int slot)
{
    // Returns false without changes for a slot outside 0..99 or a slot with no image.
    if (slot < 0 || slot >= MaxLabelObjects || !Objects[size_t(slot)].Image)
        return false;
    ObjectProperties& object = Objects[size_t(slot)];
    // The current object is released before its slot is reset, so CurrentImage never points at a
    // freed slot's image.
    if (CurrentImage == object.Image)
        CurrentImage = nullptr;
    object.ResetObject(true);
    // The count never drops below zero.
    if (ObjectCount > 0)
        --ObjectCount;
    return true;
}

int TFormLabel::SlotOf(const TControl* image) const
{
    if (!image)
        return -1;
    // The tag is taken as the slot. The slot's own image must match the control, so any other
    // control that shares the tag is rejected.
    const int slot = image->GetTag();
    if (slot < 0 || slot >= MaxLabelObjects || Objects[size_t(slot)].Image != image)
        return -1;
    return slot;
}

ObjectProperties* TFormLabel::ObjectOf(const TControl* image)
{
    const int slot = SlotOf(image);
    return slot < 0 ? nullptr : &Objects[size_t(slot)];
}

int TFormLabel::LabelAreaLeft() const
{
    // The left ruler's right edge, moved left by the horizontal scroll position.
    return _PanelRulerLeft->GetLeft() + _PanelRulerLeft->GetWidth() - GetHorzScrollBar()->GetPosition();
}

int TFormLabel::LabelAreaTop() const
{
    return _PanelRulerTop->GetTop() + _PanelRulerTop->GetHeight() - GetVertScrollBar()->GetPosition();
}

void TFormLabel::AlignControls(TControl* AControl, TRect& Rect)
{
    TLabelFormBase::AlignControls(AControl, Rect);
    PinRulers();
}

void TFormLabel::PinRulers()
{
    // Moving the rulers triggers alignment again, so the flag stops PinRulers from re-entering
    // itself. The null checks cover alignment that runs before the controls are bound.
    if (PinningRulers || !_PanelRulerTop || !_PanelRulerLeft || !_ImageHorizontalRuler ||
        !_ImageVerticalRuler)
        return;
    PinningRulers = true;
    const TRect client = GetClientRect();
    const int top = _PanelRulerTop->GetHeight(), left = _PanelRulerLeft->GetWidth();
    _PanelRulerTop->SetBounds(0, 0, client.Width(), top);
    // The left ruler starts below the top ruler and fills the rest of the client height, never
    // negative.
    _PanelRulerLeft->SetBounds(0, top, left, std::max(int(client.Height()) - top, 0));
    // Each ruler image is shifted by its own scroll position, so it tracks the label along its
    // length while its panel stays fixed.
    _ImageHorizontalRuler->SetLeft(-GetHorzScrollBar()->GetPosition());
    _ImageVerticalRuler->SetTop(-GetVertScrollBar()->GetPosition());
    PinningRulers = false;
}
