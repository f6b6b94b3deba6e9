// The components as layouts see them: made by class name, set by property
// name, and never storing a secret.
#include "net/NetClasses.h"
#include "net/AsyncSocket.h"
#include "net/Ping.h"
#include "net/SmtpMailClient.h"
#include "platform/rtl/ClassRegistry.h"
#include "tests/net/NetTestSupport.h"

#include <QMetaProperty>
#include <gtest/gtest.h>

#include <memory>

namespace {

// True only when the property is declared and marked stored; an undeclared name also gives false,
// the same answer as an unstored one.
bool Stored(const QObject& object, const char* name)
{
    const QMetaObject* meta = object.metaObject();
    int index = meta->indexOfProperty(name);
    return index >= 0 && meta->property(index).isStored();
}

TEST(NetClasses, LayoutsMakeAndSetTheComponents)
{
    nettest::EnsureApplication();
    // Registration must come before any GetClass lookup; the loop asserts that each of the six
    // names resolves.
    RegisterNetClasses();
    for (const char* name :
         {"TAsyncSocket", "TSocksAsyncSocket", "TPing", "TSmtpClient", "TSyncSmtpClient", "THtmlSmtpClient"})
        ASSERT_NE(GetClass(name), nullptr) << name;

    // Made through the class registry by name, as a layout would; the unique_ptr holds the result
    // and deletes it at the end of the test.
    std::unique_ptr<TPersistent> made(GetClass("TAsyncSocket")->Create(nullptr));
    auto* socket = dynamic_cast<TAsyncSocket*>(made.get());
    ASSERT_NE(socket, nullptr);
    // Set by property name through Qt's meta-object system; setProperty returns true only for a
    // declared property it could write.
    EXPECT_TRUE(socket->setProperty("Proto", QVariant::fromValue(std::string("udp"))));
    EXPECT_TRUE(socket->setProperty("Addr", QVariant::fromValue(std::string("255.255.255.255"))));
    EXPECT_TRUE(socket->setProperty("LineMode", true));
    EXPECT_EQ(socket->GetProto(), "udp");
    EXPECT_EQ(socket->GetAddr(), "255.255.255.255");
    EXPECT_TRUE(socket->GetLineMode());
    // The SOCKS password and user code are kept out of stored properties while the server is kept,
    // so a saved layout carries no secret.
    EXPECT_FALSE(Stored(*socket, "SocksPassword"));
    EXPECT_FALSE(Stored(*socket, "SocksUsercode"));
    EXPECT_TRUE(Stored(*socket, "SocksServer"));

    TPing ping(nullptr);
    EXPECT_TRUE(ping.setProperty("Timeout", 2000));
    EXPECT_EQ(ping.GetTimeout(), 2000);
    // Defaults that hold without any setter: 56 bytes of data and a TTL of 64.
    EXPECT_EQ(ping.GetSize(), 56);
    EXPECT_EQ(ping.GetTTL(), 64);

    TSmtpClient mail(nullptr);
    EXPECT_FALSE(Stored(mail, "Password"));
    EXPECT_FALSE(Stored(mail, "Username"));
    EXPECT_TRUE(Stored(mail, "Host"));
    EXPECT_EQ(mail.GetPort(), "smtp");
    EXPECT_EQ(mail.GetCharSet(), "iso-8859-1");
    EXPECT_EQ(mail.GetShareMode(), smtpShareDenyWrite);
    mail.SetShareMode(smtpShareExclusive);
    // After SetShareMode(smtpShareExclusive), GetShareModeFlags reports 0x10.
    EXPECT_EQ(mail.GetShareModeFlags(), 0x10);
}

} // namespace
