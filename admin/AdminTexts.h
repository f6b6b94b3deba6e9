#pragma once
// Numbers of the message texts of the printer administration windows: users
// and login, fonts, post-view, send files, multi-label and the communications
// window (MessageTexts, 320 .. 369 and 600 .. 619), and what they sent where
// (660 .. 699).

// User names and passwords are stored and sent in the code page.
inline constexpr int TextUserNameOutsideCodePage = 320;
inline constexpr int TextPasswordOutsideCodePage = 321;
// Fonts ("Warning - Font is over 256K ..." is the printers' own; 322 is no
// longer used).
inline constexpr int TextFontOver256K = 128;
inline constexpr int TextFontNameTwice = 323;
// 324: the printer's font list too long (link/FontList.h).
// Post-view.
inline constexpr int TextPostviewTooLarge = 325;
// Label lists and multi-labels.
inline constexpr int TextNotALabel = 326;
inline constexpr int TextLabelListNameTooLong = 327;
inline constexpr int TextMultiLabelTooLarge = 328;
// Users.INI.
inline constexpr int TextUsersFileNameTooLong = 329;
// The communications window's check of a connection.
inline constexpr int TextRespondedOnSerial = 330;
inline constexpr int TextRespondedOnNetwork = 331;
// Send files: the question before a file is overwritten, as Save asks it.
// 332 is no longer used.
inline constexpr int TextFileExists = 57;
// Post-view.
inline constexpr int TextPictureNotSaved = 333;
// Feedback after an action, and refusals that say what to do.
inline constexpr int TextPrintRequested = 334;
inline constexpr int TextNoPostview = 335;
inline constexpr int TextFontsSent = 336;
inline constexpr int TextUsersSent = 337;
inline constexpr int TextSecurityOn = 338;
inline constexpr int TextSecurityOff = 339;
inline constexpr int TextSecurityOffNeedsManager = 340;
inline constexpr int TextMultiLabelSent = 341;
// The checks of the user list; the row at fault takes the focus. 343 .. 345
// are no longer used.
inline constexpr int TextNoUsers = 342;
inline constexpr int TextUserWithoutName = 600;
inline constexpr int TextUserWithoutPassword = 601;
inline constexpr int TextUserPasswordsDiffer = 602;
// Names the user (its row from the top).
inline constexpr int TextUserNameControl = 346;

// 660 .. 699: what a printer window sent where, on its status line or the
// main window's status bar, instead of a box to click away.
inline constexpr int TextLabelPrinted = 660;
inline constexpr int TextLoggedIn = 661;
inline constexpr int TextFilesSent = 662;
inline constexpr int TextFilesCopied = 663;
inline constexpr int TextNetworkSetupSaved = 664;
// The tip of the main window's count-down of a printer's answer.
inline constexpr int TextCountdownHint = 665;
// A warning e-mail of the network monitor: the time of the check, and the
// address of each printer it names.
inline constexpr int TextMailCheckTime = 666;
inline constexpr int TextMailPrinterAddress = 667;
// Why the communications window's "Store setup" is disabled.
inline constexpr int TextStoreSetupNeedsNameAndType = 680;
inline constexpr int TextStoreSetupNeedsName = 681;
inline constexpr int TextStoreSetupNeedsType = 682;
// The main window's status line: a logout, the printer an exchange waits
// for, and the printer an exchange failed with.
inline constexpr int TextLoggedOutOf = 683;
inline constexpr int TextWaitingForPrinter = 684;
inline constexpr int TextPrinterExchangeFailed = 685;
inline constexpr int TextReplyBrokeOff = 687;
// The user manager's "Write user list".
inline constexpr int TextUsersWritten = 686;

// 700 .. 739: what printers and files send that the program cannot take as
// it stands.
// A name in the USB / SD folder that is neither a file nor a link (a folder).
inline constexpr int TextCopyTargetNotAFile = 700;
// A picture file of more pixels than a picture may have.
inline constexpr int TextPictureTooLarge = 704;
