#pragma once
// The editor speaks Chinese under any zh locale and English otherwise: its own catalogue
// (translations/mockexam-editor_zh_CN.ts, built to .qm) and Qt's for the standard buttons.
class QCoreApplication;
class QString;

namespace mx::editor {

// The folders searched for mockexam-editor_zh_CN.qm, in order: translations/ beside the
// executable (the build tree and the portable folder), then
// ../share/mockexam-editor/translations from it (installed).
QString EditorCatalogue();

// Installs the catalogues when the user's locale is Chinese; false when it is not, or when
// the editor's own catalogue is not found.
bool UseUserLanguage(QCoreApplication& application);

}  // namespace mx::editor
