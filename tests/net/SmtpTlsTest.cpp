// The mail client's TLS as the program holds it: the OpenSSL side is loaded
// when a session first starts, and a session never started answers safely.
#include "net/SmtpTls.h"

#include <gtest/gtest.h>

TEST(SmtpTls, ASessionNeverStartedSendsNothingAndSaysWhy)
{
    TSmtpTls tls;
    EXPECT_FALSE(tls.Established());
    EXPECT_FALSE(tls.PeerClosed());
    EXPECT_EQ(tls.Encrypt("secret"), "");
    EXPECT_EQ(tls.Shutdown(), "");
    AnsiString plain, failure;
    EXPECT_EQ(tls.Decrypt("\x16\x03\x01", 3, plain, failure), "");
    EXPECT_EQ(failure, "no TLS session");
    EXPECT_EQ(plain, "");
}

TEST(SmtpTls, StartingLoadsTheOpenSslSide)
{
    // A client hello comes out: a TLS handshake record.
    TSmtpTls tls;
    AnsiString failure;
    const AnsiString hello = tls.Start("mail.example.com", "", failure);
    EXPECT_EQ(failure, "");
    ASSERT_GE(hello.size(), 5u);
    EXPECT_EQ(hello[0], '\x16');
    EXPECT_FALSE(tls.Established());

    // Its own checks still hold: a certificate file that cannot be read.
    TSmtpTls other;
    EXPECT_EQ(other.Start("mail.example.com", "/no/such/folder/ca.pem", failure), "");
    EXPECT_EQ(failure, "cannot read the certificates of /no/such/folder/ca.pem");
}
