// Bytes as a question-bank file: connect, read the configuration, open both papers and
// read every field of every row. Nothing may crash or hang, whatever the bytes.
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "db/mdb_database.h"
#include "db/record_set.h"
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

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Small inputs read in well under a millisecond; a child still busy after 200 ms is
    // one of libmdb's loops.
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
    records.SetErrorBox([](const std::string&) {});
    connection.Connect(path, "");
    records.Bind(connection);
    records.Open("select * from config", 1);
    ReadAll(records);
    records.Open(mx::fuzz::kKm1Paper, 1);
    ReadAll(records);
    records.Open(mx::fuzz::kKm4Paper, 1);
    ReadAll(records);
    return 0;
}
