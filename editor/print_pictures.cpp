#include "print_pictures.h"

#include <QByteArray>

#include <algorithm>
#include <filesystem>

#include "core/picture_path.h"
#include "toolkit/picture_decode.h"

namespace mx::editor {
namespace {

// Enough for every picture of a bank of the usual size, shrunk to print size; beyond it the
// least recently printed ones are decoded again when next needed, so memory stays flat
// over a long job.
constexpr std::size_t kCacheBytes = std::size_t{48} << 20;

// More dots per inch than this add nothing a printed picture shows, only bytes to the PDF.
constexpr double kPictureDpi = 300;

std::size_t BytesOf(const QImage& image) {
    return static_cast<std::size_t>(std::max<qsizetype>(image.sizeInBytes(), 0));
}

}  // namespace

PrintPictures::PrintPictures(const std::string& bank_path) {
    if (!bank_path.empty())
        folder_ = std::filesystem::absolute(bank_path).parent_path().string();
}

PrintPicture PrintPictures::Get(const std::string& stored_name, double dpi, QSizeF room) {
    if (stored_name.empty())
        return {};
    const std::string key = stored_name + '\n' + std::to_string(qRound(room.width())) + 'x' +
                            std::to_string(qRound(room.height())) + '@' +
                            std::to_string(qRound(dpi));
    if (const auto found = cache_.find(key); found != cache_.end()) {
        ages_.splice(ages_.begin(), ages_, found->second.age);
        return found->second.picture;
    }
    PrintPicture picture;
    picture.state = PictureState::Missing;
    const std::string bytes =
        folder_.empty() ? std::string() : ReadPictureBytes(folder_, stored_name);
    if (!bytes.empty()) {
        tk::Picture decoded;
        if (!tk::DecodePicture(QByteArray::fromStdString(bytes), &decoded, nullptr)) {
            picture.state = PictureState::Undecodable;
        } else {
            QImage image = decoded.frames.front().image;
            QSizeF size = QSizeF(image.size()) * (dpi / 96.0);
            if (size.width() > room.width() || size.height() > room.height())
                size = size.scaled(room, Qt::KeepAspectRatio);
            const QSize dots((std::max)(1, qRound(size.width() / dpi * kPictureDpi)),
                             (std::max)(1, qRound(size.height() / dpi * kPictureDpi)));
            if (dots.width() < image.width())
                image = image.scaled(dots, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            picture.state = PictureState::Shown;
            picture.image = image;
            picture.size = size;
        }
    }
    ages_.push_front(key);
    cache_.emplace(key, Entry{picture, ages_.begin()});
    cached_bytes_ += BytesOf(picture.image);
    while (cached_bytes_ > kCacheBytes && ages_.size() > 1) {
        const auto oldest = cache_.find(ages_.back());
        cached_bytes_ -= BytesOf(oldest->second.picture.image);
        cache_.erase(oldest);
        ages_.pop_back();
    }
    return picture;
}

}  // namespace mx::editor
