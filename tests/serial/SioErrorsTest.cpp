// The library's messages, exceptions and its one error check.
#include "serial/SioErrors.h"
#include "serial/SioExceptions.h"

#include "platform/rtl/Component.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace {

// The loop compares each entry with the one before it, so every magnitude must be strictly larger
// than the previous one; a repeated number, or the same number in both signs, fails the check.
TEST(SioErrors, TableIsOrderedByAbsoluteValueWithoutRepeats)
{
    for (int i = 1; i < MessageTableSize(); ++i)
        EXPECT_LT(std::llabs(MessageTableNumber(i - 1)), std::llabs(MessageTableNumber(i))) << i;
}

TEST(SioErrors, TextsByNumberEitherSign)
{
    // A message is found by the number's magnitude, so -2007 and 2007 give the same text.
    EXPECT_EQ(MessageNumberToString(-2007), "ie_NOpen - device not open");
    EXPECT_EQ(MessageNumberToString(2007), "ie_NOpen - device not open");
    EXPECT_EQ(ErrorMsg(15001), "No event");
    // For numbers the table lacks, ErrorMsg answers "?" while MessageNumberToString answers an
    // empty string.
    EXPECT_EQ(ErrorMsg(15100), "?");
    EXPECT_EQ(MessageNumberToString(12345), "");
    EXPECT_EQ(KivoLoadStr(-8), "Insufficient memory");
}

TEST(SioErrors, SocketErrorsReadAsTheSystemWordsThem)
{
    // For these socket codes the library hands back the system's own wording, so they are compared
    // with SysErrorMessage rather than with fixed text.
    for (int code : {10004, 10042, 10054, 10061, 11001, 11004})
        EXPECT_EQ(ErrorMsg(code), SysErrorMessage(DWORD(code))) << code;
    EXPECT_EQ(ErrorMsg(10042), "Protocol not available");
    // The library's own words for a time-out and a disconnect.
    EXPECT_EQ(ErrorMsg(10060), "The operation timed out");
    EXPECT_EQ(ErrorMsg(10101), "Disconnect");
}

TEST(SioErrors, CheckExceptionRaisesTheCodesClass)
{
    TComponent port(nullptr);
    try {
        // -2011 must come back as ENoPortSelected with its code and text; FAIL() is reached only
        // if nothing is thrown.
        CheckException(&port, -2011);
        FAIL();
    } catch (const ENoPortSelected& e) {
        EXPECT_EQ(e.ErrorCode, -2011);
        EXPECT_EQ(e.Message, "The ComNumber property of the TSioComPort has not been set");
    }
    EXPECT_THROW(CheckException(&port, -5001), ENoMoreTriggers);
    // One code is caught both as ENoMoreTriggers and as ETrigger, so catching the broader trigger
    // class also works.
    EXPECT_THROW(CheckException(&port, -5001), ETrigger);
    EXPECT_THROW(CheckException(&port, -13801), ETapiAllocated);
    EXPECT_THROW(CheckException(&port, -13803), ETapiBearerModeUnavail);
    EXPECT_THROW(CheckException(&port, -13805), ETapiCallUnavail);
    EXPECT_THROW(CheckException(&port, -13886), ETapiNoMultipleInstance);
    EXPECT_THROW(CheckException(&port, -3001), ENullApi);
    // A code without a class of its own still carries its code, so it never
    // reads as success.
    try {
        CheckException(&port, -1001);
        FAIL();
    } catch (const ESIOException& e) {
        EXPECT_STREQ(e.ClassName(), "ESIOException");
        EXPECT_EQ(e.ErrorCode, -1001);
        EXPECT_EQ(e.Message, "Bad handle passed to com function");
    }
    // Zero and positive values are not errors: they come back unchanged and nothing is thrown.
    EXPECT_EQ(CheckException(&port, 0), 0);
    EXPECT_EQ(CheckException(&port, 17), 17);
}

TEST(SioErrors, NothingIsRaisedWhileLoading)
{
    TComponent port(nullptr);
    // With csLoading set in the component's state, CheckException only returns the code.
    port.ComponentState |= csLoading;
    EXPECT_EQ(CheckException(&port, -2007), -2007);
}

TEST(SioErrors, XlatException)
{
    // XlatException maps exceptions back to codes: a library exception keeps its own code, either
    // kind of out-of-memory gives -8, an EInOutError's number is negated (5 becomes -5), and
    // anything else gives -9999.
    EXPECT_EQ(XlatException(EBadId(-2001, false)), -2001);
    EXPECT_EQ(XlatException(EOutOfMemory("x")), -8);
    EXPECT_EQ(XlatException(std::bad_alloc()), -8);
    EXPECT_EQ(XlatException(EInOutError("x", 5)), -5);
    EXPECT_EQ(XlatException(Exception("x")), -9999);
    // Round trip: the code taken from an out-of-memory exception reads back as the same text that
    // -8 gives above.
    EXPECT_EQ(KivoLoadStr(XlatException(EOutOfMemory("x"))), "Insufficient memory");
}

} // namespace
