"""Describes a workbook as JSON, read by openpyxl with every warning an error,
plus what openpyxl does not show: the raw parts, the order of the worksheet's
elements and whether formulas carry cached results.

Usage: xlsx_dump.py WORKBOOK.xlsx
"""
import hashlib
import json
import sys
import warnings
import xml.etree.ElementTree as ET
import zipfile

warnings.simplefilter("error")

import openpyxl  # noqa: E402  (after the warning filter, so that its warnings fail too)

MAIN = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"


def colour(c):
    if c is None:
        return None
    if c.type == "rgb":
        return c.rgb
    if c.type == "indexed":
        return "indexed:%d" % c.indexed
    if c.type == "theme":
        return "theme:%d" % c.theme
    return c.type


def side(s):
    return None if s is None or s.style is None else {"style": s.style, "color": colour(s.color)}


def cell_info(c):
    info = {
        "value": c.value if not hasattr(c.value, "isoformat") else c.value.isoformat(),
        "type": c.data_type,
        "format": c.number_format,
        "font": {"name": c.font.name, "size": c.font.sz, "color": colour(c.font.color)},
        "horizontal": c.alignment.horizontal,
        "vertical": c.alignment.vertical,
        "wrap": bool(c.alignment.wrap_text),
        "fill": c.fill.fgColor.rgb if c.fill.fill_type == "solid" else None,
        "border": {k: side(getattr(c.border, k)) for k in ("left", "right", "top", "bottom")},
    }
    return info


def print_areas(xml):
    """Print areas by sheet index, as the workbook part holds them."""
    root = ET.fromstring(xml)
    areas = {}
    for d in root.iter(MAIN + "definedName"):
        if d.get("name") == "_xlnm.Print_Area" and d.get("localSheetId") is not None:
            areas[int(d.get("localSheetId"))] = d.text
    return areas


def sheet_info(ws, print_area):
    setup = ws.page_setup
    margins = ws.page_margins
    selection = ws.sheet_view.selection
    fit = ws.sheet_properties.pageSetUpPr
    return {
        "title": ws.title,
        "cells": {c.coordinate: cell_info(c) for c in ws._cells.values()},
        "merges": sorted(str(r) for r in ws.merged_cells.ranges),
        "widths": {k: d.width for k, d in ws.column_dimensions.items() if d.customWidth},
        "columnSpans": sorted([d.min, d.max, d.width] for d in ws.column_dimensions.values() if d.customWidth),
        "heights": {str(k): d.height for k, d in ws.row_dimensions.items() if d.height is not None},
        "margins": {k: getattr(margins, k) for k in ("left", "right", "top", "bottom", "header", "footer")},
        "paper": setup.paperSize,
        "orientation": setup.orientation,
        "scale": setup.scale,
        "fitToWidth": setup.fitToWidth,
        "fitToHeight": setup.fitToHeight,
        "fitToPage": bool(fit.fitToPage) if fit is not None else False,
        "dpi": setup.horizontalDpi,
        "printArea": print_area,
        "rowBreaks": [b.id for b in ws.row_breaks.brk],
        "activeCell": selection[0].activeCell if selection else None,
    }


def raw_sheet(xml):
    root = ET.fromstring(xml)
    children = [child.tag.replace(MAIN, "") for child in root]
    order = []
    formulas = {}
    numbers = {}
    for row in root.iter(MAIN + "row"):
        for c in row.findall(MAIN + "c"):
            order.append(c.get("r"))
            f = c.find(MAIN + "f")
            v = c.find(MAIN + "v")
            if f is not None:
                formulas[c.get("r")] = {"text": f.text, "cached": v is not None}
            elif v is not None and c.get("t") in (None, "n"):
                numbers[c.get("r")] = v.text
    footer = root.find(MAIN + "headerFooter/" + MAIN + "oddFooter")
    setup = root.find(MAIN + "pageSetup")
    view = root.find(MAIN + "sheetViews/" + MAIN + "sheetView")
    pane = view.find(MAIN + "pane") if view is not None else None
    return {
        "children": children,
        "cellOrder": order,
        "formulas": formulas,
        "numbers": numbers,
        "footer": footer.text if footer is not None else None,
        "pageSetup": {k.split("}")[-1]: v for k, v in setup.attrib.items()} if setup is not None else None,
        "pane": dict(pane.attrib) if pane is not None else None,
    }


def titles(xml):
    root = ET.fromstring(xml)
    ns = "{http://schemas.openxmlformats.org/officeDocument/2006/extended-properties}"
    parts = root.find(ns + "TitlesOfParts")
    return [] if parts is None else [e.text for e in parts.iter() if e.tag.endswith("lpstr")]


def main(path):
    book = openpyxl.load_workbook(path)
    with zipfile.ZipFile(path) as z:
        areas = print_areas(z.read("xl/workbook.xml"))
    result = {
        "sheets": [sheet_info(ws, areas.get(i)) for i, ws in enumerate(book.worksheets)],
        "fullCalcOnLoad": bool(book.calculation.fullCalcOnLoad),
        "definedNames": sorted([d.name, d.localSheetId, d.attr_text] for d in book.defined_names.definedName),
        "parts": {},
        "raw": {},
    }
    with zipfile.ZipFile(path) as z:
        for name in z.namelist():
            data = z.read(name)
            result["parts"][name] = hashlib.sha256(data).hexdigest()
            if name.startswith("xl/worksheets/") and name.endswith(".xml"):
                result["raw"][name] = raw_sheet(data)
            if name == "docProps/app.xml":
                result["titles"] = titles(data)
            if name == "xl/styles.xml":
                root = ET.fromstring(data)
                result["styleCounts"] = {
                    tag: len(root.find(MAIN + tag)) if root.find(MAIN + tag) is not None else 0
                    for tag in ("numFmts", "fonts", "fills", "borders", "cellXfs")}
    json.dump(result, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main(sys.argv[1])
