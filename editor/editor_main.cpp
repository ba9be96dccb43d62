#include "editor_main.h"

#include <QApplication>
#include <QCommandLineParser>

#include "editor_language.h"
#include "main_window.h"

namespace mx::editor {

int RunEditor(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("mockexam-editor"));
    QApplication::setOrganizationName(QStringLiteral("mockexam"));
#ifdef MOCKEXAM_VERSION
    QApplication::setApplicationVersion(QStringLiteral(MOCKEXAM_VERSION));
#endif
    UseUserLanguage(application);

    QCommandLineParser parser;
    parser.setApplicationDescription(MainWindow::tr("Edits the question banks of the exam."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FILE"), MainWindow::tr("The bank to open."));
    parser.process(application);

    MainWindow window;
    window.show();
    const QStringList files = parser.positionalArguments();
    if (!files.isEmpty())
        window.OpenFile(files.front());
    else
        window.OfferRecovered();
    return QApplication::exec();
}

}  // namespace mx::editor
