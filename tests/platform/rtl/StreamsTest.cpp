/*
 * Runs one shared read, write and seek script over each writable stream class, then checks what
 * each class does on its own. That covers memory capacity growth, string streams that overwrite
 * without truncating, file open and share modes with their error texts, relative names resolved
 * under the program's data folder, copying between streams, descriptors the stream does not own,
 * and read-only compiled-in resources. TempHome gives each test a throwaway folder. FileBytes
 * reads files back without the streams under test, so results are checked from outside.
 */
#include "platform/rtl/Streams.h"
#include "platform/rtl/Exceptions.h"

#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Binary mode keeps CR LF bytes exactly as stored.
std::string FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Rewinds first because ReadRest reads only from the current position, and leaves the position at
// the end.
std::string Contents(TStream& s)
{
    s.SetPosition(0);
    return s.ReadRest();
}

// The same checks for every stream that can be written.
void ExerciseReadWriteSeek(TStream& s)
{
    // Starts from an empty stream: 11 bytes written leave both size and position at 11, and
    // seeking -5 from the end gives 11-5=6, the start of "world".
    s.WriteBuffer("hello world", 11);
    EXPECT_EQ(s.GetSize(), 11);
    EXPECT_EQ(s.GetPosition(), 11);
    EXPECT_EQ(s.Seek(-5, soFromEnd), 6);
    char buffer[8] = {};
    // Read returns a short count when fewer bytes remain, whereas ReadBuffer throws.
    EXPECT_EQ(s.Read(buffer, 8), 5) << "a read stops at the end";
    EXPECT_EQ(std::string(buffer, 5), "world");
    s.Seek(0, soFromBeginning);
    // soFromCurrent adds to the position just set to 0, giving 0+6=6.
    EXPECT_EQ(s.Seek(6, soFromCurrent), 6);
    s.WriteBuffer("W", 1);
    EXPECT_EQ(Contents(s), "hello World") << "writing in the middle keeps the rest";
    // A position past the end can be set; only the following ReadBuffer fails.
    s.SetPosition(20);
    EXPECT_THROW(s.ReadBuffer(buffer, 1), EReadError);
    // Shrinking to 5 drops " World".
    s.SetSize(5);
    EXPECT_EQ(Contents(s), "hello");
    try {
        // From position 3 of a 5-byte stream only 2 bytes remain, so a 4-byte ReadBuffer throws
        // this fixed text.
        s.SetPosition(3);
        s.ReadBuffer(buffer, 4);
        FAIL();
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message, "Stream read error");
    }
}

TEST(Streams, MemoryStream)
{
    TMemoryStream s;
    ExerciseReadWriteSeek(s);
    s.SetPosition(2);
    // Capacity grows in steps of 0x2000 (8192) bytes: 100000 rounds up to 13*8192=106496, since
    // 12*8192=98304 is too small.
    s.SetSize(100000);
    EXPECT_GE(s.GetCapacity(), 100000);
    EXPECT_EQ(s.GetCapacity() % 0x2000, 0);
    // The grown area is zero-filled, checked here at its last byte.
    EXPECT_EQ(static_cast<char*>(s.Memory())[99999], 0) << "grown bytes are zero";
    s.Clear();
    EXPECT_EQ(s.GetSize(), 0);
    EXPECT_EQ(s.GetPosition(), 0);
}

TEST(Streams, StringStreamWritesWithoutCuttingTheTail)
{
    TStringStream s;
    ExerciseReadWriteSeek(s);
    // Writing at position 2 overwrites two bytes in place and keeps the tail, and the position
    // moves to 4. ReadString(10) then gets the 2 bytes left.
    TStringStream t("abcdef");
    t.SetPosition(2);
    t.WriteString("XY");
    EXPECT_EQ(t.DataString(), "abXYef");
    EXPECT_EQ(t.ReadString(10), "ef");
    // Seek clamps into 0..size: -3 gives 0 and 99 gives 6.
    EXPECT_EQ(t.Seek(-3, soFromBeginning), 0) << "positions are kept inside the string";
    EXPECT_EQ(t.Seek(99, soFromBeginning), 6);
}

TEST(Streams, FileStreamCreatesOpensAndShares)
{
    testsupport::TempHome home;
    auto path = (home.Root / "data.bin").string();
    {
        // The block closes the stream before the file is read back from disk.
        TFileStream s(path, fmCreate);
        ExerciseReadWriteSeek(s);
    }
    // SetSize(5) inside the script also shortened the file on disk.
    EXPECT_EQ(FileBytes(path), "hello");
    {
        // A read-only open refuses writes with EWriteError, and a second reader with the same
        // share mode is allowed.
        TFileStream reader(path, fmOpenRead | fmShareDenyWrite);
        EXPECT_EQ(reader.ReadRest(), "hello");
        EXPECT_THROW(reader.WriteBuffer("x", 1), EWriteError);
        TFileStream second(path, fmOpenRead | fmShareDenyWrite); // readers share
        try {
            // An exclusive open while readers hold the file throws EFOpenError. Its message joins
            // the quoted path with the system's reason.
            TFileStream writer(path, fmOpenReadWrite | fmShareExclusive);
            FAIL() << "an exclusive open while the file is read";
        } catch (const EFOpenError& e) {
            EXPECT_EQ(e.Message, "Cannot open file \"" + path +
                                     "\". The process cannot access the file because it is being used by "
                                     "another process");
        }
        try {
            // fmCreate is refused too while the file is shared for reading, and the check after
            // the block shows it left the bytes alone.
            TFileStream creator(path, fmCreate);
            FAIL();
        } catch (const EFCreateError&) {
        }
    }
    EXPECT_EQ(FileBytes(path), "hello") << "a refused create does not empty the file";
    {
        // fmShareDenyNone with a seek to the end appends one byte.
        TFileStream writer(path, fmOpenWrite | fmShareDenyNone);
        writer.Seek(0, soFromEnd);
        writer.WriteBuffer("!", 1);
    }
    EXPECT_EQ(FileBytes(path), "hello!");
}

