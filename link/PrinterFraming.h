#pragma once
// How a command is framed for each printer model class, and the markers of
// the replies.
#include "platform/rtl/Types.h"

// Class 1 type character: 'F' for a font download, 'L' for a label or a
// multi-label, '.' for anything else.
char FrameTypeCharacter(const AnsiString& body);
// "~1" and the length in 6 digits (class 0); "^R", the type character, "C",
// "S" and the length in 7 digits (class 1); nothing for classes 2 and 3.
AnsiString FrameHeader(int modelClass, const AnsiString& body);
// The longest body the length field of a class can give: 999999 bytes for
// class 0, 9999999 for class 1; unframed classes have no limit.
size_t MaxFrameBody(int modelClass);
// Class 1: the body's KeywordCrc, high byte first. Nothing for other classes.
AnsiString FrameTrailer(int modelClass, const AnsiString& body);

// The byte a framed reply starts with ('~' class 0, '^' class 1), and how many
// bytes after it come before the length digits, and how many digits there are.
char ReplyStartCharacter(int modelClass);
int ReplySkipCount(int modelClass);
int ReplyLengthDigits(int modelClass);

// The most a printer answers to a command that only reads values: a line
// "READ_name=value" for each of its lines (READ_ words, and the escape form
// ESC "R" of the diagnostics), ReadValueReplyRoom bytes each; a value is a
// number, a name or a date. Pictures and scope data (READ_POSTVIEW_...,
// READ_SCOPE_DATA) and every other command may take what the frame can say
// (MaxFrameBody). A reply that announces more is refused before a byte of it
// is read.
constexpr size_t ReadValueReplyRoom = 4096;
size_t ReplyLengthLimit(int modelClass, const AnsiString& command);

// Classes 0, 2 and 3 take ESC Z O K off the start of a reply.
bool StripsReplyAcknowledge(int modelClass);
// Removes ESC Z O K from the start of the reply, when it is there.
void StripReplyAcknowledge(AnsiString& reply);
// Replies that begin "ERROR:" or "PARSER ERROR:".
bool IsErrorReply(const AnsiString& reply);
