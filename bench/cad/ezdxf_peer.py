"""Writes the benchmark's drawing with ezdxf: the same layers, pens and
entities as bench_cad_dxf.cpp records, saved as DXF R2000 in CP932.
Prints the seconds that building and saving took."""
import math
import sys
import time

import ezdxf
from ezdxf.enums import TextEntityAlignment

count, path = int(sys.argv[1]), sys.argv[2]
start = time.perf_counter()

doc = ezdxf.new("R2000", setup=False)
doc.header["$DWGCODEPAGE"] = "ANSI_932"
doc.header["$INSUNITS"] = 6
k = 250 / 1000  # a paper millimetre at 1:250
doc.linetypes.add("DASHED", pattern=[2.5 * k, 2.0 * k, -0.5 * k], description="__ ")
doc.styles.add("MS_GOTHIC", font="msgothic.ttc")
for name, colour, rgb, lineweight, linetype in [
    ("D-BGD", 7, 0x000000, 25, "Continuous"),
    ("D-STR", 1, 0xFF0000, 50, "Continuous"),
    ("D-STR-HTXT", 7, 0x000000, 13, "Continuous"),
    ("D-STR-STRn", 8, 0x808080, 25, "Continuous"),
]:
    layer = doc.layers.add(name, color=colour, linetype=linetype, lineweight=lineweight)
    layer.dxf.true_color = rgb
msp = doc.modelspace()

for i in range(count):
    kind = i % 20
    x, y = (i % 500) * 2.0, (i // 500) * 3.0
    if kind < 14:
        points = [(x, y), (x + 1.5, y + 0.25), (x + 1.0, y + 1.5), (x + 0.25, y + 1.0)]
        attribs = {"layer": "D-BGD"}
        if kind == 1:
            attribs.update(linetype="DASHED", color=1, true_color=0xFF0000, lineweight=50)
        msp.add_lwpolyline(points, dxfattribs=attribs)
    elif kind == 14:
        hatch = msp.add_hatch(dxfattribs={"layer": "D-STR-STRn"})
        spacing = 0.5 * 3 * k
        hatch.set_pattern_fill("_USER", definition=[[0.0, (0, 0), (0, spacing), []],
                                                    [90.0, (0, 0), (-spacing, 0), []]])
        hatch.paths.add_polyline_path([(x, y), (x + 1.5, y), (x + 1.5, y + 1), (x, y + 1)], is_closed=True)
    elif kind < 19:
        text = "杭 No.%d" % i if kind % 2 else "A=%.1fm2" % (i * 0.1)
        t = msp.add_text(text, dxfattribs={"layer": "D-STR-HTXT", "height": 3.5 * k * 0.83,
                                           "style": "MS_GOTHIC", "rotation": 45.0 if kind == 16 else 0.0})
        t.set_placement((x, y), align=TextEntityAlignment.BOTTOM_CENTER)
    else:
        dim = msp.add_linear_dim(base=(x - 0.75, y), p1=(x, y), p2=(x, y + 2.5), angle=90,
                                 text="%.1f" % 2.5, dxfattribs={"layer": "D-STR-HTXT"})
        dim.render()

doc.saveas(path, encoding="cp932")
print(time.perf_counter() - start)
