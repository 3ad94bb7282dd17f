#!/usr/bin/python3
"""A bench-only client that holds the same conversations with a simulated fleet as one run of
tellaris-cli does (memory download with clock setting), over the same number of connections, with no
pacing: every command goes out as soon as the reply to the previous one is in. It writes no files;
it measures how long the conversations themselves take.

    ideal_client.py --sim-out FILE --connections M [--settle-ms MS] [--no-clock-set]

FILE holds the simulator's "logger K 127.0.0.1:PORT code CODE" lines. Prints one JSON object."""

import argparse
import asyncio
import datetime
import json
import re
import sys
import time

BLOCK = 512
LAST_ADDRESS = 65535
SET_CLOCK, READ_CLOCK, READ_MEMORY = 1, 2, 3
ACK = 6
REPLY_TIMEOUT_S = 60


def frame(cmd, d5=0, d4=0, d3=0, d2=0, d1=0, d0=0):
    body = bytes([0xFF, cmd, d5, d4, d3, d2, d1, d0, 0x00])
    check = 0x8D
    for b in body:
        check ^= b
    return bytes([0xFF]) + body + bytes([check])


def read_memory(start, end):
    return frame(READ_MEMORY, 0, 0, end % 256, end // 256, start % 256, start // 256)


def check_rule_holds(reply):
    check = 0x8D
    for b in reply[1:-1]:
        check ^= b
    return reply[0] == 0xFF and check == reply[-1]


class Conversation:
    def __init__(self, host, port, stats):
        self.host, self.port, self.stats = host, port, stats

    async def ask(self, command, length):
        self.writer.write(command)
        await self.writer.drain()
        reply = await asyncio.wait_for(self.reader.readexactly(length), REPLY_TIMEOUT_S)
        self.stats["round_trips"] += 1
        self.stats["bytes_in"] += len(reply)
        return reply

    async def ask_valid(self, command, length):
        # A damaged reply is asked again, as the program does.
        for _ in range(6):
            reply = await self.ask(command, length)
            if check_rule_holds(reply):
                return reply
        raise RuntimeError(f"port {self.port}: replies stay damaged")

    async def run(self, set_clock, settle_s):
        self.reader, self.writer = await asyncio.open_connection(self.host, self.port)
        try:
            await self.ask_valid(read_memory(3, 4), 5)
            await self.ask_valid(frame(READ_CLOCK), 9)
            if set_clock:
                now = datetime.datetime.now()
                weekday = now.isoweekday() % 7 + 1  # 1 = Sunday
                ack = await self.ask(frame(SET_CLOCK, now.hour, now.minute, now.year % 100, now.month, now.day,
                                           weekday), 1)
                if ack[0] != ACK:
                    raise RuntimeError(f"port {self.port}: no acknowledge")
                if settle_s:
                    await asyncio.sleep(settle_s)
                await self.ask_valid(frame(READ_CLOCK), 9)
            size = await self.ask_valid(read_memory(5, 6), 5)
            mem_size = 256 * size[2] + size[3]
            blocks = 0
            while True:
                start = BLOCK * blocks
                end = start + BLOCK - 1
                if end > LAST_ADDRESS:
                    break
                await self.ask_valid(read_memory(start, end), BLOCK + 3)
                if blocks >= mem_size / BLOCK:
                    break  # the block past the memory size only ends the download
                blocks += 1
            await self.ask_valid(read_memory(0, 1), 5)
        finally:
            self.writer.close()
            try:
                await self.writer.wait_closed()
            except OSError:
                pass


async def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--sim-out", required=True)
    parser.add_argument("--connections", type=int, required=True)
    parser.add_argument("--settle-ms", type=int, default=0,
                        help="pause after the clock is set, on that connection only (the program waits 500 ms)")
    parser.add_argument("--no-clock-set", action="store_true")
    args = parser.parse_args()

    loggers = []
    with open(args.sim_out) as f:
        for line in f:
            m = re.fullmatch(r"logger (\d+) ([\d.]+):(\d+) code (\d+)", line.strip())
            if m:
                loggers.append((m.group(2), int(m.group(3))))
    if not loggers:
        sys.exit(f"{args.sim_out}: no logger lines")

    stats = {"round_trips": 0, "bytes_in": 0, "failed": 0}
    queue = asyncio.Queue()
    for logger in loggers:
        queue.put_nowait(logger)

    async def worker():
        while True:
            try:
                host, port = queue.get_nowait()
            except asyncio.QueueEmpty:
                return
            try:
                await Conversation(host, port, stats).run(not args.no_clock_set, args.settle_ms / 1000)
            except (OSError, RuntimeError, asyncio.TimeoutError, asyncio.IncompleteReadError) as e:
                stats["failed"] += 1
                print(f"ideal_client: {e!r}", file=sys.stderr)

    started = time.monotonic()
    cpu_started = time.process_time()
    await asyncio.gather(*(worker() for _ in range(min(args.connections, len(loggers)))))
    stats.update(loggers=len(loggers), connections=args.connections,
                 wall_s=round(time.monotonic() - started, 3),
                 cpu_s=round(time.process_time() - cpu_started, 3))
    print(json.dumps(stats))


if __name__ == "__main__":
    asyncio.run(main())
