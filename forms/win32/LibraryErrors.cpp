// The standard containers and strings report impossible requests (a size past max_size(), a
// position past the end) through these functions. The runtime's own copies raise
// std::length_error and its relatives, whose messages live in the older, reference-counted
// string: linking them brings that second string implementation and its formatting, some 80 KB,
// into a program that otherwise needs neither. Defined here, they raise the library's own
// Exception with the runtime's message instead (for a position past the end, the message's
// printf pattern, unfilled), which the error report shows in the same way; allocation failures
// stay std::bad_alloc.
#include "forms/Types.h"

#include <new>

namespace std {

void __throw_bad_alloc() { throw bad_alloc(); }
void __throw_bad_array_new_length() { throw bad_array_new_length(); }
void __throw_length_error(const char* what) { throw forms::Exception(what); }
void __throw_logic_error(const char* what) { throw forms::Exception(what); }
void __throw_out_of_range_fmt(const char* format, ...) { throw forms::Exception(format); }

} // namespace std
