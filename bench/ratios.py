#!/usr/bin/env python3
"""Prints each benchmark beside its anchor and the ratio ours/anchor.

A benchmark names its anchor through its label: "anchor" for the anchor itself and
"ours" for ours; the two are paired by the name with the family prefix removed, e.g.
BM_Array_Append/1024 (ours) and BM_Std_Append/1024 (anchor) share "Append/1024".
An anchor labelled "floor" does less than ours (no locks, no framework records, no
allocation the system must make): its ratio is printed, marked as a floor, not equal work.
A label may go on after a semicolon ("ours; the anchor's filter is finer"): that note is
printed at the end of the line.
"""
import json
import sys


def role(benchmark):
    # The label up to its note: "ours", "anchor" or "floor".
    return benchmark.get("label", "").split(";", 1)[0].strip()


def key(name):
    # BM_<Family>_<Rest> -> <Rest>
    parts = name.split("_", 2)
    return parts[2] if len(parts) == 3 else name


def main(path):
    with open(path) as f:
        data = json.load(f)
    ours, anchors = {}, {}
    for b in data.get("benchmarks", []):
        if b.get("run_type") == "aggregate":
            continue
        label = role(b)
        target = anchors if label in ("anchor", "floor") else ours
        target[key(b["name"])] = b
    for k in sorted(ours):
        o = ours[k]
        line = f"  {o['name']:<48} {o['real_time']:12.1f} {o['time_unit']}"
        a = anchors.get(k)
        if a:
            ratio = o["real_time"] / a["real_time"] if a["real_time"] else float("inf")
            kind = "floor " if role(a) == "floor" else "anchor"
            line += f"   {kind} {a['name']:<40} {a['real_time']:12.1f} {a['time_unit']}   ratio {ratio:6.2f}"
            if kind == "floor ":
                line += "  (a floor, not equal work)"
        for b in (o, a or {}):
            note = b.get("label", "").partition(";")[2].strip()
            if note:
                line += f"   ({note})"
        print(line)


if __name__ == "__main__":
    for p in sys.argv[1:]:
        main(p)
