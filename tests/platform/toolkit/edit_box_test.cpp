#include "toolkit/edit_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <functional>

#include "shared_toolkit.h"
#include "toolkit/fonts.h"

namespace mx::tk::testing {
namespace {

QImage Grab(QWidget& widget) {
    return widget.grab().toImage();
}

// The box starts without its font: until it holds text or the focus it must look
// exactly like a box that had the font from the start, and from then on have it.
TEST(EditBox, TakesItsFontAtFirstUseAndLooksTheSameBefore) {
    SharedToolkit();
    const QFont font = MakeFont({16, false});
    const struct {
        const char* name;
        std::function<void(EditBox&)> use;
    } uses[] = {
        {"text set", [](EditBox& box) { box.setText(QStringLiteral("12")); }},
        {"focus",
         [](EditBox& box) {
             QFocusEvent focus_in(QEvent::FocusIn);
             QApplication::sendEvent(&box, &focus_in);
         }},
    };
    for (const auto& use : uses) {
        SCOPED_TRACE(use.name);
        QWidget window;
        window.resize(200, 100);
        auto* reference = new QLineEdit(&window);
        reference->setFont(font);
        reference->setGeometry(10, 10, 40, 24);
        auto* box = new EditBox(&window);
        box->SetTextFont(font);
        box->setGeometry(10, 50, 40, 24);
        window.show();

        EXPECT_EQ(Grab(*box), Grab(*reference));
        use.use(*box);
        EXPECT_EQ(box->font(), font);
    }
}

TEST(EditBox, TakesItsFontAtOnceWhenItAlreadyHoldsText) {
    SharedToolkit();
    const QFont font = MakeFont({16, true});
    EditBox box;
    box.setText(QStringLiteral("3"));
    box.SetTextFont(font);
    EXPECT_EQ(box.font(), font);
}

}  // namespace
}  // namespace mx::tk::testing
