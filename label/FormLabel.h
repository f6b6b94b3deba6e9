#pragma once
// TFormLabel: the document of one open label, a child window of the main
// window's multiple-document frame. It holds the label's own data (title,
// sizes, printer settings), its table of 100 objects, the zoom and the
// pointer state of the editing handlers. The window activated last is the
// active label, ActiveLabel, on which the main window's commands, the label
// writer and the label script reader work.
#include "label/LabelFormBase.h"
#include "label/ObjectProperties.h"
#include "platform/gui/controls/Control.h"

#include <array>
#include <vector>

class TImage;
class TPanel;

inline constexpr int MaxLabelObjects = 100;
// At most this many label windows are open at once.
inline constexpr int MaxOpenLabels = 9;
// Every object image carries a blank border of this many pixels around the object.
inline constexpr int ObjectImageMargin = 4;
// "No band" in the band and outline rectangles of the editing handlers.
inline constexpr int NoBand = -1000;

// The status bar's pointer position, millimetres from the label's corner,
// in the current language.
WideString PointerPositionText(double mmX, double mmY);

class TFormLabel : public TLabelFormBase, public TObjectOwner {
    Q_OBJECT
public:
    explicit TFormLabel(TComponent* AOwner);
    ~TFormLabel() override;

    // Controls of the layout.
    TPanel* _PanelRulerLeft = nullptr;
    TPanel* _PanelRulerTop = nullptr;
    TPanel* _PanelForceScroll = nullptr;
    TImage* _ImageVerticalRuler = nullptr;
    TImage* _ImageHorizontalRuler = nullptr;

    // Tracking state of the editing handlers: the band or outline being
    // dragged (NoBand when none) and its corner flag, then the last
    // positions of the pointer marks on the rulers (-1: none): the normal
    // marks, and the red marks of a drag at the outline's two corners.
    int BandLeft = NoBand, BandTop = NoBand, BandRight = NoBand, BandBottom = NoBand;
    int BandCorner = 0;
    int LastPointerX = -1, LastPointerY = -1;
    int LastDragLeft = -1, LastDragTop = -1, LastDragRight = -1, LastDragBottom = -1;

    // Size of the label area in pixels: the label size in tenths of a
    // millimetre times Zoom / 10, truncated.
    int LabelPixelWidth = 319;
    int LabelPixelHeight = 540;
    // Label size in tenths of a millimetre.
    int LabelWidth = 533;
    int LabelHeight = 900;
    // Screen pixels per millimetre; the main window's zoom steps it within 2..18.
    int Zoom = 6;
    // The objects; slot i's image control has tag i. A slot whose Image is
    // null is free.
    std::array<ObjectProperties, MaxLabelObjects> Objects;
    // The image of the current object (its tag is the slot); null when none.
    TImage* CurrentImage = nullptr;
    // Full path of the label file; empty for a new label. File names keep
    // every letter the system's allow, whatever the code page.
    WideString FileName;
    // 1 once the label was opened from or saved to a file.
    uint8_t HasFile = 0;
    // 1 when the file it was opened from holds texts of another language's
    // code page (HoldsTextOutsideCodePage): a save keeps the pictures the
    // file holds for the objects that are as they were read, as this
    // program would draw them with other letters.
    uint8_t OtherCodePage = 0;
    // 1 while this window is the active child.
    uint8_t IsActive = 0;

    // Pointer state of the editing handlers: the press point on the
    // background, the drag start on an object (press point and the image's
    // left + 4 and top + 4), the flags of the button and click kinds, the
    // handle taken (0 none, 1..8) and the slot whose ink is under the pointer.
    int PressX = 0, PressY = 0;
    int DragStartX = 0, DragStartY = 0, DragImageLeft = 0, DragImageTop = 0;
    uint8_t ButtonDown = 0;
    uint8_t RightClick = 0;
    uint8_t DoubleClick = 0;
    uint8_t BackgroundDoubleClick = 0;
    int32_t Handle = 0;
    uint8_t Dragging = 0;
    int32_t HoverSlot = -1;

    // 1 once the window is closing: the pointer marks are no longer drawn.
    uint8_t IsClosing = 0;
    // 1 when the label has unsaved changes; every object setter sets it.
    uint8_t LabelModified = 0;
    // 1 when the label keeps its own density and speed.
    uint8_t HasLinkSettings = 0;
    // The title as label texts and printers have it, in the code page.
    AnsiString Title;
    // The title as the user gave it or the interface made it (a new label's
    // "Untitled" in the user's language), whole, and what it went into Title
    // as: the caption, the Window menu and the status line show it while
    // Title is still that.
    WideString ShownTitle;
    AnsiString ShownTitleSent;
    // The title as the user reads it: ShownTitle while Title is what it was
    // given as, else Title.
    WideString TitleShown() const;
    // Gives the label `title`: Title becomes its form in the code page or,
    // when the page cannot hold it, `substitute` (never "?" for a letter).
    void GiveTitle(const WideString& title, const AnsiString& substitute);
    AnsiString Author;
    AnsiString Description;
    AnsiString PrintQuantity = "00000";
    // The label's favourite printer; empty for none.
    AnsiString Favourite;
    // Number of used slots, 0..100.
    int32_t ObjectCount = 0;
    int32_t Speed = 0;
    int32_t Density = 0;

    // TObjectOwner: the setters of this label's records mark it modified.
    void SetLabelModified() override { LabelModified = 1; }

