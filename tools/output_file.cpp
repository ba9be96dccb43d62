/*
 * Writes output so that no failed write goes unseen. OutputStream keeps the errno of the first
 * failed write and turns it into a translated message at Close. ReplacingFile writes through such
 * a stream into a temporary file beside the target and renames it over the target only in Commit.
 * Calls go Open, then writes through Stream(), then Commit; Stream and Commit both use the stream
 * that a successful Open creates.
 */
#include "output_file.h"
#include "tool_locale.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace mx::tools {

namespace fs = std::filesystem;

void OutputStream::Write(std::string_view bytes) {
    if (failure_ != 0 || bytes.empty())
        return;
    // A short fwrite need not set errno, so EIO is recorded when errno is zero, keeping failure_
    // nonzero.
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
        failure_ = errno != 0 ? errno : EIO;
}

bool OutputStream::Close(std::string& error) {
    // The flush writes out bytes still held in the buffer, and ferror catches an error an earlier
    // buffered write left on the stream; a failure already recorded is kept.
    if (failure_ == 0 && (std::fflush(file_) != 0 || std::ferror(file_) != 0))
        failure_ = errno != 0 ? errno : EIO;
    if (failure_ == 0)
        return true;
    error = Fill(Translate("cannot write to {file}: {system}"),
                 {{"file", name_}, {"system", std::strerror(failure_)}});
    return false;
}

ReplacingFile::~ReplacingFile() {
    // The stream owns a duplicate of the replacement's descriptor; the replacement removes
    // the temporary file.
    if (file_ != nullptr)
        std::fclose(file_);
}

bool ReplacingFile::Open(const fs::path& target, std::string& error) {
    target_ = target;
    ReplaceFailure failure;
    if (!replacement_.Open(target.string(), failure)) {
        error = Fill(Translate("cannot write {file}: {system}"),
                     {{"file", failure.file}, {"system", std::strerror(failure.system)}});
        return false;
    }
    // The stream gets its own duplicate of the descriptor, so fclose in Commit closes only that
    // copy and leaves the replacement's descriptor to it.
    const int fd = dup(replacement_.Descriptor());
    file_ = fd < 0 ? nullptr : fdopen(fd, "wb");
    if (file_ == nullptr) {
        error = Fill(Translate("cannot write {file}: {system}"),
                     {{"file", replacement_.Temporary()}, {"system", std::strerror(errno)}});
        // fdopen failed on a valid duplicate, so the duplicate is closed here; nothing else holds
        // it.
        if (fd >= 0)
            close(fd);
        return false;
    }
    stream_.emplace(file_, target.string());
    return true;
}

bool ReplacingFile::Commit(std::string& error) {
    bool written = stream_->Close(error);
    // fclose writes out anything left; its error replaces the message only when Close found none,
    // so the first failure is the one reported.
    if (std::fclose(file_) != 0 && written) {
        error = Fill(Translate("cannot write to {file}: {system}"),
                     {{"file", target_.string()}, {"system", std::strerror(errno)}});
        written = false;
    }
    // Cleared so the destructor does not close the stream a second time.
    file_ = nullptr;
    if (!written)
        return false;  // the replacement, dropped, removes the temporary file
    ReplaceFailure failure;
    if (replacement_.Commit(failure))
        return true;
    // The wording depends on whether the failure came while renaming into place or before it.
    error = Fill(failure.renaming ? Translate("cannot write {file}: {system}")
                                  : Translate("cannot write to {file}: {system}"),
                 {{"file", target_.string()}, {"system", std::strerror(failure.system)}});
    return false;
}

}  // namespace mx::tools
