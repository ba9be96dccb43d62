// The bank reader's end worded by the tool: a reader killed from outside or stalled is said
// to be that, never a damaged bank, and a failure met while reading rows says "cannot read",
// not "cannot open".
#include <gtest/gtest.h>

#include <string>

#include "db_error_text.h"

namespace mx::tools::test {
namespace {

using db::DbErrc;
using db::DbStage;

db::DbError Error(DbErrc code, DbStage stage) {
    db::DbError error;
    error.code = code;
    error.stage = stage;
    error.file = "data.mdb";
    error.seconds = 20;
    return error;
}

TEST(DbErrorText, TheReadersEndIsWordedForItsCauseAndStage) {
    const struct {
        const char* name;
        db::DbError error;
        const char* english;
    } cases[] = {
        {"KilledWhileOpening", Error(DbErrc::WorkerKilled, DbStage::Open),
         "cannot open data.mdb: the helper that reads banks was killed by another program "
         "(perhaps the system ran short of memory); try again"},
        {"KilledWhileReading", Error(DbErrc::WorkerKilled, DbStage::Read),
         "cannot read data.mdb: the helper that reads banks was killed by another program "
         "(perhaps the system ran short of memory); try again"},
        {"StalledWhileOpening", Error(DbErrc::WorkerStalled, DbStage::Open),
         "cannot open data.mdb: reading it made no progress for 20 seconds (its folder may not "
         "be answering); reading was stopped"},
        {"StalledWhileReading", Error(DbErrc::WorkerStalled, DbStage::Read),
         "cannot read data.mdb: reading it made no progress for 20 seconds (its folder may not "
         "be answering); reading was stopped"},
        {"LoopsWhileOpening", Error(DbErrc::ReadLoops, DbStage::Open),
         "cannot open data.mdb: not a question bank (reading it loops: it is damaged)"},
        {"LoopsWhileReading", Error(DbErrc::ReadLoops, DbStage::Read),
         "cannot read data.mdb: reading it loops: it is damaged"},
        {"CrashesWhileReading", Error(DbErrc::ReadCrashes, DbStage::Read),
         "cannot read data.mdb: reading it failed: it is damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DbErrorText(c.error), c.english);
    }
}

}  // namespace
}  // namespace mx::tools::test
