"""korvalt-render against the matplotlib script that draws the same graph at the same size.

Usage: peers.py BUILD PEERS RUNS

1. Whole processes, interleaved, RUNS each, timed by PEERS/proctime.py: korvalt-render --mode
   speed writing a 1920x1080 PNG from PEERS/two.ini, and PEERS/speed_mpl.py writing its PNG.
2. A warm redraw: matplotlib's fig.canvas.draw() (speed_mpl.py --redraw), against the paint of
   the same graph at 1920x1080 in korvalt_bench (BM_PaintSpeedGraph/1920/1080). Neither
   encodes a PNG.
Prints the figures and the ratios (matplotlib's time over korvalt's). Medians throughout.
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

build, peers, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
python = sys.executable
tmp = tempfile.mkdtemp(prefix="korvalt-peers-")
try:
    ini = os.path.join(peers, "two.ini")
    korvalt = (f"{build}/korvalt-render --mode speed --size 1920x1080 --ini {ini} "
               f"--out {tmp}/korvalt.png")
    mpl = f"{python} {peers}/speed_mpl.py {tmp}/matplotlib.png"
    out = subprocess.run([python, f"{peers}/proctime.py", str(runs), f"korvalt={korvalt}", f"matplotlib={mpl}"],
                         check=True, capture_output=True, text=True).stdout
    print(f"Whole processes, {runs} runs each, interleaved (proctime.py):")
    print(out, end="")
    row = {}
    for line in out.splitlines():
        m = re.match(r"(\S+)\s+wall ms .*median\s+([\d.]+).*\| cpu ms .*median\s+([\d.]+).*\| maxrss MiB ([\d.]+)", line)
        if m:
            row[m.group(1)] = tuple(float(m.group(i)) for i in (2, 3, 4))

    redraw = subprocess.run([python, f"{peers}/speed_mpl.py", f"{tmp}/matplotlib.png", "--redraw", "50"],
                            check=True, capture_output=True, text=True).stdout
    m = re.search(r"draw ms min [\d.]+ median ([\d.]+) .*\(cpu median ([\d.]+)\)", redraw)
    mpl_draw, mpl_draw_cpu = float(m.group(1)), float(m.group(2))

    bench = subprocess.run([f"{build}/korvalt_bench", "--benchmark_filter=^BM_PaintSpeedGraph/1920/1080$",
                            "--benchmark_repetitions=10", "--benchmark_format=json"],
                           check=True, capture_output=True, text=True,
                           env=dict(os.environ, QT_QPA_PLATFORM="offscreen")).stdout
    med = next(b for b in json.loads(bench)["benchmarks"] if b.get("aggregate_name") == "median")
    scale = {"ms": 1.0, "us": 1e-3, "ns": 1e-6}[med["time_unit"]]
    k_draw, k_draw_cpu = med["real_time"] * scale, med["cpu_time"] * scale

    print("\nWarm redraw of the graph at 1920x1080, medians:")
    print(f"  matplotlib fig.canvas.draw()  {mpl_draw:8.2f} ms wall {mpl_draw_cpu:8.2f} ms CPU (50 draws)")
    print(f"  korvalt paint                  {k_draw:8.3f} ms wall {k_draw_cpu:8.3f} ms CPU (10 repetitions)")

    kw, kc, kr = row["korvalt"]
    mw, mc, mr = row["matplotlib"]
    print("\nRatios, matplotlib over korvalt:")
    print(f"  process, wall   {mw / kw:6.1f}x")
    print(f"  process, CPU    {mc / kc:6.1f}x")
    print(f"  process, RSS    {mr / kr:6.1f}x")
    print(f"  redraw, wall    {mpl_draw / k_draw:6.1f}x")
    print(f"  redraw, CPU     {mpl_draw_cpu / k_draw_cpu:6.1f}x")
finally:
    shutil.rmtree(tmp, ignore_errors=True)
