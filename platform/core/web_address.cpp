/*
 * Checks an address in three stages. HasOnlyAddressCharacters first decodes the whole text as
 * UTF-8 and refuses it on any bad sequence or forbidden character. IsWebAddress then needs an http
 * or https scheme before the first colon and "//" after it, and cuts the authority at the first
 * "/", "?" or "#". HostOf takes the host out of that authority, and the address passes only when
 * that host is not empty.
 */
#include "core/web_address.h"

#include "core/ascii_case.h"
#include "core/control_characters.h"
#include "core/utf8_sequence.h"

namespace mx {

namespace {

// Blanks of every width and the invisible ones: an address holding one is not what it
// shows.
bool IsBlank(char32_t c) {
    return c == 0x20 || c == 0xA0 || c == 0xAD || c == 0x1680 || c == 0x180E ||
           (c >= 0x2000 && c <= 0x200D) || c == 0x202F || c == 0x205F || c == 0x2060 ||
           c == 0x3000 || c == 0xFEFF;
}

bool HasOnlyAddressCharacters(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Sequence sequence = ReadUtf8Sequence(bytes + at, text.size() - at);
        // A length of 0 means broken UTF-8 and fails here, as do a control character, a blank and
        // a backslash.
        if (sequence.length == 0 || IsControlCharacter(sequence.value) || IsBlank(sequence.value) ||
            sequence.value == '\\')
            return false;
        at += sequence.length;
    }
    return true;
}

bool AllDigits(std::string_view text) {
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// The host of an authority "user@host:port" ("[v6]" for IPv6), "" when it has none or the
// port is no number.
std::string_view HostOf(std::string_view authority) {
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    std::string_view host = authority;
    std::string_view after;
    if (authority.starts_with('[')) {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos)
            return {};
        host = authority.substr(0, close + 1);
        after = authority.substr(close + 1);
        // "[]" holds no host between its brackets.
        if (host.size() == 2)
            return {};
    } else if (const std::size_t colon = authority.find(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        after = authority.substr(colon);
    }
    // After the host there may be nothing, or a colon and digits; a lone ":" also passes, as
    // AllDigits is true for an empty text.
    if (!after.empty() && (after[0] != ':' || !AllDigits(after.substr(1))))
        return {};
    return host;
}

}  // namespace

bool IsWebAddress(std::string_view address) {
    if (!HasOnlyAddressCharacters(address))
        return false;
    const std::size_t colon = address.find(':');
    if (colon == std::string_view::npos)
        return false;
    const std::string_view scheme = address.substr(0, colon);
    if (!SameIgnoringAsciiCase(scheme, "http") && !SameIgnoringAsciiCase(scheme, "https"))
        return false;
    std::string_view rest = address.substr(colon + 1);
    if (!rest.starts_with("//"))
        return false;
    rest.remove_prefix(2);
    return !HostOf(rest.substr(0, rest.find_first_of("/?#"))).empty();
}

}  // namespace mx
