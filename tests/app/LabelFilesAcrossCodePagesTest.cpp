// Label files whose names or bytes come from another language: a file name
// keeps every letter from the file dialog to the disk, whatever the code
// page (a picture's too, chosen or dropped), and a label whose texts are no
// text of the page says so once when it opens, leaving its file as it was,
// and a save keeps the pictures its file holds.
#include "localisation/MessageNumbers.h"
#include "tests/app/AppTestSupport.h"

#include "app/LabelTextCalls.h"
#include "label/FormDither.h"
#include "label/InternalFonts.h"
#include "label/LabelDrawing.h"
#include "label/LabelScriptReader.h"
#include "label/ObjectImages.h"
#include "label/ObjectProperties.h"
#include "label/Preferences.h"
#include "label/PrinterDotsPerMm.h"
#include "link/Favourites.h"
#include "localisation/MessageTexts.h"
#include "platform/gui/dialogs/OpenDialog.h"
#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/stdctrls/Image.h"
#include "platform/os/CodePages.h"
#include "platform/rtl/Conversions.h"
#include "tests/label/LabelBarcodes.h"
#include "tests/support/PrinterSim.h"
#include "widgets/controls/UniStdCtrls.h"

#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class LabelFilesAcrossCodePages : public apptest::PrinterWiredMainWindowTest {
protected:
    void SetUp() override
    {
        // Selecting a Zelt printer applies its internal fonts; they are put back.
        FontsBefore = InternalFontNames;
        GraphicsFolderBefore = Preferences.DefaultGraphicsDirectory;
        PrinterWiredMainWindowTest::SetUp();
        // The file dialogs give the names of the queue, in any letters.
        SetCommonDialogAnswerer([this](TCommonDialog* dialog) {
            auto* open = dynamic_cast<TOpenDialog*>(dialog);
            if (!open || Chosen.empty())
                return false;
            StartFolders.push_back(open->StartFolder());
            open->UserChoseWide({Chosen.front()}, 1);
            Chosen.erase(Chosen.begin());
            return true;
        });
    }
    void TearDown() override
    {
        Sim.reset();
        PrinterWiredMainWindowTest::TearDown();
        Forms.Delete();
        InternalFontNames = FontsBefore;
        Preferences.DefaultGraphicsDirectory = GraphicsFolderBefore;
        ChooseAnsiCodePage(1252);
    }
    // The program as it starts in a language of the page.
    void StartIn(UINT page)
    {
        ASSERT_TRUE(ChooseAnsiCodePage(page));
        ASSERT_EQ(GetACP(), page);
    }
    // A simulated printer of class 1 is the current printer.
    void ChooseSimulator()
    {
        Sim = std::make_unique<testsupport::PrinterSim>(testsupport::PrinterSimOptions::ForClass(1));
        apptest::ChooseOnlyPrinter(u"Simulator", Sim->Port());
    }
    WideString InHome(const char16_t* name) const { return UTF8Decode(Home.Home().string()) + u"/" + name; }

    TInternalFontNames FontsBefore;
    WideString GraphicsFolderBefore;
    std::vector<WideString> Chosen;
    // Where the file dialogs opened, in turn.
    std::vector<WideString> StartFolders;
    std::unique_ptr<testsupport::PrinterSim> Sim;
    testsupport::TempHome Home;
    apptest::TFormsMadeByTheTest Forms;
};

