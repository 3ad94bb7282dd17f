#!/usr/bin/env python3
"""The wall time the run loop's pacing allows for a fleet: every pass visits each location that holds a
connection slot, pausing 2 ms per visit, and each visit advances its session by one step. A reply can be
used at the first visit at least DELAY after its request went out. Nothing else costs time here, so a
real run cannot be faster than this; the benchmark compares its wall time with it.

Session of a memory download without setting the clock: connect (2 steps), location code, clock and
memory size (a request and a reply each), BLOCKS memory blocks, the step that sees the probe block lies
past the last address, the pointer, the DF and MA writers (each hands its files to the save queue at one
visit and takes their outcome at the next), the outcome, 12 cool-down passes and the release.
"""
import argparse
import math


def session_steps(blocks, probe):
    steps = ["act", "act"]  # take a socket and connect; connected at the next visit
    steps += ["send", "wait"] * 3  # location code, clock, memory size
    steps += ["send", "wait"] * blocks
    steps += ["send", "wait"] if probe else ["act"]  # the block after the last, or the address-range end
    steps += ["send", "wait"]  # pointer for today
    steps += ["act", "act"] * 2  # DF files, MA files: written, then saved
    steps += ["act"]  # succeeded
    steps += ["act"] * 12 + ["release"]  # cool-down 99..110 and step 250
    return steps


def pacing_seconds(locations, slots, delay_ms, blocks, probe, pause_ms=2.0):
    steps = session_steps(blocks, probe)
    position = [0] * locations  # next step of each session
    sent_at = [0.0] * locations
    admitted = [False] * locations
    done = [False] * locations
    active = 0
    t = 0.0
    passes = 0
    visits = 0
    while not all(done):
        # Admission pass: waiting locations take free slots in list order.
        for j in range(locations):
            if active >= slots:
                break
            if not admitted[j]:
                admitted[j] = True
                active += 1
        passes += 1
        for j in range(locations):
            if not admitted[j] or done[j]:
                continue
            t += pause_ms / 1000.0
            visits += 1
            kind = steps[position[j]]
            if kind == "send":
                sent_at[j] = t
                position[j] += 1
            elif kind == "wait":
                if t >= sent_at[j] + delay_ms / 1000.0:
                    position[j] += 1
            elif kind == "release":
                done[j] = True
                active -= 1
            else:
                position[j] += 1
    return t, passes, visits


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--locations", type=int, default=200)
    p.add_argument("--slots", type=int, default=5)
    p.add_argument("--delay-ms", type=float, default=0.0)
    p.add_argument("--memsize", type=int, default=65535)
    a = p.parse_args()
    blocks = math.ceil(a.memsize / 512)
    probe = 512 * blocks + 511 <= 65535
    seconds, passes, visits = pacing_seconds(a.locations, a.slots, a.delay_ms, blocks, probe)
    print(f"{seconds:.1f} {passes} {visits}")


if __name__ == "__main__":
    main()