TEST(Streams, FileStreamFailuresCarryTheSystemText)
{
    testsupport::TempHome home;
    // Each case gives a path, an open mode and the full expected message: the verb ("open" or
    // "create"), the quoted path, then the system's reason text. Catching the base EStreamError
    // accepts either the open or the create error.
    struct Case {
        std::string Path;
        WORD Mode;
        std::string Message;
    } cases[] = {
        {(home.Root / "none.txt").string(), fmOpenRead,
         "Cannot open file \"" + (home.Root / "none.txt").string() + "\". No such file or directory"},
        {(home.Root / "no" / "dir.txt").string(), fmCreate,
         "Cannot create file \"" + (home.Root / "no" / "dir.txt").string() + "\". No such file or directory"},
        {home.Root.string(), fmOpenRead, "Cannot open file \"" + home.Root.string() + "\". Is a directory"},
    };
    for (const Case& c : cases) {
        try {
            TFileStream s(c.Path, c.Mode);
            // Reached only when the constructor did not throw.
            ADD_FAILURE() << c.Path;
        } catch (const EStreamError& e) {
            EXPECT_EQ(e.Message, c.Message);
        }
    }
}

TEST(Streams, RelativeFileNamesAreInTheProgramDataFolder)
{
    testsupport::TempHome home;
    {
        // A relative name resolves under home.Home(), not the working folder.
        TFileStream s("Print.Out", fmCreate);
        s.WriteBuffer("x", 1);
    }
    EXPECT_TRUE(std::filesystem::exists(home.Home() / "Print.Out")) << "relative to the data folder";
    // A folder named in another case than the program names it (the
    // installed "language" folder made way for it).
    std::filesystem::remove_all(home.Home() / "language");
    std::filesystem::create_directory(home.Home() / "Language");
    {
        // The name is lowercase and uses a backslash, yet the file must land in the existing
        // "Language" folder. So each path part is matched against existing entries without case.
        TFileStream s("language\\FormMain.ini", fmCreate);
    }
    EXPECT_TRUE(std::filesystem::exists(home.Home() / "Language" / "FormMain.ini")) << "\\ separates folders";
    // "PRINT.OUT" opens the file created as "Print.Out".
    TFileStream again("PRINT.OUT", fmOpenRead);
    EXPECT_EQ(again.ReadRest(), "x") << "an existing name is matched without case";
}

TEST(Streams, CopyFromAndMemorySaveLoad)
{
    testsupport::TempHome home;
    TStringStream source("0123456789");
    TMemoryStream target;
    // CopyFrom starts at the source's current position 3, so 4 bytes are "3456".
    source.SetPosition(3);
    EXPECT_EQ(target.CopyFrom(&source, 4), 4);
    EXPECT_EQ(Contents(target), "3456");
    // A count of 0 copies the whole source from its start, all 10 bytes, appended after the 4
    // already in the target.
    EXPECT_EQ(target.CopyFrom(&source, 0), 10) << "0 copies the whole source";
    EXPECT_EQ(Contents(target), "34560123456789");
    source.SetPosition(8);
    // From position 8 only 2 of the 5 requested bytes remain, so the copy throws.
    EXPECT_THROW(target.CopyFrom(&source, 5), EReadError);

    auto path = (home.Root / "m.bin").string();
    target.SaveToFile(path);
    TMemoryStream loaded;
    loaded.LoadFromFile(path);
    EXPECT_EQ(Contents(loaded), Contents(target));
}

TEST(Streams, HandleStreamWorksOnADescriptorItDoesNotOwn)
{
    // pipe returns the read end in fds[0] and the write end in fds[1].
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    {
        // The test closes both ends itself afterwards, since the streams are not their owners.
        THandleStream out(fds[1]);
        out.WriteBuffer("pipe", 4);
    }
    THandleStream in(fds[0]);
    char buffer[4];
    in.ReadBuffer(buffer, 4);
    EXPECT_EQ(std::string(buffer, 4), "pipe");
    close(fds[0]);
    close(fds[1]);
}

TEST(Streams, ResourceStreamReadsCompiledInDataOnly)
{
    // The lookup ignores case: "testlayoutform" maps to TestLayoutForm.form under the type's
    // folder.
    TResourceStream s(0, "testlayoutform", "forms");
    EXPECT_EQ(s.Path(), ":/forms/TestLayoutForm.form");
    // rfind with start 0 checks that the contents begin with this header.
    EXPECT_EQ(s.ReadRest().rfind("object TestLayoutForm: TTestForm", 0), 0u);
    try {
        s.WriteBuffer("x", 1);
        FAIL();
    } catch (const EStreamError& e) {
        EXPECT_EQ(e.Message, "Can't write to a read-only resource stream");
    }
    try {
        TResourceStream missing(0, "Nothing", "forms");
        FAIL();
    } catch (const EResNotFound& e) {
        EXPECT_EQ(e.Message, "Resource Nothing not found");
    }
    // An empty resource name also throws EResNotFound.
    EXPECT_THROW(TResourceStream(0, "", "forms"), EResNotFound);
}

} // namespace
