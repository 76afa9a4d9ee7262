#pragma once
// One case as an element of the document file's "casearray", and back. The
// writer emits exactly the keys the file holds for each record; the reader
// checks every key and type it relies on and throws CaseJsonError on the first
// one that is missing or wrong, so that a damaged file never half-fills a case.

#include <nlohmann/json_fwd.hpp>

#include <stdexcept>

namespace Dataset {
class CCase;
}

class CaseJsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

nlohmann::json CaseToJson(const Dataset::CCase& c);

// Fills a fresh case from its object (site and place are the caller's). A
// legacy file (no version) gets its line repairs. The first four lines always
// exist afterwards.
void CaseFromJson(const nlohmann::json& object, bool legacy, Dataset::CCase& c);
