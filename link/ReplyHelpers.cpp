/*
 * Pulls values out of printer reply text: either the single value of a one-pair reply or the value
 * of a named key among CR LF separated pairs.
 */
#include "link/ReplyHelpers.h"

AnsiString ReplyValue(const AnsiString& reply)
{
    AnsiString text = reply;
    // Example: "T=25\r\n" loses its CR LF, becomes "T=25" and gives "25"; any later CR LF stays in
    // the value.
    size_t lineBreak = text.find("\r\n");
    if (lineBreak != AnsiString::npos)
        text.erase(lineBreak, 2);
    size_t equals = text.find('=');
    return equals == AnsiString::npos ? text : text.substr(equals + 1);
}

bool FindReplyField(const AnsiString& reply, const AnsiString& key, AnsiString& value)
{
    AnsiString pair = key + "=";
    // The search resumes one past each hit, so for the key "A" in "XA=1\r\nA=2" the hit after 'X'
    // is skipped and the one after '\n' gives "2".
    for (size_t at = reply.find(pair); at != AnsiString::npos; at = reply.find(pair, at + 1)) {
        bool lineStart = at == 0 || reply[at - 1] == '\n' || reply[at - 1] == '\r';
        if (!lineStart)
            continue;
        size_t start = at + pair.size();
        size_t end = reply.find_first_of("\r\n", start);
        value = reply.substr(start, end == AnsiString::npos ? AnsiString::npos : end - start);
        return true;
    }
    return false;
}

AnsiString ReplyField(const AnsiString& reply, const AnsiString& key)
{
    AnsiString value;
    return FindReplyField(reply, key, value) ? value : AnsiString();
}
