#pragma once
// The numbers of the message table's entries that the program shows
// (localisation/MessageTexts.h), each declared once, here. A number is also
// its entry's key in the language files and must never change; an entry no
// longer used keeps its number, empty. The layers below the table keep their
// own: platform/rtl/SystemTexts.h (455, 521 .. 529, 569 .. 598, the
// socket errors' texts, and 750 .. 751), net/MailTexts.h (772 .. 789 and
// 792) and net/PingTexts.h (800 .. 829).

// ---------------------------------------------------------------------------
// 0 .. 169: the printers' own table.

// The printer settings window: the help strip's text for each setting, for
// its buttons and for its read-outs.
constexpr int TextDensityHelp = 0;
constexpr int TextSpeedHelp = 1;
constexpr int TextPrintQuantityHelp = 2;
constexpr int TextResistanceHelp = 4;
constexpr int TextPrintDelayHelp = 5;
constexpr int TextFoilLengthHelp = 6;
constexpr int TextWarningLengthHelp = 7;
constexpr int TextPrintLevelHelp = 8;
constexpr int TextRelayLevelHelp = 9;
constexpr int TextInhibitLevelHelp = 10;
constexpr int TextPrintBufferHelp = 11;
constexpr int TextLabelOrientationHelp = 12;
constexpr int TextSideStepHelp = 13;
constexpr int TextTimeHelp = 14;
constexpr int TextDateHelp = 15;
constexpr int TextGetSettingsHelp = 16;
constexpr int TextFoilSaveHelp = 17;
constexpr int TextCloseHelp = 18;
constexpr int TextUpdateHelp = 19;
constexpr int TextPasswordHelp = 20;
constexpr int TextPrintCountHelp = 21;
constexpr int TextSerialNumberHelp = 22;
constexpr int TextContinuousRewindHelp = 23;
constexpr int TextErrorSlotsHelp = 24;
constexpr int TextPrinterDataHelp = 35;
constexpr int TextNetworkHelp = 112;
constexpr int TextSpitDelayHelp = 118;
constexpr int TextSpitIntervalHelp = 119;
constexpr int TextPrintStretchHelp = 120;
constexpr int TextPrintheadClosingHelp = 121;
constexpr int TextInkLowPrintsHelp = 122;
constexpr int TextEncoderHelp = 123;
constexpr int TextPrintContinuouslyHelp = 124;
constexpr int TextDateLanguageHelp = 129;
constexpr int TextPrintDebounceHelp = 139;
constexpr int TextXOffsetHelp = 148;
constexpr int TextYOffsetHelp = 149;
constexpr int TextInkOutLevelHelp = 150;
constexpr int TextLowInkLevelHelp = 151;
constexpr int TextIndexingHelp = 155;
// The printer settings window: its read-outs and the printer's password.
constexpr int TextYes = 29;
constexpr int TextNo = 30;
constexpr int TextPasswordsDiffer = 51;
constexpr int TextPasswordWrong = 52;

// The printer link, and the printers that do not answer.
constexpr int TextPrinterDidNotRespond = 25;
constexpr int TextSerialPortAlreadyOpen = 58;
constexpr int TextPrinterMustBeSelected = 59;
constexpr int TextPortDoesNotExist = 62;
constexpr int TextPrinterNotReady = 110;
constexpr int TextLoggedOut = 116;

// The main window and label files; "File exists overwrite?" is Send files'
// question too.
constexpr int TextOnlyNineLabels = 37;
constexpr int TextSaveLabel = 38;
constexpr int TextMaximumObjects = 40;
constexpr int TextFileNotFound = 41;
constexpr int TextFileAlreadyOpen = 42;
constexpr int TextNothingToSave = 56;
constexpr int TextFileExists = 57;
constexpr int TextUntitled = 87;
constexpr int TextProblemWritingFile = 154;

