#include "output_file.h"
#include "tool_locale.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace mx::tools {

namespace fs = std::filesystem;

void OutputStream::Write(std::string_view bytes) {
    if (failure_ != 0 || bytes.empty())
        return;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
        failure_ = errno != 0 ? errno : EIO;
}

bool OutputStream::Close(std::string& error) {
    if (failure_ == 0 && (std::fflush(file_) != 0 || std::ferror(file_) != 0))
        failure_ = errno != 0 ? errno : EIO;
    if (failure_ == 0)
        return true;
    error = Fill(Translate("cannot write to {file}: {system}"),
                 {{"file", name_}, {"system", std::strerror(failure_)}});
    return false;
}

ReplacingFile::~ReplacingFile() {
    if (file_ != nullptr) {
        std::fclose(file_);
        std::error_code ignored;
        fs::remove(temporary_, ignored);
    }
}

bool ReplacingFile::Open(const fs::path& target, std::string& error) {
    target_ = target;
    temporary_ = target;
    temporary_ += ".tmp" + std::to_string(getpid());
    file_ = std::fopen(temporary_.c_str(), "wbx");
    if (file_ == nullptr) {
        error = Fill(Translate("cannot write {file}: {system}"),
                     {{"file", temporary_.string()}, {"system", std::strerror(errno)}});
        return false;
    }
    stream_.emplace(file_, target.string());
    return true;
}

bool ReplacingFile::Commit(std::string& error) {
    bool written = stream_->Close(error);
    // The data must be on the disk before the name points at it.
    if (written && fsync(fileno(file_)) != 0) {
        error = Fill(Translate("cannot write to {file}: {system}"),
                     {{"file", target_.string()}, {"system", std::strerror(errno)}});
        written = false;
    }
    if (std::fclose(file_) != 0 && written) {
        error = Fill(Translate("cannot write to {file}: {system}"),
                     {{"file", target_.string()}, {"system", std::strerror(errno)}});
        written = false;
    }
    file_ = nullptr;
    std::error_code failure;
    if (written) {
        fs::rename(temporary_, target_, failure);
        if (!failure)
            return true;
        error = Fill(Translate("cannot write {file}: {system}"),
                     {{"file", target_.string()}, {"system", failure.message()}});
    }
    fs::remove(temporary_, failure);
    return false;
}

}  // namespace mx::tools
