"""An SMTP server on 127.0.0.1 that stalls or refuses, for tests of the mail time-outs and failures.

    stalling_smtp.py [--stall WHERE] [--refuse-recipient ADDRESS] [--port N] [--connections FILE]

WHERE is one of
    greeting   accepts the connection and never says a word
    sender     answers up to EHLO, then never answers MAIL FROM
    recipient  answers up to MAIL FROM, then never answers RCPT TO
    data       answers up to RCPT TO, then never answers DATA
    end        takes the whole mail, then never answers its final "."
    quit       takes and accepts the whole mail, then never answers QUIT
    trickle    answers EHLO with "250-" lines, one every half second, without end
    slow       takes the mail's text slowly but steadily (64 KiB every 50 ms), then accepts it
    close      answers up to EHLO, then closes the connection at MAIL FROM without a word
    reject     takes the whole mail, then refuses it: "554 5.6.0 Message rejected"
    (none)     stalls nowhere
RCPT TO the refused address is answered "550 5.1.1 No such user". Prints "PORT <n>" once it accepts
connections, then serves until killed. With --connections, a line is appended to FILE for every
connection accepted, and "mail to <address>" for every recipient of a mail accepted.
Needs nothing beyond the standard library.
"""

import argparse
import asyncio
import signal
import socket
import sys


async def never():
    await asyncio.Event().wait()


def note(connections, line):
    if connections:
        with open(connections, "a") as f:
            f.write(line + "\n")


async def read_text(reader, stall):
    tail = b""
    while True:
        if stall == "slow":
            await asyncio.sleep(0.05)
            chunk = await reader.read(65536)
            if not chunk:
                return False
            # The text ends with the line "."; a chunk may end anywhere, also within it.
            tail = (tail + chunk)[-5:]
            if tail == b"\r\n.\r\n":
                return True
            continue
        text = await reader.readline()
        if text == b"":
            return False
        if text == b".\r\n":
            return True


async def serve(reader, writer, args):
    stall = args.stall
    note(args.connections, "connection")
    recipients = []
    try:
        if stall == "greeting":
            await never()
        writer.write(b"220 stalling.localhost ESMTP\r\n")
        await writer.drain()
        while True:
            line = await reader.readline()
            if not line:
                return
            command = line.strip().upper()
            if command.startswith((b"EHLO", b"HELO")):
                if stall == "trickle":
                    while True:
                        writer.write(b"250-stalling.localhost\r\n")
                        await writer.drain()
                        await asyncio.sleep(0.5)
                writer.write(b"250 stalling.localhost\r\n")
            elif command.startswith(b"MAIL"):
                if stall == "sender":
                    await never()
                if stall == "close":
                    return
                recipients = []
                writer.write(b"250 OK\r\n")
            elif command.startswith(b"RCPT"):
                if stall == "recipient":
                    await never()
                address = line.strip()[8:].strip(b"<>").decode()
                if address == args.refuse_recipient:
                    writer.write(b"550 5.1.1 No such user\r\n")
                else:
                    recipients.append(address)
                    writer.write(b"250 OK\r\n")
            elif command.startswith(b"DATA"):
                if stall == "data":
                    await never()
                writer.write(b"354 End data with <CR><LF>.<CR><LF>\r\n")
                await writer.drain()
                if not await read_text(reader, stall):
                    return
                if stall == "end":
                    await never()
                if stall == "reject":
                    writer.write(b"554 5.6.0 Message rejected\r\n")
                    await writer.drain()
                    continue
                for r in recipients:
                    note(args.connections, "mail to " + r)
                writer.write(b"250 OK\r\n")
            elif command.startswith(b"QUIT"):
                if stall == "quit":
                    await never()
                writer.write(b"221 Bye\r\n")
                await writer.drain()
                return
            else:
                writer.write(b"250 OK\r\n")
            await writer.drain()
    except (ConnectionError, asyncio.CancelledError):
        pass
    finally:
        writer.close()


async def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--stall", default="none",
                        choices=["none", "greeting", "sender", "recipient", "data", "end", "quit", "trickle", "slow",
                                 "close", "reject"])
    parser.add_argument("--refuse-recipient", default="")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--connections", default="")
    args = parser.parse_args()
    sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    if args.stall == "slow":
        # A small window, so that the sender's text waits on this reader rather than in buffers.
        sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 8192)
    sock.bind(("127.0.0.1", args.port))
    server = await asyncio.start_server(lambda r, w: serve(r, w, args), sock=sock)
    print("PORT %d" % server.sockets[0].getsockname()[1], flush=True)
    stop = asyncio.Event()
    loop = asyncio.get_running_loop()
    for s in (signal.SIGTERM, signal.SIGINT):
        loop.add_signal_handler(s, stop.set)
    await stop.wait()
    server.close()
    return 0


if __name__ == "__main__":
    sys.exit(asyncio.run(main()))
