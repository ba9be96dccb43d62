// The bank settings: the profile with what its paper draws against what the bank holds,
// the title, the explanation date (empty means always) and address (web addresses only).
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>

#include "bank_schema.h"
#include "cell_values.h"
#include "config_form.h"
#include "window_fixture.h"

namespace mx::editor::testing {
namespace {

// Opens a bank written in the folder, whose config row has ksmode km1, title 模拟 and two NULL
// cells.
class ConfigTest : public WindowTest {
  protected:
    // A config table as the bank tool builds it, with the optional explainbase column.
    void SetUp() override {
        path_ = (folder_.path() / "data.mdb").string();
        const std::vector<db::WriteTable> tables = {
            {"config",
             tools::ConfigColumns(),
             {{std::string("km1"), std::monostate{}, std::string("模拟"), std::monostate{}}}},
            test::ShitiTable(test::GeneratedQuestions({30, 70, 0}))};
        ASSERT_TRUE(db::WriteJet4File(path_, tables));
        ASSERT_TRUE(window_->OpenFile(QString::fromStdString(path_)));
    }
    ConfigForm& Config() { return *window_->Config(); }
    void SetBase(const QString& address) {
        Config().BaseField()->setText(address);
        // setText alone does not commit; the form stores the value on editingFinished.
        emit Config().BaseField()->editingFinished();
    }
};

TEST_F(ConfigTest, TheDrawsAreSetAgainstWhatTheBankHolds) {
    const QString draws = Config().DrawsLabel()->text();
    // km1 draws 40 true/false questions and 60 single-choice ones.
    EXPECT_TRUE(draws.contains("True/false: the paper draws 40, the bank has 30. Too few"))
        << draws.toStdString();
    EXPECT_TRUE(draws.contains("Single choice: the paper draws 60, the bank has 70."))
        << draws.toStdString();
    Config().ProfileField()->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which only a user's choice sends, so it is emitted
    // here.
    emit Config().ProfileField()->activated(1);
    // The second entry of the profile list is km4.
    EXPECT_EQ(TextOf(window_->Document().ConfigCell("ksmode")), "km4");
    EXPECT_TRUE(Config().DrawsLabel()->text().contains("Multiple choice: the paper draws 5"))
        << Config().DrawsLabel()->text().toStdString();
}

TEST_F(ConfigTest, AnUnknownProfileIsShownAsItIs) {
    // A profile not in the list still shows its own value, with no paper to compare against.
    window_->Document().SetConfigCell("ksmode", std::string("km2"), "test");
    EXPECT_EQ(Config().ProfileField()->currentData().toString(), "km2");
    EXPECT_TRUE(Config().DrawsLabel()->text().contains("no paper"));
}

struct AddressCase {
    const char* name;
    const char* address;
    bool taken;
};

class AddressTest : public ConfigTest, public ::testing::WithParamInterface<AddressCase> {};

TEST_P(AddressTest, OnlyWebAddressesAreTaken) {
    SetBase(QString::fromUtf8(GetParam().address));
    const db::WriteValue stored = window_->Document().ConfigCell("explainbase");
    // An accepted address is stored as typed and shows no message; a refused one leaves the stored
    // value different and explains why.
    EXPECT_EQ(TextOf(stored) == QString::fromUtf8(GetParam().address), GetParam().taken);
    EXPECT_EQ(Config().MessageLabel()->text().isEmpty(), GetParam().taken);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, AddressTest,
    ::testing::Values(AddressCase{"Https", "https://example.org/explain/", true},
                      AddressCase{"HttpUpperCase", "HTTP://example.org/", true},
                      AddressCase{"Empty", "", true},
                      AddressCase{"File", "file:///etc/passwd", false},
                      AddressCase{"Relative", "explain/index.html", false},
                      AddressCase{"Share", "smb://server/share", false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(ConfigTest, AnEmptyAddressIsNull) {
    // Setting an address first makes clearing it a real change, from text to NULL.
    SetBase("https://example.org/");
    SetBase("");
    EXPECT_TRUE(
        std::holds_alternative<std::monostate>(window_->Document().ConfigCell("explainbase")));
}

TEST_F(ConfigTest, TheDateIsEmptyForAlwaysAndADateOtherwise) {
    EXPECT_TRUE(Config().AlwaysField()->isChecked());  // the bank's NULL
    EXPECT_FALSE(Config().DateField()->isEnabled());
    // Unchecking "always" enables the date.
    Config().AlwaysField()->click();
    EXPECT_TRUE(Config().DateField()->isEnabled());
    Config().DateField()->setDateTime(QDateTime(QDate(2024, 3, 1), QTime(8, 30), Qt::UTC));
    emit Config().DateField()->editingFinished();
    const db::WriteValue stored = window_->Document().ConfigCell("explaindate");
    ASSERT_TRUE(std::holds_alternative<double>(stored));
    // Stored as a day count that converts back to the same UTC time.
    EXPECT_EQ(DateTimeOfDays(std::get<double>(stored)),
              QDateTime(QDate(2024, 3, 1), QTime(8, 30), Qt::UTC));
    // Checking "always" again stores NULL.
    Config().AlwaysField()->click();
    EXPECT_TRUE(
        std::holds_alternative<std::monostate>(window_->Document().ConfigCell("explaindate")));
}

TEST_F(ConfigTest, TheTitleIsOneStep) {
    Config().TitleField()->setText("期末模拟");
    emit Config().TitleField()->editingFinished();
    // The second commit repeats the same text and must add no undo step.
    emit Config().TitleField()->editingFinished();
    EXPECT_EQ(TextOf(window_->Document().ConfigCell("title")), "期末模拟");
    EXPECT_EQ(window_->Document().UndoStack().count(), 1);
}

TEST_F(WindowTest, ABankWithoutAnAddressColumnOffersNoAddress) {
    // The fixture's WriteBank writes a config without explainbase, so there is no column to edit.
    Open(test::GeneratedQuestions({1, 0, 0}));  // config without explainbase
    EXPECT_FALSE(window_->Config()->BaseField()->isEnabled());
}

TEST(DaysTest, DaysAndDatesGoBothWays) {
    // Day 0 is 1899-12-30, and the fraction is the time of day: 45000.5 is noon on 2023-03-15.
    EXPECT_EQ(DateTimeOfDays(0.0), QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(DateTimeOfDays(45000.5), QDateTime(QDate(2023, 3, 15), QTime(12, 0), Qt::UTC));
    // 0.25 of a day, six hours, survives the round trip exactly.
    EXPECT_DOUBLE_EQ(DaysOfDateTime(DateTimeOfDays(45000.25)), 45000.25);
}

}  // namespace
}  // namespace mx::editor::testing