// Barcodes: why one cannot be made, and the barcode dialog's check.
constexpr int TextBarcodeNotImplemented = 46;
constexpr int TextBarcodeSyntax = 48;
constexpr int TextBarcodeWrongCharacter = 49;
constexpr int TextBarcodeWrongLength = 55;
constexpr int TextBarcodeValid = 63;
constexpr int TextFontNotFound = 65;
constexpr int TextBarcodeTooLong = 113;
constexpr int TextBarcodeDoesNotFit = 114;
constexpr int TextBarcodeNoInput = 115;

// The label's dialogs and objects.
constexpr int TextNoTextEntered = 33;
constexpr int TextContentTooLong = 100;
constexpr int TextWrongCharacterCount = 111;
constexpr int TextLabelSizeLimits = 125;
constexpr int TextGenerationError = 127;

// The network monitor; a problem of a warning e-mail ("Printer did not
// respond" is the link's, above).
constexpr int TextCannotUseWhileActive = 101;
constexpr int TextMaximumPrinters = 102;
constexpr int TextMonitorStarted = 103;
constexpr int TextMonitorStopped = 104;
constexpr int TextPrinterHasError = 105;
constexpr int TextPrinterLowOnFoil = 106;
constexpr int TextNotificationSubject = 107;
constexpr int TextTestEmail = 109;

// Users, fonts and multi-labels.
constexpr int TextManagerRequired = 126;
constexpr int TextFontOver256K = 128;
constexpr int TextMultiLabelLimit = 140;

// The diagnostics window.
constexpr int TextLabelSaved = 32;
constexpr int TextExitDiagnosticsMode = 50;
constexpr int TextRestartPrinter = 138;

// The language files.
constexpr int TextProblemReadingLanguageFiles = 82;

// Runs of entries read by arithmetic: a run's first entry.
constexpr int MessageObjectTypeNames = 72; // types 0..5 at 72 + type, 7..10 at 71 + type
constexpr int MessageCounterHeaders = 83;  // the counter example's four columns
constexpr int MessageMonthNames = 88;      // January .. December
constexpr int MessageLanguageNames = 130;  // English .. Dutch
constexpr int MessageUserTypes = 136;      // Operator, Manager
constexpr int MessageDayNames = 141;       // Monday .. Sunday

