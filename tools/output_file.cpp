#include "output_file.h"
#include "tool_locale.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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
        unlinkat(folder_, temporary_.c_str(), 0);
    }
    if (folder_ >= 0)
        close(folder_);
}

namespace {

fs::path FolderOf(const fs::path& target) {
    return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

}  // namespace

bool ReplacingFile::Open(const fs::path& target, std::string& error) {
    target_ = target;
    folder_ = open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0) {
        error = Fill(Translate("cannot write {file}: {system}"),
                     {{"file", target.string()}, {"system", std::strerror(errno)}});
        return false;
    }
    temporary_ = target.filename().string() + ".tmp" + std::to_string(getpid());
    const int descriptor =
        openat(folder_, temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor >= 0)
        file_ = fdopen(descriptor, "wb");
    if (file_ == nullptr) {
        const int failure = errno;
        if (descriptor >= 0) {
            close(descriptor);
            unlinkat(folder_, temporary_.c_str(), 0);
        }
        error = Fill(Translate("cannot write {file}: {system}"),
                     {{"file", (FolderOf(target) / temporary_).string()},
                      {"system", std::strerror(failure)}});
        return false;
    }
    stream_.emplace(file_, target.string());
    return true;
}

bool ReplacingFile::FolderStillThere() const {
    struct stat opened {};
    struct stat named {};
    return fstat(folder_, &opened) == 0 && stat(FolderOf(target_).c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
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
    // A folder moved away or replaced meanwhile would get the file where the user does not
    // look for it, with the files written before it elsewhere.
    if (written && !FolderStillThere()) {
        error = Fill(Translate("cannot write {file}: its folder was moved or replaced while the "
                               "file was written"),
                     {{"file", target_.string()}});
        written = false;
    }
    if (written) {
        if (renameat(folder_, temporary_.c_str(), folder_, target_.filename().c_str()) == 0)
            return true;
        error = Fill(Translate("cannot write {file}: {system}"),
                     {{"file", target_.string()}, {"system", std::strerror(errno)}});
    }
    unlinkat(folder_, temporary_.c_str(), 0);
    return false;
}

}  // namespace mx::tools
