// Any bytes as the main window's stored description, loaded into a fresh form of the saver's
// class: either the whole form is built as described, or the loader refuses it with its own
// error naming a line and the form is left exactly as constructed.
#include "forms/FormDescription.h"
#include "forms/sim/SimWorld.h"
#include "saver/MainUnit.h"
#include "tests/fuzz/FuzzCheck.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using tavik::fuzz::Require;

namespace {

// Gives a pointer into the object's own property list, valid while that list stays alive and
// unchanged. If a name occurs twice the first one wins, and nullptr means the description doesn't
// mention it.
const forms::DescribedProperty* Find(const forms::DescribedObject& object, std::string_view name) {
    for (const auto& property : object.properties)
        if (property.name == name)
            return &property;
    return nullptr;
}

// Searches the direct children, not their descendants. Callers that dereference the result must
// first know the child exists.
const forms::DescribedObject* Child(const forms::DescribedObject& root, std::string_view name) {
    for (const auto& child : root.children)
        if (child.name == name)
            return &child;
    return nullptr;
}

// An event is bound exactly when the description names a handler for it.
void RequireBound(bool bound, const forms::DescribedObject& object, std::string_view event) {
    // Comparing the two truth values catches both errors: a described handler left unbound, and a
    // bound one nobody described. With no OnClose in the description, Find gives nullptr, so a
    // bound OnClose fails with a message ending in "OnClose bound".
    Require(bound == (Find(object, event) != nullptr),
            object.name + "." + std::string(event) + (bound ? " bound" : " not bound"));
}

// A property missing from the description is passed over, since the form then keeps a value the
// description says nothing about.
void RequireInteger(int value, const forms::DescribedObject& object, std::string_view name) {
    if (const auto* property = Find(object, name))
        Require(value == property->value.integer,
                object.name + "." + std::string(name) + " is " + std::to_string(value));
}

void RequireBuilt(const TMain& form, const forms::DescribedObject& root) {
    Require(form.Name == root.name, "form named " + form.Name);
    Require(form.Components().size() == 3, "three components");
    // These checks must stay ahead of the `*Child(...)` calls below, which dereference without
    // testing. Require aborts on failure, so a missing child never gets that far.
    for (const char* name : {"TimerStart", "TimerMaluj", "Label1"})
        Require(Child(root, name) != nullptr, std::string(name) + " built but not described");
    // Guards the member accesses through these three pointers in the rest of the function.
    Require(form.TimerStart != nullptr && form.TimerMaluj != nullptr && form.Label1 != nullptr,
            "every component field filled");
    Require(form.TimerStart->Name == "TimerStart" && form.TimerMaluj->Name == "TimerMaluj" &&
                form.Label1->Name == "Label1",
            "components named after their fields");
    RequireBound(bool(form.OnActivate), root, "OnActivate");
    RequireBound(bool(form.OnClose), root, "OnClose");
    RequireBound(bool(form.OnKeyDown), root, "OnKeyDown");
    RequireBound(bool(form.OnMouseDown), root, "OnMouseDown");
    RequireBound(bool(form.OnMouseMove), root, "OnMouseMove");
    RequireBound(bool(form.TimerStart->OnTimer()), *Child(root, "TimerStart"), "OnTimer");
    RequireBound(bool(form.TimerMaluj->OnTimer()), *Child(root, "TimerMaluj"), "OnTimer");
    RequireInteger(form.Left, root, "Left");
    RequireInteger(form.Top, root, "Top");
    RequireInteger(form.ClientWidth, root, "ClientWidth");
    RequireInteger(form.ClientHeight, root, "ClientHeight");
    RequireInteger(int(form.TimerStart->Interval()), *Child(root, "TimerStart"), "Interval");
    RequireInteger(int(form.TimerMaluj->Interval()), *Child(root, "TimerMaluj"), "Interval");
    RequireInteger(form.Label1->Height, *Child(root, "Label1"), "Height");
    if (const auto* caption = Find(root, "Caption"))
        Require(form.Caption == caption->value.text, "caption as described");
}

// Nothing of a refused description may remain: the form is as its constructor left it.
void RequireUntouched(const TMain& form) {
    // A second form, built without an owner, supplies the constructor's values, so the comparisons
    // below follow the constructor if its defaults change.
    const TMain fresh(nullptr);
    Require(form.Components().empty(), "components kept");
    Require(form.TimerStart == nullptr && form.TimerMaluj == nullptr && form.Label1 == nullptr,
            "component fields filled");
    Require(!form.OnActivate && !form.OnClose && !form.OnKeyDown && !form.OnMouseDown &&
                !form.OnMouseMove,
            "handlers bound");
    Require(form.Name.empty() && form.Caption.empty(), "name or caption set");
    Require(form.Left == fresh.Left && form.Top == fresh.Top &&
                form.ClientWidth == fresh.ClientWidth && form.ClientHeight == fresh.ClientHeight &&
                form.KeyPreview == fresh.KeyPreview && form.Position == fresh.Position &&
                form.OldCreateOrder == fresh.OldCreateOrder &&
                form.PixelsPerInch == fresh.PixelsPerInch && form.TextHeight == fresh.TextHeight,
            "design-time values changed");
    Require(form.Font.Name == fresh.Font.Name && form.Font.Height == fresh.Font.Height &&
                form.Font.Color == fresh.Font.Color && form.Font.Charset == fresh.Font.Charset &&
                form.Font.Style == fresh.Font.Style,
            "font changed");
    Require(form.BorderStyle() == fresh.BorderStyle() &&
                form.WindowState() == fresh.WindowState() &&
                form.FormStyle() == fresh.FormStyle() && form.Cursor() == fresh.Cursor() &&
                form.Color() == fresh.Color(),
            "run-time properties changed");
}

void RequireNamesItsLine(const forms::EFormDescriptionError& error, std::string_view text) {
    const std::string message = error.what();
    const std::string prefix = "form description, line " + std::to_string(error.Line()) + ": ";
    Require(message.rfind(prefix, 0) == 0, "message \"" + message + "\"");
    // Lines count from 1; the last one a description can name is the one after its last break.
    const auto lines = std::count(text.begin(), text.end(), '\n') + 1;
    Require(error.Line() >= 1 && error.Line() <= lines, "line out of the text: " + message);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The world is shared through Get(), so it is reset before the application and form are built;
    // otherwise one input's state could reach the next.
    forms::sim::World::Get().Reset(64, 48);
    forms::TApplication application;
    // Built before parsing so that a parse failure can be checked against it too. Being declared
    // after its owner, it is destroyed before the application.
    TMain form(&application);
    forms::DescribedObject root;
    try {
        // Only the loader's own error counts as a refusal. Any other exception leaves this
        // function uncaught and is reported by libFuzzer as a crash.
        root = forms::ParseFormDescription(text);
    } catch (const forms::EFormDescriptionError& error) {
        RequireNamesItsLine(error, text);
        RequireUntouched(form);
        return 0;
    }
    try {
        // Text that parses can still be refused here, when the form has already been handed over
        // for building, so RequireUntouched also checks that no partial work remains.
        forms::ApplyFormDescription(form, "TMain", root);
    } catch (const forms::EFormDescriptionError& error) {
        RequireNamesItsLine(error, text);
        RequireUntouched(form);
        return 0;
    }
    // Reached when both stages accepted the text, so root is complete and can serve as the
    // expected result for the form.
    RequireBuilt(form, root);
    return 0;
}
