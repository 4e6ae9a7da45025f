/*
 * Turns the text of a form description into a tree of objects and properties, then lays that tree
 * onto a live form. Parser steps through the text line by line and hands each line to a
 * LineReader, which cuts it into names, punctuation and values. ApplyFormDescription has the form
 * publish its fields and handlers, then runs the property tables twice over the tree, first to
 * check and then to store. Components are built during the checking pass but handed to the form
 * only afterwards. Bad input is reported as an EFormDescriptionError that carries the line it
 * concerns.
 */
#include "forms/FormDescription.h"

#include "forms/Published.h"
#include "forms/Utf8.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <functional>
#include <memory>
#include <set>
#include <type_traits>

namespace forms {

// The line goes into the message as well as into line_, so a caller that only prints the message
// still says where the trouble is.
EFormDescriptionError::EFormDescriptionError(int line, const std::string& what)
    : Exception("form description, line " + std::to_string(line) + ": " + what), line_(line) {}

// ---------------------------------------------------------------------------------------------
// Parsing

namespace {

using Kind = DescribedValue::Kind;

// The cast matters: bytes of UTF-8 text above 0x7F are negative where char is signed, and the
// cctype functions are undefined for such values.
bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Whole UTF-8 sequences only, no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsValidUtf8(std::string_view s) {
    // The step is made in the body, because a character takes as many bytes as its sequence is
    // long. An empty string passes without entering the loop.
    for (std::size_t i = 0; i < s.size();) {
        const Utf8Character character = DecodeUtf8(s, i);
        if (!character.valid)
            return false;
        i += character.length;
    }
    return true;
}

// Reads one line's tokens; a cursor over the text of the line.
class LineReader {
  public:
    // Only a view of the line is kept, so the text being parsed must outlive the reader.
    LineReader(std::string_view text, int line) : text_(text), line_(line) {}

    void SkipSpaces() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t'))
            ++pos_;
    }
    // Moves past blanks before it answers, so trailing spaces or tabs never count as unexpected
    // text.
    bool AtEnd() {
        SkipSpaces();
        return pos_ >= text_.size();
    }
    // When the character is not there, only blanks have been consumed, so the caller can go on to
    // try something else at the same place.
    bool Accept(char c) {
        SkipSpaces();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    void Expect(char c) {
        if (!Accept(c))
            Fail(std::string("expected '") + c + "'");
    }
    // An identifier; with dotted, also Font.Height style names.
    std::string Identifier(bool dotted = false) {
        SkipSpaces();
        std::size_t start = pos_;
        if (pos_ >= text_.size() || !IsIdentStart(text_[pos_]))
            Fail("expected a name");
        // A dot is taken only when dotted is set and a name can start right after it.
        // "Font.Height" is then one name, while "Font." stops before the dot and leaves it for the
        // caller to refuse.
        while (pos_ < text_.size() && (IsIdentChar(text_[pos_]) ||
                                       (dotted && text_[pos_] == '.' && pos_ + 1 < text_.size() &&
                                        IsIdentStart(text_[pos_ + 1]))))
            ++pos_;
        return std::string(text_.substr(start, pos_ - start));
    }
    // The first character alone decides the kind: 'Hi' is a string, [fsBold] a set, -13 an
    // integer, and clBlack or True an identifier. What an identifier means is settled only when it
    // is applied, by the property it is given to.
    DescribedValue Value() {
        SkipSpaces();
        if (pos_ >= text_.size())
            Fail("expected a value");
        char c = text_[pos_];
        if (c == '\'')
            return StringValue();
        if (c == '[')
            return SetValue();
        // A leading plus sign is not a number here; it falls through to Identifier and fails as a
        // missing name.
        if (c == '-' || std::isdigit(static_cast<unsigned char>(c)))
            return IntegerValue();
        DescribedValue value;
        value.kind = Kind::Identifier;
        value.text = Identifier(true);
        return value;
    }
    [[noreturn]] void Fail(const std::string& what) const {
        throw EFormDescriptionError(line_, what);
    }

  private:
    DescribedValue StringValue() {
        DescribedValue value;
        value.kind = Kind::String;
        // Value has already seen the opening quote, so it is stepped over unread.
        ++pos_;
        for (;;) {
            // The reader holds a single line, so a string cannot run on into the next one.
            if (pos_ >= text_.size())
                Fail("unterminated string");
            char c = text_[pos_++];
            if (c != '\'') {
                value.text += c;
                continue;
            }
            // A doubled quote stands for one quote inside the string: 'it''s' gives it's. A quote
            // followed by something else ends the string, and the caller checks what comes after
            // it.
            if (pos_ < text_.size() && text_[pos_] == '\'') {
                value.text += '\'';
                ++pos_;
                continue;
            }
            break;
        }
        // Checked once the string is complete, because it was collected byte by byte and a
        // character may span several bytes.
        if (!IsValidUtf8(value.text))
            Fail("string is not valid UTF-8");
        return value;
    }
    DescribedValue SetValue() {
        DescribedValue value;
        value.kind = Kind::Set;
        Expect('[');
        // The empty set has to be caught before the loop, which demands a name on each round. For
        // the same reason a trailing comma, as in [fsBold,], is refused.
        if (Accept(']'))
            return value;
        do
            value.set.push_back(Identifier());
        while (Accept(','));
        Expect(']');
        return value;
    }
    DescribedValue IntegerValue() {
        DescribedValue value;
        const char* first = text_.data() + pos_;
        const char* last = text_.data() + text_.size();
        // Conversion stops at the first character that is no digit: "12abc" yields 12 here, and
        // the line is then refused for the text left over. A lone minus sign converts nothing and
        // is an error.
        auto [end, error] = std::from_chars(first, last, value.integer);
        if (error != std::errc() || end == first)
            Fail("bad number");
        // Int later narrows the value to int; this test is what keeps that cast from changing it.
        if (value.integer < INT_MIN || value.integer > INT_MAX)
            Fail("number out of range");
        pos_ += std::size_t(end - first);
        return value;
    }

    std::string_view text_;
    int line_;
    std::size_t pos_ = 0;
};

class Parser {
  public:
    // Keeps a view of the text, which must stay alive until Parse returns.
    explicit Parser(std::string_view text) : text_(text) {}

