/*
 * Builds the fix for a ksmode value. TakeBlanks strips blanks from both ends and the rest is
 * lower-cased. When ProfileOf accepts the result, the fix names that profile and the blank runs to
 * remove, worded by BlanksName; otherwise it names km1 and km4.
 */
#include "ksmode_fix.h"

#include <algorithm>
#include <string_view>

#include "core/ascii_case.h"
#include "engine/paper.h"
#include "tool_locale.h"

namespace mx::tools {
namespace {

// The blanks a spreadsheet or an input method leaves around a value: the blank, the tab,
// the no-break blank and the full-width blank of Chinese input.
struct BlankForm {
    // The UTF-8 bytes matched against the text.
    std::string_view bytes;
    // The character BlanksName sorts a run by.
    char32_t code;
};
constexpr BlankForm kBlanks[] = {
    {" ", U' '}, {"\t", U'\t'}, {"\xC2\xA0", U'\u00A0'}, {"\xE3\x80\x80", U'\u3000'}};

// Takes the blanks off the front (or the back) of `text` into `run`, in reading order.
void TakeBlanks(std::string_view& text, std::u32string& run, bool front) {
    // Repeats until no form matches at that end, so a mixed run such as blank, tab, blank is taken
    // whole; each match restarts the scan of kBlanks.
    for (bool found = true; found;) {
        found = false;
        for (const BlankForm& blank : kBlanks) {
            if (front && text.starts_with(blank.bytes)) {
                text.remove_prefix(blank.bytes.size());
                run.push_back(blank.code);
            } else if (!front && text.ends_with(blank.bytes)) {
                text.remove_suffix(blank.bytes.size());
                run.push_back(blank.code);
            } else {
                continue;
            }
            found = true;
            break;
        }
    }
    // Blanks taken off the back are found last-first, so reversing restores reading order.
    if (!front)
        std::reverse(run.begin(), run.end());
}

// "blank", "2 full-width blanks (U+3000)", ... for a run of blanks.
std::string BlanksName(const std::u32string& run) {
    // A run of one kind is named by that kind: two U+3000 give "2 full-width blanks (U+3000)",
    // while a mixed run gets only its count.
    bool alike = true;
    for (const char32_t code : run)
        alike = alike && code == run.front();
    const bool one = run.size() == 1;
    const std::string count = std::to_string(run.size());
    if (alike) {
        switch (run.front()) {
            case U' ':
                return one ? Translate("blank")
                           : Fill(Translate("{count} blanks"), {{"count", count}});
            case U'\t':
                return one ? Translate("tab") : Fill(Translate("{count} tabs"), {{"count", count}});
            case U'\u00A0':
                return one ? Translate("no-break blank (U+00A0)")
                           : Fill(Translate("{count} no-break blanks (U+00A0)"),
                                  {{"count", count}});
            // U+3000 is the only other code TakeBlanks puts into a run.
            default:
                return one ? Translate("full-width blank (U+3000)")
                           : Fill(Translate("{count} full-width blanks (U+3000)"),
                                  {{"count", count}});
        }
    }
    return Fill(Translate("{count} blank characters"), {{"count", count}});
}

}  // namespace

std::string KsmodeFix(const std::string& ksmode) {
    std::string_view name = ksmode;
    std::u32string before;
    std::u32string after;
    TakeBlanks(name, before, true);
    TakeBlanks(name, after, false);
    // Lower-casing lets "KM1" be named as km1.
    const std::string profile = AsciiLower(name);
    // A value that is no profile even after trimming and lower-casing gets the list of both
    // profiles, not a trimming hint.
    if (ProfileOf(profile) == 0) {
        return Translate(
            "write km1 (100 questions in 45 minutes) or km4 (50 questions in 30 "
            "minutes), in lower case");
    }
    if (!before.empty() && !after.empty()) {
        return Fill(
            Translate("write {profile} without the {before} before it and the {after} "
                      "after it"),
            {{"profile", profile}, {"before", BlanksName(before)}, {"after", BlanksName(after)}});
    }
    if (!before.empty()) {
        return Fill(Translate("write {profile} without the {blanks} before it"),
                    {{"profile", profile}, {"blanks", BlanksName(before)}});
    }
    if (!after.empty()) {
        return Fill(Translate("write {profile} without the {blanks} after it"),
                    {{"profile", profile}, {"blanks", BlanksName(after)}});
    }
    // With no blanks around it, only letter case is left to name: "KM4" gives "write km4 in lower
    // case".
    return Fill(Translate("write {profile} in lower case"), {{"profile", profile}});
}

}  // namespace mx::tools
