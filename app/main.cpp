// The mockexam entry point: one exam window over the bank beside the program.
#include "core/date_time.h"
#include "core/random_source.h"
#include "engine/program.h"
#include "toolkit/toolkit.h"
#include "window/form.h"
#include "window/start_up.h"
#include "window/window_views.h"

namespace {

// Releases the arrays when main returns. A fatal error ends the process from inside
// the toolkit without unwinding, so the release runs at a normal exit only.
class ArrayRelease {
public:
    explicit ArrayRelease(mx::Program& program) : program_(program) {}
    ~ArrayRelease() { mx::ReleaseControlArrays(program_); }
    ArrayRelease(const ArrayRelease&) = delete;
    ArrayRelease& operator=(const ArrayRelease&) = delete;

private:
    mx::Program& program_;
};

}  // namespace

int main(int argc, char** argv) {
    mx::tk::Toolkit toolkit(argc, argv);
    mx::SystemClock clock;
    mx::ClockSeededRandom random;
    mx::Program program(toolkit, clock, random, mx::tk::Toolkit::ProgramDirectory(),
                        mx::DefaultExplainBase());
    mx::WindowViews views(program);
    program.views = &views;

    mx::AllocateControlArrays(program);
    const ArrayRelease release(program);
    mx::LoadExamWindow(program, mx::ExamWindowForm());
    toolkit.RunMessageLoop();
    return 0;
}
