"""A local SMTP server for the mail client's tests (aiosmtpd).

Listens on 127.0.0.1 on a free port, prints "READY <port>" and keeps every
message it accepts as <dir>/msg-<n>.eml with its envelope in msg-<n>.json.
It stops when it is terminated.
"""
import argparse
import asyncio
import base64
import hmac
import json
import os
import signal
import ssl
import sys
import threading

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


def parse_arguments():
    parser = argparse.ArgumentParser()
    parser.add_argument('--dir', required=True)
    parser.add_argument('--user')
    parser.add_argument('--password')
    parser.add_argument('--auth-required', action='store_true')
    parser.add_argument('--exclude', action='append', default=[])
    parser.add_argument('--cram', action='store_true')
    parser.add_argument('--refuse')
    parser.add_argument('--starttls', nargs=2, metavar=('CERT', 'KEY'))
    parser.add_argument('--implicit', nargs=2, metavar=('CERT', 'KEY'))
    return parser.parse_args()


class Handler:
    def __init__(self, options):
        self.options = options
        self.count = 0
        self.lock = threading.Lock()

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if self.options.refuse and self.options.refuse in address:
            return '550 5.1.1 No such user here'
        envelope.rcpt_tos.append(address)
        return '250 OK'

    async def handle_DATA(self, server, session, envelope):
        with self.lock:
            self.count += 1
            number = self.count
        base = os.path.join(self.options.dir, f'msg-{number}')
        with open(base + '.eml', 'wb') as f:
            f.write(envelope.original_content or envelope.content)
        with open(base + '.json', 'w') as f:
            json.dump({'mail_from': envelope.mail_from, 'rcpt_tos': envelope.rcpt_tos,
                       'authenticated': bool(session.authenticated)}, f)
        return '250 Message accepted for delivery'


def add_cram_md5(handler_class, options):
    async def auth_CRAM__MD5(self, server, args):
        challenge = f'<{os.getpid()}.{id(server)}@varnimo-test>'.encode()
        response = await server.challenge_auth(challenge)
        if not isinstance(response, bytes):
            return AuthResult(success=False)
        user, _, digest = response.decode().rpartition(' ')
        expected = hmac.new(options.password.encode(), challenge, 'md5').hexdigest()
        good = user == options.user and hmac.compare_digest(digest, expected)
        return AuthResult(success=good, auth_data=LoginPassword(user.encode(), b''))
    handler_class.auth_CRAM__MD5 = auth_CRAM__MD5


def main():
    options = parse_arguments()
    handler_class = type('TestHandler', (Handler,), {})
    if options.cram:
        add_cram_md5(handler_class, options)
    handler = handler_class(options)

    def authenticator(server, session, envelope, mechanism, auth_data):
        if not isinstance(auth_data, LoginPassword):
            return AuthResult(success=False, handled=False)
        good = (auth_data.login.decode() == options.user and
                auth_data.password.decode() == options.password)
        return AuthResult(success=good, handled=False)

    kwargs = dict(auth_require_tls=False, auth_required=options.auth_required,
                  auth_exclude_mechanism=options.exclude)
    if options.user:
        kwargs['authenticator'] = authenticator
    if options.starttls:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(*options.starttls)
        kwargs['tls_context'] = context
    if options.implicit:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(*options.implicit)
        kwargs['ssl_context'] = context

    # A free port: the system's choice, then handed to the server.
    import socket
    probe = socket.socket()
    probe.bind(('127.0.0.1', 0))
    port = probe.getsockname()[1]
    probe.close()
    controller = Controller(handler, hostname='127.0.0.1', port=port, **kwargs)
    controller.start()
    print('READY', port, flush=True)

    stop = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: stop.set())
    signal.signal(signal.SIGINT, lambda *_: stop.set())
    stop.wait()
    controller.stop()


if __name__ == '__main__':
    main()
