#pragma once
// One case as an element of the document file's "casearray", and back. The
// writer emits exactly the keys the file holds for each record, straight
// into the text, in the file's key order; the reader
// checks every key and type it relies on and throws JsonFieldError on the
// first one that is missing or wrong; the caller discards the half-filled case.

#include <nlohmann/json_fwd.hpp>

class JsonWriter;
namespace Dataset {
class CCase;
}

void WriteCaseJson(JsonWriter& w, const Dataset::CCase& c);
// After the file holding the case's object is written: the case is saved,
// and every table switch the file holds is set in the case from now on.
void MarkCaseSaved(Dataset::CCase& c);

// Fills a fresh case from its object (site and place are the caller's). A
// legacy file (no version) gets its line repairs. The first four lines always
// exist afterwards.
void CaseFromJson(const nlohmann::json& object, bool legacy, Dataset::CCase& c);
