// The output, display and help commands: print and print preview of the
// menus, the CAD file commands, the workbooks and the pile CSV, case copy,
// the display settings and toggles, the manual, the web pages and the
// update check. Until their handlers are registered here, their menu items
// stand disabled.

#include "app/MainFrame.h"

void CMainFrame::RegisterOutputCommands() {}
