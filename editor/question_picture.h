#pragma once
// A question's picture in the editor: found in the bank's picture folder as the exam finds
// it, shown under the exam's size limits, and chosen files copied (never moved) into that
// folder.
#include <QImage>
#include <QString>

#include <filesystem>
#include <string>

namespace mx::editor {

// The picture folder of the bank at `bank_path` as the exam chooses it; empty for a new,
// never saved bank.
std::filesystem::path PictureFolderOf(const std::string& bank_path);

// The picture the exam would show for the stored name, or a null image with `why` (in the
// window's language) when it shows none.
QImage LoadQuestionPicture(const std::filesystem::path& folder, const std::string& name,
                           QString& why);

// The first frame of the picture file at `path`, read only in the formats the exam shows
// (told by the leading bytes, never by the name) and only within its limits of file size,
// sides and pixels.
QImage DecodePictureFile(const std::filesystem::path& path, QString& why);

// Copies `source` into `folder` (made when missing) and gives the name the bank stores for
// it. A file already inside the folder is named where it is; a file of the same name and
// the same bytes is taken as it is; otherwise a taken name gets " (2)", " (3)", ... before
// its extension. False with `error` when the copy fails; the source is never touched.
bool CopyPictureInto(const std::filesystem::path& folder, const std::filesystem::path& source,
                     std::string& stored_name, QString& error);

}  // namespace mx::editor