    DescribedObject Parse() {
        // Object expects to find the current line already on its header, so the first line that
        // isn't blank is fetched here.
        if (!NextLine())
            throw EFormDescriptionError(1, "empty description");
        DescribedObject root = Object(0);
        if (NextLine())
            Line().Fail("text after the last 'end'");
        return root;
    }

  private:
    // Bounds the recursion of Object, so that nested text cannot exhaust the stack. The root is
    // depth 0, so depths 0 to 7 are accepted and a ninth level is refused.
    static constexpr int kMaxDepth = 8;

    // Moves to the next line that holds more than blanks; false at the end of the text.
    bool NextLine() {
        // The offset may equal the size, which gives the empty last line after a final newline.
        // Taking that line moves the offset past the size, so the loop ends, further calls stay
        // false, and substr is never given a start beyond the text.
        while (offset_ <= text_.size()) {
            std::size_t end = text_.find('\n', offset_);
            if (end == std::string_view::npos)
                end = text_.size();
            line_ = text_.substr(offset_, end - offset_);
            // Lets text with CR LF line ends parse like text with bare newlines.
            if (!line_.empty() && line_.back() == '\r')
                line_.remove_suffix(1);
            offset_ = end + 1;
            // Blank lines are counted as well, so that reported numbers match the text as an
            // editor shows it.
            ++lineNumber_;
            if (line_.find('\0') != std::string_view::npos)
                Line().Fail("NUL character");
            if (line_.find_first_not_of(" \t") != std::string_view::npos)
                return true;
        }
        return false;
    }
    // Each call gives a fresh reader at the start of the current line, whatever earlier readers of
    // that line have consumed.
    LineReader Line() const { return LineReader(line_, lineNumber_); }

    // Reads from the current line, the object's header, to its matching 'end'. It returns with the
    // child's 'end' as the current line, so the enclosing call simply goes on with the next line.
    DescribedObject Object(int depth) {
        LineReader header = Line();
        if (header.Identifier() != "object")
            header.Fail("expected 'object'");
        if (depth >= kMaxDepth)
            header.Fail("objects nested too deeply");
        DescribedObject object;
        // Kept because some faults show only when the tree is applied, such as a component the
        // form does not know.
        object.line = lineNumber_;
        object.name = header.Identifier();
        header.Expect(':');
        object.className = header.Identifier();
        if (!header.AtEnd())
            header.Fail("unexpected text after the class name");
        for (;;) {
            // The text ran out, so the error points at the header of the unfinished object, not at
            // the last line.
            if (!NextLine())
                throw EFormDescriptionError(object.line, "missing 'end' of " + object.name);
            LineReader reader = Line();
            // Dotted, so that Font.Height arrives as one property name. The words end and object
            // are tested first and therefore cannot name properties.
            std::string word = reader.Identifier(true);
            if (word == "end") {
                if (!reader.AtEnd())
                    reader.Fail("unexpected text after 'end'");
                return object;
            }
            if (word == "object") {
                // The nested call reads this line again from its start, so the word consumed above
                // is not lost to it.
                object.children.push_back(Object(depth + 1));
                continue;
            }
            DescribedProperty property;
            property.line = lineNumber_;
            property.name = word;
            reader.Expect('=');
            property.value = reader.Value();
            if (!reader.AtEnd())
                reader.Fail("unexpected text after the value");
            object.properties.push_back(std::move(property));
        }
    }

