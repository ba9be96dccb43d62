#pragma once
// Questions' pictures for printing: found in the bank's picture folder and decoded as the
// exam window finds and decodes them, made no larger than print needs, and kept for the
// next paper that shows the same question, so that the PDF holds each picture once.
#include <QImage>
#include <QSizeF>

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>

namespace mx::editor {

enum class PictureState {
    None,        // the question names no picture
    Shown,       // found and decoded
    Missing,     // no such file, or one larger than the exam window shows
    Undecodable  // found, but its bytes are no picture the window shows
};

struct PrintPicture {
    PictureState state = PictureState::None;
    QImage image;  // Shown only: the picture at the size it is drawn, at most 300 dpi
    QSizeF size;   // Shown only: the size it is drawn at, in device units
};

class PrintPictures {
  public:
    // `bank_path` is the bank file; its folder holds `picture` ("" for a bank never saved:
    // then every named picture is missing).
    explicit PrintPictures(const std::string& bank_path);

    // The picture as drawn on a device of `dpi` dots per inch: as large as the exam window
    // shows it (a screen pixel per 1/96 inch), shrunk to fit in `room` keeping its shape.
    PrintPicture Get(const std::string& stored_name, double dpi, QSizeF room);

  private:
    struct Entry {
        PrintPicture picture;
        std::list<std::string>::iterator age;
    };
    std::string folder_;
    std::unordered_map<std::string, Entry> cache_;
    std::list<std::string> ages_;  // most recently used first
    std::size_t cached_bytes_ = 0;
};

}  // namespace mx::editor
