// The design program's transfer file on any bytes. A refused file says why; an
// accepted record passes its own checks, goes through the confirmation as it
// is, and applied to every range of a case regenerates piles of finite numbers.

#include <cmath>
#include <cstdint>
#include <string>

#include "files/RoxTransfer.h"
#include "model/CaseListServices.h"
#include "model/RoxRecord.h"
#include "tests/fuzz/FuzzFolder.h"
#include "tests/support/SlopeSection.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    using namespace Dataset;
    const std::string text(reinterpret_cast<const char*>(data), size);
    CPlaceRange received;
    std::string reason;
    if (!ParseRoxTransferText(text, received, reason)) {
        FUZZ_CHECK(!reason.empty());
        return 0;
    }
    FUZZ_CHECK(CheckReceivedRecord(received).message.empty());

    ScopedCaseListServices services;
    CCase& c = *services.NewCaseDocument();
    SetSlopeSection(c);
    c.placement.AddRange();
    c.placement.placements[0].fieldleft = 1;
    c.placement.placements[0].fieldright = 39;
    const CRoxConfirmation confirmation(received);
    FUZZ_CHECK(confirmation.Store(received, c.placement).message.empty());
    FUZZ_CHECK(ApplyReceivedRecord(c.placement, received, true, true).message.empty());
    for (const CPile& pile : c.placement.placements[0].piles) {
        FUZZ_CHECK(std::isfinite(pile.top) && std::isfinite(pile.bottom));
        for (const double joint : pile.joint)
            FUZZ_CHECK(std::isfinite(joint));
    }
    return 0;
}
