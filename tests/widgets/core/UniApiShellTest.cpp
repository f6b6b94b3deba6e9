/*
 * Tests the shell and process wrappers. It covers starting programs from a command line, copying,
 * moving, renaming and deleting through an SHFILEOPSTRUCTW, file types and icons, item-id paths
 * and the program's own version data. The UniShell fixture gives each test an empty scratch folder
 * and records every message box the wrappers show, answering each with Answer. Run fills one
 * operation structure kept as a member, so tests can read afterwards what the call wrote back.
 * Relative names with backslashes, such as unishell\\a.vnl, are expected to land in that scratch
 * folder.
 */
#include "widgets/core/UniApiShell.h"

#include "platform/gui/dialogs/Dialogs.h"
#include "platform/gui/forms/Application.h"
#include "platform/os/LastError.h"
#include "tests/support/WaitUntil.h"
#include "tests/widgets/core/ScratchFolder.h"
#include "widgets/core/WStrUtils.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

namespace {

// A list of names for the shell's file operations: each ended by a zero, the
// list by one more.
WideString Names(std::initializer_list<WideString> names)
{
    // Each name gets a closing zero and the list one more, so Names({}) is a single zero: an empty
    // list.
    WideString list;
    for (const WideString& name : names)
        list += name + u'\0';
    return list + u'\0';
}

::testing::AssertionResult WaitFor(const std::function<bool()>& done)
{
    // Polls until done is true or WaitUntil gives up; used where a started process writes its
    // files later.
    return testsupport::WaitUntil(done, "the condition the check names");
}

class UniShell : public testing::Test {
protected:
    void SetUp() override
    {
        Application->Initialize();
        // Every message box is kept as "caption: text" and answered with Answer, so tests can
        // script yes or no and then read what was asked.
        SetMessageBoxAnswerer([this](const TMessageBoxRequest& request) {
            Questions.push_back(request.Caption + u": " + request.Text);
            return Answer;
        });
    }
    // Removes the answerer so no later test has its questions recorded here.
    void TearDown() override { SetMessageBoxAnswerer({}); }
    int Run(UINT function, const WideString& from, const WideString& to, WORD flags)
    {
        // Zeroes the whole structure so no flags or outputs from an earlier Run carry over.
        Op = SHFILEOPSTRUCTW();
        Op.wFunc = function;
        // Op keeps pointers into from and to, which live only for the call; after it, only Op's
        // output fields are read.
        Op.pFrom = from.c_str();
        // An empty destination is passed as null, as the deletes use it.
        Op.pTo = to.empty() ? nullptr : to.c_str();
        Op.fFlags = flags;
        return Uni_SHFileOperationW(&Op);
    }

    ScratchFolder Folder{"unishell"};
    // Folder is declared before Root, so its Path exists when Root binds to it.
    const fs::path& Root = Folder.Path;
    SHFILEOPSTRUCTW Op;
    std::vector<WideString> Questions;
    // IDYES by default: confirmations go ahead unless a test sets IDNO.
    int Answer = IDYES;
};

// A program starts with the command line's words as its arguments, in the
// folder given: quotes keep blanks in, and nothing a shell would read
// (";", "$", "*") has a meaning.
TEST_F(UniShell, CreateProcessStartsAProgramWithItsArguments)
{
    // The quoted "a b" is one argument, and ";", "$HOME" and "*" are passed as plain names, so
    // touch must make four files.
    WideString line = u"touch \"a b\" ; $HOME *";
    const WideString folder = u"unishell";
    PROCESS_INFORMATION info;
    ASSERT_TRUE(Uni_CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                                   nullptr, &info));
    EXPECT_GT(info.dwProcessId, 0u);
    // No thread handle is returned; the process handle is closed only when it is valid.
    EXPECT_EQ(info.hThread, INVALID_HANDLE_VALUE);
    if (info.hProcess != INVALID_HANDLE_VALUE) {
        EXPECT_TRUE(Uni_CloseHandle(info.hProcess));
    }
    // Waits for the last argument's file, then checks all four.
    EXPECT_TRUE(WaitFor([&] { return fs::exists(Root / "*"); }));
    for (const char* name : {"a b", ";", "$HOME", "*"})
        EXPECT_TRUE(fs::exists(Root / name)) << name;

