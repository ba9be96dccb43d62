#pragma once
// The editor's window offscreen over banks written by the project's writer: one application
// per test process, settings kept out of the user's own, message boxes answered by the test.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "db/jet4_writer.h"
#include "main_window.h"
#include "support/question_bank.h"
#include "support/temp_dir.h"

namespace mx::editor::testing {

inline QApplication& Application() {
    static QApplication* application = [] {
        static int argc = 1;
        static char name[] = "mockexam-editor-test";
        static char* argv[] = {name, nullptr};
        // Recent files and window state go to a test folder, not the user's settings.
        QStandardPaths::setTestModeEnabled(true);
        auto* made = new QApplication(argc, argv);
        QApplication::setOrganizationName(QStringLiteral("mockexam-test"));
        QApplication::setApplicationName(QStringLiteral("mockexam-editor-test"));
        return made;
    }();
    return *application;
}

// A folder of its own for each test, removed after it.
using mx::test::TempDir;

// A km1 or km4 bank with `questions`, as the writer writes it.
inline std::string WriteBank(const std::filesystem::path& path,
                             const std::vector<test::Question>& questions,
                             const std::string& ksmode = "km1") {
    std::vector<db::WriteTable> tables = {
        test::ConfigTable(ksmode, std::monostate{}, std::string("模拟考试")),
        test::ShitiTable(questions)};
    db::WriteError error;
    EXPECT_TRUE(db::WriteJet4File(path.string(), tables, &error));
    return path.string();
}

// Answers the next modal message box with the button whose role or text matches, once it
// shows; returns at once (the box comes later, from the code under test).
inline void AnswerNextBox(std::function<bool(QAbstractButton*, QMessageBox*)> choose,
                          QString* seen_text = nullptr) {
    auto* timer = new QTimer(&Application());
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, choose, seen_text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        timer->stop();
        timer->deleteLater();
        if (seen_text)
            *seen_text = box->text();
        for (QAbstractButton* button : box->buttons())
            if (choose(button, box)) {
                button->click();
                return;
            }
        box->reject();
    });
    timer->start();
}

inline void AnswerNextBox(QMessageBox::StandardButton which, QString* seen_text = nullptr) {
    AnswerNextBox([which](QAbstractButton* button,
                          QMessageBox* box) { return box->standardButton(button) == which; },
                  seen_text);
}

inline void AnswerNextBox(QMessageBox::ButtonRole role, QString* seen_text = nullptr) {
    AnswerNextBox([role](QAbstractButton* button,
                         QMessageBox* box) { return box->buttonRole(button) == role; },
                  seen_text);
}

// Test fixture: a window shown offscreen, and a folder.
class WindowTest : public ::testing::Test {
  protected:
    WindowTest() {
        Application();
        window_ = std::make_unique<MainWindow>();
        window_->show();
        window_->activateWindow();
    }
    ~WindowTest() override {
        // Nothing to ask about on the way out.
        window_->Document().UndoStack().setClean();
        window_.reset();
    }

    // Opens a bank of `questions` written into the folder.
    void Open(const std::vector<test::Question>& questions, const std::string& ksmode = "km1") {
        path_ = WriteBank(folder_.path() / "data.mdb", questions, ksmode);
        ASSERT_TRUE(window_->OpenFile(QString::fromStdString(path_)));
    }

    TempDir folder_;
    std::unique_ptr<MainWindow> window_;
    std::string path_;
};

}  // namespace mx::editor::testing
