#pragma once
// Builds question banks for tests in a few lines: the `shiti` and `config` tables with the
// program's column types, written by the project's Jet4 writer into a fresh temporary folder.
//
//   auto path = mx::test::WriteTempBank({mx::test::ConfigTable("km1", 45000.0, "模拟考试"),
//                                        mx::test::ShitiTable({{.id = 1, .type = 0,
//                                                               .title = "题目", .answer = 1}})});
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "db/jet4_writer.h"
#include "support/question_bank.h"
#include "support/temp_dir.h"
#include "support/write_errc_name.h"

namespace mx::test {

// Writes `tables` as `file_name` into a fresh temporary folder and returns the file's path.
inline std::string WriteTempBank(const std::vector<db::WriteTable>& tables,
                                 const std::string& file_name = "data.mdb") {
    const std::string path = (std::filesystem::path(MakeTempDir()) / file_name).string();
    db::WriteError error;
    if (!db::WriteJet4File(path, tables, &error)) {
        ADD_FAILURE() << "writing " << path << " failed: " << test::WriteErrcName(error.code)
                      << " in " << error.table;
    }
    return path;
}

}  // namespace mx::test
