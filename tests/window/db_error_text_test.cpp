// The window's wording of the database layer's errors: the sentence depends on the code and
// on where it was met (opening the bank, reading it, compiling a SELECT).
#include <gtest/gtest.h>

#include <string>

#include "window/db_error_text.h"

namespace mx::db {
namespace {

// One table row: name labels the row through SCOPED_TRACE and chinese is the exact sentence
// ChineseText must return.
struct WordingCase {
    const char* name;
    DbError error;
    const char* chinese;
};

// Every error carries the file "/tmp/data.mdb", which the expected sentences quote; the SQL rows
// pass "" as the table so that a column can be given.
DbError Error(DbErrc code, DbStage stage, std::string table = {}, std::string column = {}) {
    DbError error;
    error.code = code;
    error.stage = stage;
    error.file = "/tmp/data.mdb";
    error.table = std::move(table);
    error.column = std::move(column);
    return error;
}

// At, AtRow and Stalled take the error by value and return it with one more field set, so they
// wrap Error: AtRow(Error(DataDamaged, Read, "shiti", "title"), 17) gives the sentence naming row
// 17 and column title.
DbError At(DbError error, int position) {
    error.position = position;
    return error;
}

DbError AtRow(DbError error, std::int64_t row) {
    error.row = row;
    return error;
}

DbError Stalled(DbError error, int seconds) {
    error.seconds = seconds;
    return error;
}

// The same code is worded differently by stage: Changed, ReadLoops, WorkerKilled and WorkerStalled
// each appear at Open and at Read, and only the Open sentences begin with the cannot-open prefix.
TEST(DbErrorWording, EachCodeInTheWindowsWords) {
    const WordingCase cases[] = {
        {"OpenDefinitionDamaged", Error(DbErrc::DefinitionDamaged, DbStage::Open, "shiti"),
         "无法打开数据库文件“/tmp/data.mdb”：不是有效的题库文件（表“shiti”的定义已损坏）"},
        {"OpenContentDamaged", Error(DbErrc::ContentDamaged, DbStage::Open),
         "无法打开数据库文件“/tmp/data.mdb”：不是有效的题库文件（文件内容已损坏）"},
        {"OpenCatalog", Error(DbErrc::CatalogUnreadable, DbStage::Open),
         "无法打开数据库文件“/tmp/data.mdb”：不是有效的题库文件（无法读取数据库的目录表）"},
        {"OpenChanged", Error(DbErrc::Changed, DbStage::Open),
         "无法打开数据库文件“/tmp/data.mdb”：文件在打开后被其他程序改动过，请重新打开题库"},
        {"ReadChanged", Error(DbErrc::Changed, DbStage::Read),
         "数据库文件“/tmp/data.mdb”：文件在打开后被其他程序改动过，请重新打开题库"},
        {"ReadDataDamagedAtARow",
         AtRow(Error(DbErrc::DataDamaged, DbStage::Read, "shiti", "title"), 17),
         "数据库文件“/tmp/data.mdb”：表“shiti”的数据已损坏（第 17 行的“title”列）"},
        {"ReadDataDamaged", Error(DbErrc::DataDamaged, DbStage::Read, "shiti"),
         "数据库文件“/tmp/data.mdb”：表“shiti”的数据已损坏"},
        {"ReadPagesRepeated", Error(DbErrc::PagesRepeated, DbStage::Read, "shiti"),
         "数据库文件“/tmp/data.mdb”：表“shiti”的数据已损坏（数据页重复出现）"},
        {"ReadTooManyRows", Error(DbErrc::TooManyRows, DbStage::Read, "shiti"),
         "数据库文件“/tmp/data.mdb”：表“shiti”的数据已损坏（行数超出文件所能容纳的行数）"},
        {"ReadTableMissing", Error(DbErrc::TableMissing, DbStage::Read, "shiti"),
         "数据库文件“/tmp/data.mdb”：找不到表“shiti”"},
        {"ReadScanFailed", Error(DbErrc::ScanFailed, DbStage::Read, "shiti"),
         "数据库文件“/tmp/data.mdb”：读表 shiti 失败"},
        {"WorkerLoopedWhileReading", Error(DbErrc::ReadLoops, DbStage::Open),
         "无法打开数据库文件“/tmp/data.mdb”：不是有效的题库文件（读取时陷入死循环，文件已损坏）"},
        {"WorkerLoopedWhileReadingRows", Error(DbErrc::ReadLoops, DbStage::Read),
         "数据库文件“/tmp/data.mdb”：读取时陷入死循环，文件已损坏"},
        {"WorkerKilledWhileOpening", Error(DbErrc::WorkerKilled, DbStage::Open),
         "无法打开数据库文件“/tmp/"
         "data.mdb”：读取题库的辅助程序被其他程序终止（可能是系统内存不足），"
         "请重试"},
        {"WorkerKilledWhileReading", Error(DbErrc::WorkerKilled, DbStage::Read),
         "数据库文件“/tmp/"
         "data.mdb”：读取题库的辅助程序被其他程序终止（可能是系统内存不足），请重试"},
        {"WorkerStalledWhileOpening", Stalled(Error(DbErrc::WorkerStalled, DbStage::Open), 20),
         "无法打开数据库文件“/tmp/data.mdb”：读取题库已有 20 "
         "秒没有进展（文件所在的文件夹可能没有响应），"
         "已停止读取"},
        {"WorkerStalledWhileReading", Stalled(Error(DbErrc::WorkerStalled, DbStage::Read), 20),
         "数据库文件“/tmp/data.mdb”：读取题库已有 20 秒没有进展（文件所在的文件夹可能没有响应），"
         "已停止读取"},
        {"QueryNameErrorPointsIntoTheSql",
         At(Error(DbErrc::SqlNoSuchColumn, DbStage::Read, "", "idx"), 12),
         "第 12 个字符处错误：找不到列 idx（数据库文件“/tmp/data.mdb”）"},
        {"QueryTypeMismatch", At(Error(DbErrc::SqlNotNumber, DbStage::Read, "", "type"), 40),
         "第 40 个字符处类型不匹配：列 type 的值不是数字（数据库文件“/tmp/data.mdb”）"},
        {"QueryEmpty", Error(DbErrc::SqlEmpty, DbStage::Read),
         "数据库文件“/tmp/data.mdb”：错误：查询为空"},
        {"CompileSyntax", At(Error(DbErrc::SqlExpectedTable, DbStage::Compile), 14),
         "SQL 语句有误，第 14 个字符处语法错误：应为表名"},
        {"NotConnected", Error(DbErrc::NotConnected, DbStage::Read), "数据库连接没有打开"},
        {"NotBound", Error(DbErrc::NotBound, DbStage::Read), "记录集没有绑定数据库连接"},
    };
    // EXPECT rather than ASSERT, so every mismatching row is reported, each under its own name.
    for (const WordingCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChineseText(c.error), c.chinese);
    }
    // BadOpenMode is built directly rather than through Error, so no file is set, and the mode
    // number 2 is carried into the sentence.
    DbError mode;
    mode.code = DbErrc::BadOpenMode;
    mode.mode = 2;
    EXPECT_EQ(ChineseText(mode), "不支持的打开方式 2：只能执行 SQL 语句");
}

}  // namespace
}  // namespace mx::db
