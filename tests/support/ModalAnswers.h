#pragma once
// Answers the modal windows that come up while a test drives the program, as
// a user would: each answer takes the next modal window that shows (a message
// box, a file dialog, any dialog), in order. A modal window that comes with
// no answer left fails the test and is closed, so a test never hangs.

#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractButton>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <functional>
#include <string>
#include <vector>

class ModalAnswers {
public:
    using Answer = std::function<void(QWidget*)>;

    ModalAnswers()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }
    ModalAnswers(const ModalAnswers&) = delete;
    ModalAnswers& operator=(const ModalAnswers&) = delete;

    void Add(Answer answer) { answers_.push_back(std::move(answer)); }

    // A message box: the button with that role is clicked.
    void Button(QMessageBox::StandardButton button)
    {
        Add([button](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->button(button)) {
                ADD_FAILURE() << "expected a message box with that button, got " << Describe(w);
                if (auto* dialog = qobject_cast<QDialog*>(w))
                    dialog->done(QDialog::Rejected);
                return;
            }
            box->button(button)->click();
        });
    }
    // A file dialog: the path is typed into its name field and accepted.
    void File(const QString& path)
    {
        Add([path](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            auto* name = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
            if (!name) {
                ADD_FAILURE() << "expected a file dialog, got " << Describe(w);
                if (auto* other = qobject_cast<QDialog*>(w))
                    other->done(QDialog::Rejected);
                return;
            }
            name->setText(path);
            static_cast<QDialog*>(dialog)->accept();
        });
    }
    // Any dialog: closed as Cancel does.
    void Cancel()
    {
        Add([](QWidget* w) {
            if (auto* dialog = qobject_cast<QDialog*>(w))
                dialog->reject();
        });
    }

    size_t Pending() const { return answers_.size(); }
    // What every modal window answered or refused said (a box's text, else its title).
    const std::vector<std::string>& Seen() const { return seen_; }
    std::string LastSeen() const { return seen_.empty() ? std::string() : seen_.back(); }
    void ClearSeen() { seen_.clear(); }

    static std::string Describe(QWidget* w)
    {
        if (auto* box = qobject_cast<QMessageBox*>(w))
            return box->text().toStdString();
        return w ? w->windowTitle().toStdString() : std::string();
    }

private:
    void Poll()
    {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible())
            return;
        for (const QPointer<QWidget>& done : answered_)
            if (done == w)
                return;
        answered_.emplace_back(w);
        seen_.push_back(Describe(w));
        if (answers_.empty()) {
            ADD_FAILURE() << "a modal window nobody expected: " << Describe(w);
            if (auto* dialog = qobject_cast<QDialog*>(w))
                QTimer::singleShot(0, dialog, [dialog] { dialog->done(QDialog::Rejected); });
            return;
        }
        Answer answer = std::move(answers_.front());
        answers_.pop_front();
        // From its own timer: the poll goes on while the answer waits in a nested box.
        QPointer<QWidget> target = w;
        QTimer::singleShot(0, [answer = std::move(answer), target] {
            if (target)
                answer(target);
        });
    }

    QTimer timer_;
    std::deque<Answer> answers_;
    std::vector<QPointer<QWidget>> answered_;
    std::vector<std::string> seen_;
};
