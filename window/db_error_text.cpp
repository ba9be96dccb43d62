/*
 * Builds the Chinese sentences the exam window shows for database errors. ChineseText is the entry
 * point. It words the connection, mode and cancel codes itself, sends SQL errors to ChineseSqlText
 * and read-stage faults to DamageReason, and frames everything else with ChineseReason as an open
 * failure. ErrorBoxText adds the statement under a compile failure. Several tests compare DbErrc
 * values with <= and >=, so they depend on the order of the enumerators.
 */
#include "window/db_error_text.h"

#include <cstring>

namespace mx {

using db::DbErrc;
using db::DbError;
using db::DbStage;

namespace {

// The message is copied into a std::string at once, since strerror may reuse its buffer on a later
// call.
std::string SystemText(int system) {
    return std::strerror(system);
}

// The name is put in Chinese quotation marks after 表: table "q" gives 表“q”.
std::string TableText(const DbError& error) {
    return "表“" + error.table + "”";
}

// Why the worker stopped reading when the file is not to blame.
std::string WorkerReason(const DbError& error) {
    // Any other code is worded as a stall using error.seconds; 30 gives "已有 30 秒没有进展".
    if (error.code == DbErrc::WorkerKilled)
        return "读取题库的辅助程序被其他程序终止（可能是系统内存不足），请重试";
    return "读取题库已有 " + std::to_string(error.seconds) +
           " 秒没有进展（文件所在的文件夹可能没有响应），已停止读取";
}

// What is wrong with a file that opened, or with the data read from it.
std::string DamageReason(const DbError& error) {
    // Codes that are not about damage give "", and a caller's frame around it is still printed.
    switch (error.code) {
        case DbErrc::WorkerKilled:
        case DbErrc::WorkerStalled:
            return WorkerReason(error);
        case DbErrc::TooShort:
            return "文件太短，不是 Access 数据库";
        case DbErrc::NotAccess:
            return "不是 Access 数据库";
        case DbErrc::UnknownVersion:
            return "不认识的 Access 文件版本";
        case DbErrc::Truncated:
            return "文件不完整（被截断）";
        case DbErrc::ReadLoops:
            return "读取时陷入死循环，文件已损坏";
        case DbErrc::ReadCrashes:
            return "读取时出错，文件已损坏";
        case DbErrc::CatalogUnreadable:
            return "无法读取数据库的目录表";
        case DbErrc::ContentDamaged:
            return "文件内容已损坏";
        case DbErrc::DefinitionDamaged:
            return TableText(error) + "的定义已损坏";
        case DbErrc::DataDamaged:
            // The row and column are named only for a row above 0: row 5, column "a" adds （第 5
            // 行的“a”列）.
            if (error.row > 0) {
                return TableText(error) + "的数据已损坏（第 " + std::to_string(error.row) +
                       " 行的“" + error.column + "”列）";
            }
            return TableText(error) + "的数据已损坏";
        case DbErrc::PagesRepeated:
            return TableText(error) + "的数据已损坏（数据页重复出现）";
        case DbErrc::TooManyRows:
            return TableText(error) + "的数据已损坏（行数超出文件所能容纳的行数）";
        case DbErrc::TableMissing:
            return "找不到" + TableText(error);
        case DbErrc::ScanFailed:
            // ScanFailed names the table bare, without the quotation marks TableText adds.
            return "读表 " + error.table + " 失败";
        case DbErrc::Changed:
            return "文件在打开后被其他程序改动过，请重新打开题库";
        default:
            return "";
    }
}

}  // namespace

// Starts from the generic kind 错误, which changes only for the three type mismatches and, below,
// for syntax codes. A code with no case leaves the detail empty, giving e.g. "错误：".
std::string ChineseSqlText(const DbError& error) {
    std::string kind = "错误";
    std::string detail;
    switch (error.code) {
        case DbErrc::SqlExpectedEnd:
            detail = "应为语句结尾";
            break;
        case DbErrc::SqlExpectedInteger:
            detail = "应为整数";
            break;
        case DbErrc::SqlExpectedTable:
            detail = "应为表名";
            break;
        case DbErrc::SqlExpectedColumn:
            detail = "应为列名";
            break;
        case DbErrc::SqlExpectedExpression:
            detail = "应为表达式";
            break;
        case DbErrc::SqlExpectedWord:
            detail = "应为 " + error.text;
            break;
        case DbErrc::SqlTooDeep:
            detail = "表达式嵌套过深";
            break;
        case DbErrc::SqlNumberTooLarge:
            detail = "数值超出范围";
            break;
        case DbErrc::SqlUnknownCharacter:
            detail = "无法识别的字符“" + error.text + "”";
            break;
        case DbErrc::SqlEmpty:
            detail = "查询为空";
            break;
        case DbErrc::SqlNoSuchTable:
            detail = "找不到表 " + error.table;
            break;
        case DbErrc::SqlNoSuchColumn:
            detail = "找不到列 " + error.column;
            break;
        case DbErrc::SqlUnionWidths:
            detail = "UNION ALL 各部分的列数不同（" + std::to_string(error.width) + " 与 " +
                     std::to_string(error.other_width) + "）";
            break;
        case DbErrc::SqlNotComparable:
            kind = "类型不匹配";
            detail = "列 " + error.column + " 不能与数字比较";
            break;
        case DbErrc::SqlNotNumber:
            kind = "类型不匹配";
            detail = "列 " + error.column + " 的值不是数字";
            break;
        case DbErrc::SqlNotArithmetic:
            kind = "类型不匹配";
            detail = "列 " + error.column + " 不能参与运算";
            break;
        default:
            break;
    }
    // Every code ordered at or before SqlUnknownCharacter in DbErrc is labelled 语法错误, whatever the
    // switch set. Moving a SQL code in that enumeration changes its kind.
    if (error.code <= DbErrc::SqlUnknownCharacter)
        kind = "语法错误";
    // A position of 0 or less leaves out the place, so the sentence starts with the kind.
    const std::string where =
        error.position > 0 ? "第 " + std::to_string(error.position) + " 个字符处" : "";
    return where + kind + "：" + detail;
}

std::string ChineseReason(const DbError& error) {
    // The damage codes from TooShort to ScanFailed, as DbErrc orders them, are wrapped as "not a
    // valid bank file" with the damage in parentheses. This test runs before the switch below.
    if (error.code >= DbErrc::TooShort && error.code <= DbErrc::ScanFailed)
        return "不是有效的题库文件（" + DamageReason(error) + "）";
    switch (error.code) {
        case DbErrc::None:
            return "";
        case DbErrc::Missing:
            return "文件不存在";
        case DbErrc::Inaccessible:
            return "无法访问文件（" + SystemText(error.system) + "）";
        case DbErrc::IsFolder:
            return "这是一个文件夹，不是文件";
        case DbErrc::NotRegularFile:
            return "这不是普通文件";
        case DbErrc::NoReadPermission:
            return "没有读取权限";
        case DbErrc::Unreadable:
            return "无法读取文件（" + SystemText(error.system) + "）";
        case DbErrc::ReadFailed:
            return "读取失败（" + SystemText(error.system) + "）";
        case DbErrc::TooLarge:
            return "文件超过 2 GB，不是有效的题库文件";
        case DbErrc::Empty:
            return "文件是空的";
        case DbErrc::BeingChanged:
            return "文件正被其他程序改动，请稍后再试";
        case DbErrc::Changed:
            return DamageReason(error);
        case DbErrc::WorkerKilled:
        case DbErrc::WorkerStalled:
            return WorkerReason(error);
        case DbErrc::HelperMissing:
            return "找不到读取题库的辅助程序 " + error.program;
        case DbErrc::HelperFailed:
            // There are three wordings: with no program name, only the system message; with a
            // system code of 0, only the program; otherwise both.
            if (error.program.empty())
                return "无法启动读取题库的辅助程序（" + SystemText(error.system) + "）";
            if (error.system == 0)
                return "无法启动读取题库的辅助程序 " + error.program;
            return "无法启动读取题库的辅助程序 " + error.program + "（" + SystemText(error.system) +
                   "）";
        default:
            return "";
    }
}

std::string ChineseText(const DbError& error) {
    // These codes are worded without the file's name, before the file frame below is built.
    switch (error.code) {
        case DbErrc::None:
            return "";
        case DbErrc::NotConnected:
            return "数据库连接没有打开";
        case DbErrc::NotBound:
            return "记录集没有绑定数据库连接";
        case DbErrc::BadOpenMode:
            return "不支持的打开方式 " + std::to_string(error.mode) + "：只能执行 SQL 语句";
        case DbErrc::Cancelled:
            return "已取消读取数据库文件“" + error.file + "”";
        default:
            break;
    }
    const std::string file = "数据库文件“" + error.file + "”";
    // A compile-stage SQL error is about the statement alone. At other stages the file is added,
    // after the message when there is a position to point at and before it otherwise.
    if (db::IsSqlError(error.code)) {
        if (error.stage == DbStage::Compile)
            return "SQL 语句有误，" + ChineseSqlText(error);
        // Errors in the SQL point into it; the others are about the file.
        return error.position > 0 ? ChineseSqlText(error) + "（" + file + "）"
                                  : file + "：" + ChineseSqlText(error);
    }
    // Faults met while reading name the damage directly, without the open-failure frame or the
    // "not a valid bank file" wrapper.
    if (error.stage == DbStage::Read)
        return file + "：" + DamageReason(error);
    // Everything else gets the open-failure frame; a code ChineseReason does not know leaves the
    // part after the colon empty.
    return "无法打开" + file + "：" + ChineseReason(error);
}

std::string ErrorBoxText(const DbError& error, const std::string& sql) {
    // A statement that does not compile is shown under the message, so that whoever wrote
    // it sees where.
    if (error.stage == DbStage::Compile)
        return ChineseText(error) + "\n" + sql;
    // At any stage other than Compile, `sql` is not shown.
    return ChineseText(error);
}

}  // namespace mx
