#pragma once
// The program's own pictures, drawn in code: the splash picture, the
// picture of the About box and the toolbar icons.

#include <QIcon>
#include <QPixmap>

// 500 x 400 pixels, as the splash window shows it.
QPixmap SplashPicture();
// A small version of the splash motif for the About box.
QPixmap AboutPicture();
// The icon of a toolbar command; a null icon for an id without one.
QIcon ToolbarIcon(unsigned commandId);
