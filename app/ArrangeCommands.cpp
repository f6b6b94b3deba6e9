/*
 * Arrangement commands edit the objects of one label window in place. Each finds the current
 * object, picks the participants (the current object or the multiple selection, unlocked), changes
 * their position or angle through the object setters, redraws each changed object and then
 * invalidates the label. Alignment measures against the current object and rotation against the
 * selection's bounding box. Label moves take the participants' extreme edges in one pass and move
 * them all in a second, so each shift is worked out before anything moves. Zoom and the two tag
 * tables are separate lookups.
 */
#include "app/ArrangeCommands.h"

#include "label/FormLabel.h"
#include "label/LabelDrawing.h"
#include "label/MainWindowServices.h"
#include "platform/gui/stdctrls/Image.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// "No value yet" of the edge searches.
constexpr float NoEdge = -1000.0f;
// Text objects keep this much room to the label's right and bottom edges.
constexpr float TextEdgeRoom = 0.5f;

// An empty slot has a null Image, so the Image check keeps it from matching a null CurrentImage.
bool IsCurrent(const TFormLabel* label, const ObjectProperties& object)
{
    return object.Image && object.Image == label->CurrentImage;
}

// An object takes part in a command when it is current or in the multiple selection, and it is
// skipped whenever it is locked.
bool IsParticipant(const TFormLabel* label, const ObjectProperties& object)
{
    return object.Image && (IsCurrent(label, object) || object.Selected) && !object.Locked;
}

float W(const ObjectProperties& object)
{
    return object.GetRotatedWidth();
}

float H(const ObjectProperties& object)
{
    return object.GetRotatedHeight();
}

// Draws with the highlight flag 1 only for the current object, so a moved selection member is
// redrawn without it.
void Redraw(TFormLabel* label, ObjectProperties& object)
{
    DrawObject(label, object.Image, IsCurrent(label, object) ? 1 : 0);
}

// Callers treat a null result as no current object and then do nothing, or only repaint.
ObjectProperties* CurrentObject(TFormLabel* label)
{
    return label->ObjectOf(label->CurrentImage);
}

} // namespace