    // Events of the window.
    void FormCreate(TObject* Sender);
    void FormActivate(TObject* Sender);
    void FormDeactivate(TObject* Sender);
    void FormResize(TObject* Sender);
    void FormPaint(TObject* Sender);
    void FormDblClick(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormClose(TObject* Sender, TCloseAction& Action);

    // The handlers every object image gets (mouse down, move, up and double
    // click); they hand the events to the editing of the label.
    void ImageMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ImageMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void ImageMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ImageDblClick(TObject* Sender);

    // Editing with the mouse and the keys, on the window's background.
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    // WheelDelta above 0 for a step up.
    void FormMouseWheel(TObject* Sender, TShiftState Shift, int WheelDelta);
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);

    // A press on an object image (window coordinates of the press).
    void SelectImageObject(TImage* image, TShiftState shift, int x, int y);
    // Ends a drag or resize of the current object on release of `image`.
    void ApplyDrag(TImage* image);
    // Makes an object image the current object; the previous one is drawn
    // without the current-object look, the new one leaves the multiple selection.
    void SelectObject(TImage* image);
    // Takes every object out of the multiple selection.
    void DeselectAll();
    // The next (previous) used slot after (before) `slot` becomes current,
    // wrapping round the table.
    void SelectNextObject(int slot);
    void SelectPreviousObject(int slot);
    // Selects the objects the band touches.
    void DragSelect(TShiftState shift);
    // A new object of the current tool in the band from the press point to (x, y).
    void CreateUserDraggedImage(int x, int y);
    // Pointer marks on the rulers at a window position and, with withText,
    // the position in millimetres on the main window's status bar.
    void ShowPointerPosition(int x, int y, bool withText);
    void OpenObjectDialog(TImage* image);
    void ShowObjectMenu(TImage* image);
    // The grab handle of an object image at an image position: 0 none, 1..8.
    int HitHandle(TImage* image, int x, int y) const;
    // True when the image has ink (a black pixel among the nine around the
    // point) inside its interior at an image position.
    static bool InkAt(TImage* image, int x, int y);
    // The lowest slot whose image has ink at a window position, else -1.
    int FindObjectAt(int x, int y) const;

    // The dotted outlines of a drag or resize as they are on the screen
    // (window pixels), so they can be taken away again.
    std::vector<TRect> DragOutlines;

    // Resets every used slot; CurrentImage null, FileName empty. ObjectCount
    // is left as it is.
    void ClearLabel();
    // Selects the label's favourite printer, else the current favourite again.
    void SelectLabelPrinter();
    // Caption := Title, followed by "  (" FileName ")" when there is a file name.
    void UpdateCaption();

    // Puts a copy of `source` into the first free slot, moved by dx, dy
    // millimetres through the setters (so the -5 mm clamp applies); returns
    // the slot, or -1 and changes nothing when the label is full.
    int AddObject(int dx, int dy, const ObjectProperties& source);
    // Builds a record from its values (all through the setters but the
    // flags and the source picture, copied as they are) and adds it.
    int CreateImageObject(int orientation, int angle, float x, float y, float width, float height, int type,
                          const AnsiString& font, int size, const AnsiString& text, uint8_t inverse,
                          TImage* sourcePicture, float lineWidth, uint8_t selected, uint16_t barType,
                          uint8_t readable, uint8_t textPosition, int barWidth, uint8_t locked,
                          TObjectFontStyle fontStyle, uint16_t alignment, const WideString& unicodeText);
    // Frees slot `slot` (an unlocked or locked object alike) and counts it
    // out; the current object is released when it was this one. False for a
    // free slot or a slot outside the table.
    bool DeleteObject(int slot);

    // The slot of an object image (its tag), -1 for anything else.
    int SlotOf(const TControl* image) const;
    // The record of an object image; null for anything else.
    ObjectProperties* ObjectOf(const TControl* image);
    // Left and top edges of the label area: the right edge of the left
    // ruler and the bottom edge of the top ruler, less the scrolled distance,
    // in window pixels.
    int LabelAreaLeft() const;
    int LabelAreaTop() const;

    // The rulers stay at the window's top and left edges whatever is
    // scrolled; each follows the label along its own length.
    void AlignControls(TControl* AControl, TRect& Rect) override;

protected:
    void Dispatch(TMessage& Message) override;
    // The band, the outlines of a drag and the pointer marks, drawn again
    // over what a paint has just covered.
    void PaintOverControls(TCanvas* DC) override;

private:
    // The band from the press point to the pointer: shown in its place of
    // the moment, taken away again.
    void ShowBand(const TRect& band);
    void HideBand();
    void DrawBandFigure(TCanvas* canvas);
    void ShowDragOutlines(std::vector<TRect> outlines);
    void EraseDragOutlines();
    void DrawOutlines(TCanvas* canvas, const std::vector<TRect>& outlines);
    // The red marks of a drag at the outline's corners on both rulers;
    // -1 removes them.
    void SetDragMarks(int left, int top, int right, int bottom);
    void DrawDragMarks();
    void PinRulers();
    // What of the editing feedback is on the screen now. It is drawn with the
    // not-xor pen, so drawing it again takes it away.
    bool BandShown = false;
    bool BandIsEllipse = false;
    TRect ShownBand;
    bool PinningRulers = false;
    // The box of an object image: the image less its margin, window pixels.
    static TRect ObjectBox(const TImage* image);
    TRect ResizedOutline(const TImage* image, int x, int y, TShiftState shift) const;
};

// The active label window; null when no label is open.
extern TFormLabel* ActiveLabel;
// Number of open label windows.
extern int OpenLabelCount;
