#pragma once
// Wide texts in layouts. Every Unicode control stores, beside each wide
// property P, a twin "P_UTF7" (and reads a "PW" in UTF-8), because older
// layouts held only 8-bit texts; wide-character properties get a "PW" that
// carries the character itself.
#include "platform/rtl/Filer.h"

// Whether the "W" and "_UTF7" values of wide-string properties (and a wide
// list's "WideStrings_UTF7") are applied when a layout is read at run time.
// True here, so layout texts outside the ANSI code page are kept; false
// reads and drops them unless the reader's owner is being designed.
extern bool RuntimeUTFStreaming;
bool IsUTFStreamingAllowed(TReader* Reader);

// Defines the twins of every published wide property of Instance's class;
// called from a Unicode control's DefineProperties after the inherited one.
void UniPersistent_AfterInherited_DefineProperties(TFiler* Filer, TPersistent* Instance);

// True when the text survives the 8-bit form: its UTF-8 bytes read through
// the system code page give it again (in practice: 7-bit ASCII).
bool IsPlainText(const WideString& S);

// A string value holding UTF-8: an 8-bit value's bytes are UTF-8, a wide or
// UTF-8 value is taken as the text it is.
WideString ReadUTF8Value(TReader* Reader);