// ---------------------------------------------------------------------------
// 170 .. 259: texts of the windows and the printer link that were fixed in
// English.
constexpr int TextClearUserLists = 170;
constexpr int TextSecurityWithoutManager = 171;
constexpr int TextUsersFileNotWritten = 172;
constexpr int TextDeleteAllFonts = 173;
constexpr int TextFontNameUnusable = 174;
constexpr int TextDefaultFontsNotInstalled = 175;
constexpr int TextFavouritesNotSaved = 176;
constexpr int TextLabelListNotWritten = 177;
constexpr int TextFileNotWritten = 178;
constexpr int TextPrinterLabelNotSaved = 179;
constexpr int TextFileNotRead = 180;
constexpr int TextFileSkipped = 181;
constexpr int TextFileNotCopied = 182;
constexpr int TextPictureNotShown = 183;
constexpr int TextPostviewNotKept = 184;
constexpr int TextNoPictureToSave = 185;
constexpr int TextPrinterParametersHint = 186;
constexpr int TextPrinterParametersOfHint = 187;
constexpr int TextFoilLeftHint = 188;
constexpr int TextMailPasswordCaption = 189;
constexpr int TextUnknownPrinterType = 190;
constexpr int TextNotLabelPrinter = 191;
constexpr int TextPrintReplyBroken = 192;
constexpr int TextScreenColourBits = 193;
constexpr int TextPictureBudget = 194;
constexpr int TextBadLabelFileName = 195;
constexpr int TextBetaVersion = 196;
constexpr int TextSpeedRange = 197;
constexpr int TextDensityRange = 198;
constexpr int TextControlCharacterTyped = 199;
constexpr int TextKnowledgePictureOutside = 201;
constexpr int TextNoProfileFile = 202;
constexpr int TextHeadMissing = 203;
constexpr int TextNotTestedHint = 204;
constexpr int TextReportNameNotKept = 205;
constexpr int TextScopeNotKept = 207;
constexpr int TextScopePartly = 209;
constexpr int TextNotConnected = 210;
constexpr int TextConnectedTo = 211;
constexpr int TextConnectedSending = 212;
constexpr int TextConnectFirst = 214;
constexpr int TextRepeatCountRange = 215;
constexpr int TextCharacterCodeRange = 216;
constexpr int TextPartlySent = 217;
constexpr int TextSolenoidDistanceNotNumber = 218;
constexpr int TextInterruptActivityNotNumber = 219;
constexpr int TextInputLevelNotNumber = 220;
constexpr int TextModelNotNumber = 221;
constexpr int TextChooseModelFirst = 222;
constexpr int TextPixelCount = 223;
constexpr int TextObjectsLeftOutOne = 224;
constexpr int TextObjectsLeftOut = 225;
constexpr int TextReplyLengthDamaged = 226;
constexpr int TextReplyIncomplete = 227;
constexpr int TextMessageTooLong = 228;
constexpr int TextSerialPermission = 229;
constexpr int TextPortOutOfRange = 230;
constexpr int TextUnknownSerialComms = 231;
constexpr int TextSetTimeoutsFailed = 232;
constexpr int TextConnectError = 233;
constexpr int TextDisconnectError = 234;
constexpr int TextNoUsbFolder = 235;
constexpr int TextUsbFolderMissing = 236;
constexpr int TextNoSuchPostview = 242;
constexpr int TextPostviewNoHeader = 243;
constexpr int TextPostviewBadSize = 244;
constexpr int TextFileUnreadable = 245;
constexpr int TextHoldsNoPicture = 246;
constexpr int TextGetCommStateError = 247;
constexpr int TextBuildCommStateError = 248;
constexpr int TextSetCommStateError = 249;
constexpr int TextNoNetworkAddress = 250;
constexpr int TextPrintersNotDetected = 251;
constexpr int TextTooManyPrintersAnswered = 252;
constexpr int TextConnectionsToolMissing = 253;
constexpr int TextHostNameError = 254;
constexpr int TextPrinterAnsweredNothing = 255;
constexpr int TextMailBusy = 256;
// 257 is no longer used: a picture's path is kept whole in any letters.
constexpr int TextNetworkSetupKept = 258;
constexpr int TextFontNotFoundInSlot = 259;

// ---------------------------------------------------------------------------
// 260 .. 289: the network monitor (260 is no longer used).
constexpr int TextTestMailNotSent = 261;
constexpr int TextLoadLosesChanges = 262;
constexpr int TextPasswordInStore = 263;
constexpr int TextPasswordForSession = 264;
constexpr int TextAskMailPassword = 265;
constexpr int TextPasswordMovedToStore = 266;
constexpr int TextPasswordRemovedKept = 267;
constexpr int TextPasswordNotRemoved = 268;
constexpr int TextNotificationSentTo = 269;
constexpr int TextMailSettingBroken = 270;
constexpr int TextMailLineBroken = 271;
constexpr int TextNoMailAddress = 272;
constexpr int TextOneMailAddress = 273;
constexpr int TextNotMailAddress = 274;
constexpr int TextNotMailServer = 275;
// Closing the monitor, or leaving the program, with a set-up that differs
// from the one saved: Yes, No or Cancel. %0:s the file.
constexpr int TextSaveNetworkSetup = 276;

