#pragma once
// The diagnostics window's own entries of the program's message table.

constexpr int MessageRowValueRefused = 370;    // %0:s the setting's description
constexpr int MessageSettingsNotSent = 371;    // %0:s the set commands left out
constexpr int MessageReportValueRefused = 372; // %0:s the setting or comment line
constexpr int MessageCommentLine = 373;        // %0:d the line, from 1
constexpr int MessageReportNotWritten = 374;   // %0:s the file, %1:s why
constexpr int MessageLabelSavedAs = 375;       // %0:s the file
constexpr int MessageKnowledgeMissing = 376;   // %0:s the folder
constexpr int MessageScopeFileTooLarge = 377;  // %0:s the file, %1:d its limit in MB
// The status line: %0:s the command, %1:s the printer, %2:s its answer or why
// the exchange failed.
constexpr int MessageSending = 378;
constexpr int MessageSentAnswered = 379;
constexpr int MessageSentNoAnswer = 380;
constexpr int MessageSendingFailed = 381;
constexpr int MessageSendingUnfinished = 382;
