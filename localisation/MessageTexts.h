#pragma once
// The program-wide table of translatable texts: messages, hints of the
// printer settings, object type names, month and day names and more. It
// starts with the English texts; a language change overwrites the entries.
// Callers read an entry at the moment they show it, by its number, which is
// also its key in the language files and must never change.
#include "platform/rtl/Format.h"
#include "platform/rtl/Types.h"

#include <array>

// Entries 0 .. 169 are the printers' own table; the texts of our own follow,
// each part of the program in a range of its own (see MessageTexts.cpp):
// 480 .. 519 the code page and 8-bit text, 520 .. 599 texts of every folder
// that were fixed in English, 600 .. 619 the printer windows' own words,
// 620 .. 659 the service windows, 660 .. 699 the printer windows and the
// editor, 700 .. 739 what printers and files send, 740 .. 759 printing and
// packing pictures, 760 .. 799 more texts that were fixed in English.
constexpr int PrinterMessageTextCount = 170;
constexpr int MessageTextCount = 800;

extern std::array<WideString, MessageTextCount> MessageTexts;

// Entries read by arithmetic rather than by a fixed number.
constexpr int MessageObjectTypeNames = 72; // types 0..5 at 72 + type, 7..10 at 71 + type
constexpr int MessageMonthNames = 88;      // January .. December
constexpr int MessageDayNames = 140;       // 140 + weekday, 1 Monday .. 7 Sunday
constexpr int MessageLanguageNames = 130;  // English .. Dutch
constexpr int MessageUserTypes = 136;      // Operator, Manager

// The English text of entry `index`; empty outside the table.
WideString EnglishMessageText(int index);
// Puts every entry back to its English text.
void LoadEnglishMessageTexts();

// Whether a translation has the placeholders of its English text ("%0:s",
// "%1:d", "%d"), in any order: one that has not would raise a format error
// where the English text would not, or show a value as another kind.
bool SamePlaceholders(const WideString& english, const WideString& translation);
// The translation of entry `index` as the table takes it: its English text
// when the translation is empty or its placeholders do not match.
WideString TakenTranslation(int index, const WideString& translation);

// Entry `index` in the current language, its numbered placeholders ("%0:s",
// "%1:d") filled with `values`: a translation may put them in any order.
WideString MessageText(int index, std::initializer_list<TVarRec> values = {});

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
// 569 .. 598: the printer link's socket errors (link/TcpClient.cpp).
constexpr int TextSocketErrors = 569;
constexpr int TextScopeFoot = 599;

// 620 .. 622: the Stop of a status line while a printer is asked, its tip,
// and what it stopped (%0:s what was sent, %1:s the printer).
constexpr int TextStop = 620;
constexpr int TextStopHint = 621;
constexpr int TextSendingStopped = 622;

// 760 .. 799: more texts that were fixed in English (772 .. 789 and 792 are the
// lower layers', platform/rtl/SystemTexts.h).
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

// A file type's name in a filter ("Varnimo Labels") in the current language;
// a name that is none of the table's stays as it is.
WideString FileTypeName(const WideString& english);
