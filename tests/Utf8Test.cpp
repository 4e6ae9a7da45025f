// Reading UTF-8 a character at a time: every character the text holds, with the bytes it takes,
// and each broken sequence as one U+FFFD that leaves the next character whole.
#include "forms/Utf8.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace forms {

// Comparing valid matters because a real U+FFFD in the text and a broken three-byte sequence agree
// in code and length, 0xFFFD and 3. The operator stands in namespace forms so that gtest's
// comparison of the vectors finds it by argument-dependent lookup.
bool operator==(const Utf8Character& a, const Utf8Character& b) {
    return a.code == b.code && a.length == b.length && a.valid == b.valid;
}

// A failure reads like "U+20AC of 3" or "U+FFFD of 2 broken"; std::dec undoes the hex before the
// length is printed.
void PrintTo(const Utf8Character& c, std::ostream* out) {
    *out << "U+" << std::hex << std::uppercase << unsigned(c.code) << std::dec << " of " << c.length
         << (c.valid ? "" : " broken");
}

} // namespace forms

namespace {

using forms::Utf8Character;

// The length is the number of bytes the broken sequence uses up, so it decides where the next read
// starts.
constexpr Utf8Character kBroken1{0xFFFD, 1, false};
constexpr Utf8Character kBroken2{0xFFFD, 2, false};
constexpr Utf8Character kBroken3{0xFFFD, 3, false};
constexpr Utf8Character kBroken4{0xFFFD, 4, false};

// Holds for 7-bit characters only: where char is signed, a byte from 0x80 up would widen to a huge
// code.
constexpr Utf8Character Ascii(char c) { return {char32_t(c), 1, true}; }

struct Utf8Case {
    const char* name;
    // A std::string, since text made from a plain literal would stop at a NUL and leave the Nul
    // case empty.
    std::string text;
    // In reading order; their lengths add up to the size of the text.
    std::vector<Utf8Character> characters;
};

void PrintTo(const Utf8Case& c, std::ostream* out) {
    *out << c.name << ": " << testing::PrintToString(c.text);
}

// Every character from the start, as a reader of the whole text meets them. No more than one a
// byte: a decoder that read nothing would otherwise hold the test forever.
std::vector<Utf8Character> ReadAll(std::string_view text) {
    std::vector<Utf8Character> characters;
    // The step runs after the push, so back() is the character just read: "\xE2\x82z" is read at 0
    // (two bytes) and at 2 (one), then at is 3 and the loop ends.
    for (std::size_t at = 0; at < text.size() && characters.size() < text.size();
         at += characters.back().length)
        characters.push_back(forms::DecodeUtf8(text, at));
    return characters;
}

class Utf8 : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8, ReadsEachCharacterWithItsLength) {
    EXPECT_EQ(ReadAll(GetParam().text), GetParam().characters);
}

TEST_P(Utf8, CountsTheCharactersItReads) {
    // A broken sequence counts as one character, so "\xF8\x88" counts two.
    EXPECT_EQ(forms::CountUtf8Characters(GetParam().text), GetParam().characters.size());
}

// A sequence with all its continuation bytes is broken as a whole, as C0 80 is with length 2; one
// cut short covers only the bytes before the cut. F8 leads nothing, so it and the 88 after it
// break separately. A letter right after a \x escape must not be a hex digit, or it joins the
// escape. Names become test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Utf8, Utf8,
    testing::Values(
        Utf8Case{"Ascii", "Ta", {Ascii('T'), Ascii('a')}},
        Utf8Case{"Nul", std::string(1, '\0'), {{0, 1, true}}},
        Utf8Case{"LowestOfTwoBytes", "\xC2\x80", {{0x80, 2, true}}},
        Utf8Case{"TwoBytes", "\xC5\x99", {{0x159, 2, true}}},
        Utf8Case{"LowestOfThreeBytes", "\xE0\xA0\x80", {{0x800, 3, true}}},
        Utf8Case{"ThreeBytes", "\xE2\x82\xAC", {{0x20AC, 3, true}}},
        Utf8Case{"JustBelowTheSurrogates", "\xED\x9F\xBF", {{0xD7FF, 3, true}}},
        Utf8Case{"JustAboveTheSurrogates", "\xEE\x80\x80", {{0xE000, 3, true}}},
        Utf8Case{"TheReplacementItself", "\xEF\xBF\xBD", {{0xFFFD, 3, true}}},
        Utf8Case{"LowestOfFourBytes", "\xF0\x90\x80\x80", {{0x10000, 4, true}}},
        Utf8Case{"FourBytes", "\xF0\x9F\x98\x80", {{0x1F600, 4, true}}},
        Utf8Case{"Highest", "\xF4\x8F\xBF\xBF", {{0x10FFFF, 4, true}}},
        Utf8Case{
            "Mixed", "a\xC5\x99\xE2\x82\xAC", {Ascii('a'), {0x159, 2, true}, {0x20AC, 3, true}}},
        Utf8Case{"OverlongNul", "\xC0\x80", {kBroken2}},
        Utf8Case{"OverlongOfTwoBytes", "\xC1\xBF", {kBroken2}},
        Utf8Case{"OverlongOfThreeBytes", "\xE0\x9F\xBF", {kBroken3}},
        Utf8Case{"OverlongOfFourBytes", "\xF0\x8F\xBF\xBF", {kBroken4}},
        Utf8Case{"FirstSurrogate", "\xED\xA0\x80", {kBroken3}},
        Utf8Case{"LastSurrogate", "\xED\xBF\xBF", {kBroken3}},
        Utf8Case{"JustAboveTheHighest", "\xF4\x90\x80\x80", {kBroken4}},
        Utf8Case{"LeadOfOnlyTooHighValues", "\xF7\xBF\xBF\xBF", {kBroken4}},
        Utf8Case{"LeadOfFiveBytes", "\xF8\x88", {kBroken1, kBroken1}},
        Utf8Case{"ByteFF", "\xFFz", {kBroken1, Ascii('z')}},
        Utf8Case{"TwoBytesCutAtTheEnd", "\xC5", {kBroken1}},
        Utf8Case{"ThreeBytesCutAtTheEnd", "\xE2\x82", {kBroken2}},
        Utf8Case{"FourBytesCutAtTheEnd", "\xF0\x9F\x98", {kBroken3}},
        Utf8Case{"CutByAscii", "\xE2\x82z", {kBroken2, Ascii('z')}},
        Utf8Case{"CutByALead", "\xC5\xC5\x99", {kBroken1, {0x159, 2, true}}},
        Utf8Case{"StrayContinuation", "T\x80z", {Ascii('T'), kBroken1, Ascii('z')}},
        Utf8Case{"ContinuationAfterAWholeOne", "\xC5\x99\xBF", {{0x159, 2, true}, kBroken1}}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
