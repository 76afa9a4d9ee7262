#pragma once
// The main window's display switches as the drawing reads them. Without a
// main window (tests, tools) the scaffolds stay off the screen and the
// placement dimensions are shown.

#include "files/AppSetting.h"
#include "model/Services.h"

inline bool ShowScaffoldOnScreen()
{
    const CAppSetting* setting = Services().GetAppSetting();
    return setting && setting->show_scaffold;
}

inline bool ShowPlacementDimensions()
{
    const CAppSetting* setting = Services().GetAppSetting();
    return !setting || setting->show_sakukou_dim;
}