    std::string_view text_;
    std::size_t offset_ = 0;
    std::string_view line_;
    int lineNumber_ = 0;
};

} // namespace

DescribedObject ParseFormDescription(std::string_view text) { return Parser(text).Parse(); }

// ---------------------------------------------------------------------------------------------
// Applying

namespace {

[[noreturn]] void Fail(const DescribedProperty& p, const std::string& what) {
    throw EFormDescriptionError(p.line, p.name + ": " + what);
}

// The returned reference points into p and lasts only as long as the property does.
const DescribedValue& Expect(const DescribedProperty& p, Kind kind, const char* what) {
    if (p.value.kind != kind)
        Fail(p, std::string("expected ") + what);
    return p.value;
}

int Int(const DescribedProperty& p) { return int(Expect(p, Kind::Integer, "a number").integer); }

// Without the test, -1 would turn into a huge unsigned number, 4294967295 with a 32-bit int, and
// pass for a very long interval.
unsigned NonNegative(const DescribedProperty& p) {
    int value = Int(p);
    if (value < 0)
        Fail(p, "must not be negative");
    return unsigned(value);
}

std::string Text(const DescribedProperty& p) { return Expect(p, Kind::String, "a string").text; }

// The words are case-sensitive: "true" is refused.
bool Bool(const DescribedProperty& p) {
    const std::string& word = Expect(p, Kind::Identifier, "True or False").text;
    if (word == "True")
        return true;
    if (word == "False")
        return false;
    Fail(p, "expected True or False");
}

template <class E> struct Named {
    std::string_view name;
    E value;
};

// Looks the word up in a table of names, matching case exactly. The array is taken by reference so
// that its length N is deduced and the loop cannot run past it.
template <class E, std::size_t N> E Enum(const DescribedProperty& p, const Named<E> (&names)[N]) {
    const std::string& word = Expect(p, Kind::Identifier, "a name").text;
    for (const auto& entry : names)
        if (entry.name == word)
            return entry.value;
    Fail(p, "unknown value " + word);
}

constexpr Named<TColor> kColors[] = {{"clBlack", clBlack},
                                     {"clWhite", clWhite},
                                     {"clSilver", clSilver},
                                     {"clBtnFace", clBtnFace},
                                     {"clWindowText", clWindowText}};
constexpr Named<int> kCharsets[] = {
    {"ANSI_CHARSET", 0}, {"DEFAULT_CHARSET", 1}, {"EASTEUROPE_CHARSET", 238}};
constexpr Named<TBorderStyle> kBorderStyles[] = {
    {"bsNone", bsNone},     {"bsSingle", bsSingle},         {"bsSizeable", bsSizeable},
    {"bsDialog", bsDialog}, {"bsToolWindow", bsToolWindow}, {"bsSizeToolWin", bsSizeToolWin}};
constexpr Named<TWindowState> kWindowStates[] = {
    {"wsNormal", wsNormal}, {"wsMinimized", wsMinimized}, {"wsMaximized", wsMaximized}};
constexpr Named<TFormStyle> kFormStyles[] = {{"fsNormal", fsNormal}, {"fsStayOnTop", fsStayOnTop}};
constexpr Named<TPosition> kPositions[] = {
    {"poDesigned", poDesigned}, {"poDefault", poDefault}, {"poScreenCenter", poScreenCenter}};
constexpr Named<TAlign> kAligns[] = {{"alNone", alNone},     {"alTop", alTop},
                                     {"alBottom", alBottom}, {"alLeft", alLeft},
                                     {"alRight", alRight},   {"alClient", alClient}};
constexpr Named<TAlignment> kAlignments[] = {
    {"taLeftJustify", taLeftJustify}, {"taRightJustify", taRightJustify}, {"taCenter", taCenter}};
constexpr Named<TTextLayout> kLayouts[] = {
    {"tlTop", tlTop}, {"tlCenter", tlCenter}, {"tlBottom", tlBottom}};
// The position in this array is the bit number FontStyle sets, from fsBold at bit 0 to fsStrikeOut
// at bit 3, so reordering it changes what a description means.
constexpr std::string_view kFontStyles[] = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};

// A colour is either a number of at most 24 bits, 0 to 16777215, or one of the names in kColors.
TColor Color(const DescribedProperty& p) {
    if (p.value.kind == Kind::Integer) {
        if (p.value.integer < 0 || p.value.integer > 0xFFFFFF)
            Fail(p, "colour out of range");
        return TColor(p.value.integer);
    }
    return Enum(p, kColors);
}

// Builds a bit mask: [fsBold, fsUnderline] gives 1 | 4 = 5 and [] gives 0. A name listed twice
// changes nothing.
unsigned FontStyle(const DescribedProperty& p) {
    unsigned style = 0;
    for (const std::string& word : Expect(p, Kind::Set, "a set").set) {
        std::size_t bit = 0;
        while (bit < std::size(kFontStyles) && kFontStyles[bit] != word)
            ++bit;
        if (bit == std::size(kFontStyles))
            Fail(p, "unknown font style " + word);
        style |= 1u << bit;
    }
    return style;
}

// The published method named by an event property, checked against the event's type.
template <class Event> Event Handler(const DescribedProperty& p, const Published& published) {
    const std::string& name = Expect(p, Kind::Identifier, "a handler name").text;
    const Published::Method* method = published.findMethod(name);
    if (method == nullptr)
        Fail(p, "unknown handler " + name);
    // The pointer is null unless the method was published with exactly this event's signature,
    // which keeps a mouse handler, say, from being attached to OnClose.
    const Event* event = std::get_if<Event>(&method->handler);
    if (event == nullptr)
        Fail(p, "handler " + name + " does not fit this event");
    return *event;
}

// A property's setter: converts the described value, throwing EFormDescriptionError when it does
// not fit, and stores it in the target only when commit is set. A description is loaded in two
// passes over the same setters: the first checks all of it and changes nothing, the second,
// once all is well, applies it; the conversions depend on nothing the first pass could change.
template <class T> struct Property {
    std::string_view name;
    // A plain function pointer, so the lambdas in the tables cannot capture anything; all they
    // need comes in as arguments.
    void (*set)(T& target, const DescribedProperty& p, const Published& published, bool commit);
};

// For plain members. The conversion runs before commit is looked at, so both passes make the same
// checks. Name serves as both the member and the word expected in the description, so renaming the
// member changes what descriptions must say.
#define FIELD(Class, Name, Convert)                                                                \
    {                                                                                              \
#Name, [](Class& t, const DescribedProperty& p, const Published&, bool commit) {              \
         auto v = Convert(p);                                                                      \
         if (commit)                                                                               \
             t.Name = std::move(v);                                                                \
     }    \
    }
