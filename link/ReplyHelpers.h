#pragma once
// Values out of printer replies: key=value text, one pair for a single read
// and several pairs separated by CR LF for a batch.
#include "platform/rtl/Types.h"

// The value of a one-pair reply: the first CR LF (wherever it stands) is
// removed, then the text after the first "=" (all of it when there is none).
AnsiString ReplyValue(const AnsiString& reply);

// The value of the pair whose key is `key` (given without "="). The key must
// stand whole at the start of a line and be followed by "=", so a key inside a
// value or inside a longer key does not match; the value ends at the next CR,
// LF or the end of the reply. False when no line has the key.
bool FindReplyField(const AnsiString& reply, const AnsiString& key, AnsiString& value);
// The same with an empty text for a key that is absent.
AnsiString ReplyField(const AnsiString& reply, const AnsiString& key);
