/*
 * Checks the runtime's exception helpers: operating-system errors raised from a code or from the
 * thread's last error, system message lookup, assertions that name where they fired, and the
 * silent abort. Each check raises, catches the expected class and compares its message and fields.
 * A FAIL after each raising call reports the case where nothing was thrown.
 */
#include "platform/rtl/Exceptions.h"
#include "platform/os/LastError.h"
#include "platform/rtl/StrUtils.h"

#include "tests/platform/rtl/Raises.h"

#include <gtest/gtest.h>

TEST(Exceptions, OperatingSystemErrorsCarryTheCodeAndTheSystemText)
{
    try {
        RaiseLastOSError(ERROR_ACCESS_DENIED);
        FAIL() << "no exception";
    } catch (const EOSError& e) {
        EXPECT_EQ(e.Message, "System Error.  Code: 5.\r\nAccess is denied.");
        EXPECT_EQ(e.ErrorCode, 5u);
        EXPECT_STREQ(e.ClassName(), "EOSError");
    }
    try {
        // Code 0 has no system text, so the message falls back to a general sentence while
        // ErrorCode still reads 0.
        RaiseLastOSError(0);
        FAIL() << "no exception";
    } catch (const EOSError& e) {
        EXPECT_EQ(e.Message, "A call to an OS function failed");
        EXPECT_EQ(e.ErrorCode, 0u);
    }
    // Win32Check reads the last error set here, so this call must stay directly before it; a
    // nonzero argument is passed through unchanged, as the next check shows.
    SetLastError(ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(Raises<EOSError>([&] { Win32Check(FALSE); },
                                 "System Error.  Code: 2.\r\nThe system cannot find the file specified."));
    EXPECT_EQ(Win32Check(7), 7);
    EXPECT_EQ(SysErrorMessage(ERROR_ALREADY_EXISTS), "Cannot create a file when that file already exists.");
    // An unknown code gives an empty string, not an exception.
    EXPECT_EQ(SysErrorMessage(424242), "");
    // The settings files' size limit is told with its figure.
    EXPECT_EQ(SysErrorMessage(ERROR_FILE_TOO_LARGE),
              "The file is too large: a settings file may have at most 16 MB.");
}

TEST(Exceptions, AssertNamesTheMessageFileAndLine)
{
    EXPECT_NO_THROW(Assert(true, "never"));
    int line = 0;
    try {
        // Taken just before the call on the next line, so the expected message names the exact
        // line of the Assert.
        line = __LINE__ + 1;
        Assert(1 + 1 == 3, "Arithmetic");
        FAIL() << "no exception";
    } catch (const EAssertionFailed& e) {
        EXPECT_EQ(e.Message, "Arithmetic (" + AnsiString(__FILE__) + ", line " + std::to_string(line) + ")");
    }
    try {
        Assert(false);
        FAIL() << "no exception";
    } catch (const EAssertionFailed& e) {
        // Without a message the text begins with a default phrase; Pos is 1-based, so 1 means at
        // the start and 0 means not found.
        EXPECT_EQ(Pos("Assertion failed (", e.Message), 1);
        EXPECT_NE(Pos("ExceptionsTest.cpp, line ", e.Message), 0);
    }
}

TEST(Exceptions, AbortIsTheSilentException)
{
    try {
        Abort();
        FAIL() << "no exception";
    } catch (const EAbort& e) {
        EXPECT_EQ(e.Message, "Operation aborted");
        EXPECT_STREQ(e.what(), "Operation aborted");
    }
}
