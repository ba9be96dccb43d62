// Opening and saving through the window: what was typed reaches the file, a file changed
// by someone else is never overwritten, what cannot be written back forces a new name, a
// refused bank says why, and closing with unsaved edits asks.
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <fstream>

#include "bank_io.h"
#include "cell_values.h"
#include "question_form.h"
#include "window_fixture.h"

namespace mx::editor::testing {
namespace {

std::string FileBytes(const std::string& path) {
    QFile file(QString::fromStdString(path));
    // An unreadable file gives empty bytes, which compare unequal to any real file.
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

class FileTest : public WindowTest {
  protected:
    void Edit(int row, const QString& option_a) {
        window_->SelectRow(row);
        window_->Form()->OptionField(0)->setText(option_a);
        // Commits option A of the selected row; in the question table that is column 3.
        emit window_->Form()->OptionField(0)->editingFinished();
    }
    // The question table of the file as the worker reads it back.
    db::WriteTable ReadBack(const std::string& path) {
        ReadResult read;
        IoFailure failure;
        EXPECT_TRUE(ReadBank(path, read, failure)) << failure.message.toStdString();
        const db::WriteTable* table = db::FindBankTable(read.tables, "shiti");
        // A bank without a shiti table reads back as an empty table.
        return table ? *table : db::WriteTable{};
    }
};

TEST_F(FileTest, SaveWritesTheEditsAndKeepsTheRest) {
    Open(test::GeneratedQuestions({2, 2, 1}));
    Edit(2, "改过的选项");
    ASSERT_TRUE(window_->NeedsSaving());
    ASSERT_TRUE(window_->Save());
    EXPECT_FALSE(window_->NeedsSaving());
    const db::WriteTable table = ReadBack(path_);
    // {2, 2, 1} gives five questions; only the third was edited.
    ASSERT_EQ(table.rows.size(), 5u);
    EXPECT_EQ(table.rows[2][3], db::WriteValue(std::string("改过的选项")));
    // The next row keeps the generator's text.
    EXPECT_EQ(table.rows[3][3], db::WriteValue(std::string("选项4-1")));
}

TEST_F(FileTest, AFileChangedOnDiskIsNotOverwritten) {
    Open(test::GeneratedQuestions({1, 1, 0}));
    Edit(1, "mine");
    // Someone else saves the bank meanwhile.
    WriteBank(path_, test::GeneratedQuestions({3, 0, 0}));
    const std::string theirs = FileBytes(path_);
    QString told;
    // Set up before Save because Save blocks in the message box; the timer answers it once it
    // shows.
    AnswerNextBox(QMessageBox::Cancel, &told);
    EXPECT_FALSE(window_->Save());
    EXPECT_TRUE(told.contains("changed")) << told.toStdString();
    // Cancel leaves the other writer's bytes exactly as they were.
    EXPECT_EQ(FileBytes(path_), theirs);
    EXPECT_TRUE(window_->NeedsSaving());
}

TEST_F(FileTest, WhatCannotBeKeptIsNamedAndOnlyANewNameSaves) {
    Open(test::GeneratedQuestions({1, 1, 0}));
    // As a bank with a column the writer cannot store would be read.
    db::BankTables tables = window_->Document().Tables();
    // A table and column the writer cannot store, as a read would report it.
    tables.not_kept.push_back({"extra", "photo", "OLE column", db::NotKept::Kind::ColumnType});
    // Reset keeps the origin, so Save still targets the opened file.
    window_->Document().Reset(tables, window_->Document().Origin());
    Edit(0, "x");
    QString told;
    AnswerNextBox(QMessageBox::Cancel, &told);
    // The save is refused while the not-kept column would be lost; the message names the table and
    // column.
    EXPECT_FALSE(window_->Save());
    EXPECT_TRUE(told.contains("photo")) << told.toStdString();
    EXPECT_TRUE(told.contains("extra")) << told.toStdString();
    // Under a new name, once confirmed.
    const std::string other = (folder_.path() / "copy.mdb").string();
    // Saving under a new name asks for confirmation first, answered with Save.
    AnswerNextBox(QMessageBox::Save);
    EXPECT_TRUE(window_->SaveTo(QString::fromStdString(other)));
    EXPECT_EQ(ReadBack(other).rows[0][3], db::WriteValue(std::string("x")));
}

TEST_F(FileTest, ARefusedBankSaysWhy) {
    const std::filesystem::path path = folder_.path() / "broken.mdb";
    // 8192 bytes of 'x' are not a bank the reader accepts.
    std::ofstream(path, std::ios::binary) << std::string(8192, 'x');
    QString told;
    AnswerNextBox(QMessageBox::Ok, &told);
    EXPECT_FALSE(window_->OpenFile(QString::fromStdString(path.string())));
    EXPECT_TRUE(told.contains("broken.mdb")) << told.toStdString();
    // After the refusal no questions are loaded.
    EXPECT_EQ(window_->Document().QuestionCount(), 0);
}

struct CloseCase {
    const char* name;
    QMessageBox::StandardButton answer;
    bool closes;
    bool saved;
};

class CloseTest : public FileTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseTest, ClosingWithUnsavedEditsAsks) {
    Open(test::GeneratedQuestions({1, 1, 0}));
    Edit(0, "unsaved");
    AnswerNextBox(GetParam().answer);
    // close() reports whether the window closed; Cancel keeps it open.
    EXPECT_EQ(window_->close(), GetParam().closes);
    EXPECT_EQ(ReadBack(path_).rows[0][3] == db::WriteValue(std::string("unsaved")),
              GetParam().saved);
}

INSTANTIATE_TEST_SUITE_P(Answers, CloseTest,
                         ::testing::Values(CloseCase{"Save", QMessageBox::Save, true, true},
                                           CloseCase{"Discard", QMessageBox::Discard, true, false},
                                           CloseCase{"Cancel", QMessageBox::Cancel, false, false}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(FileTest, ClosingWithoutEditsAsksNothing) {
    Open(test::GeneratedQuestions({1, 0, 0}));
    EXPECT_TRUE(window_->close());
}

TEST_F(FileTest, ANewBankHasTheConfigRowAndNoQuestions) {
    // A new bank starts with a config row for the chosen profile.
    ASSERT_TRUE(window_->NewBank("km4"));
    EXPECT_EQ(window_->Document().QuestionCount(), 0);
    EXPECT_EQ(TextOf(window_->Document().ConfigCell("ksmode")), "km4");
}

}  // namespace
}  // namespace mx::editor::testing