    // The environment block, wide.
    const WideString environment = Names({u"GREETING=gr\u00FC\u00DF dich", u"PATH=/usr/bin:/bin"});
    line = u"sh -c \"printenv GREETING > env.txt\"";
    ASSERT_TRUE(Uni_CreateProcessW(u"/bin/sh", line.data(), nullptr, nullptr, FALSE,
                                   CREATE_UNICODE_ENVIRONMENT, const_cast<WideChar*>(environment.c_str()),
                                   folder.c_str(), nullptr, &info));
    Uni_CloseHandle(info.hProcess);
    EXPECT_TRUE(WaitFor([&] { return Folder.Read("env.txt") == "gr\u00FC\u00DF dich\n"; }))
        << Folder.Read("env.txt");

    line = u"no-such-program-42 x";
    EXPECT_FALSE(Uni_CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                    nullptr, &info));
    // A name that leads to no program fails with ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    Folder.Write("plain.txt", "not a program");
    line = u"unishell\\plain.txt";
    EXPECT_FALSE(Uni_CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                    nullptr, &info));
    // An existing file that is not a program fails with ERROR_ACCESS_DENIED.
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST_F(UniShell, CopiesMovesAndRenames)
{
    fs::create_directories(Root / "labels" / "old");
    Folder.Write("labels/\u4E2D.vnl", "one");
    Folder.Write("labels/two.VNL", "two");
    Folder.Write("labels/notes.txt", "three");
    Folder.Write("labels/old/x.vnl", "four");

    // A mask copies what it matches (files only, with FOF_FILESONLY) into a
    // folder that is made for them.
    EXPECT_EQ(Run(FO_COPY, Names({u"unishell\\labels\\*.vnl"}), Names({u"unishell\\copy"}),
                  FOF_FILESONLY | FOF_NOCONFIRMATION),
              0);
    // The mask matched two.VNL as well, so matching ignores case; the copy folder did not exist
    // and was made.
    EXPECT_EQ(Folder.Read("copy/\u4E2D.vnl"), "one");
    EXPECT_EQ(Folder.Read("copy/two.VNL"), "two");
    EXPECT_FALSE(fs::exists(Root / "copy" / "notes.txt"));
    EXPECT_FALSE(fs::exists(Root / "copy" / "old"));
    // FOF_NOCONFIRMATION: nothing was asked.
    EXPECT_TRUE(Questions.empty());

    // A single source and a destination that is no folder: its new name.
    EXPECT_EQ(Run(FO_COPY, Names({u"unishell\\labels\\notes.txt"}), Names({u"unishell\\copy\\n.txt"}), 0), 0);
    // A destination that names no folder is the copy's new name.
    EXPECT_EQ(Folder.Read("copy/n.txt"), "three");

    // A taken name: the user is asked; no leaves the old file and says so.
    Folder.Write("labels/notes.txt", "new");
    Answer = IDNO;
    // Refusing the overwrite returns ERROR_CANCELLED, sets fAnyOperationsAborted and leaves the
    // old contents; the question names the file in quotes.
    EXPECT_EQ(Run(FO_COPY, Names({u"unishell\\labels\\notes.txt"}), Names({u"unishell\\copy\\n.txt"}), 0),
              int(ERROR_CANCELLED));
    EXPECT_TRUE(Op.fAnyOperationsAborted);
    ASSERT_EQ(Questions.size(), 1u);
    EXPECT_NE(Questions[0].find(u"'n.txt'"), WideString::npos);
    EXPECT_EQ(Folder.Read("copy/n.txt"), "three");
    Answer = IDYES;
    // The same copy answered yes overwrites.
    EXPECT_EQ(Run(FO_COPY, Names({u"unishell\\labels\\notes.txt"}), Names({u"unishell\\copy\\n.txt"}), 0), 0);
    EXPECT_EQ(Folder.Read("copy/n.txt"), "new");

    // Or the new file takes a free name, and the caller learns which.
    EXPECT_EQ(Run(FO_COPY, Names({u"unishell\\labels\\notes.txt", u"unishell\\labels\\two.VNL"}),
                  Names({u"unishell\\copy\\n.txt", u"unishell\\copy\\two.VNL"}),
                  FOF_MULTIDESTFILES | FOF_RENAMEONCOLLISION | FOF_WANTMAPPINGHANDLE),
              0);
    // FOF_MULTIDESTFILES pairs each source with its own destination, and FOF_RENAMEONCOLLISION
    // puts " (2)" before a taken name's extension.
    EXPECT_EQ(Folder.Read("copy/n (2).txt"), "new");
    EXPECT_EQ(Folder.Read("copy/two (2).VNL"), "two");
    // FOF_WANTMAPPINGHANDLE returns one mapping per renamed file, with the new path in slash form
    // and cchNewPath as its length; the caller frees the mappings with Uni_SHFreeNameMappings.
    auto* mappings = static_cast<SHNAMEMAPPINGHANDLEW*>(Op.hNameMappings);
    ASSERT_NE(mappings, nullptr);
    ASSERT_EQ(mappings->uNumberOfMappings, 2u);
    const WideString renamed(mappings->lpSHNameMapping[1].pszNewPath);
    EXPECT_EQ(renamed.substr(renamed.size() - 12), u"/two (2).VNL");
    EXPECT_EQ(mappings->lpSHNameMapping[1].cchNewPath, int(renamed.size()));
    Uni_SHFreeNameMappings(mappings);

    // A folder moves whole, under the new name a single source is given or
    // into a folder that exists; it never goes inside itself.
    EXPECT_EQ(Run(FO_MOVE, Names({u"unishell\\labels\\old"}), Names({u"unishell\\moved"}), 0), 0);
    EXPECT_EQ(Folder.Read("moved/x.vnl"), "four");
    // labels exists, so moved goes inside it.
    EXPECT_EQ(Run(FO_MOVE, Names({u"unishell\\moved"}), Names({u"unishell\\labels"}), 0), 0);
    EXPECT_EQ(Folder.Read("labels/moved/x.vnl"), "four");
    EXPECT_FALSE(fs::exists(Root / "moved"));
    EXPECT_FALSE(fs::exists(Root / "labels" / "old"));
    // Copying a folder into its own subfolder is refused with ERROR_INVALID_PARAMETER, and nothing
    // is copied.
    EXPECT_EQ(Run(FO_COPY, Names({u"unishell\\labels"}), Names({u"unishell\\labels\\moved"}), 0),
              int(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(fs::exists(Root / "labels" / "moved" / "labels"));

    // A bare new name stays in the folder; a taken one is refused.
    EXPECT_EQ(Run(FO_RENAME, Names({u"unishell\\labels\\two.VNL"}), Names({u"\u00FCber.vnl"}), 0), 0);
    EXPECT_EQ(Folder.Read("labels/\u00FCber.vnl"), "two");
    // A taken name is refused with ERROR_ALREADY_EXISTS, and the file holding it is left
    // unchanged.
    EXPECT_EQ(Run(FO_RENAME, Names({u"unishell\\labels\\\u00FCber.vnl"}), Names({u"notes.txt"}), 0),
              int(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(Folder.Read("labels/notes.txt"), "new");

    EXPECT_EQ(Run(FO_COPY, Names({u"unishell\\missing.vnl"}), Names({u"unishell\\copy"}), 0),
              int(ERROR_FILE_NOT_FOUND));
    // An empty source list is refused.
    EXPECT_EQ(Run(FO_COPY, Names({}), Names({u"unishell\\copy"}), 0), int(ERROR_INVALID_PARAMETER));
}

TEST_F(UniShell, DeletesAfterAskingAndIntoTheTrash)
{
    Folder.Write("a.vnl", "a");
    Folder.Write("b.vnl", "b");
    Answer = IDNO;
    // Without FOF_NOCONFIRMATION the delete asks once for both matched files, and IDNO cancels the
    // whole operation.
    EXPECT_EQ(Run(FO_DELETE, Names({u"unishell\\*.vnl"}), {}, 0), int(ERROR_CANCELLED));
    ASSERT_EQ(Questions.size(), 1u);
    EXPECT_NE(Questions[0].find(u"these 2 items"), WideString::npos);
    EXPECT_TRUE(fs::exists(Root / "a.vnl"));

    // Undoable: into the desktop's trash (the test's data folder holds it).
    EXPECT_EQ(Run(FO_DELETE, Names({u"unishell\\a.vnl"}), {}, FOF_ALLOWUNDO | FOF_NOCONFIRMATION), 0);
    EXPECT_FALSE(fs::exists(Root / "a.vnl"));
    // The trash is found through XDG_DATA_HOME, which the test run must set.
    const char* data = std::getenv("XDG_DATA_HOME");
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(fs::exists(fs::path(data) / "Trash" / "files" / "a.vnl"));

    Answer = IDYES;
    // Without FOF_ALLOWUNDO the file is removed for good, and a second delete reports
    // ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(Run(FO_DELETE, Names({u"unishell\\b.vnl"}), {}, 0), 0);
    EXPECT_FALSE(fs::exists(Root / "b.vnl"));
    EXPECT_EQ(Run(FO_DELETE, Names({u"unishell\\b.vnl"}), {}, 0), int(ERROR_FILE_NOT_FOUND));
}

TEST_F(UniShell, FileInformationAndIcons)
{
    fs::create_directories(Root / "folder");
    Folder.Write("notes.txt", "plain words");
    QImage picture(24, 24, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString((Root / "red.png").string())));

    SHFILEINFOW info;
    // The flags choose which fields are filled; the icon handle must be freed with DestroyIcon.
    ASSERT_NE(Uni_SHGetFileInfoW(u"unishell\\notes.txt", 0, &info, sizeof info,
                                 SHGFI_DISPLAYNAME | SHGFI_TYPENAME | SHGFI_ATTRIBUTES | SHGFI_ICON),
              0u);
    EXPECT_EQ(WideString(info.szDisplayName), u"notes.txt");
    EXPECT_EQ(WideString(info.szTypeName), u"plain text document");
    // A plain file is in the file system and is not a folder.
    EXPECT_EQ(info.dwAttributes & (SFGAO_FOLDER | SFGAO_FILESYSTEM), SFGAO_FILESYSTEM);
    ASSERT_NE(info.hIcon, nullptr);
    EXPECT_FALSE(IconOfHandle(info.hIcon).pixmap(32, 32).isNull());
    EXPECT_TRUE(DestroyIcon(info.hIcon));

    ASSERT_NE(
        Uni_SHGetFileInfoW(u"unishell\\folder", 0, &info, sizeof info, SHGFI_TYPENAME | SHGFI_ATTRIBUTES),
        0u);
    EXPECT_EQ(WideString(info.szTypeName), u"folder");
    EXPECT_TRUE(info.dwAttributes & SFGAO_FOLDER);

    // By name and attributes only: the file need not exist.
    EXPECT_EQ(Uni_SHGetFileInfoW(u"unishell\\report.pdf", 0, &info, sizeof info, SHGFI_TYPENAME), 0u);
    // A missing file gives 0 unless SHGFI_USEFILEATTRIBUTES is given; with it, the type comes from
    // the name and the given attributes.
    EXPECT_NE(Uni_SHGetFileInfoW(u"unishell\\report.pdf", FILE_ATTRIBUTE_NORMAL, &info, sizeof info,
                                 SHGFI_TYPENAME | SHGFI_USEFILEATTRIBUTES),
              0u);
    EXPECT_EQ(WideString(info.szTypeName), u"PDF document");

    // A picture holds one icon, itself; a text none.
    EXPECT_EQ(Uni_ExtractIconExW(u"unishell\\red.png", -1, nullptr, nullptr, 0), 1u);
    EXPECT_EQ(Uni_ExtractIconExW(u"unishell\\notes.txt", -1, nullptr, nullptr, 0), 0u);
    HICON large = nullptr, small = nullptr;
    EXPECT_EQ(Uni_ExtractIconExW(u"unishell\\red.png", 0, &large, &small, 1), 1u);
    ASSERT_NE(large, nullptr);
    const QImage drawn = IconOfHandle(large).pixmap(24, 24).toImage();
    EXPECT_EQ(drawn.pixelColor(12, 12), QColor(Qt::red));
    DestroyIcon(large);
    DestroyIcon(small);
    // Index 1 is past the picture's only icon, so nothing is extracted.
    EXPECT_EQ(Uni_ExtractIconExW(u"unishell\\red.png", 1, &large, nullptr, 1), 0u);

    // The program's own icon is the one it shows.
    QImage own(16, 16, QImage::Format_ARGB32);
    own.fill(Qt::blue);
    // The window icon set here is what the program's own file must report.
    QGuiApplication::setWindowIcon(QIcon(QPixmap::fromImage(own)));
    WideChar program[4096];
    ASSERT_GT(Uni_GetModuleFileNameW(0, program, 4096), 0u);
    EXPECT_EQ(Uni_ExtractIconExW(program, -1, nullptr, nullptr, 0), 1u);
    HICON associated = Uni_ExtractAssociatedIconW(0, program, nullptr);
    ASSERT_NE(associated, nullptr);
    EXPECT_EQ(IconOfHandle(associated).pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::blue));
    DestroyIcon(associated);

    // Any other file shows the icon of its type.
    WideChar text[MAX_PATH] = u"unishell\\notes.txt";
    WORD index = 7;
    // For a file of a known type the icon comes from its type, and index is set to 0 from 7.
    associated = Uni_ExtractAssociatedIconW(0, text, &index);
    EXPECT_NE(associated, nullptr);
    EXPECT_EQ(index, 0);
    DestroyIcon(associated);
    WideChar missing[MAX_PATH] = u"unishell\\missing.txt";
    // A missing file gives no icon.
    EXPECT_EQ(Uni_ExtractAssociatedIconW(0, missing, &index), nullptr);
    // DestroyIcon refuses a null handle.
    EXPECT_FALSE(DestroyIcon(nullptr));
}

TEST(UniShellItems, PathOfAnItem)
{
    auto* item = new TItemIdList{u"/home/\u00FCser/labels"};
    WideChar path[MAX_PATH];
    EXPECT_TRUE(Uni_SHGetPathFromIDListW(item, path));
    EXPECT_EQ(WideString(path), u"/home/\u00FCser/labels");
    ILFree(item);
    // A null list gives false and leaves path empty.
    EXPECT_FALSE(Uni_SHGetPathFromIDListW(nullptr, path));
    EXPECT_EQ(path[0], 0);
}

TEST(UniVersion, TheProgramsOwnVersionData)
{
    TProgramVersionInfo info;
    info.ProductName = u"Varnimo \u00AE";
    info.FileVersion = u"2.10.3.4";
    info.CompanyName = u"Zelt";
    // The version data the program's own file reports comes from what is set here.
    SetProgramVersionInfo(info);

    WideChar program[4096];
    ASSERT_GT(Uni_GetModuleFileNameW(0, program, 4096), 0u);
    DWORD handle = 9;
    const DWORD size = Uni_GetFileVersionInfoSizeW(program, &handle);
    ASSERT_GT(size, 0u);
    // handle is set to 0 from 9.
    EXPECT_EQ(handle, 0u);
    std::vector<char> block(size);
    // A buffer one byte short is refused.
    EXPECT_FALSE(Uni_GetFileVersionInfoW(program, 0, size - 1, block.data()));
    ASSERT_TRUE(Uni_GetFileVersionInfoW(program, 0, size, block.data()));

    void* value = nullptr;
    UINT length = 0;
    // "\\" gives the fixed part of the data.
    ASSERT_TRUE(Uni_VerQueryValueW(block.data(), u"\\", &value, &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed->dwFileVersionMS, 0x0002000Au);
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00030004u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x0002000Au); // no product version: the file's

    ASSERT_TRUE(Uni_VerQueryValueW(block.data(), u"\\VarFileInfo\\Translation", &value, &length));
    EXPECT_EQ(*static_cast<const DWORD*>(value), 0x04B00409u);
    // Keys match without regard to case: "productname" and both "040904b0" and "040904B0" are
    // found.
    ASSERT_TRUE(
        Uni_VerQueryValueW(block.data(), u"\\StringFileInfo\\040904b0\\productname", &value, &length));
    EXPECT_EQ(WideString(static_cast<const WideChar*>(value)), u"Varnimo \u00AE");
    // The length counts characters with the terminator: 9 + 1 = 10.
    EXPECT_EQ(length, 10u);
    ASSERT_TRUE(
        Uni_VerQueryValueW(block.data(), u"\\StringFileInfo\\040904B0\\LegalCopyright", &value, &length));
    // A string never set comes back empty, with length 1 for its terminator.
    EXPECT_EQ(length, 1u);
    EXPECT_FALSE(Uni_VerQueryValueW(block.data(), u"\\StringFileInfo\\040904B0\\Nothing", &value, &length));
    EXPECT_FALSE(
        Uni_VerQueryValueW(block.data(), u"\\StringFileInfo\\04070000\\ProductName", &value, &length));
    const char notABlock[64] = {};
    // An all-zero block is refused as no version block.
    EXPECT_FALSE(Uni_VerQueryValueW(notABlock, u"\\", &value, &length));

    // Other files carry no version data here.
    EXPECT_EQ(Uni_GetFileVersionInfoSizeW(u"/bin/sh", &handle), 0u);
    // A file other than the program has no version data and reports ERROR_RESOURCE_TYPE_NOT_FOUND.
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_TYPE_NOT_FOUND);
}

} // namespace
