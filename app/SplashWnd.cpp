/*
 * Keeps one splash window behind static functions that share g_enabled and g_splash. The flag
 * starts false, so EnableSplashScreen must come before ShowSplashScreen. Closing the window
 * deletes it, and the destructor clears g_splash, so Current never returns a dead window even when
 * the parent destroys it.
 */
#include "app/SplashWnd.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include "dialogs/Artwork.h"

namespace {

bool g_enabled = false;
CSplashWnd* g_splash = nullptr;

}  // namespace

void CSplashWnd::EnableSplashScreen(bool enable) { g_enabled = enable; }

CSplashWnd* CSplashWnd::Current() { return g_splash; }

CSplashWnd* CSplashWnd::ShowSplashScreen(QWidget* parent)
{
    if (!g_enabled)
        return nullptr;
    if (g_splash)
        return g_splash;
    auto* splash = new CSplashWnd(parent);
    // g_splash is not set yet, so a missing picture leaves no trace.
    if (splash->picture_.isNull()) {
        delete splash;
        return nullptr;
    }
    splash->resize(splash->picture_.size());
    QRect area;
    if (parent && parent->isVisible())
        area = parent->frameGeometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isValid())
        splash->move(area.center() - splash->rect().center());
    splash->show();
    // Paints at once, as the event loop may not run for a while during start-up.
    splash->repaint();
    g_splash = splash;
    return splash;
}

void CSplashWnd::HideSplashScreen()
{
    if (!g_splash)
        return;
    CSplashWnd* splash = g_splash;
    // Cleared before close, so code run by the closing already finds no splash.
    g_splash = nullptr;
    splash->close();
}

CSplashWnd::CSplashWnd(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), picture_(SplashPicture())
{
    setAttribute(Qt::WA_DeleteOnClose);
    setCursor(Qt::ArrowCursor);
}

CSplashWnd::~CSplashWnd()
{
    if (g_splash == this)
        g_splash = nullptr;
}

void CSplashWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
}
