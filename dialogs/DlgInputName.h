#pragma once
// The small modal dialog that asks for one name: of a new or renamed stratum
// boundary line, of a new placement range. The caller gives the proposed name
// and the kind word (what is named); the title reads kind + "の名称" and the
// label kind + "名". Any text is taken, an empty one too.

#include <QDialog>

#include <string>

class QLabel;
class QLineEdit;

class DlgInputName : public QDialog {
    Q_OBJECT
public:
    explicit DlgInputName(QWidget* parent = nullptr);

    // Before the dialog is shown.
    void SetName(const std::string& name, const std::string& kind);
    // The text of the field after OK; the proposed name otherwise.
    std::string GetName() const { return name_; }

    QLineEdit* NameEdit() const { return edit_; }

    void accept() override;

private:
    std::string name_;
    QLabel* label_;
    QLineEdit* edit_;
};
