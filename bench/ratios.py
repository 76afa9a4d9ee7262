#!/usr/bin/python3
"""Runs every benchmark program of bench/ once, briefly, and prints one table:
each measurement beside its floor (the same work done by the bare library) or
its peer (another program doing the same job), their ratio (ours over theirs,
so lower is better) and the goal the benchmark sets, if any.

    ratios.py BIN_DIR [--min-time SECONDS] [--build-type TYPE] [--json FILE]

`cmake --build build --target bench_ratios` builds the programs and runs this.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

FRAME_MS = 1000 / 60  # one frame of a 60 Hz screen

TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


class Run:
    """The parsed output of one program, or why there is none."""

    def __init__(self, program, entries=None, error=None):
        self.program, self.entries, self.error = program, entries or [], error

    def find(self, name):
        """The iteration entry whose name is `name` or starts with `name/`."""
        for e in self.entries:
            if e.get("run_type", "iteration") != "iteration":
                continue
            if e["name"] == name or e["name"].startswith(name + "/"):
                if e.get("error_occurred"):
                    raise LookupError(f"{name}: {e.get('error_message', 'failed')}")
                return e
        raise LookupError(self.error or f"{name}: not in the output of {self.program}")


def ms(entry):
    return entry["real_time"] * TO_MS[entry.get("time_unit", "ns")]


def run_program(bin_dir, program, min_time):
    path = os.path.join(bin_dir, program)
    if not os.access(path, os.X_OK):
        return Run(program, error=f"{program} is not built")
    env = dict(os.environ)
    env.setdefault("QT_QPA_PLATFORM", "offscreen")
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        command = [path, f"--benchmark_min_time={min_time}", f"--benchmark_out={out.name}",
                   "--benchmark_out_format=json"]
        print(f"running {program} ...", file=sys.stderr, flush=True)
        done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, env=env)
        try:
            entries = json.load(open(out.name, encoding="utf-8"))["benchmarks"]
        except (OSError, ValueError, KeyError):
            last = done.stderr.strip().splitlines()[-1:] or [f"exit status {done.returncode}"]
            return Run(program, error=f"{program}: {last[0]}")
    return Run(program, entries)


# A row: (what is measured, our ms, what it is measured against, its ms, goal
# as the highest ratio allowed or None, the goal's words).
def pile_rows(r):
    small, large = r.find("BM_GeneratePiles/100"), r.find("BM_GeneratePiles/10000")
    yield ("pile generation: time per pile, 10,000 piles", ms(large) / 10000,
           "per pile, 100 piles", ms(small) / 100, None, "stays ≈ 1")


def draw_rows(r):
    p = r.find("BM_PrimitivesAgainstBarePainter")
    yield ("drawing: 10,000 lines + 2,000 texts", p["context_ms"], "bare QPainter", p["bare_ms"], 1.5, "≤ 1.5")
    c = r.find("BM_CaseDrawing")
    yield ("drawing: case of 300 piles", c["case_ms"], "bare QPainter, same counts", c["bare_ms"], 2.0, "≤ 2")
    yield ("drawing: case of 300 piles", c["case_ms"], "one 60 Hz frame", FRAME_MS, 1.0, "well under 1")


def repaint_rows(r):
    view, bare = r.find("ViewRepaint"), r.find("BareCaseDrawing")
    yield ("view repaint: 300 piles, 1920×1080", ms(view), "bare case drawing", ms(bare), None, "")
    yield ("view repaint: 300 piles, 1920×1080", ms(view), "one 60 Hz frame", FRAME_MS, 1.0, "well under 1")
    # A mouse move over a running command repaints the overlay alone, over the case's kept picture.
    overlay = r.find("ViewOverlayRepaint")
    yield ("view overlay repaint: mouse move", ms(overlay), "full view repaint", ms(view), None, "")
    yield ("view overlay repaint: mouse move", ms(overlay), "one 60 Hz frame", FRAME_MS, 1.0, "well under 1")


def document_rows(r):
    s = r.find("BM_SaveDataFile")
    yield ("document file: save 20 cases", s["save_ms"], "JSON dump of the tree", s["dump_ms"], 1.5, "≤ 1.5")
    yield ("document file: open 20 cases", ms(r.find("BM_OpenDataFile")),
           "JSON parse of the bytes", ms(r.find("BM_JsonParseAlone")), None, "")


def reader_rows(r):
    for name, what in [("BM_DxfLineChain", "DXF section shapes"), ("BM_AreasAcrossTheGround", "areas across the ground"),
                       ("BM_AreasOfAZigzag", "areas of a zigzag"),
                       ("BM_AreasOverACollinearBottom", "areas over a collinear bottom"),
                       ("BM_OpenManySmallCases", ".vnt of many small cases")]:
        e = r.find(name)
        yield (f"readers: {what}, input 4N", e["ms_4N"], "input N", e["ms_N"], 6.0, "≤ 6 (linear ≈ 4)")


def cad_rows(r):
    dxf, dwg = r.find("BM_RecordAndSaveDxf"), r.find("BM_RecordAndSaveDwg")
    peer = dxf.get("ezdxf_s")
    if peer:
        yield ("DXF: record + save 50,000 elements", ms(dxf), "ezdxf, same entities", peer * 1e3, None, "")
        yield ("DWG: record + save 50,000 elements", ms(dwg), "ezdxf DXF, same entities", peer * 1e3, None, "")
    else:
        yield ("DXF: record + save 50,000 elements", ms(dxf), "ezdxf (not run: no ezdxf?)", None, None, "")
    yield ("DWG: record + save 50,000 elements", ms(dwg), "our DXF record + save", ms(dxf), 1.0, "≤ 1")
    yield ("DWG: write 50,000 elements in memory", ms(r.find("BM_WriteDwgInMemory")),
           "our DXF in memory", ms(r.find("BM_WriteDxfInMemory")), 1.0, "≤ 1")


def startup_rows(r):
    yield ("start-up to the first painted window", ms(r.find("ProgramStartUp")),
           "empty QMainWindow program", ms(r.find("EmptyMainWindowProgram")), 1.5, "≤ 1.5")


PROGRAMS = [
    ("bench_pile_generation", pile_rows),
    ("bench_draw", draw_rows),
    ("bench_view_repaint", repaint_rows),
    ("bench_document_file", document_rows),
    ("bench_readers", reader_rows),
    ("bench_cad_dxf", cad_rows),
    ("bench_app_startup", startup_rows),
]


def duration(value):
    if value is None:
        return "—"
    if value >= 1000:
        return f"{value / 1000:.2f} s"
    if value >= 1:
        return f"{value:.2f} ms"
    if value >= 1e-3:
        return f"{value * 1e3:.2f} µs"
    return f"{value * 1e6:.1f} ns"


def table(runs):
    """The rows as text cells, with a verdict where there is a number to meet,
    and how many programs failed."""
    rows, failed = [], 0
    for run, make in runs:
        try:
            for what, ours, against, theirs, goal, goal_text in make(run):
                ratio = ours / theirs if theirs else None
                verdict = ""
                if goal is not None and ratio is not None:
                    verdict = "ok" if ratio <= goal else "MISSED"
                rows.append([what, duration(ours), against, duration(theirs),
                             "—" if ratio is None else f"{ratio:.3g}", goal_text, verdict])
        except LookupError as error:
            rows.append([run.program, "—", str(error), "—", "—", "", "FAILED"])
            failed += 1
    return rows, failed


def width(text):
    # East Asian wide characters take two columns on a terminal.
    return sum(2 if "\u3000" <= ch <= "\u9fff" or "\uff00" <= ch <= "\uffef" else 1 for ch in text)


def print_table(rows):
    header = ["benchmark", "ours", "floor or peer", "theirs", "ratio", "goal", ""]
    cells = [header] + rows
    widths = [max(width(row[i]) for row in cells) for i in range(len(header))]
    right = {1, 3, 4}
    for n, row in enumerate(cells):
        line = []
        for i, cell in enumerate(row):
            pad = " " * (widths[i] - width(cell))
            line.append(pad + cell if i in right else cell + pad)
        print("  ".join(line).rstrip())
        if n == 0:
            print("  ".join("-" * w for w in widths))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("bin_dir")
    parser.add_argument("--min-time", type=float, default=0.5, help="seconds per benchmark (default 0.5)")
    parser.add_argument("--build-type", default="")
    parser.add_argument("--json", help="also write the raw results of every program here")
    args = parser.parse_args()

    runs = [(run_program(args.bin_dir, program, args.min_time), make) for program, make in PROGRAMS]
    rows, failed = table(runs)
    if args.build_type:
        print(f"build type: {args.build_type}" +
              ("" if args.build_type in ("Release", "RelWithDebInfo") else " (not optimised: times mean little)"))
    print_table(rows)
    print("\nratio = ours / theirs: lower is better.")
    listed = {program for program, _ in PROGRAMS}
    others = sorted(name for name in os.listdir(args.bin_dir) if name.startswith("bench_") and name not in listed)
    if others:
        print("not in this table: " + ", ".join(others))
    if args.json:
        with open(args.json, "w", encoding="utf-8") as out:
            json.dump({r.program: r.entries for r, _ in runs}, out, indent=1)
    # A missed goal is news, not a broken build; a program that did not run is.
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
