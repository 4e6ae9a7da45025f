// The real program's replacements for the runtime's container error reports: each impossible
// request still ends in an exception that the error report can show, with the runtime's text.
// No test framework here: it would link the runtime's versions too.
#include "forms/Types.h"

#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace {

volatile std::size_t huge = std::size_t(-1) / 2;
const char* volatile nothing = nullptr;
int failures = 0;

template <class Fn> void ExpectMessage(std::string_view expected, Fn&& fn) {
    std::string actual = "(nothing raised)";
    try {
        fn();
    } catch (const forms::Exception& error) {
        actual = error.what();
    }
    if (!actual.starts_with(expected)) {
        std::printf("expected a message starting \"%.*s\", got \"%s\"\n", int(expected.size()),
                    expected.data(), actual.c_str());
        ++failures;
    }
}

template <class Error, class Fn> void ExpectRaised(const char* what, Fn&& fn) {
    try {
        fn();
    } catch (const Error&) {
        return;
    } catch (...) {
    }
    std::printf("%s: not the expected exception\n", what);
    ++failures;
}

} // namespace

int main() {
    ExpectMessage("vector::reserve", [] { std::vector<int>().reserve(huge); });
    ExpectMessage("basic_string: construction from null is not valid",
                  [] { return std::string(nothing); });
    ExpectMessage("%s: __pos (which is %zu) > this->size()",
                  [] { return std::string("ab").substr(3); });
    ExpectRaised<std::bad_array_new_length>("an array past the address space",
                                            [] { (void)std::allocator<double>().allocate(huge); });
    ExpectRaised<std::bad_alloc>("an allocation larger than the heap",
                                 [] { std::string().reserve(huge); });
    std::printf("%d failure(s)\n", failures);
    return failures == 0 ? 0 : 1;
}
