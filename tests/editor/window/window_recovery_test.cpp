// Unsaved edits go to the recovery store a few seconds after the last edit and leave it when
// saved or thrown away. (That the next editor offers them back after a crash is shown with a
// real process: the store offers no recovery of an editor still running, this one included.)
#include <QLineEdit>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "cell_values.h"
#include "question_form.h"
#include "recovery_keeper.h"
#include "window_fixture.h"

namespace mx::editor::testing {
namespace {

class RecoveryTest : public WindowTest {
  protected:
    void SetUp() override {
        // The recoveries go to a state folder of this test's own.
        setenv("XDG_STATE_HOME", (folder_.path() / "state").c_str(), 1);
        Open(test::GeneratedQuestions({2, 0, 0}));
    }
    void TearDown() override { unsetenv("XDG_STATE_HOME"); }
    void Edit(const QString& text) {
        window_->SelectRow(0);
        window_->Form()->OptionField(0)->setText(text);
        emit window_->Form()->OptionField(0)->editingFinished();
    }
    // The recovery banks in the state folder (this process's own is the only one).
    std::size_t Entries() {
        std::size_t banks = 0;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(RecoveryFolder(), error))
            if (entry.path().extension() == ".mdb")
                ++banks;
        return banks;
    }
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

}  // namespace
}  // namespace mx::editor::testing
