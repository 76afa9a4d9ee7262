#pragma once
// ケースコピー: copies a case over an open case, appends a copy as a new
// case, or deletes an open case. The sources are the project's own cases or
// the cases of another document file. Every change goes to the open cases at
// once and marks the project modified; Cancel puts the project back as it
// was when the dialog opened: the same cases in the same order, with their
// titles, their views' settings and their modified flags.

#include <QDialog>

#include <string>
#include <vector>

#include "draw/DrawContext.h"
#include "model/Case.h"

class CCasePreview;
class QLineEdit;
class QListWidget;
class QPushButton;

class DlgCaseCopy : public QDialog {
    Q_OBJECT
public:
    // One open case as it was when the dialog opened.
    struct CCaseEntry {
        Dataset::CCase data;
        int modified = 0;
        CDrawContext settings;  // of the case's view
    };

    explicit DlgCaseCopy(QWidget* parent = nullptr);
    ~DlgCaseCopy() override;

    QLineEdit* PathEdit() const { return path_; }
    QListWidget* SourceList() const { return sourceList_; }
    QListWidget* DestList() const { return destList_; }
    QPushButton* ReadFileButton() const { return readFile_; }
    QPushButton* CopyButton() const { return copy_; }
    QPushButton* AddButton() const { return add_; }
    QPushButton* DeleteButton() const { return delete_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }
    CCasePreview* SourcePreview() const { return sourcePreview_; }
    CCasePreview* DestPreview() const { return destPreview_; }

    // Also the close box: the project as it was.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FillLists();
    void UpdateButtons();
    // The case at a selection, none when the index addresses no entry.
    const Dataset::CCase* SourceCase() const;
    Dataset::CCase* DestCase() const;
    // A copy, append or delete was done: the project must be saved again.
    void MarkChanged();
    void Restore();

    void OnCopy();
    void OnAdd();
    void OnDelete();
    void OnReadFile();

    QLineEdit* path_;
    QPushButton* readFile_;
    QListWidget* sourceList_;
    QListWidget* destList_;
    QPushButton* copy_;
    QPushButton* add_;
    QPushButton* delete_;
    CCasePreview* sourcePreview_;
    CCasePreview* destPreview_;
    QPushButton* ok_;
    QPushButton* cancel_;

    std::vector<CCaseEntry> snapshot_;
    bool projectModified_ = false;  // at opening
    bool changed_ = false;
    bool fromFile_ = false;
    std::vector<Dataset::CCase> fileCases_;
    int dest_ = 0;
    int source_ = 0;
    std::string site_;
    std::string place_;
};

inline constexpr const char* CASE_COPY_CAPTION = "ケースのコピー";
inline constexpr const char* CHOOSE_CASE_MESSAGE = "コピーしたいケースを選択してください。";
inline constexpr const char* OVERWRITE_CASE_QUESTION = "コピー先にはデータが存在しますが、\n上書きしてもよろしいですか？";
