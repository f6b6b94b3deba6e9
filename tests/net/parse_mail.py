"""Reads a message the test server kept, with Python's email package, and
prints what a mail program would show as JSON: the decoded headers (also as
a mail program of today reads them: unfolded and decoded), the addresses,
and every leaf part (type, names, decoded content)."""
import email
import email.policy
import json
import sys
from email.header import decode_header, make_header
from email.utils import getaddresses


def text_of(value):
    return str(make_header(decode_header(value))) if value is not None else None


def main():
    raw = open(sys.argv[1], 'rb').read()
    message = email.message_from_bytes(raw, policy=email.policy.compat32)
    modern = email.message_from_bytes(raw, policy=email.policy.default)
    result = {
        'headers': {key: text_of(value) for key, value in message.items()},
        'unfolded': {key: str(value) for key, value in modern.items()},
        'header_names': [key for key, _ in message.items()],
        'from': [[text_of(n), a] for n, a in getaddresses(message.get_all('From', []))],
        'to': [[text_of(n), a] for n, a in getaddresses(message.get_all('To', []))],
        'cc': [[text_of(n), a] for n, a in getaddresses(message.get_all('Cc', []))],
        'content_type': message.get_content_type(),
        'defects': [type(d).__name__ for d in message.defects],
        'parts': [],
    }
    for part in message.walk():
        if part.is_multipart():
            result['parts'].append({'type': part.get_content_type(), 'multipart': True,
                                    'defects': [type(d).__name__ for d in part.defects]})
            continue
        payload = part.get_payload(decode=True) or b''
        charset = part.get_content_charset() or 'ascii'
        entry = {
            'type': part.get_content_type(),
            'charset': part.get_content_charset(),
            'filename': part.get_filename(),
            'disposition': part.get_content_disposition(),
            'content_id': part.get('Content-ID'),
            'encoding': part.get('Content-Transfer-Encoding'),
            'hex': payload.hex(),
            'defects': [type(d).__name__ for d in part.defects],
        }
        if part.get_content_maintype() == 'text':
            entry['text'] = payload.decode(charset, errors='replace')
        result['parts'].append(entry)
    json.dump(result, sys.stdout)


if __name__ == '__main__':
    main()
