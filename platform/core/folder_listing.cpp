#include "core/folder_listing.h"

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "core/ascii_case.h"
#include "core/text_rules.h"

namespace mx {
namespace {

// How long after its last change a folder is listed afresh on every lookup: file systems
// keep change times in ticks as coarse as two seconds (FAT, some network shares), and a
// change made in the same tick as a listing would leave the times as they were.
constexpr std::int64_t kSettleNanoseconds = std::int64_t{3} * 1000 * 1000 * 1000;

// A bank's pictures may lie in many sub-folders; each kept listing costs about a hundred
// bytes a name, so the least recently used is dropped beyond this many.
constexpr std::size_t kMaxListings = 256;

struct Key {
    std::string folded;  // AsciiLower of the entry's text
    ListedName entry;
};

struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    std::int64_t modified = 0;
    std::int64_t changed = 0;
    bool operator==(const Identity&) const = default;
};

struct Listing {
    Identity identity;
    std::vector<Key> keys;  // sorted by folded text, then by name
    std::uint64_t last_use = 0;
};

std::int64_t Nanoseconds(const timespec& time) {
    return std::int64_t{time.tv_sec} * 1000 * 1000 * 1000 + time.tv_nsec;
}

std::optional<Identity> IdentityOf(const std::string& folder) {
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return std::nullopt;
    return Identity{info.st_dev, info.st_ino, Nanoseconds(info.st_mtim), Nanoseconds(info.st_ctim)};
}

bool Settled(const Identity& identity) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const std::int64_t latest = std::max(identity.modified, identity.changed);
    return Nanoseconds(now) - latest > kSettleNanoseconds;
}

bool HasHighByte(std::string_view bytes) {
    return std::any_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

std::optional<std::vector<Key>> List(const std::string& folder) {
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
    if (!dir)
        return std::nullopt;
    std::vector<Key> keys;
    while (const dirent* entry = readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        ListedName listed{std::string(name), std::string(name), false};
        // Only a name that is not UTF-8 is read as GBK: a UTF-8 name is the file's own.
        if (!IsValidUtf8(name)) {
            std::optional<std::string> text =
                HasHighByte(name) ? Gb18030ToUtf8Strict(name) : std::nullopt;
            if (!text)
                continue;  // no text can name it
            listed.text = std::move(*text);
            listed.gbk = true;
        }
        keys.push_back(Key{AsciiLower(listed.text), std::move(listed)});
    }
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        return a.folded != b.folded ? a.folded < b.folded : a.entry.name < b.entry.name;
    });
    return keys;
}

class ListingCache {
  public:
    std::vector<ListedName> Matching(const std::string& folder, std::string_view text) {
        const std::optional<Identity> identity = IdentityOf(folder);
        std::lock_guard<std::mutex> lock(mutex_);
        if (!identity) {
            listings_.erase(folder);
            return {};
        }
        const Listing* listing = Find(folder, *identity);
        std::optional<Listing> fresh;
        if (listing == nullptr) {
            std::optional<std::vector<Key>> keys = List(folder);
            if (!keys)
                return {};
            fresh = Listing{*identity, std::move(*keys), 0};
            listing = &*fresh;
        }
        std::vector<ListedName> found = Matches(*listing, AsciiLower(text));
        if (fresh && Settled(*identity))
            Keep(folder, std::move(*fresh));
        return found;
    }

  private:
    const Listing* Find(const std::string& folder, const Identity& identity) {
        const auto it = listings_.find(folder);
        if (it == listings_.end())
            return nullptr;
        if (it->second.identity != identity) {
            listings_.erase(it);
            return nullptr;
        }
        it->second.last_use = ++uses_;
        return &it->second;
    }

    static std::vector<ListedName> Matches(const Listing& listing, const std::string& folded) {
        const auto first = std::lower_bound(
            listing.keys.begin(), listing.keys.end(), folded,
            [](const Key& key, const std::string& wanted) { return key.folded < wanted; });
        std::vector<ListedName> found;
        for (auto it = first; it != listing.keys.end() && it->folded == folded; ++it)
            found.push_back(it->entry);
        return found;
    }

    void Keep(const std::string& folder, Listing listing) {
        if (listings_.size() >= kMaxListings) {
            const auto oldest = std::min_element(
                listings_.begin(), listings_.end(),
                [](const auto& a, const auto& b) { return a.second.last_use < b.second.last_use; });
            if (oldest != listings_.end()) {
                const std::string key = oldest->first;
                listings_.erase(key);
            }
        }
        listing.last_use = ++uses_;
        listings_.insert_or_assign(folder, std::move(listing));
    }

    std::mutex mutex_;
    std::unordered_map<std::string, Listing> listings_;
    std::uint64_t uses_ = 0;
};

}  // namespace

std::vector<ListedName> ListedNamesMatching(const std::string& folder, std::string_view text) {
    static ListingCache cache;
    return cache.Matching(folder, text);
}

}  // namespace mx