// "Etykieta żółw.VNL" under Russian, whose page has no "ż", "ó" or "ł": the
// label is saved under that name, opened again through the dialog, saved
// again and printed; its texts reach the printer in the Russian page.
TEST_F(LabelFilesAcrossCodePages, ALabelNamedInLettersThePageLacksOpensSavesAndPrints)
{
    if (AnsiCodePageFromEnvironment())
        GTEST_SKIP() << "VARNIMO_CODEPAGE names the code page of this run";
    StartIn(1251);
    ChooseSimulator();
    const WideString name = InHome(u"Etykieta \u017C\u00F3\u0142w.VNL");
    const AnsiString title = WideToAnsi(u"\u042D\u0442\u0438\u043A\u0435\u0442\u043A\u0430"); // Этикетка
    const AnsiString text = WideToAnsi(u"\u0413\u043E\u0434\u0435\u043D \u0434\u043E"); // Годен до
    ASSERT_EQ(title, "\xDD\xF2\xE8\xEA\xE5\xF2\xEA\xE0");

    TFormLabel* label = NewLabel();
    ASSERT_NE(label, nullptr);
    label->Title = title;
    label->CreateImageObject(0, 0, 5, 5, 30, 5, otText, "INTERNAL1", 2, text, 0, nullptr, 0.5f, 0, 0, 0, 0, 1,
                             0, 0, 0, WideString());
    // Saved: the file is there under its whole name; the label keeps its
    // Russian title, since the file's name cannot be one in this page.
    Chosen = {name};
    Boxes.clear();
    FormMain->ToolButtonSaveAsClick(FormMain);
    ASSERT_TRUE(fs::exists(UTF8Encode(name)));
    EXPECT_EQ(label->FileName, name);
    EXPECT_EQ(label->Title, title);
    EXPECT_EQ(label->LabelModified, 0);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text,
              MessageText(TextTitleOutsideCodePage,
                          {u"Etykieta \u017C\u00F3\u0142w.VNL",
                           u"\u042D\u0442\u0438\u043A\u0435\u0442\u043A\u0430", u"\u017C", 1251}));
    // The file keeps its name whole (in UTF-8: the page has no letters for
    // it); only a printer gets "untitled.vnl" in its place.
    const std::string saved = FileBytes(UTF8Encode(name));
    EXPECT_EQ(saved.rfind("LABEL_TITLE " + title + "\r\nLABEL_FILENAME " +
                              UTF8Encode(u"etykieta \u017C\u00F3\u0142w.vnl") + "\r\n",
                          0),
              0u)
        << saved;
    EXPECT_NE(saved.find(text), std::string::npos);
    EXPECT_EQ(saved.find('?'), std::string::npos) << saved;
    label->Close();
    guitest::Settle();
    ASSERT_EQ(OpenLabelCount, 0);

    // Opened through the dialog: no word about its name, its letters whole.
    Chosen = {name};
    Boxes.clear();
    ASSERT_TRUE(FormMain->OpenLabelFile(WideString(), FormMain));
    EXPECT_TRUE(Boxes.empty()) << WideToAnsi(Boxes.front().Text);
    label = ActiveLabel;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->FileName, name);
    EXPECT_EQ(label->Title, title);
    EXPECT_NE(label->GetCaption().find(u"(" + name + u")"), WideString::npos);
    EXPECT_EQ(FormMain->Documents.RecentFiles[0], name);

    // Saved again: the same bytes under the same name.
    label->LabelModified = 1;
    FormMain->ToolButtonSaveClick(FormMain);
    EXPECT_EQ(label->LabelModified, 0);
    EXPECT_EQ(FileBytes(UTF8Encode(name)), saved);

    // Printed: the printer gets the label in the Russian page, no "?".
    EXPECT_EQ(PrintActiveLabel(), TPrintOutcome::Sent);
    ASSERT_TRUE(Sim->WaitForRequests(1));
    std::string received;
    for (const testsupport::SimRequest& request : Sim->Requests())
        received += request.Body;
    EXPECT_NE(received.find("LABEL_TITLE " + title + "\r\nLABEL_FILENAME untitled.vnl\r\n"),
              std::string::npos)
        << received;
    EXPECT_NE(received.find(text), std::string::npos) << received;
    EXPECT_EQ(received.find('?'), std::string::npos) << received;
    EXPECT_EQ(Sim->StateValue("current_label"), title);

    // Saved after printing: the file still has its whole name.
    label->LabelModified = 1;
    FormMain->ToolButtonSaveClick(FormMain);
    EXPECT_EQ(label->LabelModified, 0);
    EXPECT_EQ(FileBytes(UTF8Encode(name)), saved);
}

// The sizes of the label's pictures, in pixels, in the order they were put on.
std::vector<QSize> PictureSizes(const TFormLabel& label)
{
    std::vector<QSize> sizes;
    for (const ObjectProperties& object : label.Objects)
        if (object.Image && object.GetType() == otGraphic && object.SourceImage)
            sizes.emplace_back(object.SourceImage->GetPicture()->GetWidth(),
                               object.SourceImage->GetPicture()->GetHeight());
    return sizes;
}

// Once the black-and-white conversion window shows, the user takes it as it is.
void TakeTheConversionWhenItShows()
{
    guitest::When(
        [] {
            return FormDither && FormDither->HandleAllocated() &&
                   QApplication::activeModalWidget() == WidgetOf(FormDither->Handle());
        },
        [] { FormDither->ButtonOk->Click(); });
}

