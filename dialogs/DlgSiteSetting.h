#pragma once
// The modal dialog of the site information: the six texts of one case and the
// range of the section that its sheet shows. The site and place stand above
// the case's own values: the whole project shares them (the caller copies
// them into every case after OK).

#include <QDialog>

#include "model/Case.h"

class QLineEdit;

class DlgSiteSetting : public QDialog {
    Q_OBJECT
public:
    // `edited` may be none: the fields stay empty and OK changes nothing.
    explicit DlgSiteSetting(Dataset::CCase* edited, QWidget* parent = nullptr);

    // The edit fields by the values they hold, for the windows around it.
    enum Field { SITE, PLACE, SECTION, TITLE, CASE_NAME, REMARKS, X_MIN, X_MAX, Y_MIN, Y_MAX, FIELD_COUNT };
    QLineEdit* FieldEdit(Field f) const { return edits_[f]; }

    void accept() override;

private:
    Dataset::CCase* case_;
    QLineEdit* edits_[FIELD_COUNT] = {};
};
