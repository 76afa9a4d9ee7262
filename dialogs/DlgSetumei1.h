#pragma once
// 説明: the modal picture of what the pitch and deflection inputs of the
// placement dialog mean, in plan view: a pile row crossing the survey line,
// the pitch measured parallel to the section, the row turning by the
// deflection angle at its ends, and the real interval along the turned row.

#include <QDialog>
#include <QImage>

class DlgSetumei1 : public QDialog {
    Q_OBJECT
public:
    explicit DlgSetumei1(QWidget* parent);

    // 760 x 459 pixels.
    static QImage Picture();
};
