# The independent reader of the DXF files our CAD control writes, run with
# Debian's python3 and ezdxf.
#   dxf_check.py audit FILE          JSON: audit errors and fixes, element counts per layer and type, texts
#   dxf_check.py render FILE PNG     draws the model space with ezdxf's drawing add-on, on white
import json
import sys

import ezdxf
from ezdxf import recover


def audit(path):
    doc, auditor = recover.readfile(path)
    counts = {}
    texts = []
    for e in doc.modelspace():
        layer = counts.setdefault(e.dxf.layer, {})
        layer[e.dxftype()] = layer.get(e.dxftype(), 0) + 1
        if e.dxftype() == "TEXT":
            texts.append([e.dxf.layer, e.dxf.text])
    return {
        "errors": [str(x.message) for x in auditor.errors],
        "fixes": [str(x.message) for x in auditor.fixes],
        "layers": [layer.dxf.name for layer in doc.layers],
        "counts": counts,
        "texts": texts,
    }


def render(path, png):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    from ezdxf.addons.drawing import Frontend, RenderContext
    from ezdxf.addons.drawing.matplotlib import MatplotlibBackend
    from ezdxf.addons.drawing.properties import LayoutProperties
    from ezdxf.tools import fonts

    doc, _ = recover.readfile(path)
    # The file names the Windows face; IPAGothic is what this machine has.
    fonts.font_face_cache["ipag.ttf"] = fonts.FontFace(ttf="ipag.ttf", family="IPAGothic")
    for style in doc.styles:
        style.dxf.font = "ipag.ttf"
    msp = doc.modelspace()
    ctx = RenderContext(doc)
    properties = LayoutProperties.from_layout(msp)
    properties.set_colors("#ffffff")
    fig = plt.figure(figsize=(16, 11))
    ax = fig.add_axes([0, 0, 1, 1])
    Frontend(ctx, MatplotlibBackend(ax)).draw_layout(msp, finalize=True, layout_properties=properties)
    # The backend fits the figure to the drawing; the picture keeps its size for reading the texts.
    fig.set_size_inches(24, 24 * fig.get_figheight() / fig.get_figwidth())
    fig.savefig(png, dpi=150, facecolor="#ffffff")
    return {"written": png}


if __name__ == "__main__":
    result = audit(sys.argv[2]) if sys.argv[1] == "audit" else render(sys.argv[2], sys.argv[3])
    json.dump(result, sys.stdout, ensure_ascii=False)
