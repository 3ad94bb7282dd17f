"""An SMTP server on 127.0.0.1 for tests: keeps every mail it accepts as a folder of files.

Run with the system interpreter (/usr/bin/python3), where python3-aiosmtpd lives:

    smtp_sink.py --dir FOLDER [--port N] [--auth USER:PASSWORD] [--refuse-sender ADDRESS]
                 [--tls-cert FILE --tls-key FILE [--smtps]]

With --tls-cert and --tls-key the server offers STARTTLS with that certificate; with --smtps as well it
speaks TLS from the first byte instead (SMTPS).

Prints "PORT <n>" once it accepts connections, then serves until killed.
Each accepted mail becomes FOLDER/NNNN/ holding
    message.eml   the bytes as received
    envelope.txt  "from <address>", one "to <address>" per recipient, "login <user>" after AUTH
    subject.txt   the decoded subject (UTF-8)
    parts.txt     one line per leaf part: content type, tab, file name (empty for the text)
    body.txt      the decoded text part
    files/NAME    every attachment, decoded
The folder appears in one rename, so a reader never sees half a mail.
"""

import argparse
import logging
import os
import signal
import socket
import ssl
import sys
import threading
import warnings
from email import policy
from email.header import decode_header, make_header
from email.parser import BytesParser

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


class Sink:
    def __init__(self, folder, refuse_sender, smtps):
        self.folder = folder
        self.smtps = smtps
        self.refuse_sender = refuse_sender
        self.count = 0
        self.lock = threading.Lock()

    async def handle_MAIL(self, server, session, envelope, address, mail_options):
        if self.refuse_sender and address == self.refuse_sender:
            return "550 5.7.1 Sender refused"
        envelope.mail_from = address
        envelope.mail_options.extend(mail_options)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        with self.lock:
            self.count += 1
            number = self.count
        name = "%04d" % number
        partial = os.path.join(self.folder, "." + name)
        os.makedirs(os.path.join(partial, "files"))
        data = envelope.original_content or envelope.content
        with open(os.path.join(partial, "message.eml"), "wb") as f:
            f.write(data)
        lines = ["from " + envelope.mail_from]
        lines += ["to " + r for r in envelope.rcpt_tos]
        if session.ssl or self.smtps:
            lines.append("tls")
        auth = getattr(session, "auth_data", None)
        if isinstance(auth, LoginPassword):
            lines.append("login " + auth.login.decode("utf-8", "replace"))
        with open(os.path.join(partial, "envelope.txt"), "w") as f:
            f.write("\n".join(lines) + "\n")
        message = BytesParser(policy=policy.compat32).parsebytes(data)
        subject = str(make_header(decode_header(message.get("Subject", ""))))
        with open(os.path.join(partial, "subject.txt"), "w", encoding="utf-8") as f:
            f.write(subject)
        parts = []
        for part in message.walk():
            if part.is_multipart():
                continue
            filename = part.get_filename() or ""
            payload = part.get_payload(decode=True) or b""
            parts.append(part.get_content_type() + "\t" + filename)
            if filename:
                with open(os.path.join(partial, "files", os.path.basename(filename)), "wb") as f:
                    f.write(payload)
            else:
                with open(os.path.join(partial, "body.txt"), "ab") as f:
                    f.write(payload)
        with open(os.path.join(partial, "parts.txt"), "w") as f:
            f.write("".join(p + "\n" for p in parts))
        os.rename(partial, os.path.join(self.folder, name))
        return "250 Message accepted"


class BoundController(Controller):
    """Serves on a socket bound beforehand, so that port 0 can pick a free port."""

    def __init__(self, handler, sock, **kwargs):
        self.sock = sock
        super().__init__(handler, hostname="127.0.0.1", port=sock.getsockname()[1], **kwargs)

    def _create_server(self):
        return self.loop.create_server(self._factory_invoker, sock=self.sock, ssl=self.ssl_context)


def main():
    warnings.filterwarnings("ignore")
    logging.getLogger("mail.log").setLevel(logging.ERROR)
    parser = argparse.ArgumentParser()
    parser.add_argument("--dir", required=True)
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--auth", default="")
    parser.add_argument("--refuse-sender", default="")
    parser.add_argument("--tls-cert", default="")
    parser.add_argument("--tls-key", default="")
    parser.add_argument("--smtps", action="store_true")
    args = parser.parse_args()

    sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    sock.bind(("127.0.0.1", args.port))
    sock.listen(16)

    kwargs = {}
    if args.auth:
        user, _, password = args.auth.partition(":")

        def authenticator(server, session, envelope, mechanism, auth_data):
            ok = (isinstance(auth_data, LoginPassword) and auth_data.login.decode() == user
                  and auth_data.password.decode() == password)
            return AuthResult(success=ok, handled=False, auth_data=auth_data if ok else None)

        kwargs = dict(authenticator=authenticator, auth_required=True, auth_require_tls=False)

    if args.tls_cert:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(args.tls_cert, args.tls_key)
        kwargs["ssl_context" if args.smtps else "tls_context"] = context

    os.makedirs(args.dir, exist_ok=True)
    controller = BoundController(Sink(args.dir, args.refuse_sender, args.smtps), sock, **kwargs)
    controller.start()
    print("PORT %d" % sock.getsockname()[1], flush=True)

    stop = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: stop.set())
    signal.signal(signal.SIGINT, lambda *_: stop.set())
    while not stop.wait(0.2):
        pass
    controller.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
