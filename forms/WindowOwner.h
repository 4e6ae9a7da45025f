// How the window system names a form in its events: opaque to every backend, known only to the
// form and to the events' rules.
#pragma once

namespace forms {

class TForm;

struct WindowOwner {
    TForm& form;
};

} // namespace forms
