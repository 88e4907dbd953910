/*
 * Runs the component operations bound to a UI event. runBindings takes the list in order, and
 * runOne resolves each target by path, calls the operation and hands back an error text, which is
 * logged with the binding's index. A failed binding does not stop those after it.
 */
#include "engine/input/UiEvent.h"

#include "engine/core/Address.h"
#include "engine/core/Runtime.h"

namespace engine::detail {

namespace {

bool runOne(Runtime& rt, const EventBinding& b, const Json& value, std::string& error) {
    // The last dot splits the name, with text needed on both sides: "Slider.SetValue" gives Slider
    // and SetValue, while ".SetValue" and "Slider." are refused.
    size_t dot = b.call.rfind('.');
    if (b.target.empty()) return error = "no \"target\" object", false;
    if (dot == std::string::npos || dot == 0 || dot + 1 == b.call.size())
        return error = "\"call\" must be Component.Operation, got \"" + b.call + "\"", false;
    if (!b.args.is_array()) return error = "\"args\" must be a list", false;
    std::string component = b.call.substr(0, dot), operation = b.call.substr(dot + 1);
    Json args = b.args;
    // Showing and hiding objects is what most buttons do.
    if (component == "GameObject" && operation == "SetActive") {
        GameObject* o = rt.findByPath(b.target, true);
        if (!o) return error = "no object \"" + b.target + "\"", false;
        // Without arguments the event's own value decides, so a toggle can show or hide an object
        // directly; a written argument takes precedence.
        const Json& v = args.empty() ? value : args[0];
        if (!v.is_boolean() || args.size() > 1)
            return error = "GameObject.SetActive takes one true/false argument", false;
        o->SetActive(v.get<bool>());
        return true;
    }
    Address a;
    if (!Address::parse(b.target + ":" + b.call, a, error)) return false;
    const TypeInfo* type = nullptr;
    void* target = nullptr;
    if (!a.resolve(rt, nullptr, type, target, error)) return false;
    const OperationInfo* op = type->findOperation(operation);
    if (!op) return error = component + " has no operation \"" + operation + "\"", false;
    // The event value is passed only to a one-argument operation with no arguments written; a
    // slider's 0.5 then arrives as [0.5].
    if (args.empty() && op->arity == 1 && !value.is_null()) args.push_back(value);
    LoadContext ctx;
    op->call(target, args, ctx);
    if (!ctx.ok()) return error = ctx.errors.front(), false;
    return true;
}

}  // namespace

void runBindings(Component& owner, const char* eventName, const std::vector<EventBinding>& bindings,
                 const Json& value) {
    if (!owner.gameObject()) return;
    Runtime& rt = owner.runtime();
    for (size_t i = 0; i < bindings.size(); ++i) {
        std::string error;
        if (!runOne(rt, bindings[i], value, error))
            rt.log().warning(owner.gameObject()->path() + ":" + owner.typeName() + "." + eventName + "[" +
                             std::to_string(i) + "] (" + bindings[i].target + " " + bindings[i].call +
                             "): " + error);
    }
}

}  // namespace engine::detail

RV_DEFINE_TYPE(engine::EventBinding)
