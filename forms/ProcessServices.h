// What the process gives the form library besides windows: its command line, its stored form
// descriptions and the place its error reports go. Each window system provides them.
#pragma once

#include <string>
#include <string_view>

namespace forms::platform {

// Shows an error to the user under the title given and returns once it has been dismissed.
void showErrorReport(std::string_view title, std::string_view text);
// The stored description named name, as text; throws EFormDescriptionError when there is none.
std::string loadFormResource(std::string_view name);
// The process's command line as one string, UTF-8.
std::string commandLine();

} // namespace forms::platform
