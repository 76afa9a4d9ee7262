#pragma once
// Process-wide set-up of a Qt application that every entry point shares (the
// program and the Qt tests): Japanese fonts and translations, the C locale for
// numbers, and the model's event pump.

class QApplication;

void SetUpApplication(QApplication& app);

// The program's own dialogs behind what the libraries ask of the user (the
// section library's CAD file). Not installed in tests.
void InstallLibraryDialogs();
