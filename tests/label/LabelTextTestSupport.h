#pragma once
// What the tests of label text share: objects of every kind made the way the
// program makes them, the writer and the reader on label windows, a host
// that remembers what they asked of the main window, and a variable-text
// prompt that answers as a test says.
#include "tests/label/LabelWindowTestSupport.h"

#include "label/BitmapScanLines.h"
#include "label/LabelScriptReader.h"
#include "label/LabelWriter.h"
#include "label/VariableText.h"
#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/stdctrls/Image.h"
#include "platform/rtl/DateTime.h"

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace labeltest {

// The label window's recording host that also remembers what the writer and
// the reader ask.
struct RecordingTextHost : RecordingHost {
    bool CreateBackupLabels() override { return Backups; }
    bool StoreCommunicationSettings() override { return StoreSettings; }
    void UpdateRecentFiles(const WideString& fileName) override { Recent.push_back(UTF8Encode(fileName)); }
    bool DebugPanelVisible() override { return DebugVisible; }
    void ClearDebugMemo() override { Debug.clear(); }
    void AddDebugLine(const AnsiString& line) override { Debug.push_back(line); }
    void CheckFontExists(const AnsiString& font) override { FontsChecked.push_back(font); }

    bool Backups = false;
    bool StoreSettings = false;
    bool DebugVisible = false;
    // Recent holds the file names in UTF-8, as paths on disk are.
    std::vector<AnsiString> Recent, Debug, FontsChecked;
};

// Answers the variable-text dialog: each question is recorded and gets the
// next answer (nothing: the operator cancels; no answers left: OK as shown).
struct ScriptedPrompt : TVariableTextPrompt {
    struct Question {
        AnsiString Prompt, Content;
        int MaxLength;
    };
    bool AskVariableText(const AnsiString& prompt, AnsiString& content, int maxLength) override
    {
        Questions.push_back({prompt, content, maxLength});
        if (Answers.empty())
            return true;
        std::optional<AnsiString> answer = Answers.front();
        Answers.erase(Answers.begin());
        if (!answer)
            return false;
        content = *answer;
        return true;
    }
    std::vector<std::optional<AnsiString>> Answers;
    std::vector<Question> Questions;
};

inline ObjectProperties Record(int type)
{
    ObjectProperties r;
    r.ResetObject(false);
    r.SetType(type);
    return r;
}

inline ObjectProperties Shape(int type, float x, float y, float width, float height, float lineWidth = 0.5f)
{
    ObjectProperties r = Record(type);
    r.SetX(x);
    r.SetY(y);
    r.SetWidth(width);
    r.SetHeight(height);
    r.SetLineWidth(lineWidth);
    return r;
}

inline ObjectProperties Line(float x, float y, float length, bool vertical, float thickness = 0.3f)
{
    ObjectProperties r = Record(otLine);
    r.SetOrientation(vertical ? 1 : 0);
    r.SetX(x);
    r.SetY(y);
    if (vertical)
        r.SetHeight(length);
    else
        r.SetWidth(length);
    r.SetLineWidth(thickness);
    return r;
}

inline ObjectProperties Text(const AnsiString& text, const AnsiString& font, float x = 2, float y = 3,
                             int size = 10)
{
    ObjectProperties r = Record(otText);
    r.SetX(x);
    r.SetY(y);
    r.SetText(text);
    r.SetFont(font);
    r.SetSize(size);
    return r;
}

inline ObjectProperties UnicodeText(const WideString& text, const AnsiString& font)
{
    ObjectProperties r = Text("", font);
    r.SetUnicodeText(text);
    return r;
}

inline ObjectProperties Barcode(const AnsiString& text, int barType, const AnsiString& font, float x = 3,
                                float y = 20)
{
    ObjectProperties r = Record(otBarcode);
    r.SetX(x);
    r.SetY(y);
    r.SetWidth(40);
    r.SetHeight(15);
    r.SetText(text);
    r.SetBarType(uint16_t(barType));
    r.SetFont(font);
    r.SetSize(8);
    r.SetBarWidth(2);
    r.SetReadable(1);
    return r;
}

// A graphic's picture: black dots scattered by a seed. The image is owned by
// the returned pointer; the label copies it.
inline std::unique_ptr<TImage> PictureOf(int width, int height, unsigned seed)
{
    auto image = std::make_unique<TImage>(nullptr);
    TBitmapScanLines rows(*image->GetPicture()->GetBitmap());
    rows.SetMonochromeSize(width, height);
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (random() % 3 == 0)
                rows.ScanLine(y)[x / 8] &= (unsigned char)~(0x80 >> (x % 8));
    return image;
}

inline ObjectProperties Graphic(TImage* picture, float x = 1, float y = 1, int angle = 0)
{
    ObjectProperties r = Record(otGraphic);
    r.SetX(x);
    r.SetY(y);
    const int width = picture->GetPicture()->GetBitmap()->GetWidth();
    const int height = picture->GetPicture()->GetBitmap()->GetHeight();
    r.SetWidth(width / 12.0f);
    r.SetHeight(height / 12.0f);
    r.SetAngle(angle);
    r.SourceImage = picture;
    return r;
}

// The label text of a label in a mode, as the writer makes it (no prompt is asked).
inline std::string Written(TFormLabel* label, int32_t mode)
{
    TVariableTextAnswers answers(false);
    TLabelTextString text;
    EXPECT_TRUE(WriteLabelText(*label, text, mode, answers));
    return text.Text;
}

// Reads a text into a label; the echo lines ("Command n ...").
inline std::vector<std::string> Read(TFormLabel* label, std::string_view text, uint8_t mode = smOpen)
{
    std::vector<std::string> lines;
    ReadLabelScript(*label, text, mode, [&](int32_t number, const AnsiString& line, bool) {
        lines.push_back(CommandEchoLine(number, line));
    });
    return lines;
}

// Only the reply lines of the echo.
inline std::vector<std::string> Replies(TFormLabel* label, std::string_view text, uint8_t mode = smOpen)
{
    std::vector<std::string> replies;
    ReadLabelScript(*label, text, mode, [&](int32_t, const AnsiString& line, bool isReply) {
        if (isReply)
            replies.push_back(line);
    });
    return replies;
}

class LabelTextTest : public LabelWindowTest {
protected:
    void SetUp() override
    {
        LabelWindowTest::SetUp();
        SetLabelHost(&TextHost);
        SetVariableTextPrompt(&Prompt);
    }
    void TearDown() override
    {
        SetVariableTextPrompt(nullptr);
        LabelWindowTest::TearDown();
    }
    // Adds a record to a label; the slot.
    int Add(TFormLabel* label, const ObjectProperties& record)
    {
        const int slot = label->AddObject(0, 0, record);
        EXPECT_GE(slot, 0);
        return slot;
    }

    RecordingTextHost TextHost;
    ScriptedPrompt Prompt;
    // Placeholders show one moment in every test.
    TFakeNow Clock{EncodeDate(2014, 3, 5) + EncodeTime(13, 30, 15, 0)};
};

} // namespace labeltest