// The files dragged onto the main window and let go there.
void DropOnMainWindow(const std::vector<WideString>& files)
{
    QList<QUrl> urls;
    for (const WideString& file : files)
        urls.push_back(QUrl::fromLocalFile(QString::fromStdU16String(file)));
    QMimeData data;
    data.setUrls(urls);
    QWidget* client = ClientWidgetOf(FormMain->Handle());
    QDragEnterEvent enter(QPoint(40, 40), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(client, &enter);
    QDropEvent drop(QPointF(40, 40), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(client, &drop);
}

// "Obraz żółw.bmp" in "Obrazy żółwia" under Russian: the picture window opens
// in that folder, the picture reaches the label, chosen there or dropped on
// the window; a file that cannot be a picture is named whole in the box.
TEST_F(LabelFilesAcrossCodePages, APictureNamedInLettersThePageLacksGoesOnTheLabel)
{
    if (AnsiCodePageFromEnvironment())
        GTEST_SKIP() << "VARNIMO_CODEPAGE names the code page of this run";
    StartIn(1251);
    const WideString folder = InHome(u"Obrazy \u017C\u00F3\u0142wia");
    ASSERT_TRUE(fs::create_directory(UTF8Encode(folder)));
    const WideString picture = folder + u"/Obraz \u017C\u00F3\u0142w.bmp";
    QImage drawn(40, 24, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    for (int y = 4; y < 20; ++y)
        for (int x = 4; x < 20; ++x)
            drawn.setPixel(x, y, qRgb(0, 0, 0));
    ASSERT_TRUE(drawn.save(QString::fromStdU16String(picture), "BMP"));
    Preferences.DefaultGraphicsDirectory = folder;
    TFormLabel* label = NewLabel();
    ASSERT_NE(label, nullptr);

    // Drawn with the picture tool, chosen in the picture window.
    Chosen = {picture};
    TakeTheConversionWhenItShows();
    Boxes.clear();
    CurrentTool = otGraphic;
    const int left = label->LabelAreaLeft(), top = label->LabelAreaTop();
    label->FormMouseDown(label, mbLeft, 0, left + 20, top + 20);
    label->FormMouseMove(label, 0, left + 60, top + 40);
    label->FormMouseUp(label, mbLeft, 0, left + 60, top + 40);
    EXPECT_EQ(StartFolders, std::vector<WideString>{folder});
    EXPECT_TRUE(Boxes.empty()) << WideToAnsi(Boxes.front().Text);
    EXPECT_EQ(PictureSizes(*label), std::vector<QSize>{QSize(40, 24)});

    // Dropped on the window: a second picture of that size.
    TakeTheConversionWhenItShows();
    DropOnMainWindow({picture});
    EXPECT_TRUE(Boxes.empty()) << WideToAnsi(Boxes.front().Text);
    EXPECT_EQ(PictureSizes(*label), (std::vector<QSize>{QSize(40, 24), QSize(40, 24)}));

    // What is no picture: the box names the file with every letter.
    const WideString gif = folder + u"/Obraz \u017C\u00F3\u0142w.gif";
    std::ofstream(UTF8Encode(gif), std::ios::binary) << "GIF89a";
    // A PNG the monitor's pictures read is no kind a label takes.
    const WideString png = folder + u"/Obraz \u017C\u00F3\u0142w.png";
    ASSERT_TRUE(QImage(4, 4, QImage::Format_RGB32).save(QString::fromStdString(UTF8Encode(png)), "PNG"));
    const struct {
        WideString File;
        WideString Reason;
    } refused[] = {
        {folder + u"/Brak \u017C\u00F3\u0142wia.bmp", MessageText(TextFileUnreadable)},
        {gif, MessageText(TextPictureKindNotOpened, {u"gif"})},
        {png, MessageText(TextPictureKindNotOpened, {u"png"})},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(UTF8Encode(r.File));
        Chosen = {r.File};
        Boxes.clear();
        EXPECT_EQ(FormMain->ChooseGraphic(label), nullptr);
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0].Text, MessageText(TextPictureNotShown, {r.File, r.Reason}));
    }
    EXPECT_EQ(PictureSizes(*label).size(), 2u);
    label->LabelModified = 0;
}

struct TForeignBytes {
    UINT Page;
    const char* Bytes; // the label's title and text, as another language's page wrote them
    bool Said;
};

// A label whose texts the session's page does not take says so once when it
// opens, naming the label and the page, and its file is not changed (neither
// when it opens nor when it closes unsaved): in a double-byte page bytes no
// character is made of, in a single-byte page bytes it has no letter for
// (81, 8D, 8F, 90 and 9D in 1252), which Japanese texts are full of.
// Bytes that are letters of both pages cannot tell: nothing is guessed there.
TEST_F(LabelFilesAcrossCodePages, ALabelWhoseBytesAreNoTextOfThePageSaysSoOnce)
{
    if (AnsiCodePageFromEnvironment())
        GTEST_SKIP() << "VARNIMO_CODEPAGE names the code page of this run";
    const TForeignBytes cases[] = {
        // Polish "Zając gęślą": "ć" is a lead byte here, before a blank.
        {932, "Zaj\xB9\xE6 g\xEA\x9Cl\xB9", true},
        // Polish "Zając": "ą" is a half-width kana here; nothing tells.
        {932,
         "Zaj\xB9"
         "c",
         false},
        {932, "Etykieta \x82", true},             // a lead byte at the end
        {932, "\x82 \x83", true},                 // lead bytes before bytes no trail can be
        {932, "\x83\x89\x83\x78\x83\x8B", false}, // Japanese "label"
        {936, "\xB1\xEA\xC7\xA9 \xB1", true},
        {949, "\xB6\xF3\xBA\xA7", false},
        // Polish "Zając gęślą" in its own page
        {1250, "Zaj\xB9\xE6 g\xEA\x9Cl\xB9", false},
        // Japanese "製造日" (made on) and "賞味期限" (best before) in English
        // and in Russian
        {1252, "\x90\xBB\x91\xA2\x93\xFA", true},
        {1252, "\x8F\xDC\x96\xA1\x8A\xFA\x8C\xC0", true},
        {1251, "\x8F\xDC\x96\xA1\x8A\xFA\x8C\xC0", false}, // all letters in Russian
        {1251, "\x90\xBB\x91\xA2\x93\xFA", false},
        {1251, "\x83\x89\x83\x78\x98\x8B", true}, // 98 is no Russian letter
        // Japanese "label": every byte a letter of 1252 too
        {1252, "\x83\x89\x83\x78\x83\x8B", false},
    };
    const WideString name = InHome(u"Obca.VNL");
    for (const TForeignBytes& c : cases) {
        SCOPED_TRACE(std::to_string(c.Page) + " " + c.Bytes);
        StartIn(c.Page);
        const std::string bytes =
            std::string("LABEL_TITLE ") + c.Bytes +
            "\r\nLABEL_WIDTH 533\r\nLABEL_HEIGHT 300\r\nFIELD 0\r\nDRAW_TEXT\r\n  X=1\r\n"
            "  Y=1\r\n  FONT=INTERNAL1\r\n  SIZE=2\r\n  TEXT=" +
            c.Bytes + "\r\n";
        std::ofstream(UTF8Encode(name), std::ios::binary) << bytes;
        Boxes.clear();
        ASSERT_TRUE(FormMain->OpenLabelFile(name, FormMain));
        guitest::Settle();
        ASSERT_NE(ActiveLabel, nullptr);
        if (c.Said) {
            ASSERT_EQ(Boxes.size(), 1u);
            EXPECT_EQ(Boxes[0].Text, TextOutsideCodePageText(name));
            EXPECT_NE(Boxes[0].Text.find(name), WideString::npos);
            EXPECT_NE(Boxes[0].Text.find(AnsiToWide(std::to_string(c.Page))), WideString::npos);
        } else {
            EXPECT_TRUE(Boxes.empty()) << WideToAnsi(Boxes.front().Text);
        }
        // Read as it stands, and the file left alone.
        EXPECT_EQ(ActiveLabel->Title, c.Bytes);
        EXPECT_EQ(FileBytes(UTF8Encode(name)), bytes);
        ActiveLabel->Close();
        guitest::Settle();
        EXPECT_EQ(OpenLabelCount, 0);
        EXPECT_EQ(FileBytes(UTF8Encode(name)), bytes);
    }
}

// The pictures of texts and barcodes a label file holds: each from its
// BITMAP_WIDTH line to the end of its packed bytes.
std::vector<std::string> PicturesIn(const std::string& file)
{
    std::vector<std::string> pictures;
    for (size_t at = file.find("  BITMAP_WIDTH="); at != std::string::npos;
         at = file.find("  BITMAP_WIDTH=", at + 1)) {
        const std::string sizeKey = "  DATA_SIZE=";
        const size_t size = file.find(sizeKey, at);
        const size_t data = file.find("  DATA=", size);
        if (size == std::string::npos || data == std::string::npos)
            break;
        const size_t end = data + 7 + std::stoul(file.substr(size + sizeKey.size()));
        pictures.push_back(file.substr(at, end - at));
    }
    return pictures;
}

// A Japanese label made and saved in a Japanese session (a text and two
// barcodes in a PC font, whose pictures its file holds) opened in an English
// one: it says so, and a plain Save writes the file as it was, its pictures
// byte for byte, where this session would draw the text in other letters,
// the Code 128's readable line too, and the QR Code crossed out ("表" ends in
// the byte of "\", which English reads as an escape).
TEST_F(LabelFilesAcrossCodePages, AJapaneseLabelInAnEnglishSessionSaysSoAndKeepsItsPictures)
{
    if (AnsiCodePageFromEnvironment())
        GTEST_SKIP() << "VARNIMO_CODEPAGE names the code page of this run";
    const char* const font = "Noto Sans CJK JP";
    StartIn(932);
    const WideString name = InHome(u"Best before.VNL");
    TFormLabel* label = NewLabel();
    ASSERT_NE(label, nullptr);
    const AnsiString madeOn = WideToAnsi(u"\u88FD\u9020\u65E5 5\u6708"); // 製造日 5月
    label->CreateImageObject(0, 0, 2, 2, 30, 5, otText, font, 10, madeOn, 0, nullptr, 0.5f, 0, 0, 0, 0, 1, 0,
                             0, 1, WideString());
    const int qr = label->CreateImageObject(
        0, 0, 2, 12, 20, 20, otBarcode, font, 8, WideToAnsi(u"\u8CDE\u5473\u671F\u9650 \u8868\u793A"), 0,
        nullptr, 0.5f, 0, uint16_t(labeltest::ListIndexOf(btQRCode)), 0, 0, 2, 0, 0, 1, WideString());
    label->CreateImageObject(0, 0, 2, 36, 1, 12, otBarcode, font, 8, madeOn, 0, nullptr, 0.5f, 0,
                             uint16_t(labeltest::ListIndexOf(btCode128)), 1, 0, 2, 0, 0, 1, WideString());
    // Drawn as the editor shows it: the Code 128 takes its symbol's width.
    ResizeLabel(label);
    Chosen = {name};
    Boxes.clear();
    FormMain->ToolButtonSaveClick(FormMain);
    ASSERT_EQ(label->LabelModified, 0);
    EXPECT_TRUE(Boxes.empty()) << WideToAnsi(Boxes.front().Text);
    const std::string saved = FileBytes(UTF8Encode(name));
    const std::vector<std::string> pictures = PicturesIn(saved);
    ASSERT_EQ(pictures.size(), 3u);
    label->Close();
    guitest::Settle();
    ASSERT_EQ(OpenLabelCount, 0);

    StartIn(1252);
    Boxes.clear();
    ASSERT_TRUE(FormMain->OpenLabelFile(name, FormMain));
    guitest::Settle();
    label = ActiveLabel;
    ASSERT_NE(label, nullptr);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, TextOutsideCodePageText(name));
    // This session cannot draw the QR Code.
    TBitmap drawn;
    EXPECT_NE(DrawBarcodeForDevice(label, label->Objects[size_t(qr)], GetPrinterDotsPerMm(), drawn),
              BARCODE_OK);

    // Saved as it stands: the file it was.
    label->LabelModified = 1;
    FormMain->ToolButtonSaveClick(FormMain);
    EXPECT_EQ(label->LabelModified, 0);
    EXPECT_EQ(FileBytes(UTF8Encode(name)), saved);
    // Moved and saved: still the same pictures.
    label->Objects[size_t(qr)].SetX(4);
    FormMain->ToolButtonSaveClick(FormMain);
    const std::string moved = FileBytes(UTF8Encode(name));
    EXPECT_NE(moved, saved);
    EXPECT_EQ(PicturesIn(moved), pictures);
}

} // namespace
