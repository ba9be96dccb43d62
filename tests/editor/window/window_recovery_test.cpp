// Unsaved edits go to the recovery store a few seconds after the last edit, leave it when
// saved or thrown away, and are offered back by the next window.
#include <QLineEdit>
#include <QTest>

#include "cell_values.h"
#include "question_form.h"
#include "recovery_keeper.h"
#include "window_fixture.h"

namespace mx::editor::testing {
namespace {

class RecoveryTest : public WindowTest {
  protected:
    void SetUp() override {
        for (const RecoveryEntry& entry : FindRecoveries())
            DiscardRecovery(entry);
        Open(test::GeneratedQuestions({2, 0, 0}));
    }
    void TearDown() override {
        for (const RecoveryEntry& entry : FindRecoveries())
            DiscardRecovery(entry);
    }
    void Edit(const QString& text) {
        window_->SelectRow(0);
        window_->Form()->OptionField(0)->setText(text);
        emit window_->Form()->OptionField(0)->editingFinished();
    }
    std::size_t Entries() { return FindRecoveries().size(); }
};

TEST_F(RecoveryTest, AnEditIsWrittenAfterAPauseOnly) {
    Edit("kept");
    EXPECT_EQ(Entries(), 0u);  // not at once
    EXPECT_TRUE(QTest::qWaitFor([&] { return Entries() == 1u; }, RecoveryKeeper::kDelayMs * 3));
}

TEST_F(RecoveryTest, SavingOrDiscardingRemovesIt) {
    Edit("kept");
    window_->Recovery().WriteNow();
    window_->Recovery().WaitForWrite();
    ASSERT_EQ(Entries(), 1u);
    ASSERT_TRUE(window_->Save());
    EXPECT_EQ(Entries(), 0u);
    Edit("again");
    window_->Recovery().WriteNow();
    window_->Recovery().WaitForWrite();
    ASSERT_EQ(Entries(), 1u);
    AnswerNextBox(QMessageBox::Discard);
    EXPECT_TRUE(window_->close());
    EXPECT_EQ(Entries(), 0u);
}

TEST_F(RecoveryTest, TheNextWindowOffersTheEditsBack) {
    Edit("lost in a crash");
    window_->Recovery().WriteNow();
    window_->Recovery().WaitForWrite();
    // As after kill -9: the window never closes, its recovery file stays.
    MainWindow next;
    AnswerNextBox(QMessageBox::AcceptRole);
    next.OfferRecovered();
    EXPECT_EQ(TextOf(next.Document().QuestionCell(0, QuestionField::A)), "lost in a crash");
    EXPECT_EQ(next.Document().Origin().path, path_);
    EXPECT_TRUE(next.NeedsSaving());
    next.Document().UndoStack().setClean();
}

}  // namespace
}  // namespace mx::editor::testing
