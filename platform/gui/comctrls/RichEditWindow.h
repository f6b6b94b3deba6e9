#pragma once
// The rich edit window classes on Qt's rich text edit: "RICHEDIT" counts a
// line break as two characters (CR LF), as the class library and the edit
// windows count; "RichEdit20A" and "RichEdit20W" keep a single CR per break
// and count it as one. Besides the EDIT messages they answer the rich edit
// messages of RichEditMessages.h: selection ranges, search, character and
// paragraph formats, rich text in and out (RTF, RichText.h), the event mask
// and formatting a range onto a page.
#include "platform/gui/comctrls/RichText.h"
#include "platform/gui/windows/RichEditMessages.h"
#include "platform/gui/windows/WindowObject.h"

class QTextCursor;
class QTextDocument;

// Registers the three classes once.
void RegisterRichEditClasses();

// The rich text of a Qt document between two of its positions (To -1: its
// end), and rich text put in at a cursor (replacing its selection).
TRichDocument RichDocumentOf(const QTextDocument* Document, int From = 0, int To = -1);
void InsertRichDocument(QTextCursor& Cursor, const TRichDocument& Document);
