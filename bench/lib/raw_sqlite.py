#!/usr/bin/env python3
"""Runs the captured statements straight on SQLite, as the bench's baseline.

Input (stdin, JSON): {"db": path, "iterations": n, "ops": [{"name", "statements": [{"sql", "params"}]}]}.
Output (stdout, JSON): {name: median milliseconds of running all of that op's statements once}.
"""
import json
import sqlite3
import statistics
import sys
import time

request = json.load(sys.stdin)
con = sqlite3.connect(request["db"])
con.execute("PRAGMA foreign_keys = ON")
out = {}
for op in request["ops"]:
    samples = []
    for _ in range(request["iterations"]):
        start = time.perf_counter()
        for st in op["statements"]:
            con.execute(st["sql"], st["params"]).fetchall()
        samples.append((time.perf_counter() - start) * 1000)
    out[op["name"]] = statistics.median(samples)
json.dump(out, sys.stdout)
