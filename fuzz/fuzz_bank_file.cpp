// Bytes as a question-bank file: connect, read the configuration, open both papers and
// read every field of every row. Nothing may crash or hang, whatever the bytes.
//
// The reading happens in the worker process, which this target starts as the program does
// (built with the same sanitizers: an error there ends it, and the file counts as damaged).
// Coverage, though, is counted in this process only: a file the worker got through is read
// again here, the way the worker reads it (libmdb is deterministic over the same bytes, and
// the sanitizer's allocator fills new memory alike in both processes), so that libFuzzer
// sees the paths the bytes take.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "db/file_stamp.h"
#include "db/mdb_database.h"
#include "db/record_set.h"
#include "db/sql_query.h"
#include "db/worker/mdb_file.h"
#include "fuzz_banks.h"

namespace {

std::string TempPath() {
    static const std::string path = "/tmp/fuzz_bank_file-" + std::to_string(getpid()) + ".mdb";
    return path;
}

void ReadAll(mx::db::RecordSet& records) {
    const char* fields[] = {"id",    "type",    "title",  "item1",     "item2",  "item3",
                            "item4", "picture", "answer", "explainid", "ksmode", "explaindate"};
    const std::int32_t count = records.RecordCount();
    for (std::int32_t row = -1; row <= count; ++row) {
        records.Move(row);
        for (const char* field : fields) {
            std::string text;
            std::int32_t integer = 0;
            double date = 0;
            records.ReadText(field, text);
            records.ReadInt(field, integer);
            records.ReadDateTime(field, date);
        }
    }
}

// What the worker did with the file, done here.
void ReadInThisProcess(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    const std::optional<mx::db::FileStamp> stamp = mx::db::StampOf(fd);
    close(fd);
    if (!stamp)
        return;
    mx::db::DbError error;
    auto file = mx::db::MdbFile::Open(path, *stamp, error);
    if (file == nullptr)
        return;
    for (const std::string& sql :
         {std::string("select * from config"), mx::fuzz::kKm1Paper, mx::fuzz::kKm4Paper}) {
        mx::db::DbError sql_error;
        const auto query = mx::db::CompileQuery(sql, sql_error);
        mx::db::QueryResult result;
        if (query)
            mx::db::RunQuery(*query, *file, result, sql_error);
    }
    for (const std::string& table : file->TableNames())
        file->Scan(
            table, [](const mx::db::Row&) {}, error);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Small inputs read in well under a millisecond; a worker that has used 200 ms of CPU
    // time is in one of libmdb's loops.
    mx::db::SetCheckBaseTime(std::chrono::milliseconds(200));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = TempPath();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return 0;
    if (size > 0)
        std::fwrite(data, 1, size, file);
    std::fclose(file);

    mx::db::Connection connection;
    mx::db::RecordSet records;
    const bool connected = connection.Connect(path, "");
    records.Bind(connection);
    bool read = records.Open("select * from config", 1);
    ReadAll(records);
    read = records.Open(mx::fuzz::kKm1Paper, 1) && read;
    ReadAll(records);
    read = records.Open(mx::fuzz::kKm4Paper, 1) && read;
    ReadAll(records);
    // A file the worker got through (the queries may still fail on missing tables or
    // columns, but no read of it looped or crashed) is read here too.
    if (connected && (read || connection.IsOpen()))
        ReadInThisProcess(path);
    return 0;
}
