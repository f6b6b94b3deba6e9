// Pictures and image lists kept inside a window's layout: written as binary
// values, read back pixel for pixel, and refused with a message when the
// data is cut short or names no known kind of picture.
#include "tests/platform/gui/ControlTestSupport.h"

#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/graphics/ImageList.h"
#include "platform/gui/stdctrls/Image.h"
#include "platform/rtl/Exceptions.h"

#include <memory>
#include <string>

namespace {

using guitest::GuiTest;
using guitest::TTextLayoutForm;

QImage Checker(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, (x + y) % 2 ? qRgb(200, 30, 40) : qRgb(10, 90, 250));
    return image;
}

class LayoutPictureTest : public GuiTest {
protected:
    // A form with an image showing a checker bitmap and an image list of
    // two pictures, written out as layout text.
    std::string WrittenLayout()
    {
        auto form = std::make_unique<TForm>(nullptr);
        form->SetName("Form1");
        auto* image = new TImage(form.get());
        image->SetName("Image1");
        image->SetParent(form.get());
        TBitmap bitmap;
        bitmap.SetImage(Checker(7, 5));
        image->GetPicture()->SetGraphic(&bitmap);
        auto* list = new TImageList(form.get());
        list->SetName("ImageList1");
        list->SetWidth(4);
        list->SetHeight(3);
        TBitmap strip;
        strip.SetImage(Checker(8, 3));
        list->Add(&strip, nullptr);
        return WriteComponentLayoutText(form.get());
    }
};

TEST_F(LayoutPictureTest, AnImagesPictureAndAnImageListRoundTripThroughTheLayout)
{
    const std::string text = WrittenLayout();
    EXPECT_NE(text.find("Picture.Data = {"), std::string::npos) << text;
    EXPECT_NE(text.find("Bitmap = {"), std::string::npos) << text;

    std::unique_ptr<TTextLayoutForm> form(new TTextLayoutForm(nullptr, text));
    auto* image = guitest::Find<TImage>(form.get(), "Image1");
    auto* list = guitest::Find<TImageList>(form.get(), "ImageList1");
    ASSERT_TRUE(image && list);
    auto* bitmap = qobject_cast<TBitmap*>(image->GetPicture()->GetGraphic());
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Image().convertToFormat(QImage::Format_RGB32), Checker(7, 5));
    ASSERT_EQ(list->Count(), 2);
    TBitmap second;
    list->GetBitmap(1, &second);
    EXPECT_EQ(second.Image().convertToFormat(QImage::Format_RGB32), Checker(8, 3).copy(4, 0, 4, 3));
}

TEST_F(LayoutPictureTest, CutOrUnknownPictureDataIsRefusedWithAMessage)
{
    const std::string text = WrittenLayout();
    const size_t data = text.find("Picture.Data = {");
    ASSERT_NE(data, std::string::npos);
    const size_t open = text.find('{', data);
    const size_t close = text.find('}', open);
    const std::string hex = text.substr(open + 1, close - open - 1);
    std::string compact;
    for (char c : hex)
        if (std::isxdigit(static_cast<unsigned char>(c)))
            compact += c;

    struct TCase {
        const char* Name;
        std::string Data;
    };
    const TCase cases[] = {
        // The class name and half of the bitmap.
        {"cut", compact.substr(0, compact.size() / 2)},
        // A length byte promising more name than there is.
        {"name", "FF54"},
        // A name that is no picture class.
        {"unknown", "0458595A57"},
    };
    for (const TCase& c : cases) {
        const std::string broken = text.substr(0, open + 1) + " " + c.Data + " " + text.substr(close);
        EXPECT_ANY_THROW(std::unique_ptr<TTextLayoutForm>(new TTextLayoutForm(nullptr, broken))) << c.Name;
    }
}

} // namespace
