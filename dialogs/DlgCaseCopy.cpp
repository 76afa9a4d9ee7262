/*
 * Copies cases within the open project, or into it from another file, and deletes cases. Each
 * operation changes the live project at once through the services, so OK has nothing left to
 * apply. The constructor takes a snapshot of each case, its modified mark and its view settings,
 * and reject puts that back if MarkChanged has been called. The two lists, the previews and the
 * operations share the row numbers source_ and dest_, which SourceCase and DestCase turn into a
 * case or null whenever one is needed. FillLists follows each change to bring the lists in line.
 */
#include "dialogs/DlgCaseCopy.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/CasePreview.h"
#include "files/AppSetting.h"
#include "files/DocumentFile.h"
#include "model/Services.h"
#include "util/TextUtil.h"

namespace {

QString EntryText(int n, const std::string& caseName)
{
    // Numbers are shown from 1, and those below 10 are padded: n = 0 gives \" 1: name\" and n = 9
    // gives \"10: name\".
    const std::string number = std::to_string(n + 1);
    return QString::fromStdString((number.size() < 2 ? " " : "") + number + ": " + caseName);
}

// The sign is tested before the cast, because -1, the row of an empty selection, would turn into a
// huge size_t.
bool Addresses(int index, size_t count) { return index >= 0 && static_cast<size_t>(index) < count; }

// A copied case can have another extent than the one its view was fitted to, so the world range is
// set before fitting. A case without a context is passed over.
void FitToCase(CDrawContext* ctx, const Dataset::CCase& c)
{
    if (!ctx)
        return;
    ctx->SetWorldRange(c.rangeMin, c.rangeMax);
    ctx->Fit();
}

}  // namespace

DlgCaseCopy::DlgCaseCopy(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("ケースコピー"));

    path_ = new QLineEdit(this);
    path_->setObjectName(QStringLiteral("path"));
    path_->setReadOnly(true);
    readFile_ = new QPushButton(QStringLiteral("ファイル読込"), this);
    readFile_->setObjectName(QStringLiteral("readFile"));
    sourceList_ = new QListWidget(this);
    destList_ = new QListWidget(this);
    sourceList_->setObjectName(QStringLiteral("sources"));
    destList_->setObjectName(QStringLiteral("destinations"));
    copy_ = new QPushButton(QStringLiteral("コピー  ⇒"), this);
    add_ = new QPushButton(QStringLiteral("追加  ⇒"), this);
    delete_ = new QPushButton(QStringLiteral("削除"), this);
    copy_->setObjectName(QStringLiteral("copy"));
    add_->setObjectName(QStringLiteral("add"));
    delete_->setObjectName(QStringLiteral("delete"));
    // The previews hold a question, not a case: the lambda looks the selection up at each paint,
    // so removed or reloaded cases leave no stale pointer behind.
    sourcePreview_ = new CCasePreview([this] { return SourceCase(); }, this);
    destPreview_ = new CCasePreview([this] { return DestCase(); }, this);
    sourcePreview_->setObjectName(QStringLiteral("sourcePreview"));
    destPreview_->setObjectName(QStringLiteral("destPreview"));
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    cancel_ = new QPushButton(QStringLiteral("キャンセル"), this);
    ok_->setObjectName(QStringLiteral("ok"));
    cancel_->setObjectName(QStringLiteral("cancel"));
    // Enter presses OK only where OK has the focus (keyPressEvent).
    for (QPushButton* button : {readFile_, copy_, add_, delete_, ok_, cancel_})
        button->setAutoDefault(false);
    ok_->setDefault(true);

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(path_, 1);
    pathRow->addWidget(readFile_);

    auto* destLabelRow = new QHBoxLayout;
    destLabelRow->addWidget(new QLabel(QStringLiteral("コピー先のケースを選択してください。"), this));
    destLabelRow->addStretch();
    destLabelRow->addWidget(delete_);

    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(copy_);
    middle->addSpacing(12);
    middle->addWidget(add_);
    middle->addStretch();

    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("コピー元のケースを選択してください。"), this), 0, 0);
    lists->addLayout(destLabelRow, 0, 2);
    lists->addWidget(sourceList_, 1, 0);
    lists->addLayout(middle, 1, 1);
    lists->addWidget(destList_, 1, 2);
    lists->addWidget(sourcePreview_, 2, 0);
    lists->addWidget(destPreview_, 2, 2);
    lists->setRowStretch(2, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pathRow);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);

    connect(readFile_, &QPushButton::clicked, this, &DlgCaseCopy::OnReadFile);
    connect(copy_, &QPushButton::clicked, this, &DlgCaseCopy::OnCopy);
    connect(add_, &QPushButton::clicked, this, &DlgCaseCopy::OnAdd);
    connect(delete_, &QPushButton::clicked, this, &DlgCaseCopy::OnDelete);
    connect(ok_, &QPushButton::clicked, this, &DlgCaseCopy::accept);
    connect(cancel_, &QPushButton::clicked, this, &DlgCaseCopy::reject);
    // The row is stored before the repaint is asked for, because the preview finds its case
    // through it. No selection arrives as -1.
    connect(sourceList_, &QListWidget::currentRowChanged, this, [this](int row) {
        source_ = row;
        sourcePreview_->update();
    });
    connect(destList_, &QListWidget::currentRowChanged, this, [this](int row) {
        dest_ = row;
        destPreview_->update();
    });

    CServices& services = Services();
    // Each entry holds copies, not pointers, so it outlives the deletion of its case. A case
    // without a view gets a default context in its place.
    for (const auto& [c, ctx] : services.GetCaseViewList())
        snapshot_.push_back(CCaseEntry{*c, c->modified, ctx ? *ctx : CDrawContext()});
    if (!snapshot_.empty()) {
        // The project's site and place are those of its first case; later copies are stamped with
        // them.
        site_ = snapshot_.front().data.site;
        place_ = snapshot_.front().data.place;
    }
    projectModified_ = services.IsProjectModified();
    FillLists();
}

