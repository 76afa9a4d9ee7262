#pragma once
// The services a settings or export dialog meets in the program, without the
// windows: a list of cases with one current case, the main window's settings
// record, and an active view given by its drawing context, whose repaints
// are counted with the display switches each one showed.

#include <utility>
#include <vector>

#include "draw/DrawContext.h"
#include "files/AppSetting.h"
#include "model/CaseListServices.h"

class ViewServices : public ScopedCaseListServices {
public:
    ViewServices()
    {
        SetAppSetting(&setting);
        NewCaseDocument();
    }

    CDrawContext* GetActiveDrawContext() override { return &context; }
    void InvalidateActiveView() override { repaints.emplace_back(setting.show_sakukou_dim, setting.show_scaffold); }

    Dataset::CCase& Case() { return *GetCurrentCase(); }

    CAppSetting setting;
    CDrawContext context;
    // (dimensions, scaffolds) as each repaint saw them.
    std::vector<std::pair<bool, bool>> repaints;
};
