// Reading the tools' command-line values.
#pragma once

#include <charconv>
#include <optional>
#include <string_view>

namespace tools {

// The whole text as a number of type T, or nothing (no sign, no spaces, no trailing text).
template <class T> std::optional<T> WholeNumber(std::string_view text) {
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

struct ScreenSize {
    int width = 0;
    int height = 0;
};

// WIDTHxHEIGHT, each side from 1 to 16384.
inline std::optional<ScreenSize> ParseScreenSize(std::string_view text) {
    constexpr int kMaxSide = 16384;
    std::size_t x = text.find('x');
    if (x == std::string_view::npos)
        return std::nullopt;
    auto width = WholeNumber<int>(text.substr(0, x));
    auto height = WholeNumber<int>(text.substr(x + 1));
    if (!width || !height || *width < 1 || *height < 1 || *width > kMaxSide || *height > kMaxSide)
        return std::nullopt;
    return ScreenSize{*width, *height};
}

// What an option reader made of the argument at hand.
enum class OptionRead {
    Other,   // another argument: no option of this name
    Taken,   // the option and its value, the value read
    Refused, // the option without a value, with a value that does not read, or given again
};

// Reads argv[i] as the option name followed by its value, which parse makes a T of, given once;
// when taken, i is left on the value.
template <class T, class Parse>
OptionRead ReadOption(int argc, char** argv, int& i, std::string_view name, std::optional<T>& value,
                      Parse parse) {
    if (argv[i] != name)
        return OptionRead::Other;
    if (i + 1 >= argc || value)
        return OptionRead::Refused;
    value = parse(argv[++i]);
    return value ? OptionRead::Taken : OptionRead::Refused;
}

// --size WIDTHxHEIGHT, as every tool takes it.
inline OptionRead ReadSizeOption(int argc, char** argv, int& i, std::optional<ScreenSize>& size) {
    return ReadOption(argc, argv, i, "--size", size, ParseScreenSize);
}

} // namespace tools
