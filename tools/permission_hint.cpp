/*
 * Builds the hint given when writing a bank file was refused. It applies only to EACCES or EPERM,
 * and only when the folder holding the file has the bank group as its group. The hint then tells
 * the user to join that group, with their own user name filled in.
 */
#include "permission_hint.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "tool_locale.h"

namespace mx::tools {

namespace {

std::string GroupName(gid_t gid) {
    const struct group* entry = getgrgid(gid);
    // An unknown gid yields "", which matches no nonempty group name.
    return entry != nullptr ? entry->gr_name : "";
}

std::string UserName() {
    const struct passwd* entry = getpwuid(geteuid());
    // Without a passwd entry the numeric user id is named instead.
    return entry != nullptr ? entry->pw_name : std::to_string(geteuid());
}

}  // namespace

std::string PermissionHint(const std::string& file, int system, const std::string& bank_group) {
    if (system != EACCES && system != EPERM)
        return "";
    const std::filesystem::path parent = std::filesystem::path(file).parent_path();
    // A bare file name such as "bank.mdb" has an empty parent, so the current folder "." is
    // checked.
    const std::string folder = parent.empty() ? "." : parent.string();
    struct stat info {};
    // A folder that cannot be read gets no hint.
    if (stat(folder.c_str(), &info) != 0 || GroupName(info.st_gid) != bank_group)
        return "";
    return Fill(Translate("the folder {folder} is for the group {group}: ask an administrator "
                          "to add you to it (adduser {user} {group}), then log in again"),
                {{"folder", folder}, {"group", bank_group}, {"user", UserName()}});
}

}  // namespace mx::tools
