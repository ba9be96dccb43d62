#pragma once
// Builds question banks for tests in a few lines: the `shiti` and `config` tables with the
// program's column types, written by the project's Jet4 writer into a fresh temporary folder.
//
//   auto path = mx::test::WriteTempBank({mx::test::ConfigTable("km1", 45000.0, "模拟考试"),
//                                        mx::test::ShitiTable({{.id = 1, .type = 0,
//                                                               .title = "题目", .answer = 1}})});
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "db/jet4_writer.h"
#include "support/question_bank.h"
#include "support/write_errc_name.h"

namespace mx::test {

// A fresh folder under the system's temporary folder, removed when the test program ends
// (kept when MOCKEXAM_KEEP_TEMP is set, for inspection).
inline std::string MakeTempDir() {
    struct Cleanup {
        std::vector<std::string> dirs;
        ~Cleanup() {
            if (getenv("MOCKEXAM_KEEP_TEMP") != nullptr) {
                return;
            }
            for (const std::string& dir : dirs) {
                std::error_code ignored;
                std::filesystem::remove_all(dir, ignored);
            }
        }
    };
    static Cleanup cleanup;
    std::string pattern = (std::filesystem::temp_directory_path() / "mockexam-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot create a temporary folder from " << pattern;
        return std::filesystem::temp_directory_path().string();
    }
    cleanup.dirs.push_back(pattern);
    return pattern;
}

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