// For properties whose change must have an effect, such as repainting the form or re-arming a
// timer: the value goes through SetName, and only when committing.
#define SETTER(Class, Name, Convert)                                                               \
    {                                                                                              \
#Name, [](Class& t, const DescribedProperty& p, const Published&, bool commit) {              \
         auto v = Convert(p);                                                                      \
         if (commit)                                                                               \
             t.Set##Name(std::move(v));                                                            \
     }    \
    }
#define EVENT(Class, Name, Event)                                                                  \
    {                                                                                              \
#Name, [](Class& t, const DescribedProperty& p, const Published& published, bool commit) {    \
         auto v = Handler<Event>(p, published);                                                    \
         if (commit)                                                                               \
             t.Name = std::move(v);                                                                \
     }    \
    }

// These wrap Enum and its table into converters taking one argument, the shape the macros call.
auto BorderStyleOf = [](const DescribedProperty& p) { return Enum(p, kBorderStyles); };
auto WindowStateOf = [](const DescribedProperty& p) { return Enum(p, kWindowStates); };
auto FormStyleOf = [](const DescribedProperty& p) { return Enum(p, kFormStyles); };
auto PositionOf = [](const DescribedProperty& p) { return Enum(p, kPositions); };
auto AlignOf = [](const DescribedProperty& p) { return Enum(p, kAligns); };
auto AlignmentOf = [](const DescribedProperty& p) { return Enum(p, kAlignments); };
auto LayoutOf = [](const DescribedProperty& p) { return Enum(p, kLayouts); };
auto CharsetOf = [](const DescribedProperty& p) { return Enum(p, kCharsets); };
auto CursorOf = [](const DescribedProperty& p) {
    int value = Int(p);
    if (value < INT16_MIN || value > INT16_MAX)
        Fail(p, "cursor out of range");
    return TCursor(value);
};

