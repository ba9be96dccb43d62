#pragma once
// Progress on stderr for long inputs: redrawn in place on a terminal, a line per
// tenth in a log; silent for small inputs.
#include <cstddef>
#include <string>

namespace mx::tools {

class Progress {
  public:
    // `total` counts bytes; shown for a megabyte on a terminal, for 8 MB in a log. `label`
    // is worded in the user's language, as the "done" that ends it is.
    Progress(std::string label, std::size_t total, bool allowed);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void Update(std::size_t done);
    void Finish();

    // For the CSV reader's plain callback.
    static void Callback(void* self, std::size_t done, std::size_t total);

  private:
    std::string label_;
    std::size_t total_ = 0;
    bool shown_ = false;
    bool terminal_ = false;
    int last_tenth_ = -1;
    bool finished_ = false;
};

}  // namespace mx::tools
