// The settings commands: the sibling application's folder, the display
// settings and the table settings. Until their handlers are registered here,
// their menu items stand disabled.

#include "app/MainFrame.h"

void CMainFrame::RegisterSettingsCommands() {}
