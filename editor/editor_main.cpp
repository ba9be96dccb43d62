#include "editor_main.h"

#include <QApplication>
#include <QMainWindow>

namespace mx::editor {

int RunEditor(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("mockexam-editor");
    QMainWindow window;
    window.setWindowTitle("Question Bank Editor");
    window.show();
    return QApplication::exec();
}

}  // namespace mx::editor
