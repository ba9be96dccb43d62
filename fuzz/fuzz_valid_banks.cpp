// Bytes as the choices of a random valid bank (tests/support/random_bank.h): the bank is
// written by the Jet4 writer and must read back exactly, through the database layer and its
// worker, in this process as the worker reads it, and through mdb-export. A bank refused or
// read otherwise than written is a finding: the target prints what differed and stops.
//
// As with fuzz_bank_file, the worker's reading is counted for coverage by the read in this
// process, which goes through the same checks of the file.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "db/file_stamp.h"
#include "db/worker/mdb_file.h"
#include "support/bank_readback.h"
#include "support/db_error_describe.h"
#include "support/random_bank.h"
#include "support/write_errc_name.h"

namespace {

std::string TempPath() {
    static const std::string path = "/tmp/fuzz_valid_banks-" + std::to_string(getpid()) + ".mdb";
    return path;
}

// The bank read as the worker reads it, in this process.
mx::test::Readback ReadInThisProcess(const std::string& path,
                                     const std::vector<mx::db::WriteTable>& tables) {
    mx::test::Readback result;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const std::optional<mx::db::FileStamp> stamp = fd < 0 ? std::nullopt : mx::db::StampOf(fd);
    if (fd >= 0)
        close(fd);
    if (!stamp) {
        result.refused.push_back("in-process: cannot stamp " + path);
        return result;
    }
    mx::db::DbError error;
    auto file = mx::db::MdbFile::Open(path, *stamp, error);
    if (file == nullptr) {
        result.refused.push_back("in-process open: " + mx::test::DescribeDbError(error));
        return result;
    }
    for (const mx::db::WriteTable& table : tables) {
        std::vector<mx::db::Row> rows;
        if (!file->Scan(
                table.name, [&rows](const mx::db::Row& row) { rows.push_back(row); }, error)) {
            result.refused.push_back("in-process scan of " + table.name + ": " +
                                     mx::test::DescribeDbError(error));
            continue;
        }
        mx::test::CompareRows(table, rows, "in-process", result.changed);
    }
    return result;
}

void Report(const char* reader, const mx::test::Readback& readback) {
    for (const auto* list : {&readback.refused, &readback.changed})
        for (const std::string& finding : *list)
            std::fprintf(stderr, "%s: %s\n", reader, finding.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mx::test::Draws draws(data, size);
    mx::test::BankSizes sizes;
    sizes.max_rows = 120;
    sizes.budget_units = 150000;
    const mx::test::RandomBank bank = mx::test::DrawBank(draws, sizes);
    const std::string path = TempPath();
    mx::db::WriteError error;
    if (!mx::db::WriteJet4File(path, bank.tables, &error)) {
        std::fprintf(stderr, "the writer refused a valid bank: %s in %s row %lld column %s\n",
                     mx::test::WriteErrcName(error.code), error.table.c_str(),
                     static_cast<long long>(error.row), error.column.c_str());
        __builtin_trap();
    }
    const mx::test::Readback here = ReadInThisProcess(path, bank.tables);
    const mx::test::Readback worker = mx::test::ReadBackThroughDatabase(path, bank.tables);
    const mx::test::Readback mdb_export = mx::test::ReadBackThroughMdbExport(path, bank.tables);
    if (here.Clean() && worker.Clean() && mdb_export.Clean())
        return 0;
    Report("in this process", here);
    Report("through the worker", worker);
    Report("through mdb-export", mdb_export);
    __builtin_trap();
}
