#pragma once
// Finding and reading a question's picture in the folder `picture` beside the bank. One
// lookup serves the exam window and the bank tool's check, so that check finds exactly the
// files the window shows.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mx {

// Banks and their pictures are made on Windows and copied here. A stored name finds the
// file that Windows would open for it, as far as these differences go; each is taken only
// when no entry matches more closely (see FindPictureFile).
enum PictureLeniency : unsigned {
    kPictureOtherCase = 1u << 0,  // ASCII letter case differs, as Windows ignores it
    // The file or a folder on its way is named in GBK bytes, not UTF-8: Windows zip files
    // store Chinese names in GBK, and unzipping them here keeps those bytes.
    kPictureGbkName = 1u << 1,
    // The stored name ends a part in dots or blanks, which Windows drops from the names it
    // opens: a bank written there may say "sign1.jpg." for the file sign1.jpg.
    kPictureTrailingDots = 1u << 2,
};

struct PictureFile {
    std::string path;
    // The path inside the picture folder as text, parts joined by "/": each part's name,
    // read as GBK where it is not UTF-8, so that it can be shown.
    std::string text;
    unsigned leniency = 0;  // the PictureLeniency bits that finding it took, over all its parts
};

// The file that a stored picture name stands for inside `picture_folder`, or none. A
// backslash separates folders as a slash does. Each part of the name takes, in its folder,
// an entry of the kind it needs (a folder on the way, a regular file at the end): an entry
// whose name, read as UTF-8 (or, when it is not UTF-8, as GBK), equals the part ignoring
// ASCII letter case, or else equals the part without the dots and blanks at its end. Of
// several, the first by: the part as it is before the part trimmed, its exact spelling
// before another letter case, a UTF-8 name before a GBK one, then byte order. So an exact
// match always wins, and costs one stat; the others cost a listing of the folder once,
// kept while the folder is unchanged (core/folder_listing.h), so that a lookup in a
// folder of 30,000 files stays well under a millisecond.
// A name that is absolute, holds a drive letter or a NUL, or climbs with ".." would leave
// the folder and finds nothing; beyond an exact match, only entries the folder lists are
// taken.
std::optional<PictureFile> FindPictureFile(const std::string& picture_folder,
                                           std::string_view stored_name);
std::optional<std::string> ResolvePicturePath(const std::string& picture_folder,
                                              std::string_view stored_name);

// The folder `picture` in `program_directory`: the folder of exactly that name when there
// is one, otherwise the folder whose name differs only in ASCII letter case (a bank copied
// from Windows may bring `Picture` or `PICTURE`); when several do, the first in byte order
// of their names ("PICTURE" before "Picture"), as inside the folder. `others` are the
// folders that also match and are not used.
struct PictureFolder {
    std::optional<std::string> path;
    std::vector<std::string> others;
};
PictureFolder FindPictureFolder(const std::string& program_directory);

// The whole file's bytes; "" for an empty stored name or a missing, unreadable or
// empty file, and for a file that CheckPictureFile refuses (too large a file, or too
// large a picture declared in its header), which is then not read beyond its header.
std::string ReadPictureBytes(const std::string& program_directory, const std::string& stored_name);

}  // namespace mx