DlgCaseCopy::~DlgCaseCopy() = default;

// --- lists ------------------------------------------------------------------

void DlgCaseCopy::FillLists()
{
    // Clearing a list moves its current row to -1, and the handlers would write that into source_
    // and dest_. With signals blocked both numbers survive the refill and the selection can be set
    // again.
    const QSignalBlocker quietSources(sourceList_);
    const QSignalBlocker quietDests(destList_);
    sourceList_->clear();
    destList_->clear();
    const std::vector<Dataset::CCase*> cases = Services().GetCaseList();
    for (size_t i = 0; i < cases.size(); ++i) {
        destList_->addItem(EntryText(static_cast<int>(i), cases[i]->caseName));
        if (!fromFile_)
            sourceList_->addItem(EntryText(static_cast<int>(i), cases[i]->caseName));
    }
    if (fromFile_)
        for (size_t i = 0; i < fileCases_.size(); ++i)
            sourceList_->addItem(EntryText(static_cast<int>(i), fileCases_[i].caseName));
    // A number past the end shows as no selection. After the last of three cases is deleted, dest_
    // is still 2, the list shows nothing chosen, and DestCase gives null.
    sourceList_->setCurrentRow(Addresses(source_, sourceList_->count()) ? source_ : -1);
    destList_->setCurrentRow(Addresses(dest_, destList_->count()) ? dest_ : -1);
    UpdateButtons();
    sourcePreview_->update();
    destPreview_->update();
}

void DlgCaseCopy::UpdateButtons()
{
    // The last remaining case cannot be deleted; copying and appending need at least one source.
    delete_->setEnabled(destList_->count() > 1);
    copy_->setEnabled(sourceList_->count() > 0);
    add_->setEnabled(sourceList_->count() > 0);
}

const Dataset::CCase* DlgCaseCopy::SourceCase() const
{
    // A pointer into fileCases_ holds only until the next file is read, so it is fetched anew for
    // each use.
    if (fromFile_)
        return Addresses(source_, fileCases_.size()) ? &fileCases_[source_] : nullptr;
    const std::vector<Dataset::CCase*> cases = Services().GetCaseList();
    return Addresses(source_, cases.size()) ? cases[source_] : nullptr;
}

Dataset::CCase* DlgCaseCopy::DestCase() const
{
    const std::vector<Dataset::CCase*> cases = Services().GetCaseList();
    return Addresses(dest_, cases.size()) ? cases[dest_] : nullptr;
}

void DlgCaseCopy::MarkChanged()
{
    changed_ = true;
    Services().SetProjectModified(true);
}

// --- copy, append, delete ---------------------------------------------------

