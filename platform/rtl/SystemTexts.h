#pragma once
// Texts that the layers under the message tables show a user: the file
// dialogs' titles and questions, the names of file types. Each has its number
// in the program's message table, which the language files translate, and its
// English here, where the table takes it from. Until a source is set (a
// program made of these layers alone) the English stands.
#include "platform/rtl/Format.h"
#include "platform/rtl/Types.h"

#include <functional>

constexpr int SystemTextOpenTitle = 521;
constexpr int SystemTextSaveAsTitle = 522;
constexpr int SystemTextReplaceFile = 523;
constexpr int SystemTextNoSuchFolder = 524;
constexpr int SystemTextFileNotFound = 525;
constexpr int SystemTextCreateFile = 526;
constexpr int SystemTextFileReadOnly = 527;
constexpr int SystemTextBrowseForFolder = 528;
constexpr int SystemTextSelectFolderTitle = 529;

// 772 .. 789: why a mail was not sent, from the mail client and its TLS.
constexpr int SystemTextTlsFailed = 772;
constexpr int SystemTextTlsModuleMissing = 773;
constexpr int SystemTextNoTlsSession = 774;
constexpr int SystemTextCertificateRefused = 775;
constexpr int SystemTextCertificatesUnreadable = 776;
constexpr int SystemTextNoTlsContext = 777;
constexpr int SystemTextTlsHandshakeFailed = 778;
constexpr int SystemTextNoStartTls = 779;
constexpr int SystemTextClearAfterStartTls = 780;
constexpr int SystemTextLoginNotEncrypted = 781;
constexpr int SystemTextMailNotSent = 782;
constexpr int SystemTextReplyTooManyLines = 783;
constexpr int SystemTextReplyLineTooLong = 784;
constexpr int SystemTextMailAborted = 785;
constexpr int SystemTextAttachmentUnreadable = 786;
constexpr int SystemTextNoEsmtp = 787;
constexpr int SystemTextNoLoginMethod = 788;
constexpr int SystemTextLoginMethodUnknown = 789;
constexpr int SystemTextMailSocketError = 792;

// The message table's entry of a socket error's text (the printer link's
// table, 569 .. 597), 598 ("Unknown Socket error.") for any other code.
int SocketErrorTextNumber(int Code);

// The English of entry `Number` when it is one of the texts above, else null.
const char16_t* SystemTextEnglish(int Number);

// Entry `Number` in the current language, its numbered placeholders ("%0:s")
// filled with `Values`.
WideString SystemText(int Number, std::initializer_list<TVarRec> Values = {});

// A name that a window's layout gives in English (a file type of a file
// dialog's filter, "Varnimo Labels"), in the current language; a name the
// source does not know stays as it is.
WideString SystemName(const WideString& English);

// Where the current language's texts and names come from.
void SetSystemTextSource(std::function<WideString(int Number)> Text,
                         std::function<WideString(const WideString& English)> Name);
