// Reading UTF-8 one character at a time, strictly: the form description refuses what this calls
// broken, and text drawn with the system's fonts shows it as U+FFFD.
#pragma once

#include <cstddef>
#include <string_view>

namespace forms {

struct Utf8Character {
    char32_t code;      // U+FFFD for a broken sequence
    std::size_t length; // the bytes read, at least one
    bool valid;
};

// The character whose sequence starts at text[at], which must be inside text. A broken sequence
// ends before the first byte that cannot continue it, so that byte starts the next character
// and the text after a damaged one reads as it should. A sequence that is whole but says an
// overlong form, a surrogate or a value past U+10FFFF is broken as a whole.
Utf8Character DecodeUtf8(std::string_view text, std::size_t at);

// How many characters the text reads as, each broken sequence one, as DecodeUtf8 reads them.
std::size_t CountUtf8Characters(std::string_view text);

} // namespace forms
