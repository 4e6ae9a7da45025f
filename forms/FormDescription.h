// A form's stored description: a text of nested objects with their properties, e.g.
//
//   object Main: TMain
//     Caption = 'Tavik'
//     OnActivate = FormActivate
//     object TimerStart: TTimer
//       Interval = 100
//     end
//   end
//
// Values are integers, 'quoted strings' (UTF-8, '' for a quote), identifiers (enumeration values,
// True/False, colour names, handler names) and sets in brackets.
#pragma once

#include "forms/Forms.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace forms {

// A description that cannot be loaded; the message names the line.
class EFormDescriptionError : public Exception {
  public:
    EFormDescriptionError(int line, const std::string& what);
    int Line() const { return line_; }

  private:
    int line_;
};

struct DescribedValue {
    enum class Kind { Integer, String, Identifier, Set };
    Kind kind = Kind::Integer;
    long long integer = 0;
    std::string text;             // string or identifier
    std::vector<std::string> set; // identifiers in a set
};

struct DescribedProperty {
    int line = 0;
    std::string name; // may be dotted: Font.Height
    DescribedValue value;
};

struct DescribedObject {
    int line = 0;
    std::string name;
    std::string className;
    std::vector<DescribedProperty> properties;
    std::vector<DescribedObject> children;
};

// Parses a whole description; throws EFormDescriptionError on malformed text.
DescribedObject ParseFormDescription(std::string_view text);

// Applies a parsed description to a freshly constructed form: sets its properties, creates and
// adopts the components it lists, fills the published fields and binds the handlers. Everything
// is checked before the form is touched, so a refused description leaves the form as it was.
void ApplyFormDescription(TForm& form, const std::string& className, const DescribedObject& root);

} // namespace forms
