// Finding question pictures in a large picture folder, as ShowQuestion does on each visit
// and `mockexam-bank check` does for each question: the time of one lookup, for names that
// match a file exactly, in another letter case, in GBK bytes (as a Windows zip stores them),
// with a trailing dot that Windows drops, and for names that match nothing. The first lookup
// of each kind is shown apart, since it may list the folder; the resident memory before and
// after tells what the kept listing costs.
//   picture_lookup [FILES [LOOKUPS]]    (default: 30000 files, 300 lookups of each kind)
// Target: every kind well under a millisecond a lookup at 30,000 files, so that neither a
// visit to a question nor a check of a bank of that size is slowed by the folder's size.
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>
#include <thread>

#include "core/gbk_conversion.h"
#include "core/picture_path.h"
#include "resident_memory.h"

namespace {

namespace fs = std::filesystem;

using mx::bench::ResidentKb;

std::string Index(int i) {
    return std::to_string(i);
}

void Measure(const char* kind, int lookups, const std::string& folder,
             const std::function<std::string(int)>& name_of) {
    using Clock = std::chrono::steady_clock;
    int found = 0;
    const auto first_start = Clock::now();
    found += mx::ResolvePicturePath(folder, name_of(0)).has_value() ? 1 : 0;
    const double first_us =
        std::chrono::duration<double, std::micro>(Clock::now() - first_start).count();
    const auto start = Clock::now();
    for (int i = 1; i <= lookups; ++i)
        found += mx::ResolvePicturePath(folder, name_of(i * 97)).has_value() ? 1 : 0;
    const double each_us =
        std::chrono::duration<double, std::micro>(Clock::now() - start).count() / lookups;
    std::printf("%-14s first %9.1f us, then %9.1f us a lookup, %d of %d found\n", kind, first_us,
                each_us, found, lookups + 1);
}

}  // namespace

int main(int argc, char** argv) {
    const int files = argc > 1 ? std::atoi(argv[1]) : 30000;
    const int lookups = argc > 2 ? std::atoi(argv[2]) : 300;
    if (files < 1 || lookups < 1)
        return 2;

    std::string pattern = (fs::temp_directory_path() / "mockexam-lookup-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        return 1;
    const fs::path dir = pattern;
    const fs::path pictures = dir / "picture";
    fs::create_directories(pictures);
    // Half the files named in ASCII, half in GBK bytes; all empty, so that only the lookup
    // is measured.
    for (int i = 0; i < files; ++i) {
        const std::string name =
            i % 2 == 0 ? "pic" + Index(i) + ".jpg" : mx::Utf8ToGbk("图" + Index(i) + ".jpg");
        std::ofstream(pictures / name, std::ios::binary);
    }
    const std::string folder = pictures.string();
    // A folder changed in the last few seconds is listed again on each lookup, since a
    // change within the same tick of the file system's clock could not be told: measured
    // once the folder has settled, as a teacher's folder has by the time of an exam.
    std::this_thread::sleep_for(std::chrono::seconds(4));
    std::printf("folder: %d files; resident %ld kB\n", files, ResidentKb());

    const auto even = [files](int i) { return (i * 2) % files; };
    const auto odd = [files](int i) { return (i * 2 + 1) % files; };
    Measure("exact", lookups, folder, [&](int i) { return "pic" + Index(even(i)) + ".jpg"; });
    Measure("other case", lookups, folder, [&](int i) { return "PIC" + Index(even(i)) + ".JPG"; });
    Measure("gbk name", lookups, folder, [&](int i) { return "图" + Index(odd(i)) + ".jpg"; });
    Measure("trailing dot", lookups, folder,
            [&](int i) { return "pic" + Index(even(i)) + ".jpg."; });
    Measure("missing", lookups, folder, [&](int i) { return "none" + Index(i) + ".jpg"; });
    std::printf("resident after the lookups (the folder's listing kept): %ld kB\n", ResidentKb());

    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return 0;
}
