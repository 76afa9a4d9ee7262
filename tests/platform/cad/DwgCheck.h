#pragma once
// The independent readers of the DWG files that the CAD control writes, from
// ../shared/tools/dwg: check-dwg (LibreDWG's decoder, the structural checker
// dwgpeek, ezdxf's header reader and, when asked, a LibreCAD round trip)
// and count_dxf.py, ezdxf's summary of a DXF in the same terms. Results are
// JSON, null when a tool could not run.

#include <string>

#include <nlohmann/json.hpp>

class CT_Lm4Gen7;

namespace dwgcheck {

// The drawing of `record` saved as `stem`.dwg and `stem`.dxf; empty names
// when a save failed.
struct Saved {
    std::string dwg, dxf;
};
Saved SaveDwgAndDxf(void (*record)(CT_Lm4Gen7&), const std::string& stem);
Saved SaveDwgAndDxf(CT_Lm4Gen7& control, const std::string& stem);

// What the readers of the DWG get wrong against ezdxf's reading of the DXF
// (strict, without LibreCAD), LibreDWG's chain problems and error bits
// included; empty when they all agree.
std::string DisagreementsWithDxf(const Saved& saved);

// ezdxf's summary of a DXF: layers, entity counts by type, texts, extents.
nlohmann::json SummariseDxf(const std::string& dxf);

// What every reader must find in a DWG: what ezdxf finds in the DXF of the
// same drawing (texts with their "\U+XXXX" escapes read as AutoCAD reads
// them), written as check-dwg's expectation file beside the DWG.
std::string WriteExpectation(const nlohmann::json& dxfSummary, const std::string& dwg);

// check-dwg --json on a DWG, against an expectation file unless it is "":
// strict and without LibreCAD, or with LibreCAD and not strict (its round
// trip drops what LibreCAD cannot show).
nlohmann::json Check(const std::string& dwg, const std::string& expectation, bool withLibreCad);

// LibreCAD's reading of a file, DWG or DXF, as count_dxf.py summarises its
// DXF export.
nlohmann::json LibreCadSummary(const std::string& file);

// What LibreCAD sees differently in the DWG than in the DXF: entities by
// type, texts, layers and extents (it drops what it cannot draw from both
// alike, so the DXF is the measure); empty when it sees the same. Some 15 s.
std::string LibreCadDisagreements(const Saved& saved);

// Each reader that check-dwg ran and did not pass, with its reasons; empty
// when all passed.
std::string Failures(const nlohmann::json& check);

}  // namespace dwgcheck
