#include "db_error_text.h"

#include <cstring>

#include "tool_locale.h"

namespace mx::tools {

using db::DbErrc;

namespace {

// The sentence for `code`, with {file}, {program} and {system} to fill in.
const char* Sentence(const db::DbError& error) {
    switch (error.code) {
        case DbErrc::None:
            return "";
        case DbErrc::Missing:
            return Translate("cannot open {file}: no such file");
        case DbErrc::Inaccessible:
            return Translate("cannot open {file}: cannot reach the file ({system})");
        case DbErrc::IsFolder:
            return Translate("cannot open {file}: it is a folder, not a file");
        case DbErrc::NotRegularFile:
            return Translate("cannot open {file}: not a regular file");
        case DbErrc::NoReadPermission:
            return Translate("cannot open {file}: no permission to read it");
        case DbErrc::Unreadable:
            return Translate("cannot open {file}: cannot read the file ({system})");
        case DbErrc::ReadFailed:
            return Translate("cannot open {file}: reading failed ({system})");
        case DbErrc::TooLarge:
            return Translate("cannot open {file}: larger than 2 GB, not a question bank");
        case DbErrc::Empty:
            return Translate("cannot open {file}: the file is empty");
        case DbErrc::BeingChanged:
            return Translate("cannot open {file}: another program is changing it, try again later");
        case DbErrc::Changed:
            return Translate(
                "cannot open {file}: another program changed it after it was opened; open "
                "it again");
        case DbErrc::HelperMissing:
            return Translate(
                "cannot open {file}: the helper that reads banks, {program}, is "
                "missing");
        case DbErrc::HelperFailed:
            return error.system == 0
                       ? Translate(
                             "cannot open {file}: the helper that reads banks could not "
                             "be started")
                       : Translate(
                             "cannot open {file}: the helper that reads banks could not "
                             "be started ({system})");
        case DbErrc::TooShort:
            return Translate(
                "cannot open {file}: not a question bank (too short for an Access database)");
        case DbErrc::NotAccess:
            return Translate("cannot open {file}: not a question bank (not an Access database)");
        case DbErrc::UnknownVersion:
            return Translate(
                "cannot open {file}: not a question bank (an Access version not known)");
        case DbErrc::Truncated:
            return Translate("cannot open {file}: not a question bank (the file is cut short)");
        case DbErrc::ReadLoops:
            return Translate(
                "cannot open {file}: not a question bank (reading it loops: it is damaged)");
        case DbErrc::ReadCrashes:
            return Translate(
                "cannot open {file}: not a question bank (reading it failed: it is damaged)");
        case DbErrc::Damaged:
            return Translate(
                "cannot open {file}: not a question bank (its contents are "
                "damaged)");
    }
    return "";
}

}  // namespace

std::string DbErrorText(const db::DbError& error) {
    return Fill(Sentence(error),
                {{"file", error.file},
                 {"program", error.program},
                 {"system", error.system != 0 ? std::strerror(error.system) : ""}});
}

}  // namespace mx::tools
