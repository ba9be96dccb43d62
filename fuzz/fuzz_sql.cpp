// SQL text compiled and run on a small bank: errors are fine, crashes and hangs are not.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "db/record_set.h"
#include "fuzz_banks.h"

namespace {

mx::db::Connection& Bank() {
    static mx::db::Connection connection;
    static const bool opened = [] {
        const std::string path = "/tmp/fuzz_sql-" + std::to_string(getpid()) + ".mdb";
        mx::db::WriteJet4File(path, mx::fuzz::SmallBank("km4", 40));
        const bool ok = connection.Connect(path, "");
        unlink(path.c_str());  // the connection holds the bytes
        return ok;
    }();
    if (!opened)
        __builtin_trap();  // the fuzzer would test nothing
    return connection;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string sql(reinterpret_cast<const char*>(data), size);
    mx::db::RecordSet records;
    records.Bind(Bank());
    if (records.Open(sql, 1)) {
        std::string text;
        std::int32_t integer = 0;
        for (std::int32_t row = 0; row < records.RecordCount(); ++row) {
            records.Move(row);
            records.ReadText("title", text);
            records.ReadInt("id", integer);
        }
    }
    return 0;
}
