// The names a form class publishes so that its stored description can refer to them: component
// fields, which the loader fills with the components it creates, and handler methods, which it
// binds to events.
#pragma once

#include "forms/Forms.h"

#include <string>
#include <variant>
#include <vector>

namespace forms {

using THandler = std::variant<TNotifyEvent, TMouseEvent, TMouseMoveEvent, TKeyEvent, TCloseEvent>;
using TComponentField = std::variant<TLabel**, TTimer**>;

struct Published {
    struct Field {
        std::string name;
        TComponentField field;
    };
    struct Method {
        std::string name;
        THandler handler;
    };
    std::vector<Field> fields;
    std::vector<Method> methods;

    template <class T> void field(std::string name, T*& slot) {
        fields.push_back({std::move(name), TComponentField(&slot)});
    }

    // Binds a member function of form to a name; the event type follows from its signature.
    template <class F, class R, class... A>
    void method(std::string name, F* form, R (F::*fn)(A...)) {
        auto call = [form, fn](A... args) { (form->*fn)(args...); };
        methods.push_back({std::move(name), THandler(std::function<void(A...)>(call))});
    }

    const Field* findField(const std::string& name) const;
    const Method* findMethod(const std::string& name) const;
};

} // namespace forms
