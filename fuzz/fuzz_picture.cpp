// Picture bytes sniffed and decoded as the picture box does, plus the PCX reader, the
// completeness checks and the header-size reader on every input whatever its signature: errors are
// fine, crashes, hangs and runaway allocations are not.
#include <QByteArray>
#include <QtGlobal>
#include <cstddef>
#include <cstdint>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "core/picture_limits.h"

#include "toolkit/pcx_decoder.h"
#include "toolkit/picture_decode.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    // Qt's readers warn about every corrupt file; the fuzzer makes millions of them.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A deep copy, so that a read past the end lands beyond an exact-size heap block.
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    mx::tk::Picture picture;
    mx::tk::PictureFailure failure;
    if (mx::tk::DecodePicture(bytes, &picture, &failure)) {
        if (picture.frames.empty()) {
            __builtin_trap();  // success promises at least one frame
        }
        for (const mx::tk::PictureFrame& frame : picture.frames) {
            if (frame.image.isNull() || frame.delay_ms < 0) {
                __builtin_trap();
            }
        }
    }
    mx::tk::JpegIsComplete(bytes);
    mx::tk::BmpIsComplete(bytes);
    mx::tk::GifIsComplete(bytes);

    // The header reader that judges a picture before it is read.
    std::istringstream header(std::string(reinterpret_cast<const char*>(data), size));
    static_cast<void>(mx::CheckPictureFile(header, size));

    // Every input as a PCX as well, so the reader is exercised beyond the first byte test.
    if (size > 0) {
        std::vector<std::uint8_t> pcx_bytes(data, data + size);
        pcx_bytes[0] = 0x0A;
        mx::tk::PcxImage image;
        if (mx::tk::DecodePcx(pcx_bytes, &image, nullptr)) {
            const auto pixels =
                static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
            if (image.indices.size() != pixels) {
                __builtin_trap();
            }
            for (std::uint8_t index : image.indices) {
                if (index >= image.palette.size()) {
                    __builtin_trap();
                }
            }
        }
    }
    return 0;
}
