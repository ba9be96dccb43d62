#pragma once
// Decoding a picture to frames, in the format its leading bytes name.
// Only QtGui is used here (no widgets), so the fuzz target can build these sources alone.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <vector>

#include "core/image_format.h"
#include "core/picture_limits.h"

namespace mx::tk {

using PictureFormat = ImageFormat;

// Every format keeps to the side and pixel limits of core/picture_limits.h, so that a
// hostile header cannot claim gigabytes; an animation also keeps to this limit on the
// pixels of all its frames together.
inline constexpr qint64 kPictureMaxFramePixels = qint64{32} * 1024 * 1024;
// Browsers show frames asking for less than this as if they asked for 100 ms; so do we,
// which also keeps a zero delay from spinning the event loop.
inline constexpr int kPictureMinDelayMs = 20;
inline constexpr int kPictureDefaultDelayMs = 100;

struct PictureFrame {
    QImage image;
    int delay_ms = 0;  // how long the frame stays before the next one
};

struct Picture {
    PictureFormat format = PictureFormat::kNone;
    std::vector<PictureFrame> frames;  // never empty after a successful decode
    // Plays after the first: -1 without end, 0 once only.
    int loop_count = 0;
};

enum class PictureError {
    kNone = 0,
    kUnknownFormat,  // the leading bytes name no format we show
    kUnreadable,     // the decoder reported an error
    kTruncated,      // the data ends before the picture does
    kTooLarge,       // beyond the limits above
};

struct PictureFailure {
    PictureError code = PictureError::kNone;
    QString message;
};

// Decodes every frame. An error in any frame fails the whole picture, so that a
// corrupt animation shows nothing rather than stopping halfway. On failure returns
// false, fills `failure` (when given) and leaves `picture` untouched.
bool DecodePicture(const QByteArray& bytes, Picture* picture, PictureFailure* failure);

// Whether a JPEG's end-of-image marker follows its last scan. Qt draws a cut-off
// JPEG with a grey bottom and reports success, so this tells the cut-off ones apart.
bool JpegIsComplete(const QByteArray& bytes);
// Whether a GIF's blocks run whole up to the trailer byte. Qt reads a GIF cut between
// two frames as a shorter animation without complaint.
bool GifIsComplete(const QByteArray& bytes);
// Whether the data holds the whole pixel array its BMP headers describe; Qt reads a
// short BMP without complaint and leaves the missing rows blank.
bool BmpIsComplete(const QByteArray& bytes);

}  // namespace mx::tk
