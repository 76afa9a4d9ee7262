#pragma once
// The picture shown while the program starts. At most one exists; the
// start-up sequence shows it and hides it again, and it deletes itself.

#include <QPixmap>
#include <QWidget>

class CSplashWnd : public QWidget {
public:
    static void EnableSplashScreen(bool enable);
    // The splash window, centred over a visible parent or else on the
    // screen; none while disabled. A second call returns the same window.
    static CSplashWnd* ShowSplashScreen(QWidget* parent);
    static void HideSplashScreen();
    static CSplashWnd* Current();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    explicit CSplashWnd(QWidget* parent);
    ~CSplashWnd() override;

    QPixmap picture_;
};