// Each participant other than the current object moves to the current object's edge or centre
// line. An ungrouped object moves alone. A grouped one moves with its whole group by one offset,
// so the group's outermost edge meets the reference edge and the group keeps its shape.
void AlignObjects(TFormLabel* label, TAlignEdge edge)
{
    TTraceScope trace("Alignment");
    ObjectProperties* ref = CurrentObject(label);
    if (!ref)
        return;
    // Marks slots already moved, so a group member met later in the loop is not moved a second
    // time.
    std::array<bool, MaxLabelObjects> done{};
    for (int i = 0; i < MaxLabelObjects; ++i) {
        ObjectProperties& object = label->Objects[size_t(i)];
        if (&object == ref || done[size_t(i)] || !IsParticipant(label, object))
            continue;
        // Group -1 means ungrouped. Right example: a reference at X 10 and 30 wide has its right
        // edge at 40, so an object 15 wide gets X 25.
        if (object.Group == -1) {
            switch (edge) {
            case TAlignEdge::Left:
                object.SetX(ref->GetX());
                break;
            case TAlignEdge::Right:
                object.SetX(ref->GetX() + W(*ref) - W(object));
                break;
            case TAlignEdge::Top:
                object.SetY(ref->GetY());
                break;
            case TAlignEdge::Bottom:
                object.SetY(ref->GetY() + H(*ref) - H(object));
                break;
            case TAlignEdge::CentreVertical:
                object.SetX(ref->GetX() + W(*ref) * 0.5f - W(object) * 0.5f);
                break;
            case TAlignEdge::CentreHorizontal:
                object.SetY(ref->GetY() + H(*ref) * 0.5f - H(object) * 0.5f);
                break;
            }
            Redraw(label, object);
            done[size_t(i)] = true;
            continue;
        }
        const int group = object.Group;
        // Objects in the current object's own group are left where they are.
        if (group == ref->Group)
            continue;
        std::vector<int> block;
        // Any earlier participating member of this group would already have marked slot i done, so
        // the search can start at i.
        for (int j = i; j < MaxLabelObjects; ++j) {
            const ObjectProperties& member = label->Objects[size_t(j)];
            if (&member != ref && IsParticipant(label, member) && member.Group == group)
                block.push_back(j);
        }
        // Left and Top take the smallest start over the block, and Right and Bottom take the
        // largest end; first makes a minimum begin from the first member rather than from NoEdge.
        float blockEdge = NoEdge;
        bool first = true;
        for (int j : block) {
            const ObjectProperties& member = label->Objects[size_t(j)];
            float value = 0;
            switch (edge) {
            case TAlignEdge::Left:
                value = member.GetX();
                blockEdge = first ? value : std::min(blockEdge, value);
                break;
            case TAlignEdge::Right:
                value = member.GetX() + W(member);
                blockEdge = std::max(blockEdge, value);
                break;
            case TAlignEdge::Top:
                value = member.GetY();
                blockEdge = first ? value : std::min(blockEdge, value);
                break;
            case TAlignEdge::Bottom:
                value = member.GetY() + H(member);
                blockEdge = std::max(blockEdge, value);
                break;
            default:
                break;
            }
            first = false;
        }
        // Left example: if the block's leftmost X is 12 and the reference X is 20, offset 8 moves
        // every member 8 to the right.
        float offset = 0;
        switch (edge) {
        case TAlignEdge::Left:
            offset = ref->GetX() - blockEdge;
            break;
        case TAlignEdge::Right:
            offset = ref->GetX() + W(*ref) - blockEdge;
            break;
        case TAlignEdge::Top:
            offset = ref->GetY() - blockEdge;
            break;
        case TAlignEdge::Bottom:
            offset = ref->GetY() + H(*ref) - blockEdge;
            break;
        default:
            // A grouped block is not centred: it keeps its place.
            break;
        }
        for (int j : block) {
            ObjectProperties& member = label->Objects[size_t(j)];
            if (edge == TAlignEdge::Left || edge == TAlignEdge::Right)
                member.SetX(member.GetX() + offset);
            else if (edge == TAlignEdge::Top || edge == TAlignEdge::Bottom)
                member.SetY(member.GetY() + offset);
            // Members of a block under a centring command are marked done and redrawn without
            // moving, so the block is not searched again.
            done[size_t(j)] = true;
            Redraw(label, member);
        }
    }
    label->Invalidate();
}

// Makes the gaps between neighbours along one axis equal. The participant whose far edge reaches
// furthest stays put and marks the end. The others are sorted by position; the first of them stays
// put, and each later one is placed one gap after the end of the one before it.
void SpaceEqually(TFormLabel* label, bool vertically)
{
    TTraceScope trace(vertically ? "Space vertically" : "Space horizontally");
    if (!CurrentObject(label))
        return;
    auto pos = [&](const ObjectProperties& o) { return vertically ? o.GetY() : o.GetX(); };
    auto size = [&](const ObjectProperties& o) { return vertically ? H(o) : W(o); };
    // lastEdge starts far below any position it is compared with, so the first participant sets
    // it.
    int last = -1;
    float lastEdge = -65535.0f;
    float total = 0;
    std::vector<int> participants;
    for (int i = 0; i < MaxLabelObjects; ++i) {
        const ObjectProperties& object = label->Objects[size_t(i)];
        if (!IsParticipant(label, object))
            continue;
        participants.push_back(i);
        total += size(object);
        if (pos(object) + size(object) > lastEdge) {
            lastEdge = pos(object) + size(object);
            last = i;
        }
    }
    std::vector<int> others;
    for (int i : participants)
        if (i != last)
            others.push_back(i);
    // stable_sort keeps slot order among objects at the same position.
    std::stable_sort(others.begin(), others.end(), [&](int a, int b) {
        return pos(label->Objects[size_t(a)]) < pos(label->Objects[size_t(b)]);
    });
    // With fewer than two others there is no object between the first and the last, so nothing
    // moves.
    if (others.size() < 2) {
        label->Invalidate();
        return;
    }
    const float firstPos = pos(label->Objects[size_t(others.front())]);
    // The free span from the first start to the last end, less every participant's size, is split
    // into others.size() gaps. Example: X 0, 30 and 90, each 10 wide, give an end of 100 and a
    // total of 30, so the gap is 35. The middle object goes to 45, and the last, left at 90, also
    // sits 35 after it.
    const float gap = ((lastEdge - firstPos) - total) / float(others.size());
    for (size_t k = 1; k < others.size(); ++k) {
        const ObjectProperties& before = label->Objects[size_t(others[k - 1])];
        ObjectProperties& object = label->Objects[size_t(others[k])];
        // Uses the previous object's new position, so placements chain in sorted order.
        const float value = pos(before) + size(before) + gap;
        if (vertically)
            object.SetY(value);
        else
            object.SetX(value);
        Redraw(label, object);
    }
    label->Invalidate();
}

