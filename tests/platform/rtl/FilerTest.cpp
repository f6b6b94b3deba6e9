/*
 * Tests the binary component streaming: the value encodings TWriter produces, reading back through
 * TReader with type conversions, which properties get written, references and ancestors, and round
 * trips between binary and layout text. Tests build TTestWidget and TTestForm trees from the
 * layout test components, stream them with WriteComponent and compare bytes, layout text or
 * read-back results. Reading creates components by class name, so the fixture registers those
 * classes before each test. Input that is cut short, damaged or too deeply nested must end in a
 * runtime exception. A plain read-and-seek stream is the reference that in-memory streams must
 * match, both in result and in final position.
 */
#include "LayoutTestComponents.h"

#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/LayoutText.h"
#include "platform/rtl/Streams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <typeinfo>

using namespace layouttest;

namespace {

// Builds a byte string from small integers, so expected encodings can mix value-type tags and raw
// bytes; each value is truncated to a char.
std::string Bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s += char(v);
    return s;
}

// Runs a write callback on a fresh writer over a string stream and returns the stream's bytes.
std::string Written(const std::function<void(TWriter&)>& write)
{
    TStringStream stream;
    TWriter writer(&stream);
    write(writer);
    return stream.DataString();
}

// Binary form of one component, used both as expected output and as input for the reading tests.
std::string BinaryOf(TComponent* c)
{
    TStringStream stream;
    stream.WriteComponent(c);
    return stream.DataString();
}

class Filer : public ::testing::Test {
protected:
    // Registration runs before every test because the reader creates components from the class
    // names it finds in the stream.
    void SetUp() override { RegisterLayoutTestClasses(); }
};

