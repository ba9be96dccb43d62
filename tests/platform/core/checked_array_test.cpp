/*
 * Tests CheckedArray's bounds checks by swapping in a fatal handler that throws, so each bad index
 * hands back its error code and message instead of ending the process. The fixture puts the
 * previous handler back after each test. Two further tests check the message text for each code,
 * and that the default handler exits with status 255 after writing the code and message.
 */
#include "core/checked_array.h"

#include <gtest/gtest.h>

#include <string>

#include "core/fatal_error.h"

namespace mx {
namespace {

struct FatalCall {
    int code;
    std::string message;
};

// Fatal errors become exceptions here, so a test can see the code instead of the
// process ending.
class CheckedArrayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // SetFatalHandler returns the handler it replaces; it is kept so TearDown can restore it,
        // and tests after this fixture run with the earlier handler.
        previous_ = SetFatalHandler([](int code, const std::string& message) {
            throw FatalCall{code, message};
        });
    }
    void TearDown() override { SetFatalHandler(previous_); }

    // Returns the code of the fatal error the access raises, or -1 when it raises none; along the
    // way it checks that the message is FatalMessage of that code.
    static int FatalCodeOf(const std::function<void()>& access) {
        try {
            access();
        } catch (const FatalCall& call) {
            EXPECT_EQ(call.message, FatalMessage(call.code));
            return call.code;
        }
        return -1;
    }

  private:
    FatalHandler previous_;
};

TEST_F(CheckedArrayTest, ReadsAndWritesWithinBounds) {
    CheckedArray<int> answers(3);
    EXPECT_EQ(answers.Count(), 3);
    EXPECT_EQ(answers[0], 0);
    answers[2] = 134;
    const CheckedArray<int>& view = answers;
    EXPECT_EQ(view[2], 134);
}

TEST_F(CheckedArrayTest, BadIndexesAreFatal) {
    CheckedArray<int> answers(3);
    const CheckedArray<int>& view = answers;
    // A default-made array has no elements, so even index 0 is past the end and reports
    // kIndexPastEnd rather than kIndexBelowFirst.
    CheckedArray<int> empty;
    const struct {
        const char* name;
        std::function<void()> access;
        int code;
    } cases[] = {
        {"past the end", [&] { answers[3] = 1; }, kIndexPastEnd},
        {"far past the end", [&] { (void)view[1000]; }, kIndexPastEnd},
        {"below the first", [&] { answers[-1] = 1; }, kIndexBelowFirst},
        {"below the first, read only", [&] { (void)view[-1]; }, kIndexBelowFirst},
        {"empty array", [&] { (void)empty[0]; }, kIndexPastEnd},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FatalCodeOf(c.access), c.code);
    }
}

TEST_F(CheckedArrayTest, ReleasedArrayHasNoElements) {
    CheckedArray<int> answers(100);
    // After Release the count is 0, so index 0, which was valid before, now counts as past the
    // end.
    answers.Release();
    EXPECT_EQ(answers.Count(), 0);
    EXPECT_EQ(FatalCodeOf([&] { (void)answers[0]; }), kIndexPastEnd);
}

TEST_F(CheckedArrayTest, NegativeCountMakesAnEmptyArray) {
    CheckedArray<int> none(-5);
    EXPECT_EQ(none.Count(), 0);
}

TEST(FatalMessage, NamesEachCode) {
    EXPECT_EQ(FatalMessage(kIndexPastEnd), "数组成员引用下标超出定义范围");
    EXPECT_EQ(FatalMessage(kIndexBelowFirst), "数组成员引用下标必须大于等于1");
    EXPECT_EQ(FatalMessage(kTypeMismatch), "数据或数组类型不匹配");
    EXPECT_EQ(FatalMessage(kWindowNotLoaded), "未载入欲访问窗口组件所在的窗口");
}

TEST(RaiseFatalDeathTest, DefaultHandlerEndsWithStatusMinusOne) {
    // Status -1 shows up as exit code 255 because only its low eight bits reach the parent
    // process; the pattern is matched against standard error.
    EXPECT_EXIT(RaiseFatal(kIndexPastEnd), ::testing::ExitedWithCode(255),
                "错误代码：1 错误信息：数组成员引用下标超出定义范围");
}

}  // namespace
}  // namespace mx