// Turns the current object and every selected object about the centre of their joint bounding box
// and adds 90, 180 or 270 to each angle. With no current object or an out-of-range count it only
// repaints.
void RotateObjects(TFormLabel* label, int quarterTurns)
{
    ObjectProperties* current = CurrentObject(label);
    if (!current || quarterTurns < 1 || quarterTurns > 3) {
        label->Invalidate();
        return;
    }
    // The box starts from the current object and takes in every selected object, locked or not, so
    // locked objects still set the centre though they do not turn.
    float minX = current->GetX(), maxRight = current->GetX() + W(*current);
    float minY = current->GetY(), maxBottom = current->GetY() + H(*current);
    for (const ObjectProperties& object : label->Objects)
        if (object.Image && object.Selected) {
            minX = std::min(minX, object.GetX());
            maxRight = std::max(maxRight, object.GetX() + W(object));
            minY = std::min(minY, object.GetY());
            maxBottom = std::max(maxBottom, object.GetY() + H(object));
        }
    const float cx = (minX + maxRight) * 0.5f, cy = (minY + maxBottom) * 0.5f;
    float shiftX = 0, shiftY = 0;
    // After one or three quarter turns, the turned box's left edge lies at cx - (cy - minY) and
    // its top at cy - (cx - minX). When that edge would lie beyond -5, the shift brings it to
    // exactly -5. Only one of the two shifts can apply.
    if (cy - minY > cx + 5)
        shiftX = (cy - minY) - cx - 5;
    else if (cx - minX > cy + 5)
        shiftY = (cx - minX) - cy - 5;

    auto turn = [&](ObjectProperties& object) {
        const float w = W(object), h = H(object);
        // Offsets of the object's top-left corner from the centre.
        const float dx = object.GetX() - cx, dy = object.GetY() - cy;
        if (quarterTurns == 1) {
            // A clockwise quarter turn maps an offset (dx, dy) to (-dy, dx). Subtracting h makes
            // the old bottom-left corner, which becomes the turned object's top-left, the stored
            // position.
            object.SetX(cx - dy - h + shiftX);
            object.SetY(cy + dx + shiftY);
            object.SetAngle(object.GetAngle() + 90);
        } else if (quarterTurns == 3) {
            // Three quarter turns map (dx, dy) to (dy, -dx). Subtracting w stores the old
            // top-right corner, which becomes the new top-left.
            object.SetX(cx + dy + shiftX);
            object.SetY(cy - dx - w + shiftY);
            object.SetAngle(object.GetAngle() + 270);
        } else {
            // A half turn mirrors the object inside the box: in a box from 0 to 100, an object at
            // X 10 and 20 wide goes to X 70.
            object.SetX(minX + maxRight - (object.GetX() + w));
            object.SetY(minY + maxBottom - (object.GetY() + h));
            object.SetAngle(object.GetAngle() + 180);
        }
        Redraw(label, object);
    };
    // The current object turns first and is excluded from the later loop, so it turns once even if
    // it is also marked Selected.
    if (!current->Locked)
        turn(*current);
    for (ObjectProperties& object : label->Objects)
        if (object.Image && object.Selected && !object.Locked && &object != current)
            turn(object);
    label->Invalidate();
}