// ---------------------------------------------------------------------------
// 290 .. 319: the printer parameters window.
constexpr int TextFieldControlCharacter = 290;
constexpr int TextFieldNotANumber = 291;
constexpr int TextFieldNotASignedNumber = 292;
constexpr int TextFieldOutOfRange = 293;
constexpr int TextFieldNotAnAddress = 294;
constexpr int TextFieldOutsideCodePage = 295;
constexpr int TextRemovePasswordQuestion = 296;
constexpr int TextSettingsNotTaken = 297;
constexpr int TextEverySettingTaken = 298;
constexpr int TextAddressChangeQuestion = 299;
constexpr int TextParametersCaption = 300;
constexpr int TextDiscardChangesQuestion = 301;
constexpr int TextNoSettingsOfThisPrinter = 302;
constexpr int TextNoSettingsRead = 303;
constexpr int TextNotAnInteger = 304;

// ---------------------------------------------------------------------------
// 320 .. 369: users and login, fonts, post-view, send files, multi-label and
// the communications window.
// User names and passwords are stored and sent in the code page.
constexpr int TextUserNameOutsideCodePage = 320;
constexpr int TextPasswordOutsideCodePage = 321;
// Fonts (322 is no longer used); the printer's font list too long.
constexpr int TextFontNameTwice = 323;
constexpr int TextFontListTooLong = 324;
// Post-view.
constexpr int TextPostviewTooLarge = 325;
// Label lists and multi-labels.
constexpr int TextNotALabel = 326;
constexpr int TextLabelListNameTooLong = 327;
constexpr int TextMultiLabelTooLarge = 328;
// Users.INI.
constexpr int TextUsersFileNameTooLong = 329;
// The communications window's check of a connection.
constexpr int TextRespondedOnSerial = 330;
constexpr int TextRespondedOnNetwork = 331;
// Post-view (332 is no longer used).
constexpr int TextPictureNotSaved = 333;
// Feedback after an action, and refusals that say what to do.
constexpr int TextPrintRequested = 334;
constexpr int TextNoPostview = 335;
constexpr int TextFontsSent = 336;
constexpr int TextUsersSent = 337;
constexpr int TextSecurityOn = 338;
constexpr int TextSecurityOff = 339;
constexpr int TextSecurityOffNeedsManager = 340;
constexpr int TextMultiLabelSent = 341;
// The checks of the user list; the row at fault takes the focus. 343 .. 345
// are no longer used; 600 .. 602 are more of them.
constexpr int TextNoUsers = 342;
// Names the user (its row from the top).
constexpr int TextUserNameControl = 346;
// The printer link: a printer that could not be reached, and the captions of
// its boxes.
constexpr int TextPrinterNotReached = 347;
constexpr int TextConnectErrorCaption = 348;
constexpr int TextDisconnectErrorCaption = 349;
// Ping without an address: the address box's caption as %0:s.
constexpr int TextPingNeedsAddress = 365;

// ---------------------------------------------------------------------------
// 370 .. 409: the diagnostics window.
constexpr int TextRowValueRefused = 370;    // %0:s the setting's description
constexpr int TextUnsendableSettings = 371; // %0:s the set commands left out
constexpr int TextReportValueRefused = 372; // %0:s the setting or comment line
constexpr int TextCommentLine = 373;        // %0:d the line, from 1
constexpr int TextReportNotWritten = 374;   // %0:s the file, %1:s why
// 375 is no longer used: the printer's label saved says "Label saved to
// Label.vnl", the printers' own text.
constexpr int TextKnowledgeMissing = 376;  // %0:s the folder
constexpr int TextScopeFileTooLarge = 377; // %0:s the file, %1:d its limit in MB
// The status line: %0:s the command, %1:s the printer, %2:s its answer or why
// the exchange failed.
constexpr int TextSending = 378;
constexpr int TextSentAnswered = 379;
constexpr int TextSentNoAnswer = 380;
constexpr int TextSendingFailed = 381;
constexpr int TextSendingUnfinished = 382;
// A reading that is no number, and what it was: %0:s the printer's text.
constexpr int TextHeadTemperatureNoNumber = 383;
constexpr int TextBoardTemperatureNoNumber = 384;
constexpr int TextAirPressureNoNumber = 385;
constexpr int TextHeadVoltageNoNumber = 386;
constexpr int TextRawPrintheadNoNumber = 387;
// Questions before commands that change what the printer holds.
constexpr int TextAskSendReport = 388;
constexpr int TextAskResetService = 389;
constexpr int TextAskFactoryDefaults = 390;
constexpr int TextAskClearErrors = 391;
// What a typed text was, for the message that refuses it.
constexpr int TextEntryProfile = 392;
constexpr int TextEntryTestTime = 393;
constexpr int TextEntryPrintCycleProfile = 394;
constexpr int TextEntryTestParameter = 395; // %0:d its number
constexpr int TextEntryVoltage = 396;
// Profile files: %0:s the file, %1:d the limit in KB.
constexpr int TextProfileNotOpened = 397;
constexpr int TextProfileTooLarge = 398;
constexpr int TextProfileNotRead = 399;
// A reply of binary data on the status line: %0:d its size.
constexpr int TextReplyBytes = 400;

