"""Writes a DXF file from a JSON description, with ezdxf as the independent writer.

usage: write_dxf.py description.json out.dxf

The description: {"version": "R12" | "R2000" | "R2013" ..., "encoding": "cp932" (optional,
ignored from R2007 on, where files are UTF-8), "entities": [{"type": "lwpolyline" |
"polyline2d" | "polyline3d" | "line", "layer": name, "points": [[x, y(, z)], ...],
"closed": bool, "space": "model" | "paper" | "block", "extrusion": [x, y, z]}]}.
Entities of the "block" space go into one block definition, which model space inserts once.
"""
import json
import sys

import ezdxf


def main(description_path, out_path):
    with open(description_path, encoding="utf-8") as f:
        description = json.load(f)
    doc = ezdxf.new(description["version"])
    if "encoding" in description:
        doc.encoding = description["encoding"]
    spaces = {"model": doc.modelspace(), "paper": doc.layout("Layout1")}
    block = None
    for entity in description["entities"]:
        layer = entity["layer"]
        if layer not in doc.layers:
            doc.layers.add(layer)
        space_name = entity.get("space", "model")
        if space_name == "block":
            if block is None:
                block = doc.blocks.new("PART")
                doc.modelspace().add_blockref("PART", (0, 0))
            space = block
        else:
            space = spaces[space_name]
        attributes = {"layer": layer}
        if "extrusion" in entity:
            attributes["extrusion"] = tuple(entity["extrusion"])
        points = [tuple(p) for p in entity["points"]]
        closed = entity.get("closed", False)
        kind = entity["type"]
        if kind == "lwpolyline":
            space.add_lwpolyline(points, close=closed, dxfattribs=attributes)
        elif kind == "polyline2d":
            space.add_polyline2d(points, close=closed, dxfattribs=attributes)
        elif kind == "polyline3d":
            space.add_polyline3d(points, close=closed, dxfattribs=attributes)
        elif kind == "line":
            space.add_line(points[0], points[1], dxfattribs=attributes)
        else:
            raise ValueError(kind)
    doc.saveas(out_path)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
