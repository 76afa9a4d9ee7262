#pragma once
// A project whose two cases between them use every key of the document file,
// and a comparison of everything that file stores.

#include "model/Case.h"
#include "model/CaseListServices.h"

// Opens the two cases in `services`: a full one and a bare one of another site.
void OpenFullProject(CCaseListServices& services);

// Every stored field; the site and place are the file's, not the case's.
void ExpectSameStoredCase(const Dataset::CCase& expected, const Dataset::CCase& actual);
