#pragma once
// Output that notices every failed write: a full disk or a closed pipe is an error with a
// message, never a cut file and exit status 0.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/file_replacement.h"

namespace mx::tools {

class OutputStream {
  public:
    // `file` stays open and is not owned; `name` says where the bytes go, in messages.
    OutputStream(std::FILE* file, std::string name) : file_(file), name_(std::move(name)) {}

    // Nothing more is written after the first failure; Close reports it.
    void Write(std::string_view bytes);
    // Flushes. False with `error` ("cannot write to NAME: why") when any write failed.
    bool Close(std::string& error);

  private:
    std::FILE* file_;
    std::string name_;
    int failure_ = 0;  // errno of the first failed write
};

// A file written beside its target under a temporary name and renamed over it only once
// complete, so that a failure leaves the target as it was and no half file behind; a target
// that is a link is followed (core/file_replacement.h).
class ReplacingFile {
  public:
    ReplacingFile() = default;
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    bool Open(const std::filesystem::path& target, std::string& error);
    OutputStream& Stream() { return *stream_; }
    // Writes everything out and renames it into place; false with `error` on failure.
    bool Commit(std::string& error);

  private:
    std::filesystem::path target_;
    FileReplacement replacement_;
    std::FILE* file_ = nullptr;
    std::optional<OutputStream> stream_;
};

}  // namespace mx::tools
