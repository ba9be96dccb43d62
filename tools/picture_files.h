#pragma once
// Finding a question's picture the way the exam program does, and telling whether
// its bytes are a picture the picture box shows.
#include <filesystem>
#include <string>
#include <string_view>

namespace mx::tools {

enum class PictureFormat { None, Jpeg, Bmp, Icon, Cursor, Gif, Pcx };

// By the leading bytes only, whatever the file's name: JPEG FF D8, BMP "BM",
// icon 00 00 01 00, cursor 00 00 02 00, GIF87a/GIF89a, PCX 0A with 8 or 1 bits.
PictureFormat RecognisePicture(std::string_view bytes);
const char* PictureFormatName(PictureFormat format);

enum class PictureStatus {
    Found,           // the name matches a file exactly
    FoundOtherCase,  // only a file whose name differs in letter case matches
    Missing,
    Outside,  // the name leads out of the picture folder (absolute, or via "..")
};

struct PictureLookup {
    PictureStatus status = PictureStatus::Missing;
    std::filesystem::path path;  // the file found
};

// `name` as stored in the bank; backslashes and slashes both separate folders.
PictureLookup FindPicture(const std::filesystem::path& folder, std::string_view name);

}  // namespace mx::tools
