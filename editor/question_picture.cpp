/*
 * Resolves the picture named by a question inside the bank's picture folder and decodes it with
 * the exam's own checks, so the form can say why the exam would show nothing. Picture files the
 * user picks are copied into that folder. A file already there keeps its relative name, an
 * identical copy is reused, and a clashing name gets a numbered suffix.
 */
#include "question_picture.h"

#include <QCoreApplication>
#include <QFile>

#include <fstream>
#include <system_error>

#include "core/picture_limits.h"
#include "picture_files.h"
#include "toolkit/picture_decode.h"

namespace mx::editor {
namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("mx::editor::QuestionPicture", text);
}

// Sizes are compared first, and an error from either size call counts as different. Then 64 KiB
// blocks are compared, and both streams must end together.
bool SameBytes(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code error;
    if (std::filesystem::file_size(a, error) != std::filesystem::file_size(b, error) || error)
        return false;
    std::ifstream first(a, std::ios::binary), second(b, std::ios::binary);
    char x[65536], y[65536];
    while (first && second) {
        first.read(x, sizeof x);
        second.read(y, sizeof y);
        if (first.gcount() != second.gcount() || !std::equal(x, x + first.gcount(), y))
            return false;
    }
    return first.eof() && second.eof();
}

// `path` inside `folder`, as a relative path with "/" between parts; "" when it is not.
std::string InsideFolder(const std::filesystem::path& folder, const std::filesystem::path& path) {
    // weakly_canonical resolves "." , ".." and links, so a path that only looks inside cannot
    // pass. With folder /b/pics, /b/pics/a/x.png gives "a/x.png" and /b/x.png gives "".
    std::error_code error;
    const auto canonical_folder = std::filesystem::weakly_canonical(folder, error);
    const auto canonical_path = std::filesystem::weakly_canonical(path, error);
    if (error)
        return {};
    const auto relative = canonical_path.lexically_relative(canonical_folder);
    if (relative.empty() || *relative.begin() == "..")
        return {};
    return relative.generic_string();
}

}  // namespace

// A bank never saved has no path and so no picture folder; otherwise the folder is chosen from the
// bank's own directory.
std::filesystem::path PictureFolderOf(const std::string& bank_path) {
    if (bank_path.empty())
        return {};
    return tools::ChoosePictureFolder(std::filesystem::path(bank_path).parent_path()).folder;
}

QImage LoadQuestionPicture(const std::filesystem::path& folder, const std::string& name,
                           QString& why) {
    // No name means no picture, and `why` is left as it was. The checks then run in order: folder
    // known, name inside it, file present.
    if (name.empty())
        return {};
    if (folder.empty()) {
        why = Tr(
            QT_TRANSLATE_NOOP("mx::editor::QuestionPicture", "Save the bank to see its pictures."));
        return {};
    }
    const tools::PictureLookup lookup = tools::FindPicture(folder, name);
    if (lookup.status == tools::PictureStatus::Outside) {
        why = Tr(
            QT_TRANSLATE_NOOP("mx::editor::QuestionPicture",
                              "The name leads out of the picture folder: the exam shows nothing."));
        return {};
    }
    if (lookup.status != tools::PictureStatus::Found) {
        why = Tr(QT_TRANSLATE_NOOP("mx::editor::QuestionPicture",
                                   "No such file in the picture folder: the exam shows nothing."));
        return {};
    }
    return DecodePictureFile(lookup.path, why);
}

QImage DecodePictureFile(const std::filesystem::path& path, QString& why) {
    // Sizes are checked before the file is read, so a file over the limit is never loaded whole.
    const std::optional<PictureFileCheck> check = CheckPictureFile(path.string());
    if (!check) {
        why = Tr(QT_TRANSLATE_NOOP("mx::editor::QuestionPicture", "The picture cannot be read."));
        return {};
    }
    if (check->refusal == PictureRefusal::kFileTooLarge) {
        why = Tr(QT_TRANSLATE_NOOP("mx::editor::QuestionPicture",
                                   "The file is larger than 32 MiB: the exam shows nothing."));
        return {};
    }
    if (check->refusal == PictureRefusal::kImageTooLarge) {
        why = Tr(QT_TRANSLATE_NOOP("mx::editor::QuestionPicture",
                                   "The picture is larger than the exam shows: nothing is shown."));
        return {};
    }
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::ReadOnly)) {
        why = Tr(QT_TRANSLATE_NOOP("mx::editor::QuestionPicture", "The picture cannot be read."));
        return {};
    }
    // The exam window's own decoders, with its limits and its checks for cut-off files, so
    // that the form shows a picture exactly when the exam would (an animation by its first
    // frame).
    tk::Picture picture;
    tk::PictureFailure failure;
    if (!tk::DecodePicture(file.readAll(), &picture, &failure)) {
        switch (failure.code) {
            case tk::PictureError::kUnknownFormat:
                why = Tr(QT_TRANSLATE_NOOP(
                    "mx::editor::QuestionPicture",
                    "Not a picture the exam shows (JPEG, BMP, GIF, icon, cursor or PCX)."));
                break;
            case tk::PictureError::kTooLarge:
                why = Tr(QT_TRANSLATE_NOOP(
                    "mx::editor::QuestionPicture",
                    "The picture is larger than the exam shows: nothing is shown."));
                break;
            default:
                why = Tr(QT_TRANSLATE_NOOP("mx::editor::QuestionPicture",
                                           "The picture is damaged: the exam shows nothing."));
                break;
        }
        return {};
    }
    return picture.frames.front().image;
}

bool CopyPictureInto(const std::filesystem::path& folder, const std::filesystem::path& source,
                     std::string& stored_name, QString& error) {
    // A file already inside the folder is named by its relative path and not copied.
    if (std::string inside = InsideFolder(folder, source); !inside.empty()) {
        stored_name = inside;
        return true;
    }
    std::error_code failure;
    std::filesystem::create_directories(folder, failure);
    if (failure) {
        error = Tr(QT_TRANSLATE_NOOP("mx::editor::QuestionPicture",
                                     "The picture folder cannot be made: %1"))
                    .arg(QString::fromStdString(failure.message()));
        return false;
    }
    const std::string stem = source.stem().string();
    const std::string extension = source.extension().string();
    // The first try keeps the file's own name. Then "stem (2).ext", "stem (3).ext" and so on are
    // tried: photo.jpg clashing with different bytes becomes "photo (2).jpg".
    for (int n = 1;; ++n) {
        const std::string name =
            n == 1 ? source.filename().string() : stem + " (" + std::to_string(n) + ")" + extension;
        const std::filesystem::path target = folder / name;
        if (std::filesystem::exists(target, failure)) {
            // An existing file with the same bytes is reused instead of stored twice.
            if (SameBytes(source, target)) {
                stored_name = name;
                return true;
            }
            continue;
        }
        if (!std::filesystem::copy_file(source, target, failure)) {
            error = Tr(QT_TRANSLATE_NOOP("mx::editor::QuestionPicture",
                                         "The picture cannot be copied: %1"))
                        .arg(QString::fromStdString(failure.message()));
            return false;
        }
        stored_name = name;
        return true;
    }
}

}  // namespace mx::editor
