/*
 * Tests the bank editor's document model by applying edits, then checking the resulting tables,
 * undo and redo, question ids, findings and signals. Each edit is wrapped as an Edit closure so
 * parameterised cases can list them. The undo test snapshots the tables after Reset and after
 * every edit, then walks back and forward through the undo stack comparing each snapshot with
 * TablesDiffer. Other tests check the next-free-id rule, the row-of-id lookup, the defaults of a
 * new question or bank, and the Modified signal. MirrorList rebuilds the question list from the
 * row signals alone, showing that those signals are enough for a list model to follow.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "bank_document.h"
#include "bank_findings.h"
#include "bank_schema.h"
#include "editor_test_support.h"

namespace mx::editor::test {
namespace {

using Edit = std::function<void(BankDocument&)>;

// One parameterised undo case: a factory for the starting bank, so each run gets a fresh copy, and
// the edits applied to it in order.
struct EditCase {
    const char* name;
    std::function<db::BankTables()> bank;
    std::vector<Edit> edits;
};

// Copy of `bank` with the column called `column` removed from table `table_name`, together with
// that column's cell in every row so rows keep their width; the table must exist, since it is
// dereferenced unchecked, and only the first matching column goes.
db::BankTables WithoutColumn(db::BankTables bank, const char* table_name, const char* column) {
    db::WriteTable& table = *db::FindBankTable(bank, table_name);
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
        if (table.columns[c].name == column) {
            table.columns.erase(table.columns.begin() + static_cast<std::ptrdiff_t>(c));
            for (auto& row : table.rows)
                row.erase(row.begin() + static_cast<std::ptrdiff_t>(c));
            break;
        }
    }
    return bank;
}

// SmallBank with a "notes" table inserted in front, so config is no longer at index 0; its second
// row holds a NULL and an empty string so an edit elsewhere must keep both as they are.
db::BankTables WithExtraTable() {
    db::BankTables bank = SmallBank();
    bank.tables.insert(
        bank.tables.begin(),
        db::WriteTable{"notes",
                       {{"n", db::WriteType::Double}, {"what", db::WriteType::Memo}},
                       {{1.5, std::string("kept")}, {std::monostate{}, std::string()}}});
    return bank;
}

// The Edit builders capture their arguments by value, so each Edit can be run again on a new
// document after the builder has returned.
Edit Cells(int row, std::vector<std::pair<QuestionField, db::WriteValue>> cells) {
    return [=](BankDocument& d) { d.SetQuestionCells(row, cells, "edit"); };
}
Edit Config(std::string column, db::WriteValue value) {
    return [=](BankDocument& d) { d.SetConfigCell(column, value, "config"); };
}
Edit Add(std::int32_t type) {
    return [=](BankDocument& d) { d.AddQuestion(type); };
}
Edit Duplicate(int row) {
    return [=](BankDocument& d) { d.DuplicateQuestion(row); };
}
Edit Delete(std::vector<int> rows) {
    return [=](BankDocument& d) { d.DeleteQuestions(rows); };
}

class UndoRedo : public ::testing::TestWithParam<EditCase> {};

// Every state the edits pass through comes back exactly, undoing down to the start and
// redoing up to the end again.
TEST_P(UndoRedo, RestoresTheExactRowsOfEveryStep) {
    // The undo stack and IsModified reflect only the edits made after this Reset.
    BankDocument document;
    document.Reset(GetParam().bank(), {});
    std::vector<db::BankTables> states{document.Tables()};
    for (const Edit& edit : GetParam().edits) {
        edit(document);
        states.push_back(document.Tables());
    }
    // Each edit in a case must add exactly one undo step, even one into a missing table, row or
    // column; with two edits, states holds three snapshots.
    ASSERT_EQ(document.UndoStack().count(), static_cast<int>(GetParam().edits.size()));
    EXPECT_TRUE(document.IsModified());
    // Undo compares against the snapshot before each step: with two edits it checks states[1] and
    // then states[0].
    for (std::size_t step = states.size() - 1; step > 0; --step) {
        document.UndoStack().undo();
        EXPECT_EQ(TablesDiffer(document.Tables(), states[step - 1]), "") << "undo to " << step - 1;
    }
    // Undoing every step returns to the reset point, which counts as unmodified.
    EXPECT_FALSE(document.IsModified());
    for (std::size_t step = 1; step < states.size(); ++step) {
        document.UndoStack().redo();
        EXPECT_EQ(TablesDiffer(document.Tables(), states[step]), "") << "redo to " << step;
    }
}

// SmallBank's default {3, 3, 2} gives eight questions, rows 0 to 7, so Delete of all eight empties
// the table and row 8 in AddEachTypeThenEdit is one of the added questions.
INSTANTIATE_TEST_SUITE_P(
    Edits, UndoRedo,
    ::testing::Values(
        EditCase{"TextThenAnswer",
                 [] { return SmallBank(); },
                 {Cells(1, {{QuestionField::Title, std::string("新的题目")}}),
                  Cells(1, {{QuestionField::Answer, std::int64_t{2}}})}},
        EditCase{"NullEmptyAndNullAgain",
                 [] { return SmallBank(); },
                 {Cells(0, {{QuestionField::C, std::monostate{}}}),
                  Cells(0, {{QuestionField::C, std::string()}}),
                  Cells(0, {{QuestionField::Picture, std::monostate{}}})}},
        EditCase{"SeveralFieldsInOneStep",
                 [] { return SmallBank(); },
                 {Cells(4, {{QuestionField::Type, std::int64_t{2}},
                            {QuestionField::Answer, std::int64_t{13}},
                            {QuestionField::Answer, std::int64_t{24}}})}},
        EditCase{"AddEachTypeThenEdit",
                 [] { return SmallBank(); },
                 {Add(0), Add(1), Add(2), Cells(8, {{QuestionField::Title, std::string("判断")}})}},
        EditCase{"DuplicateFirstMiddleAndLast",
                 [] { return SmallBank(); },
                 {Duplicate(0), Duplicate(4), Duplicate(8)}},
        EditCase{"DeleteScatteredRows",
                 [] { return SmallBank(); },
                 {Delete({5, 0, 2, 3}), Delete({0})}},
        EditCase{"DeleteEveryRowThenAdd",
                 [] { return SmallBank(); },
                 {Delete({0, 1, 2, 3, 4, 5, 6, 7}), Add(1)}},
        EditCase{"ConfigCells",
                 [] { return SmallBank(); },
                 {Config("title", std::string("新标题")), Config("explaindate", std::monostate{}),
                  Config("KSMODE", std::string("km1"))}},
        EditCase{"ConfigGainsExplainbase",
                 [] { return SmallBank(); },
                 {Config("explainbase", std::string("https://tiku.example.org"))}},
        EditCase{"ConfigTableWithoutRow",
                 [] {
                     // SmallBank puts config first, so tables[0] is the config table and the edit
                     // must work with no config row.
                     db::BankTables bank = SmallBank();
                     bank.tables[0].rows.clear();
                     return bank;
                 },
                 {Config("ksmode", std::string("km4"))}},
        EditCase{"NoConfigTable",
                 [] {
                     // Erasing tables[0] removes config altogether; pop_back below removes shiti,
                     // the last table.
                     db::BankTables bank = SmallBank();
                     bank.tables.erase(bank.tables.begin());
                     return bank;
                 },
                 {Config("title", std::string("考试"))}},
        EditCase{"NoQuestionTable",
                 [] {
                     db::BankTables bank = SmallBank();
                     bank.tables.pop_back();
                     return bank;
                 },
                 {Add(0), Add(2)}},
        EditCase{"QuestionTableWithoutExplainid",
                 [] { return WithoutColumn(SmallBank(), "shiti", "explainid"); },
                 {Cells(2, {{QuestionField::ExplainId, std::int64_t{9}}}), Add(1)}},
        EditCase{"OtherTablesUntouched",
                 WithExtraTable,
                 {Add(0), Delete({1}), Config("title", std::string("x"))}}),
    [](const ::testing::TestParamInfo<EditCase>& row) { return row.param.name; });

// Writing a value a cell already holds, or a row that does not exist (99 with only eight), must
// leave the undo stack empty; SmallBank's ksmode is already "km4".
TEST(Document, AnEditThatChangesNothingIsNoStep) {
    BankDocument document;
    document.Reset(SmallBank(), {});
    document.SetQuestionCells(0, {{QuestionField::Id, std::int64_t{1}}}, "same");
    document.SetConfigCell("ksmode", std::string("km4"), "same");
    document.SetQuestionCells(99, {{QuestionField::Title, std::string("x")}}, "no such row");
    EXPECT_EQ(document.UndoStack().count(), 0);
    EXPECT_FALSE(document.IsModified());
}

// Ids placed in otherwise empty question rows, and the id NextFreeId must give for them.
struct IdCase {
    const char* name;
    std::vector<db::WriteValue> ids;
    std::int32_t next;
};

class NextFreeId : public ::testing::TestWithParam<IdCase> {};

TEST_P(NextFreeId, IsOneMoreThanTheLargestAndPositive) {
    // No generated questions, so the only rows are those added below; tables[1] is shiti.
    db::BankTables bank = SmallBank({0, 0, 0});
    db::WriteTable& shiti = bank.tables[1];
    for (const db::WriteValue& id : GetParam().ids) {
        // Each added row has one cell per column, and column 0 is set to the case's id.
        shiti.rows.push_back(std::vector<db::WriteValue>(shiti.columns.size()));
        shiti.rows.back()[0] = id;
    }
    BankDocument document;
    document.Reset(bank, {});
    // Per the cases: the largest whole-number id plus one, ignoring NULL and text; {5, 3} gives 6,
    // {7.0, 2.5} gives 8, and only negative ids give 1.
    EXPECT_EQ(document.NextFreeId(), GetParam().next);
    const int added = document.AddQuestion(1);
    EXPECT_EQ(document.QuestionId(added), GetParam().next);
    const int copy = document.DuplicateQuestion(added);
    // The duplicate takes the next id again instead of copying the source's id.
    EXPECT_EQ(document.QuestionId(copy), GetParam().next + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ids, NextFreeId,
    ::testing::Values(
        IdCase{"NoQuestions", {}, 1}, IdCase{"Gaps", {std::int64_t{5}, std::int64_t{3}}, 6},
        IdCase{"NullAndText", {std::monostate{}, std::string("x"), std::int64_t{2}}, 3},
        IdCase{"OnlyNegative", {std::int64_t{-4}}, 1}, IdCase{"WholeDouble", {7.0, 2.5}, 8}),
    [](const ::testing::TestParamInfo<IdCase>& row) { return row.param.name; });

// Mixes adds of types 0, 1, 2, 0, 1 with duplicates of rows 0 to 4, then deletes the last row and
// adds again, so the new id must not repeat one still in use.
TEST(Document, AddedAndDuplicatedIdsStayUniqueAndPositive) {
    BankDocument document;
    document.Reset(SmallBank(), {});
    for (int i = 0; i < 5; ++i) {
        document.AddQuestion(i % 3);
        document.DuplicateQuestion(i);
    }
    document.DeleteQuestions({document.QuestionCount() - 1});
    document.AddQuestion(0);
    std::set<std::int32_t> ids;
    for (int row = 0; row < document.QuestionCount(); ++row) {
        const std::int32_t id = document.QuestionId(row);
        EXPECT_GT(id, 0) << "row " << row;
        EXPECT_TRUE(ids.insert(id).second) << "id " << id << " twice";
        // RowOfId must map each id back to its current row.
        EXPECT_EQ(document.RowOfId(id), row);
    }
}

TEST(Document, RowOfIdFollowsIdEditsAndRowMoves) {
    BankDocument document;
    document.Reset(SmallBank(), {});
    // In SmallBank the question with id 3 is at row 2.
    EXPECT_EQ(document.RowOfId(3), 2);
    document.SetQuestionCells(2, {{QuestionField::Id, std::int64_t{300}}}, "id");
    // Once an id is changed the old id no longer resolves and gives -1.
    EXPECT_EQ(document.RowOfId(3), -1);
    EXPECT_EQ(document.RowOfId(300), 2);
    // Deleting row 0 moves the question with id 300 up from row 2 to row 1.
    document.DeleteQuestions({0});
    EXPECT_EQ(document.RowOfId(300), 1);
    // The first undo reverses the delete and the second the id edit, so the old id returns at its
    // old row.
    document.UndoStack().undo();
    document.UndoStack().undo();
    EXPECT_EQ(document.RowOfId(3), 2);
    EXPECT_EQ(document.RowOfId(300), -1);
}

// A new question's only findings are its texts, still to be written.
class NewQuestion : public ::testing::TestWithParam<int> {};

TEST_P(NewQuestion, HasNoFindingButItsEmptyTexts) {
    BankDocument document;
    document.Reset(SmallBank(), {});
    const int row = document.AddQuestion(GetParam());
    std::vector<std::string> found;
    // Empty path, so picture files are not looked up; only findings on the new row count.
    for (const EditorFinding& finding : FindBankProblems(document.Tables(), ""))
        if (finding.row == row)
            found.push_back(finding.finding.what);
    std::vector<std::string> expected = {"the question text is empty"};
    // Type 0 comes with its two options already filled in, so only the empty question text is
    // found.
    if (GetParam() == 0) {
        EXPECT_EQ(std::get<std::string>(document.QuestionCell(row, QuestionField::A)), "正确");
        EXPECT_EQ(std::get<std::string>(document.QuestionCell(row, QuestionField::B)), "错误");
    } else {
        // Types 1 and 2 also report each of their four empty options, in order after the text
        // finding.
        const char* kind = GetParam() == 1 ? "single-choice" : "multiple-choice";
        for (int option = 1; option <= 4; ++option)
            expected.push_back("option " + std::to_string(option) + " (item" +
                               std::to_string(option) + ") is empty but shown for a " + kind +
                               " question");
    }
    EXPECT_EQ(found, expected);
}

INSTANTIATE_TEST_SUITE_P(Types, NewQuestion, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& row) {
                             return "Type" + std::to_string(row.param);
                         });

TEST(Document, NewBankHasTheToolsColumnsAndAConfigRow) {
    // Runs for both ksmode values: a new bank has an empty path, no questions, a NULL explaindate,
    // a non-empty title and one config row.
    for (const char* ksmode : {"km1", "km4"}) {
        BankDocument document;
        document.ResetToNew(ksmode);
        EXPECT_FALSE(document.IsModified());
        EXPECT_EQ(document.QuestionCount(), 0);
        EXPECT_EQ(document.Origin().path, "");
        EXPECT_EQ(std::get<std::string>(document.ConfigCell("ksmode")), ksmode);
        EXPECT_TRUE(std::holds_alternative<std::monostate>(document.ConfigCell("explaindate")));
        EXPECT_FALSE(std::get<std::string>(document.ConfigCell("title")).empty());
        const db::WriteTable* config = db::FindBankTable(document.Tables(), "config");
        const db::WriteTable* shiti = db::FindBankTable(document.Tables(), "shiti");
        ASSERT_TRUE(config && shiti);
        EXPECT_EQ(config->columns.size(), tools::ConfigColumns().size());
        EXPECT_EQ(shiti->columns.size(), tools::QuestionColumns().size());
        EXPECT_EQ(config->rows.size(), 1u);
    }
}

// The Modified signal must fire on every change of state, and only then; the list at the end
// expects eight alternating values starting with true.
TEST(Document, ModifiedFollowsTheUndoStack) {
    BankDocument document;
    std::vector<bool> told;
    QObject::connect(&document, &BankDocument::Modified, [&](bool m) { told.push_back(m); });
    document.Reset(SmallBank(), {"/x/data.mdb", std::nullopt});
    document.AddQuestion(0);
    EXPECT_TRUE(document.IsModified());
    document.UndoStack().undo();
    EXPECT_FALSE(document.IsModified());
    document.UndoStack().redo();
    // MarkSaved moves the unmodified point to the current step and records the new origin, so the
    // undo after it makes the document modified again.
    document.MarkSaved({"/y/data.mdb", std::nullopt});
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(document.Origin().path, "/y/data.mdb");
    document.UndoStack().undo();
    EXPECT_TRUE(document.IsModified());
    // ResetUnsaved loads tables but leaves the document modified; only Reset clears it.
    document.ResetUnsaved(SmallBank(), {"/x/data.mdb", std::nullopt});
    EXPECT_TRUE(document.IsModified());
    document.Reset(SmallBank(), {});
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(told, (std::vector<bool>{true, false, true, false, true, false, true, false}));
}

// A list that knows the document only through its signals, as a list model does; each
// "about to" signal must name rows that are there, and the list must end as the document.
class MirrorList {
  public:
    // Fills from the document once, then keeps ids_ up to date from signals alone, reading the
    // document only for the ids of inserted or changed rows.
    explicit MirrorList(BankDocument& document) : document_(document) {
        Refill();
        QObject::connect(&document, &BankDocument::QuestionsReset, [this] { Refill(); });
        QObject::connect(
            &document, &BankDocument::QuestionsAboutToBeRemoved, [this](int first, int last) {
                // A removal must name a non-empty range of rows the list still holds; it is kept
                // in pending_ until the matching done signal.
                EXPECT_TRUE(first >= 0 && first <= last && last < static_cast<int>(ids_.size()));
                pending_ = {first, last};
            });
        QObject::connect(&document, &BankDocument::QuestionsRemoved, [this](int first, int last) {
            // The done signal must repeat the range of the about-to signal before it, so each pair
            // describes one change.
            EXPECT_EQ(pending_, std::make_pair(first, last));
            ids_.erase(ids_.begin() + first, ids_.begin() + last + 1);
        });
        QObject::connect(
            &document, &BankDocument::QuestionsAboutToBeInserted, [this](int first, int last) {
                // An insertion may start at the end of the list (first == size) for appending.
                EXPECT_TRUE(first >= 0 && first <= static_cast<int>(ids_.size()) && first <= last);
                pending_ = {first, last};
            });
        QObject::connect(&document, &BankDocument::QuestionsInserted, [this](int first, int last) {
            EXPECT_EQ(pending_, std::make_pair(first, last));
            // Inserting rows one by one from first upward puts each id at its final row.
            for (int row = first; row <= last; ++row)
                ids_.insert(ids_.begin() + row, document_.QuestionId(row));
        });
        QObject::connect(&document, &BankDocument::QuestionChanged, [this](int row) {
            // at() makes a change signal for a row the list lacks throw instead of writing past
            // the end.
            ids_.at(static_cast<std::size_t>(row)) = document_.QuestionId(row);
        });
    }
    std::vector<std::int32_t> Ids() const { return ids_; }
    std::vector<std::int32_t> DocumentIds() const {
        std::vector<std::int32_t> ids;
        for (int row = 0; row < document_.QuestionCount(); ++row)
            ids.push_back(document_.QuestionId(row));
        return ids;
    }

  private:
    void Refill() { ids_ = DocumentIds(); }
    BankDocument& document_;
    std::vector<std::int32_t> ids_;
    // {-1, -1} until the first about-to signal.
    std::pair<int, int> pending_{-1, -1};
};

TEST(Document, SignalsLetAListFollowEveryEdit) {
    BankDocument document;
    // Twelve questions, rows 0 to 11, so the scattered, unordered delete below must be signalled
    // as contiguous ranges of rows present at the time.
    document.Reset(SmallBank({4, 4, 4}), {});
    MirrorList list(document);
    document.DeleteQuestions({11, 0, 1, 5, 7, 8});
    EXPECT_EQ(list.Ids(), list.DocumentIds());
    document.DuplicateQuestion(2);
    document.AddQuestion(1);
    document.SetQuestionCells(0, {{QuestionField::Id, std::int64_t{77}}}, "id");
    EXPECT_EQ(list.Ids(), list.DocumentIds());
    // The mirror is checked after each single undo and redo, not only at the ends.
    while (document.UndoStack().canUndo()) {
        document.UndoStack().undo();
        EXPECT_EQ(list.Ids(), list.DocumentIds());
    }
    while (document.UndoStack().canRedo()) {
        document.UndoStack().redo();
        EXPECT_EQ(list.Ids(), list.DocumentIds());
    }
    // ResetToNew must send QuestionsReset, so the mirror refills to the empty new bank.
    document.ResetToNew("km1");
    EXPECT_EQ(list.Ids(), list.DocumentIds());
}

}  // namespace
}  // namespace mx::editor::test
