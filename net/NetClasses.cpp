/*
 * Registers the six socket, ping and mail component classes with the class registry in one call.
 */
#include "net/NetClasses.h"

#include "net/AsyncSocket.h"
#include "net/HtmlSmtpClient.h"
#include "net/Ping.h"
#include "net/SyncSmtpClient.h"
#include "platform/rtl/ClassRegistry.h"

void RegisterNetClasses()
{
    RegisterClasses<TAsyncSocket, TSocksAsyncSocket, TPing, TSmtpClient, TSyncSmtpClient, THtmlSmtpClient>();
}
