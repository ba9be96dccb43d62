#pragma once
// An opened, validated question-bank file: what a connection holds while it is open.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "db/mdb_file.h"
#include "db/sql_query.h"

namespace mx::db {

class Database final : public TableScanner {
  public:
    // Checks `path` and opens it. Nothing, with a Chinese `error` naming the path, for a
    // missing, unreadable, empty or malformed file, or one changed while being checked;
    // libmdb loops and crashes on malformed files stay in a fenced child process. The
    // file stays open (reads go on if its name is removed), but is never held in memory
    // whole: queries read its pages, and fail once the file has been changed.
    static std::shared_ptr<Database> Open(const std::string& path, std::string& error);
    ~Database() override;

    const std::string& Path() const { return path_; }
    std::vector<std::string> TableNames() const;

    std::optional<std::vector<Column>> TableColumns(std::string_view table) override;
    bool Scan(std::string_view table, const std::function<void(const Row&)>& visit,
              std::string& error) override;

    Database(std::string path, std::unique_ptr<MdbFile> file);

  private:
    std::string path_;
    std::unique_ptr<MdbFile> file_;
};

// Starts the fenced check Open makes of `path` without waiting for it: the child (to be
// awaited or stopped with the calls of mdb_fence.h), with the file's stamp; -1 when the file
// fails the checks made before libmdb may see it (Open then says why) or no child started.
pid_t StartCheck(const std::string& path, FileStamp& stamp);

// How long the fenced check of a file of `size` bytes may take: a fixed allowance plus
// time in proportion to the size (a whole read of the file happens in it).
std::chrono::milliseconds CheckTimeLimit(std::size_t size);
// The fixed allowance (2 s unless set). The fuzz targets shorten it: there most inputs
// that reach the limit are libmdb loops, and each costs the whole allowance.
void SetCheckBaseTime(std::chrono::milliseconds base);

}  // namespace mx::db
