"""An SMTP server on 127.0.0.1 that stalls, for tests of the mail time-outs.

    stalling_smtp.py --stall WHERE [--port N] [--connections FILE]

WHERE is one of
    greeting   accepts the connection and never says a word
    data       answers up to DATA, then never again
    end        takes the whole mail, then never answers its final "."
    trickle    answers EHLO with "250-" lines, one every half second, without end
Prints "PORT <n>" once it accepts connections, then serves until killed. With --connections, a line
is appended to FILE for every connection accepted. Needs nothing beyond the standard library.
"""

import argparse
import asyncio
import signal
import sys


async def serve(reader, writer, stall, connections):
    if connections:
        with open(connections, "a") as f:
            f.write("connection\n")
    try:
        if stall == "greeting":
            await asyncio.Event().wait()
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
            elif command.startswith(b"DATA"):
                if stall == "data":
                    await asyncio.Event().wait()
                writer.write(b"354 End data with <CR><LF>.<CR><LF>\r\n")
                await writer.drain()
                while True:
                    text = await reader.readline()
                    if text in (b".\r\n", b""):
                        break
                if stall == "end":
                    await asyncio.Event().wait()
                writer.write(b"250 OK\r\n")
            elif command.startswith(b"QUIT"):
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
    parser.add_argument("--stall", required=True, choices=["greeting", "data", "end", "trickle"])
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--connections", default="")
    args = parser.parse_args()
    server = await asyncio.start_server(lambda r, w: serve(r, w, args.stall, args.connections), "127.0.0.1",
                                        args.port)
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
