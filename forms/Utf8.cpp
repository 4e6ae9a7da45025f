#include "forms/Utf8.h"

namespace forms {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool Continues(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// How many bytes follow this one in its sequence; -1 for a byte no sequence starts with.
int FollowersOf(unsigned char lead) {
    return lead < 0x80             ? 0
           : (lead & 0xE0) == 0xC0 ? 1
           : (lead & 0xF0) == 0xE0 ? 2
           : (lead & 0xF8) == 0xF0 ? 3
                                   : -1;
}

// Each value has one encoding, its shortest; surrogates belong to UTF-16 alone.
bool IsCharacter(char32_t code, int followers) {
    static constexpr char32_t kShortest[] = {0, 0x80, 0x800, 0x10000};
    return code >= kShortest[followers] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
}

Utf8Character Broken(std::size_t length) { return {kReplacement, length, false}; }

} // namespace

Utf8Character DecodeUtf8(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const int followers = FollowersOf(lead);
    if (followers < 0)
        return Broken(1);
    auto code = char32_t(lead & (0x7Fu >> followers));
    std::size_t length = 1;
    for (; length <= std::size_t(followers); ++length) {
        if (at + length >= text.size() || !Continues(text[at + length]))
            return Broken(length);
        code = (code << 6) | (static_cast<unsigned char>(text[at + length]) & 0x3Fu);
    }
    if (!IsCharacter(code, followers))
        return Broken(length);
    return {code, length, true};
}

std::size_t CountUtf8Characters(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); at += DecodeUtf8(text, at).length)
        ++count;
    return count;
}

} // namespace forms
