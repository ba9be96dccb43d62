#pragma once
// Finding a question's picture the way the exam program does, and telling whether
// its bytes are a picture the picture box shows.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/picture_limits.h"
#include "core/picture_path.h"

namespace mx::tools {

// Whether the picture box shows a file that starts with these bytes, as far as they
// tell: any format ImageFormatOf names, but of PCX only 8- and 1-bit pictures.
bool ShowsAsPicture(std::string_view leading_bytes);

enum class PictureStatus {
    Found,
    Missing,
    Outside,  // the name leads out of the picture folder (absolute, or via "..")
};

struct PictureLookup {
    PictureStatus status = PictureStatus::Missing;
    std::filesystem::path path;  // the file found
    std::string text;            // its path inside the folder, as text (GBK names read)
    // How the name differs from the file's (PictureLeniency bits of core/picture_path.h):
    // the program accepts each, but a check notes them.
    unsigned leniency = 0;
};

// The picture folder beside a bank in `directory`, as the exam program chooses it (the
// folder picture, or one whose name differs only in letter case: core/picture_path.h), or
// directory/picture when there is none; `others` are the folders it leaves out.
struct PictureFolderChoice {
    std::filesystem::path folder;
    std::vector<std::filesystem::path> others;
};
PictureFolderChoice ChoosePictureFolder(const std::filesystem::path& directory);

// `name` as stored in the bank; backslashes and slashes both separate folders. The exam
// program's own lookup, so that check finds exactly the file the program shows.
PictureLookup FindPicture(const std::filesystem::path& folder, std::string_view name);

// `path` as one word of a POSIX shell command, quoted only when it needs it, so that a
// command in a fix can be pasted as it is.
std::string ShellWord(std::string_view path);

// Why the program shows nothing for the picture file at `path` because of its size on disk
// or the size its header declares, by the program's own rule (core/picture_limits.h), and
// how to mend it, in the user's language; both empty when its size keeps nothing from being
// shown. `picture` names the file in the sentence, as the bank spells it.
struct PictureSizeProblem {
    std::string what;  // "the picture "a.jpg" is 104857600 bytes, ..."
    std::string fix;
};
PictureSizeProblem CheckPictureSize(const std::string& picture,
                                    const std::optional<PictureFileCheck>& check);

// What check reads of a picture file, from one opening of it (a bank may name tens of
// thousands): its first `head_size` bytes (fewer when it is shorter; none when it cannot
// be read), and what its size and header tell (nothing when it cannot be read).
struct PictureFileFacts {
    std::string head;
    std::optional<PictureFileCheck> check;
};
PictureFileFacts ReadPictureFacts(const std::filesystem::path& path, std::size_t head_size);

}  // namespace mx::tools
