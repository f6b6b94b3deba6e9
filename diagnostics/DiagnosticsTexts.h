#pragma once
// The diagnostics window's own entries of the program's message table.

constexpr int MessageRowValueRefused = 370;    // %0:s the setting's description
constexpr int MessageSettingsNotSent = 371;    // %0:s the set commands left out
constexpr int MessageReportValueRefused = 372; // %0:s the setting or comment line
constexpr int MessageCommentLine = 373;        // %0:d the line, from 1
constexpr int MessageReportNotWritten = 374;   // %0:s the file, %1:s why
// 375 is no longer used: the printer's label saved says "Label saved to
// Label.vnl", the printers' own text.
constexpr int MessageLabelSaved = 32;
constexpr int MessageKnowledgeMissing = 376;  // %0:s the folder
constexpr int MessageScopeFileTooLarge = 377; // %0:s the file, %1:d its limit in MB
// The status line: %0:s the command, %1:s the printer, %2:s its answer or why
// the exchange failed.
constexpr int MessageSending = 378;
constexpr int MessageSentAnswered = 379;
constexpr int MessageSentNoAnswer = 380;
constexpr int MessageSendingFailed = 381;
constexpr int MessageSendingUnfinished = 382;
// A reading that is no number, and what it was: %0:s the printer's text.
constexpr int MessageHeadTemperatureNoNumber = 383;
constexpr int MessageBoardTemperatureNoNumber = 384;
constexpr int MessageAirPressureNoNumber = 385;
constexpr int MessageHeadVoltageNoNumber = 386;
constexpr int MessageRawPrintheadNoNumber = 387;
// Questions before commands that change what the printer holds.
constexpr int MessageAskSendReport = 388;
constexpr int MessageAskResetService = 389;
constexpr int MessageAskFactoryDefaults = 390;
constexpr int MessageAskClearErrors = 391;
// What a typed text was, for the message that refuses it.
constexpr int MessageEntryProfile = 392;
constexpr int MessageEntryTestTime = 393;
constexpr int MessageEntryPrintCycleProfile = 394;
constexpr int MessageEntryTestParameter = 395; // %0:d its number
constexpr int MessageEntryVoltage = 396;
// Profile files: %0:s the file, %1:d the limit in KB.
constexpr int MessageProfileNotOpened = 397;
constexpr int MessageProfileTooLarge = 398;
constexpr int MessageProfileNotRead = 399;
// A reply of binary data on the status line: %0:d its size.
constexpr int MessageReplyBytes = 400;

// 620 .. 659: 620 to 622 are the Stop of the status line and the exchange
// it stopped (localisation/MessageTexts.h).
// A search of the knowledge base that found nothing: %0:s the word.
constexpr int MessageNoKnowledgeFound = 623;
// Where Save report wrote the report: %0:s the file.
constexpr int MessageReportSavedAs = 624;
