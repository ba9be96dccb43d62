// The Chinese catalogue as built: the window's words come out in Chinese once it is loaded.
#include <QCoreApplication>
#include <QTranslator>

#include "question_list_model.h"
#include "window_fixture.h"

namespace mx::editor::testing {
namespace {

TEST(LanguageTest, TheBuiltCatalogueTranslatesTheWindow) {
    Application();
    QTranslator catalogue;
    ASSERT_TRUE(catalogue.load(
        QStringLiteral(MOCKEXAM_BINARY_DIR "/editor/translations/mockexam-editor_zh_CN.qm")));
    QCoreApplication::installTranslator(&catalogue);
    EXPECT_EQ(TypeName(0), QStringLiteral("判断题"));
    EXPECT_EQ(MainWindow::tr("%n question(s)", nullptr, 3), QStringLiteral("共 3 题"));
    QCoreApplication::removeTranslator(&catalogue);
    EXPECT_EQ(TypeName(0), QStringLiteral("True/false"));
}

}  // namespace
}  // namespace mx::editor::testing