// ---------------------------------------------------------------------------
// 410 .. 449: the label editor: a label's backup when it is saved.
constexpr int TextNoBackupOldUnreadable = 410;
constexpr int TextNoBackupNotWritten = 411;
// The file that is open already, and the label whose changes would be lost.
constexpr int TextFileAlreadyOpenNamed = 440;
constexpr int TextSaveLabelNamed = 441;

// ---------------------------------------------------------------------------
// 470 .. 479: label files and label lists.
constexpr int TextUnknownFavouriteAdd = 470;
constexpr int TextLabelFileNotFound = 471;
constexpr int TextLabelFileUnreadable = 472;
constexpr int TextLabelFileTooLarge = 473;
constexpr int TextLabelFileNotALabel = 474;
constexpr int TextListedFileNotFound = 475;
constexpr int TextLabelPicturesTooLarge = 476;
// A label whose texts are no text of the code page (a double-byte page tells).
constexpr int TextLabelTextOutsideCodePage = 477;
// A file name whose title, or a favourite whose name, the code page cannot
// hold: the label keeps what it had.
constexpr int TextTitleOutsideCodePage = 478;
constexpr int TextFavouriteOutsideCodePage = 479;

// ---------------------------------------------------------------------------
// 480 .. 519: the code page of labels and 8-bit text.
// A character typed into an internal-font or PC-font text that the code page
// cannot hold: the character, the code page, the name of the Unicode kind.
constexpr int TextCharacterOutsideTextCodePage = 480;
// The same in a barcode: the character, the code page.
constexpr int TextCharacterOutsideBarcodeCodePage = 481;
// The same in any other 8-bit field: the character, the code page.
constexpr int TextCharacterOutsideFieldCodePage = 482;
// A language switch to a language of another code page: its page, the page in use.
constexpr int TextCodePageFromNextStart = 483;
// A language switch to a language of another code page that cannot hold the
// new language's month and day names: its page, the page in use, the month
// name labels keep showing.
constexpr int TextCodePageAndDateNamesFromNextStart = 518;
// Characters refused at once beyond the first few (a paste): the first of
// them, how many more, the code page.
constexpr int TextManyCharactersOutsideCodePage = 519;

