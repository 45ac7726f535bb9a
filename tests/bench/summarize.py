#!/usr/bin/env python3
"""Turns the benchmark results of scripts/bench.sh into the tables of BENCHMARKS.md.

Usage: summarize.py RESULT_DIR
RESULT_DIR holds quorvex_bench_*.json (Google Benchmark, with repetitions) and
steps-*.tsv (quorvex_startup_steps). Medians of the repetitions are used.
"""
import glob
import json
import os
import statistics
import sys

NS_PER_UNIT = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def load_medians(result_dir):
    medians = {}
    for path in sorted(glob.glob(os.path.join(result_dir, "quorvex_bench_*.json"))):
        with open(path) as f:
            data = json.load(f)
        for b in data["benchmarks"]:
            if b.get("error_occurred"):
                raise SystemExit(f"{path}: {b['name']} failed: {b.get('error_message')}")
            if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
                continue
            name = b.get("run_name", b["name"])
            if b.get("run_type") != "aggregate" and name in medians:
                continue  # a single run only counts when there are no repetitions
            entry = dict(b)
            entry["ns"] = b["real_time"] * NS_PER_UNIT[b["time_unit"]]
            medians[name] = entry
    return medians


def find(medians, prefix):
    for name, entry in medians.items():
        if name == prefix or name.startswith(prefix + "/"):
            return entry
    raise SystemExit(f"no result for {prefix}")


def steps_table(result_dir):
    renderer = "?"
    runs = {}
    order = []
    for path in sorted(glob.glob(os.path.join(result_dir, "steps-*.tsv"))):
        with open(path) as f:
            for line in f:
                parts = line.rstrip("\n").split("\t")
                if parts[0] == "renderer" and len(parts) == 2:
                    renderer = parts[1]
                if len(parts) != 4:
                    continue
                name, ms, rss, peak = parts[0], float(parts[1]), float(parts[2]), float(parts[3])
                if name not in runs:
                    runs[name] = []
                    order.append(name)
                runs[name].append((ms, rss, peak))
    if not runs:
        return [], renderer
    lines = ["| step | ms | resident after, MiB | peak after, MiB |", "|---|---:|---:|---:|"]
    for name in order:
        r = runs[name]
        lines.append(
            f"| {name} | {statistics.median(x[0] for x in r):.1f} | "
            f"{statistics.median(x[1] for x in r):.1f} | {statistics.median(x[2] for x in r):.1f} |"
        )
    lines.append(f"\n(median of {len(next(iter(runs.values())))} runs; the textures at the end "
                 "are each loaded a second time after start-up, on their own)")
    return lines, renderer


