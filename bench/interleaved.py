#!/usr/bin/env python3
"""Times commands run one after the other in turn, round after round, so
that all of them meet the same moments of a busy machine, and prints the
median of each.

    interleaved.py RUNS NAME=COMMAND [NAME=COMMAND ...]

Each COMMAND is run directly, without a shell; `<FILE` and `>FILE` at its
end give its standard input and output (`>` empties FILE first, inside the
time measured, as a shell does before the command runs). The order of the
commands turns from round to round. The start of a process is measured
too, with /bin/true, and shown: it is part of every time. With commands
named old, new and cat, the ratios of their medians follow.
"""
import os
import shlex
import statistics
import subprocess
import sys
import time


def parse(command):
    words = shlex.split(command)
    stdin = stdout = None
    while words and words[-1][0] in "<>" and len(words[-1]) > 1:
        word = words.pop()
        if word[0] == "<":
            stdin = word[1:]
        else:
            stdout = word[1:]
    return words, stdin, stdout


def run(words, stdin, stdout):
    start = time.perf_counter()
    with open(stdin or os.devnull, "rb") as i, open(stdout or os.devnull, "wb") as o:
        subprocess.run(words, stdin=i, stdout=o, check=False)
    return time.perf_counter() - start


def main():
    runs = int(sys.argv[1])
    commands = [(a.split("=", 1)[0], parse(a.split("=", 1)[1])) for a in sys.argv[2:]]
    commands.append(("process start", (["/bin/true"], None, None)))
    times = {name: [] for name, _ in commands}
    for name, c in commands:  # once each to warm up
        run(*c)
    for r in range(runs):
        turned = commands[r % len(commands):] + commands[: r % len(commands)]
        for name, c in turned:
            times[name].append(run(*c))
    median = {name: statistics.median(t) for name, t in times.items()}
    for name, _ in commands:
        t = sorted(times[name])
        print(f"  {name}: median {median[name] * 1e3:8.1f} ms"
              f"  (min {t[0] * 1e3:.1f}, max {t[-1] * 1e3:.1f})")
    if {"old", "new", "cat"} <= median.keys():
        start = median["process start"]
        print(f"  old / new {median['old'] / median['new']:.2f} x,"
              f" new / cat {median['new'] / median['cat']:.2f} x"
              f" ({(median['new'] - start) / (median['cat'] - start):.2f} x"
              " without the process start)")


if __name__ == "__main__":
    main()