// ---------------------------------------------------------------------------
// 520 .. 599: texts of every folder that were fixed in English (521 .. 529
// are the lower layers', platform/rtl/SystemTexts.h).
constexpr int TextConfirm = 520;
// The names of file types in the file dialogs' filters, as the windows'
// layouts give them in English.
constexpr int FileTypeNameTexts[] = {530, 531, 532, 533, 534, 535, 536};
constexpr int TextSettingsFileUnreadable = 537;
constexpr int TextNotAFile = 538;
constexpr int TextSettingsFileTooLarge = 539;
constexpr int TextToolbarPlaceDamaged = 540;
constexpr int TextWriteDiskFull = 541;
constexpr int TextWriteDiskReadOnly = 542;
constexpr int TextWriteProblem = 543;
constexpr int TextPingReceived = 544;
constexpr int TextPingFailed = 545;
constexpr int TextReplyFieldMissing = 546;
constexpr int TextReplyFieldNotNumber = 547;
constexpr int TextFoilLengthUnusable = 548;
constexpr int TextNetworkSetupNotNumber = 549;
constexpr int TextLogFolderNotMade = 550;
constexpr int TextLogNotMade = 551;
constexpr int TextLogNotWritten = 552;
constexpr int TextLogKeepsName = 553;
constexpr int TextLogFolderFull = 554;
constexpr int TextMailServerTooSlow = 555;
constexpr int TextMilliseconds = 556;
constexpr int TextMinutes = 557;
constexpr int TextMillimetres = 558;
constexpr int TextPerMinute = 559;
constexpr int TextBar = 560;
constexpr int TextBytes = 561;
constexpr int TextKilobytes = 562;
constexpr int TextMegabytes = 563;
constexpr int TextGigabytes = 564;
constexpr int TextBarcodeMaxSize = 565;
constexpr int TextCableTight = 566;
constexpr int TextScopeTimingsHeading = 567;
constexpr int TextUnknownBarcodeError = 568;
// 569 .. 598: the socket errors' texts (platform/rtl/SystemTexts.h).
constexpr int TextScopeFoot = 599;

// ---------------------------------------------------------------------------
// 600 .. 619: the printer windows' own words: more checks of the user list.
constexpr int TextUserWithoutName = 600;
constexpr int TextUserWithoutPassword = 601;
constexpr int TextUserPasswordsDiffer = 602;

// ---------------------------------------------------------------------------
// 620 .. 659: the service windows.
// The Stop of a status line while a printer is asked, its tip, and what it
// stopped (%0:s what was sent, %1:s the printer).
constexpr int TextStop = 620;
constexpr int TextStopHint = 621;
constexpr int TextSendingStopped = 622;
// A search of the knowledge base that found nothing: %0:s the word.
constexpr int TextNoKnowledgeFound = 623;
// Where Save report wrote the report: %0:s the file.
constexpr int TextReportSavedAs = 624;

// ---------------------------------------------------------------------------
// 660 .. 699: what a printer window sent where, on its status line or the
// main window's status bar, instead of a box to click away; the label
// editor's notes.
constexpr int TextLabelPrinted = 660;
constexpr int TextLoggedIn = 661;
constexpr int TextFilesSent = 662;
constexpr int TextFilesCopied = 663;
constexpr int TextNetworkSetupSaved = 664;
// The tip of the main window's count-down of a printer's answer.
constexpr int TextCountdownHint = 665;
// A warning e-mail of the network monitor: the time of the check, and the
// address of each printer it names.
constexpr int TextMailCheckTime = 666;
constexpr int TextMailPrinterAddress = 667;
// The note of a text the printer would cut.
constexpr int TextBeyondLabel = 668;
// Why the communications window's "Store setup" is disabled.
constexpr int TextStoreSetupNeedsNameAndType = 680;
constexpr int TextStoreSetupNeedsName = 681;
constexpr int TextStoreSetupNeedsType = 682;
// The main window's status line: a logout, the printer an exchange waits
// for, and the printer an exchange failed with.
constexpr int TextLoggedOutOf = 683;
constexpr int TextWaitingForPrinter = 684;
constexpr int TextPrinterExchangeFailed = 685;
// The user manager's "Write user list".
constexpr int TextUsersWritten = 686;
constexpr int TextReplyBrokeOff = 687;
constexpr int TextUserWritten = 688;