TEST_F(Filer, ValueEncodings)
{
    struct Case {
        const char* What;
        std::function<void(TWriter&)> Write;
        std::string Bytes;
    } cases[] = {
        {"int8", [](TWriter& w) { w.WriteInteger(-128); }, Bytes({vaInt8, 0x80})},
        {"int16", [](TWriter& w) { w.WriteInteger(128); }, Bytes({vaInt16, 0x80, 0x00})},
        {"int32", [](TWriter& w) { w.WriteInteger(32768); }, Bytes({vaInt32, 0x00, 0x80, 0x00, 0x00})},
        {"int64", [](TWriter& w) { w.WriteInteger(0x80000000LL); },
         Bytes({vaInt64, 0x00, 0x00, 0x00, 0x80, 0, 0, 0, 0})},
        {"extended 1", [](TWriter& w) { w.WriteFloat(1.0); },
         Bytes({vaExtended, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F})},
        {"extended -2.5", [](TWriter& w) { w.WriteFloat(-2.5); },
         Bytes({vaExtended, 0, 0, 0, 0, 0, 0, 0, 0xA0, 0x00, 0xC0})},
        {"extended 0", [](TWriter& w) { w.WriteFloat(0.0); },
         Bytes({vaExtended, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
        {"short string", [](TWriter& w) { w.WriteString("ab"); }, Bytes({vaString, 2, 'a', 'b'})},
        {"long string", [](TWriter& w) { w.WriteString(std::string(256, 'x')); },
         Bytes({vaLString, 0, 1, 0, 0}) + std::string(256, 'x')},
        {"wide string", [](TWriter& w) { w.WriteWideString(u"A\u4E2D"); },
         Bytes({vaWString, 2, 0, 0, 0, 0x41, 0x00, 0x2D, 0x4E})},
        {"wide char", [](TWriter& w) { w.WriteWideChar(u'\u00E9'); }, Bytes({18, 1, 0, 0, 0, 0xE9, 0x00})},
        {"ident", [](TWriter& w) { w.WriteIdent("alTop"); }, Bytes({vaIdent, 5, 'a', 'l', 'T', 'o', 'p'})},
        {"true", [](TWriter& w) { w.WriteIdent("True"); }, Bytes({vaTrue})},
        {"nil", [](TWriter& w) { w.WriteIdent("nil"); }, Bytes({vaNil})},
        {"binary", [](TWriter& w) { w.WriteBinary("\x01\x02"); }, Bytes({vaBinary, 2, 0, 0, 0, 1, 2})},
        {"list",
         [](TWriter& w) {
             w.WriteListBegin();
             w.WriteBoolean(false);
             w.WriteListEnd();
         },
         Bytes({vaList, vaFalse, vaNull})},
    };
    // Integers take the smallest tag that holds them: -128 fits int8, but 128 needs int16 and
    // 32768 needs int32, and multi-byte values are little-endian. Floats use the ten-byte extended
    // layout, with eight mantissa bytes carrying an explicit leading bit and then sign and
    // exponent, so 1.0 ends 0x80 0xFF 0x3F. Strings up to 255 bytes have a one-byte length and
    // longer ones a four-byte length; the identifiers True and nil become single tags.
    for (const Case& c : cases)
        EXPECT_EQ(Written(c.Write), c.Bytes) << c.What;
}

TEST_F(Filer, ValuesReadBackAndStringKindsConvert)
{
    // Values are read back in the order written, and the two string values are read as the other
    // string kind to check conversion, so both lists must stay in step.
    TStringStream stream(Written([](TWriter& w) {
        w.WriteInteger(-70000);
        w.WriteFloat(3.141592653589793);
        // 1e-310 is subnormal as a double; it must come back exactly through the extended
        // encoding.
        w.WriteFloat(1e-310);
        w.WriteWideString(u"caf\u00E9 \u4E2D");
        w.WriteString("caf\xE9 \x80");
        w.WriteUTF8String("\xC3\xA9");
        w.WriteSingle(0.5f);
        w.WriteCurrency(12.3456);
        w.WriteIdent("False");
    }));
    TReader r(&stream);
    EXPECT_EQ(r.ReadInteger(), -70000);
    EXPECT_EQ(r.ReadFloat(), 3.141592653589793);
    EXPECT_EQ(r.ReadFloat(), 1e-310);
    // A character with no ANSI form, here the CJK one, becomes a question mark; going the other
    // way, byte 0x80 becomes the euro sign through the code page.
    EXPECT_EQ(r.ReadString(), "caf\xE9 ?") << "a wide value read as ANSI goes through the code page";
    EXPECT_EQ(r.ReadWideString(), u"caf\u00E9 \u20AC") << "and an ANSI one read as wide";
    EXPECT_EQ(r.ReadWideString(), u"\u00E9");
    EXPECT_EQ(r.ReadFloat(), 0.5);
    EXPECT_DOUBLE_EQ(r.ReadCurrency(), 12.3456);
    EXPECT_FALSE(r.ReadBoolean());
    // Nothing is left, so reading another value raises EReadError instead of returning a default.
    EXPECT_THROW(r.ReadValue(), EReadError) << "the end of the stream";
}

TEST_F(Filer, AWrongValueKindIsAnInvalidPropertyValueAndIsSkipped)
{
    TStringStream stream(Written([](TWriter& w) {
        w.WriteString("text");
        w.WriteInteger(5);
    }));
    TReader r(&stream);
    // The mismatched read raises but still consumes the string, so the next ReadInteger sees the
    // 5.
    try {
        r.ReadInteger();
        FAIL();
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message, "Invalid property value");
    }
    EXPECT_EQ(r.ReadInteger(), 5);
}

TEST_F(Filer, OnlyPropertiesThatDifferFromAFreshObjectAreWritten)
{
    TTestWidget w(nullptr);
    w.SetName("W");
    w.SetLeft(3);
    // Secret is never streamed, and properties still at a fresh object's value are left out, so
    // only Name and Left appear.
    w.SetSecret(42); // STORED false
    std::string text = WriteComponentLayoutText(&w);
    EXPECT_EQ(text, "object W: TTestWidget\n  Left = 3\nend\n");

    w.SetAnchors(TAnchors());
    w.SetColor(TColor(0x123456));
    w.GetFont()->SetColor(TColor(0xFF));
    // An empty anchor set differs from the default, so it is written as []; a colour with no name
    // is written in decimal, and a font sub-property gets a dotted name and the colour's
    // identifier. DesignLeft comes through DefineProperties as a second "Left" after the published
    // ones.
    w.DesignLeft = 8;
    text = WriteComponentLayoutText(&w);
    EXPECT_EQ(text, "object W: TTestWidget\n"
                    "  Left = 3\n"
                    "  Anchors = []\n"
                    "  Color = 1193046\n"
                    "  Font.Color = clRed\n"
                    "  Left = 8\n"
                    "end\n")
        << "the design position of a component without a parent comes from DefineProperties";
}

TEST_F(Filer, AncestorDecidesWhatIsDefault)
{
    TTestWidget w(nullptr), ancestor(nullptr);
    w.SetName("W");
    w.SetCaption("same");
    ancestor.SetCaption("same");
    w.SetLeft(1);
    TStringStream stream;
    TWriter writer(&stream);
    // With an ancestor set, a value equal to the ancestor's counts as default, so Caption is left
    // out although it differs from a fresh object.
    writer.Ancestor = &ancestor;
    writer.WriteRootComponent(&w);
    EXPECT_EQ(LayoutBinaryToText(stream.DataString()), "object W: TTestWidget\n  Left = 1\nend\n");
}

TEST_F(Filer, ReferencesToOtherComponentsAreWrittenByName)
{
    TTestForm form(nullptr);
    form.SetName("F");
    auto* a = new TTestWidget(&form);
    a->SetName("A");
    auto* b = new TTestWidget(&form);
    b->SetName("B");
    // B's parent is A, so B is written nested inside A although the form owns both; each Buddy is
    // written as the other component's name.
    b->ParentWidget = a;
    a->SetBuddy(b);
    b->SetBuddy(a);
    EXPECT_EQ(WriteComponentLayoutText(&form), "object F: TTestForm\n"
                                               "  object A: TTestWidget\n"
                                               "    Buddy = B\n"
                                               "    object B: TTestWidget\n"
                                               "      Buddy = A\n"
                                               "    end\n"
                                               "  end\n"
                                               "end\n");
    // Deleting B sends a free notification that clears A's pointer to it, so A keeps no dangling
    // reference.
    delete b;
    EXPECT_EQ(a->GetBuddy(), nullptr) << "free notification cleared the reference";
}

TEST_F(Filer, BinaryRoundTripKeepsEveryByte)
{
    TTestForm form(nullptr);
    form.SetName("Form");
    form.SetCaption("caption");
    auto* w = new TTestWidget(&form);
    w->SetName("W");
    w->SetHint(u"\u4E2D\U0001F600");
    w->SetRatio(-0.1);
    w->SetBig(-5000000000LL);
    w->SetAlign(alRight);
    w->GetItems()->SetText("x\r\ny\r\n");
    static_cast<TTestPanel*>(w->GetPanels()->Add())->SetText("p");
    w->WideTitle = u"\u00E9";
    w->Data = std::string("\0\1", 2);
    // The form covers a wide string with a character beyond 16 bits, a negative fraction, a 64-bit
    // integer, an enum, a string list, a collection, a defined wide property and binary data
    // holding a zero byte. Reading it back and writing it again must give identical bytes, and so
    // must a trip through layout text and back.
    std::string first = BinaryOf(&form);

    TStringStream in(first);
    std::unique_ptr<TComponent> copy(in.ReadComponent(nullptr));
    EXPECT_EQ(BinaryOf(copy.get()), first);
    EXPECT_EQ(LayoutTextToBinary(LayoutBinaryToText(first)), first);
}

TEST_F(Filer, WideStringPropertiesUseValueType18)
{
    TTestWidget w(nullptr);
    w.SetName("W");
    w.SetHint(u"A");
    w.WideTitle = u"B";
    std::string binary = BinaryOf(&w);
    // Both the published Hint and the defined WideTitleW use tag 18: a four-byte length in
    // characters, then little-endian 16-bit units. Each property name is preceded by its one-byte
    // length.
    EXPECT_NE(binary.find(Bytes({4, 'H', 'i', 'n', 't', 18, 1, 0, 0, 0, 'A', 0})), std::string::npos);
    EXPECT_NE(binary.find(Bytes({10}) + "WideTitleW" + Bytes({18, 1, 0, 0, 0, 'B', 0})), std::string::npos);
}

TEST_F(Filer, BadSignatureAndTruncatedStreamsRaise)
{
    // A stream that does not start with the expected signature fails at once.
    TStringStream bad("TPF1");
    EXPECT_THROW(bad.ReadComponent(nullptr), EReadError);
    TTestWidget w(nullptr);
    w.SetName("W");
    w.SetCaption("some text");
    std::string binary = BinaryOf(&w);
    // Every prefix shorter than the whole stream, the empty one included, must raise EReadError;
    // the unique_ptr frees a component if one is returned.
    for (size_t cut = 0; cut < binary.size(); ++cut) {
        TStringStream truncated(binary.substr(0, cut));
        EXPECT_THROW(std::unique_ptr<TComponent>(truncated.ReadComponent(nullptr)), EReadError) << cut;
    }
}

// Damaged streams give an exception of the runtime, never a crash or a hang.
TEST_F(Filer, DamagedStreamsNeverCrash)
{
    TTestForm form(nullptr);
    form.SetName("Form");
    auto* w = new TTestWidget(&form);
    w->SetName("W");
    w->GetItems()->SetText("a\r\nb\r\n");
    w->GetPanels()->Add();
    w->Data = "xyz";
    w->SetHint(u"hint");
    const std::string binary = BinaryOf(&form);
    // The fixed seed makes any failing round reproducible; each round sets one to four bytes to
    // random values, and any runtime Exception is an accepted outcome.
    std::mt19937 random(12345);
    for (int round = 0; round < 2000; ++round) {
        std::string damaged = binary;
        int changes = 1 + int(random() % 4);
        for (int i = 0; i < changes; ++i)
            damaged[random() % damaged.size()] = char(random() % 256);
        TStringStream in(damaged);
        try {
            std::unique_ptr<TComponent> c(in.ReadComponent(nullptr));
        } catch (const Exception&) {
        }
        try {
            LayoutBinaryToText(damaged);
        } catch (const Exception&) {
        }
    }
}

// A stream that only reads and seeks, as a file does: the reader takes its
// bytes the general way, not straight from memory.
class PlainStream : public TStream {
public:
    explicit PlainStream(std::string data) : Data(std::move(data)) {}
    int Read(void* Buffer, int Count) override
    {
        // Count is capped at the bytes left after Position, or at zero when Position is past the
        // end, so memcpy stays within the data.
        const int n = std::max(0, std::min(Count, int(int64_t(Data.size()) - Position)));
        std::memcpy(Buffer, Data.data() + Position, size_t(n));
        Position += n;
        return n;
    }
    int Write(const void*, int) override { return 0; }
    int64_t Seek(int64_t Offset, int Origin) override
    {
        // SeekTarget works out the new position from the origin, and the clamp keeps it between 0
        // and the data size, so later reads start inside the data.
        Position = std::clamp<int64_t>(SeekTarget(Position, int64_t(Data.size()), Offset, Origin), 0,
                                       int64_t(Data.size()));
        return Position;
    }

private:
    std::string Data;
    int64_t Position = 0;
};

// What reading a binary layout from Stream gives: the layout read, or the error.
std::string Outcome(TStream& stream)
{
    try {
        std::unique_ptr<TComponent> c(stream.ReadComponent(nullptr));
        // The stream position after reading is part of the result, so two streams match only if
        // they stopped at the same byte.
        return "read at " + std::to_string(stream.GetPosition()) + ":\n" + WriteComponentLayoutText(c.get());
    } catch (const Exception& e) {
        // On failure the exception's dynamic class name, the position and the message form the
        // result, so errors must agree in kind as well as place.
        return std::string(typeid(e).name()) + " at " + std::to_string(stream.GetPosition()) + ": " +
               e.Message;
    }
}

TEST_F(Filer, StreamsInMemoryReadAsOtherStreamsDo)
{
    // Whole, cut short at every byte and damaged at random: a string stream
    // and a memory stream, which hand the reader their bytes directly, end
    // exactly as a stream read the general way does, at the same position.
    TTestForm form(nullptr);
    form.SetName("Form");
    auto* w = new TTestWidget(&form);
    w->SetName("W");
    w->SetCaption("some text");
    w->GetItems()->SetText("a\r\nb\r\n");
    w->GetPanels()->Add();
    const std::string binary = BinaryOf(&form);
    // The inputs are every prefix from empty to whole, then 500 copies from a fixed seed with one
    // to three bytes changed.
    std::vector<std::string> inputs;
    for (size_t cut = 0; cut <= binary.size(); ++cut)
        inputs.push_back(binary.substr(0, cut));
    std::mt19937 random(99);
    for (int round = 0; round < 500; ++round) {
        std::string damaged = binary;
        for (int i = 1 + int(random() % 3); i > 0; --i)
            damaged[random() % damaged.size()] = char(random() % 256);
        inputs.push_back(damaged);
    }
    for (size_t i = 0; i < inputs.size(); ++i) {
        PlainStream plain(inputs[i]);
        TStringStream text(inputs[i]);
        TMemoryStream memory;
        // The memory stream is filled by writing to it, so it must be rewound before reading.
        memory.WriteBuffer(inputs[i].data(), int64_t(inputs[i].size()));
        memory.SetPosition(0);
        // The plain stream's outcome is the reference; ASSERT stops at the first differing input
        // and prints its index.
        const std::string expected = Outcome(plain);
        ASSERT_EQ(Outcome(text), expected) << "input " << i;
        ASSERT_EQ(Outcome(memory), expected) << "input " << i;
    }
}

TEST_F(Filer, DeepNestingIsRefused)
{
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += "object W" + std::to_string(i) + ": TTestWidget\n";
    for (int i = 0; i < 300; ++i)
        text += "end\n";
    // 300 nested objects, and below 5000 open parentheses, must be refused with a parser error.
    EXPECT_THROW(LayoutTextToBinary(text), EParserError);
    std::string lists = "object W: TTestWidget\n  Items = " + std::string(5000, '(');
    EXPECT_THROW(LayoutTextToBinary(lists), EParserError);
}

TEST_F(Filer, ClassRegistry)
{
    // Lookup ignores case; GetClass returns null for an unknown name, while FindClass raises
    // EClassNotFound naming it.
    EXPECT_EQ(GetClass("ttestwidget")->MetaObject, &TTestWidget::staticMetaObject);
    EXPECT_EQ(GetClass("TUnknown"), nullptr);
    try {
        FindClass("TUnknown");
        FAIL();
    } catch (const EClassNotFound& e) {
        EXPECT_EQ(e.Message, "Class TUnknown not found");
    }
    // Create on a registered class builds a new instance, owned here by the unique_ptr;
    // IsComponent tells components from plain persistent classes such as the font.
    std::unique_ptr<TPersistent> made(FindClass("TTestWidget")->Create(nullptr));
    EXPECT_NE(qobject_cast<TTestWidget*>(made.get()), nullptr);
    EXPECT_TRUE(FindClass("TTestWidget")->IsComponent());
    EXPECT_FALSE(FindClass("TTestFont")->IsComponent());
}

} // namespace
