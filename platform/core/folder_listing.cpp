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
#include "core/gbk_conversion.h"

namespace mx {
namespace {

// How long after its last change a folder is listed afresh on every lookup: file systems
// keep change times in ticks as coarse as two seconds (FAT, some network shares), and a
// change made in the same tick as a listing would leave the times as they were.
constexpr std::int64_t kSettleNanoseconds = std::int64_t{3} * 1000 * 1000 * 1000;

// Kept listings cost about 100 bytes a name. A bank's pictures may lie in many folders: the
// least recently used listings are dropped to stay within these bounds (some 30 MB at most;
// a folder of 30,000 pictures takes about 3 MB). A folder of more names than that is listed
// again on each lookup that needs it.
constexpr std::size_t kMaxListings = 256;
constexpr std::size_t kMaxListedNames = 300000;

struct Key {
    std::string folded;  // AsciiLower of the entry's text
    std::string name;    // the entry's own bytes
    std::string gbk;     // its name read as GBK when it is not UTF-8, else empty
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
        // Only a name that is not UTF-8 is read as GBK: a UTF-8 name is the file's own.
        if (IsValidUtf8(name)) {
            keys.push_back(Key{AsciiLower(name), std::string(name), {}});
            continue;
        }
        std::optional<std::string> text =
            HasHighByte(name) ? Gb18030ToUtf8Strict(name) : std::nullopt;
        if (text)  // else no text can name it
            keys.push_back(Key{AsciiLower(*text), std::string(name), std::move(*text)});
    }
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        return a.folded != b.folded ? a.folded < b.folded : a.name < b.name;
    });
    return keys;
}

class ListingCache {
  public:
    std::vector<ListedName> Matching(const std::string& folder, std::string_view text) {
        const std::optional<Identity> identity = IdentityOf(folder);
        std::lock_guard<std::mutex> lock(mutex_);
        if (!identity) {
            Drop(folder);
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
            Drop(folder);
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
        for (auto it = first; it != listing.keys.end() && it->folded == folded; ++it) {
            const bool gbk = !it->gbk.empty();
            found.push_back(ListedName{it->name, gbk ? it->gbk : it->name, gbk});
        }
        return found;
    }

    void Keep(const std::string& folder, Listing listing) {
        const std::size_t names = listing.keys.size();
        if (names > kMaxListedNames)
            return;
        Drop(folder);
        while (!listings_.empty() &&
               (listings_.size() >= kMaxListings || listed_names_ + names > kMaxListedNames)) {
            DropLeastRecentlyUsed();
        }
        listing.last_use = ++uses_;
        listed_names_ += names;
        listings_.emplace(folder, std::move(listing));
    }

    void DropLeastRecentlyUsed() {
        std::string oldest;
        std::uint64_t oldest_use = UINT64_MAX;
        for (const auto& [folder, listing] : listings_) {
            if (listing.last_use < oldest_use) {
                oldest = folder;
                oldest_use = listing.last_use;
            }
        }
        Drop(oldest);
    }

    void Drop(const std::string& folder) {
        const auto it = listings_.find(folder);
        if (it == listings_.end())
            return;
        listed_names_ -= it->second.keys.size();
        listings_.erase(it);
    }

    std::mutex mutex_;
    std::unordered_map<std::string, Listing> listings_;
    std::uint64_t uses_ = 0;
    std::size_t listed_names_ = 0;  // over all kept listings
};

}  // namespace

std::vector<ListedName> ListedNamesMatching(const std::string& folder, std::string_view text) {
    static ListingCache cache;
    return cache.Matching(folder, text);
}

}  // namespace mx
