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


def load_medians(result_dir, pattern="quorvex_bench_*.json"):
    medians = {}
    for path in sorted(glob.glob(os.path.join(result_dir, pattern))):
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
    one_draw = find(m, "BM_BricksInOneDraw/1")
    one_draw_mipmapped = find(m, "BM_BricksInOneDraw/0")
    bare = find(m, "BM_BareFrame")
    game_start = find(m, "BM_StartGame")
    bare_start = find(m, "BM_StartBareStack/empty")
    quad_start = find(m, "BM_StartBareStack/one_quad")

    sweep_ratio = update / boxes
    start_diff = (game_start["ns"] - quad_start["ns"]) / 1e6
    rss_diff = game_start["peak_rss_MiB"] - quad_start["peak_rss_MiB"]

    out = []
    out.append("| figure | measured | reference | ratio or difference | target | |")
    out.append("|---|---:|---:|---:|---|---|")
    out.append(f"| sweep: `updateBall`, 255 bricks, 1024 segments | {update:.0f} ns | "
               f"{boxes:.0f} ns (8 × 1024 box tests) | {sweep_ratio:.2f} × | ≤ 3 × | "
               f"{verdict(sweep_ratio <= 3)} |")
    out.append(f"| logic frame, 255 bricks, 1024 sparks, 32 bonuses | {logic / 1e3:.1f} µs | "
               f"16 667 µs (60 Hz frame) | {100 * logic / 16.667e6:.2f} % | < 333 µs, aim < 50 µs | "
               f"{verdict(logic < 333e3)}{' (aim met)' if logic < 50e3 else ' (aim missed)'} |")

    one = load_medians(result_dir, "render-one-thread.json")
    # Both runs name their rasteriser threads (scripts/bench.sh sets them).
    threads = os.environ.get("BENCH_THREADS", "?")
    floors = {"first": "BM_FloorFrameFirstLevel", "worst": "BM_BricksInOneDraw/0"}

    def frame_row(label, key, floor, target):
        entry, plain = find(m, key + "/1"), find(m, key + "/0")
        base = find(m, floors[floor])
        ratio = entry["ns"] / base["ns"]
        one_thread = ""
        if one:
            one_ratio = find(one, key + "/1")["ns"] / find(one, floors[floor])["ns"]
            one_thread = f"; one thread: {one_ratio:.2f} ×, {verdict(one_ratio <= target)}"
        return (f"| {label}, 1280 × 1024, {threads} threads | {entry['ns'] / 1e6:.2f} ms ({entry['fps']:.0f} fps); "
                f"{plain['ns'] / 1e6:.2f} ms plain, {plain['ns'] / base['ns']:.2f} × | "
                f"{base['ns'] / 1e6:.2f} ms ({base['fps']:.0f} fps) floor | {ratio:.2f} × | "
                f"≤ {target} × | {verdict(ratio <= target)}{one_thread} |")

    out.append(frame_row("render frame, first default level", "BM_RenderFrameFirstLevel", "first", 1.05))
    out.append(frame_row("render frame, worst case (255 bricks, 1024 sparks, 32 bonuses)",
                         "BM_RenderFrame/worst_case", "worst", 1.1))
    out.append(frame_row("render frame, worst case with every brick's picture alternating",
                         "BM_RenderFrame/alternating", "worst", 1.25))
    out.append(f"| start-up to the first frame | {game_start['ns'] / 1e6:.0f} ms | "
               f"{quad_start['ns'] / 1e6:.0f} ms bare window drawing one textured quad | "
               f"{start_diff:+.0f} ms | ≤ +50 ms | {verdict(start_diff <= 50)} |")
    out.append(f"| peak resident memory | {game_start['peak_rss_MiB']:.1f} MiB | "
               f"{quad_start['peak_rss_MiB']:.1f} MiB bare window drawing one textured quad | "
               f"{rss_diff:+.1f} MiB | ≤ +16 MiB | {verdict(rss_diff <= 16)} |")
    if one:
        out.append("")
        out.append("The same frames with one rasteriser thread (`LP_NUM_THREADS=1`) on both sides, each "
                   "against its floor of that run (the sky opaque and every brick in one draw with one "
                   "texture):")
        out.append("")
        out.append("| frame | floor | plain | with the shortcuts | target |")
        out.append("|---|---:|---:|---:|---|")
        for label, key, floor, target in (("first default level", "BM_RenderFrameFirstLevel", "first", 1.05),
                                          ("worst case", "BM_RenderFrame/worst_case", "worst", 1.1),
                                          ("worst case, pictures alternating", "BM_RenderFrame/alternating",
                                           "worst", 1.25)):
            base = find(one, floors[floor])["ns"]
            plain = find(one, key + "/0")["ns"] / base
            fast = find(one, key + "/1")["ns"] / base
            out.append(f"| {label} | {base / 1e6:.2f} ms | {plain:.2f} × | {fast:.2f} × | "
                       f"≤ {target} ×: {verdict(fast <= target)} |")
        base = find(one, "BM_BareFrame")["ns"]
        for label, key in (("the sky alone as drawn now, against the old bare frame", "BM_SkyOnlyAsDrawnNow"),
                           ("the worst case's floor with the bricks filtered linearly (the least with "
                            "pictures only magnified), against the old bare frame", "BM_BricksInOneDraw/1")):
            out.append(f"| {label} | | | {find(one, key)['ns'] / base:.2f} × | |")
    out.append("")
    out.append("Processor time, every thread of the process (the GL driver's included), "
               "pointer still, under Xvfb (`quorvex_bench_cpu`):")
    out.append("")
    out.append("| program | 800 × 600 | 1280 × 1024 | |")
    out.append("|---|---:|---:|---|")
    cpu_rows = [
        ("menu", "the game in the menu, paced", "target ≤ 10 %"),
        ("bare_paced_idle", "bare window, paced loop drawing nothing (the least a paced loop costs)", ""),
        ("menu_unpaced", "the game in the menu, `QUORVEX_UNPACED=1` (the loop as it was)", ""),
        ("play", "the game in play (ball on the paddle), paced", ""),
        ("bare_paced_draw", "bare window, paced, one cleared frame with a textured quad each refresh", ""),
    ]
    for key, label, note in cpu_rows:
        small = find(m, f"BM_Cpu/{key}/800/600")["cpu_percent"]
        large = find(m, f"BM_Cpu/{key}/1280/1024")["cpu_percent"]
        if note:
            note = f"{note}: {verdict(small <= 10 and large <= 10)}"
        out.append(f"| {label} | {small:.1f} % | {large:.1f} % | {note} |")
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
    steps, renderer = steps_table(result_dir)
    fullest_level = find(m, "BM_RenderFrameFullestLevel/1")
    out.append(f"| render frame, fullest level of the default folder (the browser's scene) | "
               f"{fullest_level['ns'] / 1e6:.2f} ms ({fullest_level['fps']:.0f} fps) | "
               f"{fullest_level['ns'] / bare['ns']:.2f} × the bare frame |")
    sky_now = find(m, "BM_SkyOnlyAsDrawnNow")
    out.append(f"| the sky alone as the game now draws it (opaque, linear, no clear), then the swap | "
               f"{sky_now['ns'] / 1e6:.2f} ms ({sky_now['fps']:.0f} fps) | "
               f"{sky_now['ns'] / bare['ns']:.2f} × the bare frame |")
    sprites_only = find(m, "BM_BareFrameWithSprites/own_pictures")
    one_picture = find(m, "BM_BareFrameWithSprites/one_picture")
    out.append(f"| the worst case's bricks at the least with the same pixels: the sky opaque, all 255 "
               f"brick quads in one draw with one mipmapped texture, in the bare program | "
               f"{one_draw_mipmapped['ns'] / 1e6:.2f} ms ({one_draw_mipmapped['fps']:.0f} fps) | "
               f"{one_draw_mipmapped['ns'] / bare['ns']:.2f} × the bare frame |")
    out.append(f"| the same with the brick picture filtered linearly | {one_draw['ns'] / 1e6:.2f} ms "
               f"({one_draw['fps']:.0f} fps) | {one_draw['ns'] / bare['ns']:.2f} × the bare frame |")
    out.append(f"| bare frame plus the worst case's sprites only, drawn plainly | "
               f"{sprites_only['ns'] / 1e6:.2f} ms ({sprites_only['fps']:.0f} fps) | "
               f"{sprites_only['ns'] / bare['ns']:.2f} × the bare frame |")
    out.append(f"| the same, every brick with the same picture | "
               f"{one_picture['ns'] / 1e6:.2f} ms ({one_picture['fps']:.0f} fps) | "
               f"{one_picture['ns'] / bare['ns']:.2f} × the bare frame |")
    out.append(f"| bare stack without any draw (empty window) | {bare_start['ns'] / 1e6:.0f} ms, "
               f"{bare_start['peak_rss_MiB']:.1f} MiB | |")
    out.append(f"| GL renderer | {renderer} | |")
    if steps:
        out.append("")
        out.append("Start-up step by step (`quorvex_startup_steps`):")
        out.append("")
        out.extend(steps)
    print("\n".join(out))


if __name__ == "__main__":
    main()
