/*
 * Finds published fields and methods by exact, case-sensitive name in a linear search; the first
 * of duplicates wins.
 */
#include "forms/Published.h"

#include <algorithm>

namespace forms {

template <class Entry>
static const Entry* FindByName(const std::vector<Entry>& entries, const std::string& name) {
    auto it = std::find_if(entries.begin(), entries.end(),
                           [&](const Entry& entry) { return entry.name == name; });
    // The pointer leads into the vector itself, so publishing another entry later can invalidate
    // it.
    return it == entries.end() ? nullptr : &*it;
}

const Published::Field* Published::findField(const std::string& name) const {
    return FindByName(fields, name);
}

const Published::Method* Published::findMethod(const std::string& name) const {
    return FindByName(methods, name);
}

} // namespace forms
