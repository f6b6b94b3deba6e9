#pragma once
// A label printed on a simulated printer and the picture the printer
// rendered of it, read back through the printer's own post-view reply: the
// tests that read printed objects share the print, the read-back and the
// cut of one object's part.
#include "admin/PostviewPicture.h"
#include "admin/PrinterCommands.h"
#include "label/FormLabel.h"
#include "label/LabelDrawing.h"
#include "label/PrinterDotsPerMm.h"
#include "link/PrinterLink.h"
#include "platform/rtl/Conversions.h"

#include <QImage>
#include <QPainter>
#include <QRect>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace apptest {

// The printer's picture of its label as it read it back, one dot a pixel,
// ink black.
inline QImage PrintedPicture(const TPostviewPicture& picture)
{
    // At 1:1 a pixel's palette index is its grey; the reply lands one row
    // and one column in.
    const QImage whole(picture.Pixels.data(), picture.Width, picture.Height, picture.Width,
                       QImage::Format_Grayscale8);
    return whole.copy(1, 1, picture.Width - 1, picture.Height - 1);
}

// Prints the label, its size made to hold every object with `margin`
// millimetres to its right and below, and reads back what the printer
// rendered; a null picture, and a failure, when none came back.
inline QImage PrintAndReadBack(TFormLabel* label, float margin)
{
    float right = 0, bottom = 0;
    for (const ObjectProperties& object : label->Objects)
        if (object.Image) {
            right = std::max(right, object.GetX() + object.GetRotatedWidth());
            bottom = std::max(bottom, object.GetY() + object.GetRotatedHeight());
        }
    label->LabelWidth = int(std::ceil((right + margin) * 10));
    label->LabelHeight = int(std::ceil((bottom + margin) * 10));
    ResizeLabel(label);
    label->CurrentImage = nullptr;
    label->DeselectAll();
    const TPrintOutcome outcome = PrintActiveLabel();
    EXPECT_EQ(outcome, TPrintOutcome::Sent);
    AnsiString reply;
    TPostviewPicture picture;
    WideString problem;
    if (outcome != TPrintOutcome::Sent || !PrinterLink.SendAndLookForReply(PostviewCommand(1), reply) ||
        !DecodePostview(reply, 1, picture, problem, GetPrinterDotsPerMm())) {
        ADD_FAILURE() << "no picture read back: " << WideToAnsi(problem);
        return {};
    }
    return PrintedPicture(picture);
}

// A rectangle of millimetres in the pixels of a resolution.
inline QRect MmRect(double x, double y, double width, double height, double pixelsPerMm)
{
    const int left = int(std::floor(x * pixelsPerMm)), top = int(std::floor(y * pixelsPerMm));
    return QRect(left, top, int(std::ceil((x + width) * pixelsPerMm)) - left,
                 int(std::ceil((y + height) * pixelsPerMm)) - top);
}

// The printed part where an object lies, with `around` millimetres of room
// on each side; paper beyond the label.
inline QImage PrintedPart(const QImage& printed, const ObjectProperties& object, double dotsPerMm,
                          float around)
{
    const QRect place =
        MmRect(object.GetX() - around, object.GetY() - around, object.GetRotatedWidth() + 2 * around,
               object.GetRotatedHeight() + 2 * around, dotsPerMm);
    QImage part(place.size(), QImage::Format_Grayscale8);
    part.fill(255);
    QPainter painter(&part);
    painter.drawImage(QPoint(0, 0), printed, place);
    return part;
}

} // namespace apptest
