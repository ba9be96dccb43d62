/*
 * Checks each question's picture entry against the picture folder, when one is given. In order, it
 * checks whether the name leads outside the folder, whether a file is found, whether its leading
 * bytes show a format the program displays, and whether its size passes CheckPictureSize. A name
 * that only finds its file through the program's lenient lookup gets notes, not problems. Folders
 * that differ from the picture folder only in case are noted once, on the first row with a
 * picture, guarded by picture_folders_noted.
 */
#include "bank_lint_state.h"

#include <algorithm>
#include <cstdio>

#include "tool_locale.h"

namespace mx::tools {

using lint::RowPlace;

// The ways a Windows bank's name finds its file that only the program's lookup allows
// (core/picture_path.h): the picture shows, but other programs would not find the file.
void BankLinter::State::NoteLeniency(const RowPlace& where, const std::string& name,
                                     const PictureLookup& lookup) {
    const std::string file = lookup.text;
    // leniency is a bit set, so one lookup can raise several notes, such as for a name that
    // differs in case and also ends in dots.
    if (lookup.leniency & kPictureOtherCase) {
        Add("shiti", where,
            Fill(Translate("the picture \"{picture}\" matches \"{file}\" only when letter case "
                           "is ignored (the program accepts that)"),
                 {{"picture", name}, {"file", file}}),
            Translate("rename the file or the entry so that they match exactly"),
            FindingLevel::Note);
    }
    if (lookup.leniency & kPictureTrailingDots) {
        Add("shiti", where,
            Fill(Translate("the picture \"{picture}\" matches \"{file}\" only when the dots "
                           "and blanks at the end of a name are dropped, as Windows does (the "
                           "program accepts that)"),
                 {{"picture", name}, {"file", file}}),
            Translate("remove the dots and blanks at the end of the name in the bank"),
            FindingLevel::Note);
    }
    if (lookup.leniency & kPictureGbkName) {
        Add("shiti", where,
            Fill(Translate("the picture \"{picture}\" is the file \"{file}\", whose name is "
                           "stored in the GBK encoding, as zip files made on Windows store "
                           "names (the program accepts that, but other programs show the "
                           "name garbled)"),
                 {{"picture", name}, {"file", file}}),
            Fill(Translate("rename the folder's files to UTF-8 names with the command "
                           "convmv -f gbk -t utf8 -r --notest {folder} (Debian package "
                           "convmv; without --notest it only lists what it would rename)"),
                 {{"folder", ShellWord(options.picture_folder->string())}}),
            FindingLevel::Note);
    }
}

void BankLinter::State::CheckPicture(const RowPlace& where, const std::string& name) {
    // An empty entry means no picture; without a folder nothing is checked, not even the folder
    // note.
    if (name.empty() || !options.picture_folder)
        return;
    const std::string folder = options.picture_folder->string();
    // The flag is set before the loop, so the note is given at most once per linter, even when the
    // list is empty.
    if (!picture_folders_noted) {
        picture_folders_noted = true;
        for (const std::filesystem::path& other : options.other_picture_folders) {
            Add("shiti", "",
                Fill(Translate("the folders {folder} and {other} differ only in letter case; "
                               "the program takes pictures from {folder} alone"),
                     {{"folder", folder}, {"other", other.string()}}),
                Translate("move the pictures into one of them and remove the other"),
                FindingLevel::Note);
        }
    }
    const PictureLookup lookup = FindPicture(*options.picture_folder, name);
    switch (lookup.status) {
        case PictureStatus::Outside:
            Add("shiti", where,
                Fill(Translate("the picture \"{picture}\" leads outside the picture folder"),
                     {{"picture", name}}),
                Fill(Translate("put the file in {folder} and give its name relative to that "
                               "folder"),
                     {{"folder", folder}}));
            // Outside and Missing end here: there is no file to read, so no leniency notes or
            // content checks follow.
            return;
        case PictureStatus::Missing:
            Add("shiti", where,
                Fill(Translate("the picture \"{picture}\" is not in {folder}"),
                     {{"picture", name}, {"folder", folder}}),
                Translate("add the file or correct the name"));
            return;
        case PictureStatus::Found:
            break;
    }
    NoteLeniency(where, name, lookup);
    // Asks for 16 leading bytes; head is tested for a picture format, and check goes to the size
    // check.
    const PictureFileFacts facts = ReadPictureFacts(lookup.path, 16);
    const std::string& bytes = facts.head;
    // An empty head covers both a zero-length file and an unreadable one, which are not told
    // apart.
    if (bytes.empty()) {
        Add("shiti", where,
            Fill(Translate("the picture \"{picture}\" is empty or unreadable"),
                 {{"picture", name}}),
            Translate("replace it with a JPEG, BMP or GIF picture"));
    } else if (!ShowsAsPicture(bytes)) {
        std::string start;
        // At most four bytes are shown, each as two uppercase hex digits and a space, so the byte
        // 0x0A becomes "0A ".
        for (std::size_t i = 0; i < std::min<std::size_t>(4, bytes.size()); ++i) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%02X ", static_cast<unsigned char>(bytes[i]));
            start += hex;
        }
        // bytes is non-empty on this branch, so the loop ran at least once and there is a trailing
        // space to drop.
        start.pop_back();
        Add("shiti", where,
            Fill(Translate("the picture \"{picture}\" starts with the bytes {bytes}, which is not "
                           "JPEG, BMP, GIF, icon, cursor or 8-/1-bit PCX"),
                 {{"picture", name}, {"bytes", start}}),
            Translate("convert it to JPEG, BMP or GIF"));
    } else if (const PictureSizeProblem size = CheckPictureSize(name, facts.check);
               !size.what.empty()) {
        Add("shiti", where, size.what, size.fix);
    }
}

}  // namespace mx::tools
