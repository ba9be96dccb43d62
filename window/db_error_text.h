#pragma once
// The exam window's wording of what the database layer could not do, in Chinese, as the
// message boxes show it. The bank tool words the same errors in the user's language.
#include <string>

#include "db/db_error.h"

namespace mx {

// The sentence the program shows for `error`. For an open failure it names the file:
// "无法打开数据库文件“x”：…"; while reading, "数据库文件“x”：…"; a SQL error says where in the
// statement: "第 12 个字符处错误：找不到列 idx".
std::string ChineseText(const db::DbError& error);
// The fault of a SELECT alone, without the file: "第 12 个字符处错误：找不到列 idx".
std::string ChineseSqlText(const db::DbError& error);
// The reason of an open failure alone, without the file: "文件不存在".
std::string ChineseReason(const db::DbError& error);

// The text of the box shown when the record set cannot open `sql`: ChineseText, with the
// statement under it when it did not compile.
std::string ErrorBoxText(const db::DbError& error, const std::string& sql);

}  // namespace mx