void DlgCaseCopy::OnCopy()
{
    CServices& services = Services();
    const Dataset::CCase* source = SourceCase();
    Dataset::CCase* dest = DestCase();
    if (!source || !dest) {
        services.ShowMessage(CHOOSE_CASE_MESSAGE, CASE_COPY_CAPTION, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // Equal rows mean the same case only while both lists show the project; row 1 of a file is a
    // different case from row 1 here.
    if (!fromFile_ && source_ == dest_)
        return;
    if (services.ShowMessage(OVERWRITE_CASE_QUESTION, CASE_COPY_CAPTION, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    *dest = *source;
    services.SetCaseTitle(dest_, dest->caseName);
    // A case from another file joins this project's site.
    dest->site = site_;
    dest->place = place_;
    dest->SetModified(1);
    // Cases and views are taken to share one order, so dest_ picks the view of the case just
    // overwritten.
    FitToCase(services.GetCaseViewList().at(dest_).second, *dest);
    MarkChanged();
    FillLists();
}

void DlgCaseCopy::OnAdd()
{
    CServices& services = Services();
    if (!SourceCase()) {
        services.ShowMessage(CHOOSE_CASE_MESSAGE, CASE_COPY_CAPTION, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // Taken before the new document exists, the count is also its index: with three cases, 0 to 2,
    // the new one is number 3.
    const int count = static_cast<int>(services.GetCaseCount());
    // Held apart: the new document may be what the source list shows next.
    const Dataset::CCase source = *SourceCase();
    Dataset::CCase* added = services.NewCaseDocument();
    if (!added)
        return;
    services.SetCaseTitle(count, source.caseName);
    *added = source;
    // With no case open and no site known, the first case taken from a file brings its own site
    // and place, and later ones follow it.
    if (fromFile_ && count == 0 && site_.empty() && place_.empty()) {
        site_ = source.site;
        place_ = source.place;
    }
    added->site = site_;
    added->place = place_;
    added->SetModified(1);
    const auto views = services.GetCaseViewList();
    // The new case may have no entry among the views; then there is nothing to fit.
    if (Addresses(count, views.size()))
        FitToCase(views[count].second, *added);
    MarkChanged();
    FillLists();
}

void DlgCaseCopy::OnDelete()
{
    if (destList_->count() <= 1)
        return;
    // Nothing chosen: there is nothing to ask about.
    const QListWidgetItem* item = destList_->currentItem();
    if (!item || !DestCase())
        return;
    const std::string text = "「" + item->text().toStdString() + "」を削除します\nよろしいですか？";
    if (Services().AppMessageBox(text, MB_OKCANCEL) != IDOK)
        return;
    // dest_ keeps its number. Deleting row 1 of three leaves it on the case that moved up from row
    // 2.
    Services().RemoveCase(dest_);
    MarkChanged();
    FillLists();
}

void DlgCaseCopy::OnReadFile()
{
    const CAppSetting* setting = Services().GetAppSetting();
    QFileDialog dialog(this, QStringLiteral("開く"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("Drevmark Ver1 ファイル(*.vnt)"), QStringLiteral("All Files (*)")});
    dialog.setDefaultSuffix(QStringLiteral("vnt"));
    if (setting) {
        // The dialog starts in the project file's folder where one is known, and otherwise where
        // Qt opens it.
        const std::string folder = GetPathFolderOrEmpty(setting->path_prjfile);
        if (!folder.empty())
            dialog.setDirectory(QString::fromStdString(folder));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const std::string path = dialog.selectedFiles().front().toStdString();
    // Emptied only once a file has been chosen, so cancelling keeps the list of the file read
    // before.
    fileCases_.clear();
    std::string message;
    const bool read = ReadDataFile(path, READ_LIST, message, fileCases_);
    // A message can come with a successful reading too; the result decides between the information
    // and the warning icon.
    if (!message.empty())
        Services().ShowMessage(message, PROGRAM_DISPLAY_NAME, MB_OK | (read ? MB_ICONINFORMATION : MB_ICONWARNING));
    path_->setText(QString::fromStdString(path));
    // From here the source list and SourceCase draw on the file's cases instead of the project's.
    fromFile_ = true;
    FillLists();
}

// --- closing ----------------------------------------------------------------

void DlgCaseCopy::reject()
{
    // キャンセル and closing the window both come here. Without a change the project is left untouched,
    // so no case is rewritten for nothing.
    if (changed_)
        Restore();
    QDialog::reject();
}

// Brings the open cases back to the snapshot by position: surplus ones go, existing ones are
// overwritten and missing ones are created.
void DlgCaseCopy::Restore()
{
    CServices& services = Services();
    const int size = static_cast<int>(snapshot_.size());
    // Removed from the back, so the numbers of those still to go do not shift. With three in the
    // snapshot and five open, 4 goes and then 3.
    for (int n = static_cast<int>(services.GetCaseCount()) - 1; n >= size; --n)
        services.RemoveCase(n);
    for (int i = 0; i < size; ++i) {
        const CCaseEntry& entry = snapshot_[i];
        std::vector<std::pair<Dataset::CCase*, CDrawContext*>> open = services.GetCaseViewList();
        Dataset::CCase* c = nullptr;
        CDrawContext* ctx = nullptr;
        // With three in the snapshot and two open, 0 and 1 are reused and a new document is made
        // for 2.
        if (i < static_cast<int>(open.size())) {
            std::tie(c, ctx) = open[i];
        } else {
            c = services.NewCaseDocument();
            if (!c)
                break;
            // The list read above does not hold the new document, so it is read again to find the
            // document's view.
            open = services.GetCaseViewList();
            ctx = i < static_cast<int>(open.size()) ? open[i].second : nullptr;
        }
        *c = entry.data;
        c->SetModified(entry.modified);
        if (ctx)
            ctx->CopySettings(entry.settings);
        services.SetCaseTitle(i, entry.data.caseName);
    }
    // Set after the cases have been rebuilt, so the project ends with the mark it had at opening.
    services.SetProjectModified(projectModified_);
    changed_ = false;
}

void DlgCaseCopy::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    // Escape is swallowed here, so a stray press does not throw the copies away through reject.
    case Qt::Key_Escape: event->accept(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (QApplication::focusWidget() == ok_) {
            ok_->click();
        } else {
            // Enter elsewhere only moves the focus on, like Tab, so it cannot close the dialog by
            // way of the default button.
            focusNextChild();
        }
        event->accept();
        return;
    default: QDialog::keyPressEvent(event);
    }
}
