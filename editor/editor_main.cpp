#include "editor_main.h"

#include <malloc.h>

#include <QApplication>
#include <QStringList>
#include <QTimer>

#include "db/worker_process.h"
#include "editor_language.h"
#include "main_window.h"
#include "tool_locale.h"

namespace mx::editor {

void PrepareEditorProcess() {
    // The worker that will read the bank starts while Qt and the window do, so that opening
    // the file named on the command line does not wait for it.
    db::StartSpareWorker();
    // A bank is read into millions of small values on a reading thread, whose heap otherwise
    // grows a page or so at a time: growing it 64 MB at a time takes about 8% off opening a
    // 200,000-question bank (bench/editor). Memory not used is never touched, so it costs none.
    mallopt(M_TOP_PAD, 64 << 20);
}

int RunEditor(int argc, char** argv) {
    PrepareEditorProcess();
    QApplication application(argc, argv);
    QApplication::setApplicationName("mockexam-editor");
    QApplication::setOrganizationName("mockexam");
    UseUserLanguage(application);
    // What the editor shares with the bank tool (refusals, CSV errors, findings) comes worded
    // by the tool's own catalogue.
    tools::UseUserLanguage();
    MainWindow window;
    window.show();
    // The file or the recovery question comes once the window is up, so that its message
    // boxes (a refused bank, edits left by a crash) have a window to stand on.
    const QStringList arguments = QApplication::arguments();
    const QString file = arguments.size() > 1 ? arguments.at(1) : QString();
    QTimer::singleShot(0, &window, [&window, file] {
        window.OfferRecovered();
        if (!file.isEmpty() && !window.NeedsSaving())
            window.OpenFile(file);
    });
    return QApplication::exec();
}

}  // namespace mx::editor
