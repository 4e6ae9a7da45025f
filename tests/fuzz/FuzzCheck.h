// What a fuzzer does when an input breaks a rule: says which rule, then aborts so that libFuzzer
// keeps the input as a crash.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace tavik::fuzz {

[[noreturn]] inline void Fail(const std::string& what) {
    std::fprintf(stderr, "rule broken: %s\n", what.c_str());
    std::abort();
}

inline void Require(bool holds, const std::string& what) {
    if (!holds)
        Fail(what);
}

} // namespace tavik::fuzz
