#pragma once
// Why a bank file could not be opened: a code and what it is about, never a finished
// sentence. Each front end words it: the window in Chinese (ChineseText), the bank tool
// in the user's language.
#include <cstdint>
#include <string>

namespace mx::db {

enum class DbErrc : std::uint8_t {
    None,
    // The file cannot be opened at all.
    Missing,           // no such file
    Inaccessible,      // stat failed (`system`)
    IsFolder,          // a folder, not a file
    NotRegularFile,    // a device, pipe or the like
    NoReadPermission,  // open refused with EACCES
    Unreadable,        // open failed otherwise (`system`)
    ReadFailed,        // reading its first bytes failed (`system`)
    TooLarge,          // over 2 GB, more than a Jet file can hold
    Empty,             // zero bytes
    BeingChanged,      // another program changed it while it was being checked
    Changed,           // changed since it was checked: it cannot be read any more
    HelperMissing,     // the worker program (`program`) is not there
    HelperFailed,      // the worker could not be started (`program`, `system` if known)
    // The file opens, but is not a question bank the program can read.
    TooShort,        // shorter than a Jet header
    NotAccess,       // no Jet/ACE signature
    UnknownVersion,  // a signature of a version not known
    Truncated,       // its pages name pages it does not have
    ReadLoops,       // the worker ran out of time on it
    ReadCrashes,     // the worker ended while reading it
    Damaged,         // the worker's own reason, in `detail` (Chinese)
};

struct DbError {
    DbErrc code = DbErrc::None;
    std::string file;     // the bank's path as given
    int system = 0;       // errno, when the system said why
    std::string program;  // the worker executable, for HelperMissing/HelperFailed
    std::string detail;   // for Damaged
};

// Whether the code says the file opened but is no question bank.
bool IsNotABank(DbErrc code);

// The sentence the program shows for `error`, naming the file: "无法打开数据库文件“x”：…".
std::string ChineseText(const DbError& error);
// The reason alone, without the file: "文件不存在".
std::string ChineseReason(const DbError& error);

}  // namespace mx::db
