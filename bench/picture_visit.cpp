// Visits to a question with a large picture, as ShowQuestion makes them: the file read by
// ReadPictureBytes and given to the exam window's picture box 图片框1, which decodes it and
// is painted; then the question left for one without a picture. Prints, per visit, the
// wall time of the visit, and the resident memory after the visit and after leaving; at the
// end the peak resident memory of the whole run.
//   QT_QPA_PLATFORM=offscreen picture_visit [MEGABYTES [bmp|jpeg]]    (default: 100 bmp)
// bmp: a 24-bit BMP whose pixel array fills the file (about 5900 x 5900 at 100 MB).
// jpeg: a 64 x 64 JPEG followed by zeros up to the size (a small picture in a large file).
// Run it under /usr/bin/time -v for the kernel's own peak figure.
#include <stdlib.h>
#include <sys/resource.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "core/picture_path.h"
#include "resident_memory.h"
#include "toolkit/toolkit.h"
#include "window/form.h"

namespace {

namespace fs = std::filesystem;

std::string Le32(std::uint32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
    return bytes;
}

void WritePicture(const fs::path& path, std::uint64_t size, bool bmp) {
    std::string head;
    if (bmp) {
        const auto side = static_cast<std::uint32_t>(std::sqrt(static_cast<double>(size) / 3.0));
        const std::uint32_t stride = (side * 3 + 3) / 4 * 4;
        size = 54 + std::uint64_t{stride} * side;
        head = "BM" + Le32(static_cast<std::uint32_t>(size)) + Le32(0) + Le32(54) + Le32(40) +
               Le32(side) + Le32(side) + std::string("\x01\x00\x18\x00", 4) + Le32(0) +
               Le32(static_cast<std::uint32_t>(size - 54)) + std::string(16, '\0');
    } else {
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(Qt::red);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG");
        head = buffer.data().toStdString();
    }
    std::ofstream out(path, std::ios::binary);
    out << head;
    // Real bytes, not a hole: the reading is part of what is measured.
    const std::string zeros(1 << 20, '\0');
    for (std::uint64_t written = head.size(); written < size;) {
        const std::uint64_t n = std::min<std::uint64_t>(zeros.size(), size - written);
        out.write(zeros.data(), static_cast<std::streamsize>(n));
        written += n;
    }
}

using mx::bench::ResidentKb;

double Mb(long kb) {
    return static_cast<double>(kb) / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::uint64_t megabytes = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 100;
    const bool bmp = argc <= 2 || std::strcmp(argv[2], "jpeg") != 0;
    int qt_argc = 1;
    mx::tk::Toolkit toolkit(qt_argc, argv);

    std::string pattern = (fs::temp_directory_path() / "mockexam-picture-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        return 1;
    const fs::path dir = pattern;
    fs::create_directories(dir / "picture");
    const std::string name = bmp ? "big.bmp" : "big.jpg";
    WritePicture(dir / "picture" / name, megabytes << 20, bmp);
    std::printf("picture: %s, %llu bytes\n", name.c_str(),
                static_cast<unsigned long long>(fs::file_size(dir / "picture" / name)));

    const mx::tk::ControlRef window = toolkit.LoadWindow(mx::ExamWindowForm(), [] {});
    const mx::tk::ControlRef box = toolkit.Find(window, "图片框1");
    QApplication::processEvents();
    std::printf("resident before: %.1f MB\n", Mb(ResidentKb()));
    for (int visit = 1; visit <= 3; ++visit) {
        const auto start = std::chrono::steady_clock::now();
        std::string bytes = mx::ReadPictureBytes(dir.string(), name);
        const std::size_t read = bytes.size();
        toolkit.SetProperty(box, mx::tk::prop::kPicture, mx::tk::prop::kNoSubIndex,
                            mx::tk::PropValue(std::move(bytes)));
        QApplication::processEvents();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        const long shown = ResidentKb();
        toolkit.SetProperty(box, mx::tk::prop::kPicture, mx::tk::prop::kNoSubIndex,
                            mx::tk::PropValue(std::string()));
        QApplication::processEvents();
        std::printf("visit %d: %.0f ms, %zu bytes read, resident %.1f MB shown, %.1f MB left\n",
                    visit, ms, read, Mb(shown), Mb(ResidentKb()));
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak resident: %.1f MB\n", Mb(usage.ru_maxrss));
    toolkit.UnloadWindow(window);
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return 0;
}