const Property<TFont> kFontProperties[] = {
    FIELD(TFont, Charset, CharsetOf), FIELD(TFont, Color, Color),     FIELD(TFont, Height, Int),
    FIELD(TFont, Name, Text),         FIELD(TFont, Style, FontStyle),
};

// A name without a row here is refused as an unknown property. Values are stored in the order of
// the description, not of this table.
const Property<TForm> kFormProperties[] = {
    FIELD(TForm, Left, Int),
    FIELD(TForm, Top, Int),
    FIELD(TForm, ClientWidth, Int),
    FIELD(TForm, ClientHeight, Int),
    FIELD(TForm, Caption, Text),
    FIELD(TForm, KeyPreview, Bool),
    FIELD(TForm, Position, PositionOf),
    FIELD(TForm, OldCreateOrder, Bool),
    FIELD(TForm, PixelsPerInch, Int),
    FIELD(TForm, TextHeight, Int),
    SETTER(TForm, BorderStyle, BorderStyleOf),
    SETTER(TForm, WindowState, WindowStateOf),
    SETTER(TForm, FormStyle, FormStyleOf),
    SETTER(TForm, Cursor, CursorOf),
    SETTER(TForm, Color, Color),
    EVENT(TForm, OnActivate, TNotifyEvent),
    EVENT(TForm, OnClose, TCloseEvent),
    EVENT(TForm, OnKeyDown, TKeyEvent),
    EVENT(TForm, OnMouseDown, TMouseEvent),
    EVENT(TForm, OnMouseMove, TMouseMoveEvent),
};

const Property<TLabel> kLabelProperties[] = {
    FIELD(TLabel, Left, Int),        FIELD(TLabel, Top, Int),
    FIELD(TLabel, Width, Int),       FIELD(TLabel, Height, Int),
    FIELD(TLabel, Align, AlignOf),   FIELD(TLabel, Alignment, AlignmentOf),
    FIELD(TLabel, Layout, LayoutOf), FIELD(TLabel, AutoSize, Bool),
    FIELD(TLabel, WordWrap, Bool),   FIELD(TLabel, ParentFont, Bool),
    FIELD(TLabel, Caption, Text),    SETTER(TLabel, Visible, Bool),
};

// OnTimer is written out because EVENT would assign a member, while the timer needs SetOnTimer to
// arm itself. The setters that change something re-arm the timer, so the three properties may be
// described in whatever order.
const Property<TTimer> kTimerProperties[] = {
    SETTER(TTimer, Enabled, Bool),
    SETTER(TTimer, Interval, NonNegative),
    {"OnTimer",
     [](TTimer& t, const DescribedProperty& p, const Published& published, bool commit) {
         auto v = Handler<TNotifyEvent>(p, published);
         if (commit)
             t.SetOnTimer(std::move(v));
     }},
};

#undef FIELD
#undef SETTER
#undef EVENT

template <class T, std::size_t N>
void SetIn(const Property<T> (&table)[N], T& target, const DescribedProperty& p,
           const Published& published, bool commit) {
    for (const auto& property : table)
        if (property.name == p.name)
            return property.set(target, p, published, commit);
    Fail(p, "unknown property");
}

// Font.X goes to the font's own properties.
template <class T, std::size_t N>
void Set(const Property<T> (&table)[N], T& target, const DescribedProperty& p,
         const Published& published, bool commit) {
    constexpr std::string_view kFont = "Font.";
    // Compiled in only for targets that have a Font. A timer has none, so Font.Height on a timer
    // reaches its own table and is refused there.
    if constexpr (requires { target.Font; }) {
        if (std::string_view(p.name).starts_with(kFont)) {
            // Works on a copy with the prefix cut off, Font.Height becoming Height, so that p
            // keeps the full name for the error below.
            DescribedProperty inner = p;
            inner.name = p.name.substr(kFont.size());
            try {
                return SetIn(kFontProperties, target.Font, inner, published, commit);
            } catch (const EFormDescriptionError&) {
                // The inner error would name only "Height"; it is replaced by one naming the whole
                // property, at the cost of the detail.
                Fail(p, "unknown or bad font property");
            }
        }
    }
    SetIn(table, target, p, published, commit);
}