// ---------------------------------------------------------------------------
// 700 .. 739: what printers and files send that the program cannot take as
// it stands.
// A name in the USB / SD folder that is neither a file nor a link (a folder).
constexpr int TextCopyTargetNotAFile = 700;
// An update's summary of what the printer took and what is not known.
constexpr int TextSettingsTaken = 701;
constexpr int TextSettingsNotKnown = 702;
// A framed reply longer than the command's reply can hold.
constexpr int TextReplyTooLong = 703;
// A picture file of more pixels than a picture may have.
constexpr int TextPictureTooLarge = 704;
// A picture file of a kind that no picture class opens (its extension).
constexpr int TextPictureKindNotOpened = 708;
constexpr int TextSettingsNotSent = 712;
// A printer added while "Port.ini" takes no writes: %0:s the printer, %1:s the
// file; a read-only one is said once in a run.
constexpr int TextFavouriteNotKeptNotText = 724;
constexpr int TextFavouritesFileReadOnly = 725;
// The first start's conversion of an earlier version's own files to UTF-8:
// that files were converted from code page %0:d, followed by a line for
// each, naming the file (%0:s) and the copy of its old contents (%1:s).
constexpr int TextOwnFilesConverted = 726;
constexpr int TextOwnFileConvertedCopy = 727;
// No settings file named the earlier version's language: the page taken
// (%0:d) and the desktop's language it is of (%1:s).
constexpr int TextOwnFilesDesktopPage = 728;
// An earlier version's file (%0:s) in code page %1:d left as it is, and why
// (%2:s; TextFileReadOnly for one the user made read-only).
constexpr int TextOwnFileNotConverted = 729;
constexpr int TextFileReadOnly = 730;
// An earlier version's file (%0:s) in code page %1:d that could not be
// converted this time (%2:s: a full disk, a folder it may not write): read
// in that page until a later start finishes its conversion.
constexpr int TextOwnFileConversionUnfinished = 745;
// One of the program's own settings or list files holds what is no text
// (a NUL, bytes that are not UTF-8): %0:s the file, %1:d the line.
constexpr int TextOwnFileNotText = 735;
// A language file that cannot be read: the file, and why.
constexpr int TextLanguageFileNotAFile = 736;
constexpr int TextLanguageFileTooLarge = 737;
constexpr int TextLanguageFileNotRead = 738;
// Before a label goes to a printer: the label (%0:s) whose objects would
// not print as they show, a line for each object (its kind, its text, why),
// why a text prints as other letters (the code page, %0:d), how many more
// objects there are than the question lists, and whether to send anyway.
constexpr int TextPrintProblemsOf = 740;
constexpr int TextPrintProblemObject = 741;
constexpr int TextPrintOtherCodePage = 742;
constexpr int TextPrintProblemsMore = 743;
constexpr int TextPrintAnyway = 744;

// ---------------------------------------------------------------------------
// 750 .. 759: why a part of the program in a module of its own cannot work
// (the lower layers', platform/rtl/SystemTexts.h: 750 printing, 751 charts).

// ---------------------------------------------------------------------------
// 760 .. 799: more texts that were fixed in English (772 .. 789 and 792 are
// the mail client's, net/MailTexts.h).
constexpr int TextPointerPosition = 760;
constexpr int TextRulerUnit = 761;
// A start-up step that failed: its reason as %0:s, a file as %1:s.
constexpr int TextStartFavouritesNotRead = 762;
constexpr int TextStartLanguagesNotRead = 763;
constexpr int TextStartFileTypeNotRegistered = 764;
constexpr int TextStartSettingsNotRead = 765;
constexpr int TextStartLabelNotOpened = 766;
constexpr int TextStartIconNotRead = 767;
constexpr int TextStartPictureNotRead = 768;
constexpr int TextFileTypeNotRegistered = 769;
constexpr int TextFileTypeFolderNotMade = 770;
constexpr int TextPrinterGeometryUnusable = 771;
// What the desktop says of the program and of its label files.
constexpr int TextDesktopComment = 790;
constexpr int TextLabelFileTypeComment = 791;

// ---------------------------------------------------------------------------
// 800 .. 829: the ping's (net/PingTexts.h).
