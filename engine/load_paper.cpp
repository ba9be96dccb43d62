#include "engine/load_paper.h"

#include <cstdint>
#include <string>

#include "core/date_time.h"
#include "engine/paper.h"
#include "engine/program.h"

namespace mx {

std::string UnknownProfileMessage(const std::string& ksmode) {
    return "题库配置 ksmode 的值“" + ksmode + "”无效，应为“km1”或“km4”。";
}

void LoadPaper(Program& program) {
    ExamView& view = *program.view;
    const PaperSeeds seeds = DrawPaperSeeds(program.random);
    const std::string path = program.directory + "/data.mdb";

    program.数据库连接1.Connect(path, "");
    program.记录集1.Bind(program.数据库连接1);
    const bool config_read = program.记录集1.Open("select * from config", 1);

    std::string ksmode;
    std::string title;
    program.记录集1.ReadText("ksmode", ksmode);
    program.记录集1.ReadDateTime("explaindate", program.ExplainDate);
    program.记录集1.ReadText("title", title);
    // An optional column: a bank without it reads "" and keeps the program's own base.
    program.记录集1.ReadText("explainbase", program.bank_explain_base);
    view.ShowTitle(title);

    const std::int32_t profile = ProfileOf(ksmode);
    // A bank whose profile names neither exam would silently give a paper of its
    // configuration row; say what was found. Not when the file itself could not be
    // read: the database's own box has said so already.
    if (profile == 0 && config_read)
        view.ShowMessage(UnknownProfileMessage(ksmode));

    if (profile != 0) {
        const ClockReading now = program.clock.Read();
        program.Deadline = AddMinutes(now.local, ProfileMinutes(profile));
        program.deadline_fixed_at = now;
        program.记录集1.Open(PaperSql(profile, seeds), 1);
        program.ProfileCode = profile;
    }
    if (profile == kProfileKm4)
        view.FitTwoRowSheet();
}

}  // namespace mx