// Sets every property of an object in turn; the checking pass also refuses any property given
// twice.
template <class T, std::size_t N>
void SetAll(const Property<T> (&table)[N], T& target, const DescribedObject& object,
            const Published& published, bool commit) {
    // Holds full names, so Height and Font.Height do not collide. The views point into the
    // object's properties, which outlive this call.
    std::set<std::string_view> seen;
    for (const DescribedProperty& p : object.properties) {
        if (!commit && !seen.insert(p.name).second)
            Fail(p, "given twice");
        Set(table, target, p, published, commit);
    }
}

// A component described inside the form: created and checked now, adopted only once all is
// well.
struct PendingComponent {
    // Owns the component until the form adopts it. If a later check throws, it is destroyed here,
    // and a label then takes itself off the form again.
    std::unique_ptr<TComponent> component;
    std::function<void()> fill;  // stores it in the published field
    std::function<void()> apply; // sets its described properties
};

template <class T, std::size_t N>
PendingComponent Create(TForm& form, const DescribedObject& object, T** slot,
                        const Property<T> (&table)[N], const Published& published) {
    auto component = std::make_unique<T>(&form);
    // Joining the form's labels already happens in the checking pass, in the order of the
    // description. The label's destructor undoes it if loading fails.
    if constexpr (std::is_same_v<T, TLabel>)
        component->SetParent(&form);
    component->Name = object.name;
    SetAll(table, *component, object, published, false);
    T* raw = component.get();
    // Both closures hold the raw pointer, which stays good when ownership moves to the form, since
    // the object itself does not move. The second also refers to the description and the published
    // table, so it must run while both still exist.
    return {std::move(component), [slot, raw] { *slot = raw; },
            [&table, raw, &object, &published] { SetAll(table, *raw, object, published, true); }};
}

PendingComponent CreateChild(TForm& form, const DescribedObject& object,
                             const Published& published) {
    // The name selects the published field, and the class written in the description must then
    // agree with that field's type. A further component class needs a branch of its own below.
    const Published::Field* field = published.findField(object.name);
    if (field == nullptr)
        throw EFormDescriptionError(object.line, "unknown component " + object.name);
    if (auto* slot = std::get_if<TLabel**>(&field->field); slot && object.className == "TLabel")
        return Create(form, object, *slot, kLabelProperties, published);
    if (auto* slot = std::get_if<TTimer**>(&field->field); slot && object.className == "TTimer")
        return Create(form, object, *slot, kTimerProperties, published);
    throw EFormDescriptionError(object.line, object.name + " is not of class " + object.className);
}

} // namespace

void ApplyFormDescription(TForm& form, const std::string& className, const DescribedObject& root) {
    if (root.className != className)
        throw EFormDescriptionError(root.line, "expected a form of class " + className);
    Published published;
    form.Publish(published);

    SetAll(kFormProperties, form, root, published, false);
    std::vector<PendingComponent> components;
    std::set<std::string_view> names;
    for (const DescribedObject& child : root.children) {
        // The parser accepts deeper nesting, but only components directly on the form can be
        // applied. The error names the line of the first one nested too far.
        if (!child.children.empty())
            throw EFormDescriptionError(child.children.front().line,
                                        child.name + " cannot own components");
        // Two components of one name would both be stored in the same published field, and the
        // second would silently replace the first.
        if (!names.insert(child.name).second)
            throw EFormDescriptionError(child.line, "component " + child.name + " given twice");
        components.push_back(CreateChild(form, child, published));
    }
    // The reverse of the lookup in CreateChild: each published field must have its component, so
    // none of these pointers is left unset after a successful load.
    for (const Published::Field& field : published.fields)
        if (!names.contains(field.name))
            throw EFormDescriptionError(root.line, "component " + field.name + " is missing");

    // From here on nothing can fail: the form takes it all.
    form.Name = root.name;
    // All fields are filled and all components adopted before the first property is stored, so a
    // setter that has effects finds the form complete.
    for (PendingComponent& pending : components) {
        pending.fill();
        form.Adopt(std::move(pending.component));
    }
    SetAll(kFormProperties, form, root, published, true);
    // Runs last because it can arm timers: until its handler is stored here, a timer has none and
    // stays disarmed.
    for (const PendingComponent& pending : components)
        pending.apply();
}

} // namespace forms
