#include "db/db_error.h"

#include <cstring>

namespace mx::db {

bool IsNotABank(DbErrc code) {
    return code >= DbErrc::TooShort;
}

namespace {

std::string SystemText(int system) {
    return std::strerror(system);
}

// The reason for a file that opened but is no question bank, as put in brackets.
std::string BankReason(const DbError& error) {
    switch (error.code) {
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
        case DbErrc::Damaged:
            return error.detail;
        default:
            return "";
    }
}

}  // namespace

std::string ChineseReason(const DbError& error) {
    if (IsNotABank(error.code))
        return "不是有效的题库文件（" + BankReason(error) + "）";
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
            return "文件在打开后被其他程序改动过，请重新打开题库";
        case DbErrc::HelperMissing:
            return "找不到读取题库的辅助程序 " + error.program;
        case DbErrc::HelperFailed:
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
    if (error.code == DbErrc::None)
        return "";
    return "无法打开数据库文件“" + error.file + "”：" + ChineseReason(error);
}

}  // namespace mx::db