def verdict(ok):
    return "met" if ok else "**missed**"


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    result_dir = sys.argv[1]
    m = load_medians(result_dir)

    update = find(m, "BM_UpdateBall")["ns"]
    boxes = find(m, "BM_BoxReference")["ns"]
    restore = find(m, "BM_RestoreOnly")["ns"]
    logic = find(m, "BM_LogicFrame")["ns"]
    render = find(m, "BM_RenderFrame")
    bare = find(m, "BM_BareFrame")
    game_start = find(m, "BM_StartGame")
    bare_start = find(m, "BM_StartBareStack/empty")
    quad_start = find(m, "BM_StartBareStack/one_quad")

    sweep_ratio = update / boxes
    render_ratio = render["ns"] / bare["ns"]
    start_diff = (game_start["ns"] - bare_start["ns"]) / 1e6
    rss_diff = game_start["peak_rss_MiB"] - bare_start["peak_rss_MiB"]

    out = []
    out.append("| figure | measured | reference | ratio or difference | target | |")
    out.append("|---|---:|---:|---:|---|---|")
    out.append(f"| sweep: `updateBall`, 255 bricks, 1024 segments | {update:.0f} ns | "
               f"{boxes:.0f} ns (8 × 1024 box tests) | {sweep_ratio:.2f} × | ≤ 3 × | "
               f"{verdict(sweep_ratio <= 3)} |")
    out.append(f"| logic frame, 255 bricks, 1024 sparks, 32 capsules | {logic / 1e3:.1f} µs | "
               f"16 667 µs (60 Hz frame) | {100 * logic / 16.667e6:.2f} % | < 333 µs, aim < 50 µs | "
               f"{verdict(logic < 333e3)}{' (aim met)' if logic < 50e3 else ' (aim missed)'} |")
    out.append(f"| render frame, worst case, 1280 × 1024 | {render['ns'] / 1e6:.2f} ms "
               f"({render['fps']:.0f} fps) | {bare['ns'] / 1e6:.2f} ms ({bare['fps']:.0f} fps) "
               f"bare frame | {render_ratio:.2f} × | ≤ 1.5 × | {verdict(render_ratio <= 1.5)} |")
    out.append(f"| start-up to the first frame | {game_start['ns'] / 1e6:.0f} ms | "
               f"{bare_start['ns'] / 1e6:.0f} ms bare stack | {start_diff:+.0f} ms | ≤ +50 ms | "
               f"{verdict(start_diff <= 50)} |")
    out.append(f"| peak resident memory | {game_start['peak_rss_MiB']:.1f} MiB | "
               f"{bare_start['peak_rss_MiB']:.1f} MiB bare stack | {rss_diff:+.1f} MiB | "
               f"≤ +16 MiB | {verdict(rss_diff <= 16)} |")
    out.append("")
    out.append("Further figures from the same run:")
    out.append("")
    out.append("| figure | time | |")
    out.append("|---|---:|---|")
    for situation in ("flying", "resting", "among_bricks", "stalled"):
        fast = find(m, f"BM_Sweep/{situation}")
        plain = find(m, f"BM_Sweep/{situation}_plain")
        out.append(f"| `sweepBall`, ball {situation.replace('_', ' ')} | {fast['ns']:.0f} ns | "
                   f"plain sweep {plain['ns']:.0f} ns, {plain['ns'] / fast['ns']:.1f} × slower |")
    out.append(f"| putting the scene back (inside both figures above) | {restore:.0f} ns | |")
    out.append(f"| bare stack drawing one textured quad | {quad_start['ns'] / 1e6:.0f} ms, "
               f"{quad_start['peak_rss_MiB']:.1f} MiB | {(quad_start['ns'] - bare_start['ns']) / 1e6:+.0f} ms, "
               f"{quad_start['peak_rss_MiB'] - bare_start['peak_rss_MiB']:+.1f} MiB over the empty window |")
    steps, renderer = steps_table(result_dir)
    first_level = find(m, "BM_RenderFrameFirstLevel")
    fullest_level = find(m, "BM_RenderFrameFullestLevel")
    sprites_only = find(m, "BM_BareFrameWithSprites/own_pictures")
    one_picture = find(m, "BM_BareFrameWithSprites/one_picture")
    out.append(f"| render frame, first level of the default folder | "
               f"{first_level['ns'] / 1e6:.2f} ms ({first_level['fps']:.0f} fps) | "
               f"{first_level['ns'] / bare['ns']:.2f} × the bare frame |")
    out.append(f"| render frame, fullest level of the default folder (the browser's scene) | "
               f"{fullest_level['ns'] / 1e6:.2f} ms ({fullest_level['fps']:.0f} fps) | "
               f"{fullest_level['ns'] / bare['ns']:.2f} × the bare frame |")
    out.append(f"| bare frame plus the worst case's sprites only | "
               f"{sprites_only['ns'] / 1e6:.2f} ms ({sprites_only['fps']:.0f} fps) | "
               f"{sprites_only['ns'] / bare['ns']:.2f} × the bare frame |")
    out.append(f"| the same, every brick with the same picture | "
               f"{one_picture['ns'] / 1e6:.2f} ms ({one_picture['fps']:.0f} fps) | "
               f"{one_picture['ns'] / bare['ns']:.2f} × the bare frame |")
    out.append(f"| GL renderer | {renderer} | |")
    if steps:
        out.append("")
        out.append("Start-up step by step (`quorvex_startup_steps`):")
        out.append("")
        out.extend(steps)
    print("\n".join(out))


if __name__ == "__main__":
    main()
