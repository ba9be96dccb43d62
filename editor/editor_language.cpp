/*
 * Finds the editor's compiled Chinese catalogue near the executable and, under a Chinese locale,
 * installs it together with Qt's own so the standard buttons match.
 */
#include "editor_language.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace mx::editor {

QString EditorCatalogue() {
    const QString name = QStringLiteral("mockexam-editor_zh_CN.qm");
    const QDir beside(QCoreApplication::applicationDirPath());
    // The first folder that holds the file wins; an empty string means neither does.
    for (const QString& folder :
         {beside.filePath(QStringLiteral("translations")),
          // installed: the program runs from lib/mockexam
          beside.filePath(QStringLiteral("../../share/mockexam-editor/translations"))}) {
        const QFileInfo file(QDir(folder).filePath(name));
        if (file.isFile())
            return file.absoluteFilePath();
    }
    return {};
}

bool UseUserLanguage(QCoreApplication& application) {
    if (QLocale().language() != QLocale::Chinese)
        return false;
    // Simplified Chinese for every zh locale: the catalogue is the only one there is.
    auto* qt = new QTranslator(&application);
    // A missing Qt catalogue only leaves Qt's own texts untranslated; the editor's catalogue is
    // still tried.
    if (qt->load(QStringLiteral("qtbase_zh_CN"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    const QString catalogue = EditorCatalogue();
    // Both translators are children of the application, which deletes them with itself.
    auto* own = new QTranslator(&application);
    if (catalogue.isEmpty() || !own->load(catalogue))
        return false;
    QCoreApplication::installTranslator(own);
    return true;
}

}  // namespace mx::editor