// Moves the participants as one block to a label edge or to the label's centre line, keeping their
// places relative to each other.
void MoveToLabel(TFormLabel* label, TLabelMove move)
{
    TTraceScope trace("Movement");
    if (!CurrentObject(label))
        return;
    // The label's stored size times 0.1 is what the moves compare with object positions.
    const float labelWidth = float(label->LabelWidth) * 0.1f;
    const float labelHeight = float(label->LabelHeight) * 0.1f;
    float e = NoEdge, f = NoEdge;
    bool first = true;
    for (const ObjectProperties& object : label->Objects) {
        if (!IsParticipant(label, object))
            continue;
        // Text objects are kept TextEdgeRoom inside the right and bottom edges only; left, top and
        // centring ignore it.
        const float room = object.GetType() == otText ? TextEdgeRoom : 0.0f;
        switch (move) {
        case TLabelMove::Left:
            // first makes a minimum begin from the first object; maximums start from NoEdge.
            e = first ? object.GetX() : std::min(e, object.GetX());
            break;
        case TLabelMove::Right:
            e = std::max(e, object.GetX() + W(object) + room);
            break;
        case TLabelMove::Top:
            e = first ? object.GetY() : std::min(e, object.GetY());
            break;
        case TLabelMove::Bottom:
            e = std::max(e, object.GetY() + H(object) + room);
            break;
        case TLabelMove::CentreHorizontally:
            e = first ? object.GetX() : std::min(e, object.GetX());
            f = std::max(f, object.GetX() + W(object));
            break;
        case TLabelMove::CentreVertically:
            e = first ? object.GetY() : std::min(e, object.GetY());
            f = std::max(f, object.GetY() + H(object));
            break;
        }
        first = false;
    }
    // With no participant there is nothing to move, and the label is not repainted.
    if (first)
        return;
    for (ObjectProperties& object : label->Objects) {
        if (!IsParticipant(label, object))
            continue;
        switch (move) {
        case TLabelMove::Left:
            object.SetX(object.GetX() - e);
            break;
        case TLabelMove::Right:
            // Right example: a label 50 wide and a far edge of 40.5 move every participant by 9.5.
            object.SetX(object.GetX() + labelWidth - e);
            break;
        case TLabelMove::Top:
            object.SetY(object.GetY() - e);
            break;
        case TLabelMove::Bottom:
            object.SetY(object.GetY() + labelHeight - e);
            break;
        case TLabelMove::CentreHorizontally:
            // Centring example: a span from 10 to 30 on a label 50 wide moves by (50 - 40) / 2 =
            // 5, so it runs from 15 to 35 around 25.
            object.SetX(object.GetX() + (labelWidth - (e + f)) * 0.5f);
            break;
        case TLabelMove::CentreVertically:
            object.SetY(object.GetY() + (labelHeight - (e + f)) * 0.5f);
            break;
        }
        Redraw(label, object);
    }
    label->Invalidate();
}

// Changes only the stacking order of the current object's image; the label repaints either way.
void BringCurrentToFront(TFormLabel* label)
{
    if (CurrentObject(label))
        label->CurrentImage->BringToFront();
    label->Invalidate();
}

void SendCurrentToBack(TFormLabel* label)
{
    if (CurrentObject(label))
        label->CurrentImage->SendToBack();
    label->Invalidate();
}

// Example: at zoom 18 a step of +1 gives 19, beyond MaximumZoom, so Zoom stays 18 and the label is
// not resized.
bool ZoomLabel(TFormLabel* label, int step)
{
    const int zoom = label->Zoom + step;
    if (zoom < MinimumZoom || zoom > MaximumZoom)
        return false;
    label->Zoom = zoom;
    ResizeLabel(label);
    return true;
}

float LineWidthOfTag(int tag)
{
    static constexpr std::array<float, 10> widths = {0.125f, 0.25f, 0.5f, 1.0f, 1.5f,
                                                     2.0f,   2.5f,  3.0f, 3.5f, 4.0f};
    // Tag 4 gives widths[3], 1.0. Tags outside 1..10 give 0 rather than indexing outside the
    // table.
    return tag >= 1 && tag <= 10 ? widths[size_t(tag - 1)] : 0.0f;
}

int PrintheadWidthOfTag(int tag)
{
    static constexpr std::array<int, 4> widths = {533, 1067, 1600, 2133};
    // Tag 2 gives 1067; any other tag outside 1..4 gives 0.
    return tag >= 1 && tag <= 4 ? widths[size_t(tag - 1)] : 0;
}
