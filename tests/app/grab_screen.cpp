// Grabs the X screen into a PNG and checks rectangles of it for a colour. The real-window
// tests have no other way to see what the program drew.
//   grab_screen OUT.png [--from SHOT.png] [--find RRGGBB W H] [--crop X Y W H]
//               [--has X Y W H RRGGBB]... [--lacks X Y W H RRGGBB]...
// Check rectangles are in screen coordinates; --crop only limits what is saved. Colours are
// exact: the looks under test use pure colours, which text strokes reach at their cores.
// --from reads a screenshot taken otherwise (a Wayland compositor's) instead of the X screen.
// --find prints "X Y", the first point (by rows) where a W x H block of that colour starts,
// which tells where a window its compositor placed is.
// Exit status: 0 all checks hold (and the block was found), 1 a check failed, 2 bad use or
// no screen.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QStringList>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

enum class Want { Has, Lacks, NotOnly };

struct Check {
    QRect rect;
    QRgb colour = 0;
    Want want = Want::Has;
    QString option;
    QString text;
};

int CountColour(const QImage& image, const QRect& rect, QRgb colour) {
    int count = 0;
    const QRect area = rect.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFFu) == (colour & 0xFFFFFFu))
                ++count;
        }
    }
    return count;
}

bool ReadRect(const QStringList& args, qsizetype at, QRect& rect) {
    if (at + 3 >= args.size())
        return false;
    bool ok[4] = {};
    rect = QRect(args[at].toInt(&ok[0]), args[at + 1].toInt(&ok[1]), args[at + 2].toInt(&ok[2]),
                 args[at + 3].toInt(&ok[3]));
    return ok[0] && ok[1] && ok[2] && ok[3] && rect.isValid();
}

int Usage() {
    std::fprintf(stderr,
                 "usage: grab_screen OUT.png [--from SHOT.png] [--find RRGGBB W H]"
                 " [--crop X Y W H] [--has|--lacks|--not-only X Y W H RRGGBB]...\n");
    return 2;
}

bool IsBlock(const QImage& image, int left, int top, const QSize& size, QRgb colour) {
    for (int y = top; y < top + size.height(); ++y) {
        for (int x = left; x < left + size.width(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFFu) != (colour & 0xFFFFFFu))
                return false;
        }
    }
    return true;
}

bool FindBlock(const QImage& image, QRgb colour, const QSize& size, QPoint& found) {
    for (int y = 0; y + size.height() <= image.height(); ++y) {
        for (int x = 0; x + size.width() <= image.width(); ++x) {
            if (IsBlock(image, x, y, size, colour)) {
                found = QPoint(x, y);
                return true;
            }
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    bool from_file = false;
    for (int i = 1; i < argc; ++i)
        from_file = from_file || std::strcmp(argv[i], "--from") == 0;
    qputenv("QT_QPA_PLATFORM", from_file ? "offscreen" : "xcb");
    const QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() < 2)
        return Usage();

    QRect crop;
    QString from;
    bool find = false;
    QRgb find_colour = 0;
    QSize find_size;
    std::vector<Check> checks;
    for (qsizetype i = 2; i < args.size();) {
        if (args[i] == "--from" && i + 1 < args.size()) {
            from = args[i + 1];
            i += 2;
        } else if (args[i] == "--find" && i + 3 < args.size()) {
            bool ok[3] = {};
            find = true;
            find_colour = args[i + 1].toUInt(&ok[0], 16);
            find_size = QSize(args[i + 2].toInt(&ok[1]), args[i + 3].toInt(&ok[2]));
            if (!ok[0] || !ok[1] || !ok[2] || find_size.isEmpty())
                return Usage();
            i += 4;
        } else if (args[i] == "--crop") {
            if (!ReadRect(args, i + 1, crop))
                return Usage();
            i += 5;
        } else if (args[i] == "--has" || args[i] == "--lacks" || args[i] == "--not-only") {
            Check check;
            bool ok = false;
            if (!ReadRect(args, i + 1, check.rect) || i + 5 >= args.size())
                return Usage();
            check.colour = args[i + 5].toUInt(&ok, 16);
            if (!ok)
                return Usage();
            check.want = args[i] == "--has"     ? Want::Has
                         : args[i] == "--lacks" ? Want::Lacks
                                                : Want::NotOnly;
            check.option = args[i].mid(2);
            check.text = args[i + 5];
            checks.push_back(check);
            i += 6;
        } else {
            return Usage();
        }
    }

    QScreen* screen = QGuiApplication::primaryScreen();
    const QImage image = !from.isEmpty() ? QImage(from).convertToFormat(QImage::Format_RGB32)
                         : screen        ? screen->grabWindow(0).toImage()
                                         : QImage();
    const QImage saved = crop.isValid() ? image.copy(crop) : image;
    if (image.isNull() || !saved.save(args[1])) {
        std::fprintf(stderr, "grab_screen: could not grab the screen into %s\n",
                     qPrintable(args[1]));
        return 2;
    }
    int failures = 0;
    if (find) {
        QPoint found;
        if (FindBlock(image, find_colour, find_size, found))
            std::printf("%d %d\n", found.x(), found.y());
        else
            ++failures;
    }
    for (const Check& check : checks) {
        const int found = CountColour(image, check.rect, check.colour);
        const int area = check.rect.intersected(image.rect()).width() *
                         check.rect.intersected(image.rect()).height();
        const bool holds = check.want == Want::Has     ? found > 0
                           : check.want == Want::Lacks ? found == 0
                                                       : found < area;
        std::printf("%s %s in %d,%d %dx%d: %d of %d pixels%s\n", qPrintable(check.option),
                    qPrintable(check.text), check.rect.x(), check.rect.y(), check.rect.width(),
                    check.rect.height(), found, area, holds ? "" : "  <-- FAILED");
        if (!holds)
            ++failures;
    }
    return failures == 0 ? 0 : 1;
}
