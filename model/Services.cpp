/*
 * Holds the installed services pointer and the base class behaviour built on its virtual calls.
 * Callers go through Services(), which answers from a plain case list while nothing is installed.
 * Modified state combines the project's own flag with the flags of the open cases.
 */
#include "model/Services.h"

#include "model/Case.h"
#include "model/CaseListServices.h"

namespace {

CServices* g_services = nullptr;

}  // namespace

CServices& Services()
{
    // Constructed on the first call even when services are installed, and kept until exit, so what
    // it holds survives a later switch back.
    static CCaseListServices fallback;
    return g_services ? *g_services : fallback;
}

void SetServices(CServices* services) { g_services = services; }

std::vector<std::pair<Dataset::CCase*, CDrawContext*>> CServices::GetCaseViewList()
{
    std::vector<std::pair<Dataset::CCase*, CDrawContext*>> list;
    for (Dataset::CCase* c : GetCaseList())
        list.emplace_back(c, nullptr);
    return list;
}

void CServices::SetCaseModified()
{
    if (Dataset::CCase* c = GetCurrentCase())
        c->SetModified(1);
}

bool CServices::IsModified()
{
    if (IsProjectModified())
        return true;
    for (const Dataset::CCase* c : GetCaseList())
        if (c->modified)
            return true;
    return false;
}

void CServices::ApplyPrinterSetting(PrinterValues* dm) const
{
    // All or nothing: a paper size with a length of 0 leaves the target untouched, orientation
    // included.
    if (dm && printer_.paperSize != 0 && printer_.paperLength != 0 && printer_.paperWidth != 0)
        *dm = printer_;
}

void CServices::StorePrinterSetting(const PrinterValues* dm)
{
    if (dm)
        printer_ = *dm;
}

void ShareSiteWithFirstCase(Dataset::CCase& newCase, const std::vector<Dataset::CCase*>& cases)
{
    ShareSiteWithFirstCase(newCase, cases.empty() ? nullptr : cases.front());
}

void ShareSiteWithFirstCase(Dataset::CCase& newCase, const Dataset::CCase* first)
{
    // One filled field is enough to block the copy, so a site is never paired with another case's
    // place.
    if (!first || !newCase.site.empty() || !newCase.place.empty())
        return;
    newCase.site = first->site;
    newCase.place = first->place;
}
