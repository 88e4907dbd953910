/*
 * Checks and plays scripted input events, one JSON object at a time. validateScriptEvent needs
 * only the event, so a script can be checked without a runtime. applyScriptEvent runs that check
 * first and then reads the fields without testing their types again. Keys, touches and text are
 * queued on the Input system, an axis is set as an override, and a press acts directly on a Button
 * or Toggle. Both functions report a problem by returning false with a message in error.
 */
#include "engine/input/ScriptedInput.h"

#include <cmath>
#include <set>

#include "engine/input/Button.h"
#include "engine/input/Input.h"
#include "engine/input/RectTransform.h"
#include "engine/input/Toggle.h"

namespace engine {

namespace {

struct Action {
    const char* name;
    // A closed list: a field outside it fails the event, so a new field must be added here as well
    // as checked below. "t" is accepted with each action but read by neither function.
    std::set<std::string> fields;
};

const Action kActions[] = {
    {"key", {"t", "key", "down"}},
    {"axis", {"t", "axis", "value"}},
    {"pointer", {"t", "pointer", "phase", "x", "y", "at"}},
    {"press", {"t", "press"}},
    {"text", {"t", "text"}},
};

bool fail(std::string& error, std::string message) {
    error = std::move(message);
    return false;
}

bool finiteNumber(const Json& j) {
    return j.is_number() && std::isfinite(j.get<double>());
}

}  // namespace

bool validateScriptEvent(const Json& e, std::string& error) {
    if (!e.is_object()) return fail(error, "an event must be an object");
    // Leaves before the field check, so whatever accompanies a call is neither checked nor
    // reported here.
    if (e.contains("call")) return true;  // the runner's own
    const Action* action = nullptr;
    for (const Action& a : kActions)
        if (e.contains(a.name)) {
            // A second match is an error rather than a matter of table order: an event with both
            // "key" and "axis" is refused.
            if (action)
                return fail(error, std::string("an event has one action, this one has \"") + action->name +
                                       "\" and \"" + a.name + "\"");
            action = &a;
        }
    if (!action) return fail(error, "no action (expected one of key, axis, pointer, press, text, call)");
    for (auto it = e.begin(); it != e.end(); ++it)
        if (!action->fields.count(it.key()))
            return fail(error, "unknown field \"" + it.key() + "\" in a \"" + action->name + "\" event");
    std::string what = action->name;
    if (what == "key") {
        KeyCode k;
        if (!e["key"].is_string())
            return fail(error, "\"key\" must be a key name such as \"T\" or \"LeftShift\"");
        // A name that resolves to None is refused like an unknown one, since there is no key to
        // press.
        if (!keyCodeFromName(e["key"].get<std::string>(), k) || k == KeyCode::None)
            return fail(error, "unknown key \"" + e["key"].get<std::string>() + "\"");
        if (!e.contains("down") || !e["down"].is_boolean())
            return fail(error, "a key event needs \"down\": true or false");
    } else if (what == "axis") {
        if (!e["axis"].is_string() || e["axis"].get<std::string>().empty())
            return fail(error, "\"axis\" must be an axis name such as \"Vertical\"");
        if (!e.contains("value") || !(e["value"].is_null() || finiteNumber(e["value"])))
            return fail(error,
                        "an axis event needs \"value\": a number, or null to hand the axis back to the keys");
    } else if (what == "pointer") {
        const Json& id = e["pointer"];
        // 0 and 31 pass; 32, -1 and 2.5 fail.
        if (!id.is_number_integer() || id.get<int64_t>() < 0 || id.get<int64_t>() > 31)
            return fail(error, "\"pointer\" must be a finger number from 0 to 31");
        if (!e.contains("phase") || !e["phase"].is_string())
            return fail(error, "a pointer event needs \"phase\": \"down\", \"move\" or \"up\"");
        std::string phase = e["phase"].get<std::string>();
        if (phase != "down" && phase != "move" && phase != "up")
            return fail(error, "unknown pointer phase \"" + phase + "\" (expected down, move or up)");
        bool hasAt = e.contains("at"), hasX = e.contains("x"), hasY = e.contains("y");
        if (hasAt && (hasX || hasY)) return fail(error, "give \"at\" or \"x\"/\"y\", not both");
        if (hasAt && (!e["at"].is_string() || e["at"].get<std::string>().empty()))
            return fail(error, "\"at\" must be an object path");
        if (hasX != hasY) return fail(error, "a pointer position needs both \"x\" and \"y\"");
        if (hasX && (!finiteNumber(e["x"]) || !finiteNumber(e["y"])))
            return fail(error, "\"x\" and \"y\" must be numbers (screen pixels)");
        // Only "up" may omit its position; applyScriptEvent then lifts the finger at the place
        // last queued for it.
        if (!hasAt && !hasX && phase != "up")
            return fail(error, "a pointer " + phase + " needs \"x\" and \"y\" or \"at\"");
    } else if (what == "press") {
        if (!e["press"].is_string() || e["press"].get<std::string>().empty())
            return fail(error, "\"press\" must be the object path of a button");
    } else if (what == "text") {
        if (!e["text"].is_string()) return fail(error, "\"text\" must be a string");
    }
    return true;
}

bool applyScriptEvent(Runtime& rt, const Json& e, std::string& error) {
    if (!validateScriptEvent(e, error)) return false;
    if (e.contains("call")) return fail(error, "\"call\" events are run by the runner");
    Input* in = rt.system<Input>();
    if (!in) return fail(error, "the input system is not installed");
    if (e.contains("key")) {
        KeyCode k;
        // The result can be ignored: validation has already resolved this same name to a real key.
        keyCodeFromName(e["key"].get<std::string>(), k);
        in->queueKey(k, e["down"].get<bool>());
        return true;
    }
    if (e.contains("axis")) {
        std::string name = e["axis"].get<std::string>();
        std::optional<float> v;
        // Null leaves the optional empty, which hands the axis back to the keys.
        if (!e["value"].is_null()) v = e["value"].get<float>();
        if (!in->setAxisOverride(name, v))
            return fail(error, "no axis named \"" + name + "\" in the input settings");
        return true;
    }
    if (e.contains("pointer")) {
        int id = e["pointer"].get<int>();
        std::string phase = e["phase"].get<std::string>();
        Vector2 p;
        if (e.contains("at")) {
            std::string path = e["at"].get<std::string>();
            GameObject* o = rt.findByPath(path, true);
            if (!o) return fail(error, "no object \"" + path + "\"");
            auto* r = o->GetComponent<RectTransform>();
            if (!r) return fail(error, "\"" + path + "\" is not a widget (it has no RectTransform)");
            // The centre is taken when the event is applied, so a script using "at" follows a
            // widget that has moved.
            p = r->screenCenter();
        } else if (e.contains("x")) {
            p = {e["x"].get<float>(), e["y"].get<float>()};
        } else {
            p = in->lastQueuedTouchPosition(id);
        }
        // Validation admits three phases only, so the last branch means "up".
        TouchPhase tp =
            phase == "down" ? TouchPhase::Began : (phase == "move" ? TouchPhase::Moved : TouchPhase::Ended);
        in->queueTouch(id, tp, p);
        return true;
    }
    if (e.contains("press")) {
        std::string path = e["press"].get<std::string>();
        GameObject* o = rt.findByPath(path, true);
        if (!o) return fail(error, "no object \"" + path + "\"");
        if (!o->activeInHierarchy()) return fail(error, "\"" + path + "\" is hidden");
        // On an object with both components the Button decides: each path in this branch returns,
        // so the Toggle is not tried even when the Button is switched off.
        if (auto* b = o->GetComponent<Button>()) {
            if (!b->isActiveAndEnabled())
                return fail(error, "the Button of \"" + path + "\" is switched off");
            if (!b->interactable) return fail(error, "\"" + path + "\" is not clickable");
            b->Press();
            return true;
        }
        if (auto* t = o->GetComponent<Toggle>()) {
            if (!t->isActiveAndEnabled())
                return fail(error, "the Toggle of \"" + path + "\" is switched off");
            if (!t->interactable) return fail(error, "\"" + path + "\" is not clickable");
            // Goes through SetIsOn rather than writing isOn, so the graphic follows and
            // onValueChanged fires.
            t->SetIsOn(!t->isOn);
            return true;
        }
        return fail(error, "\"" + path + "\" has no Button");
    }
    // Text is all that is left: validation demands one known action, and the others, "call"
    // included, have returned above.
    in->queueText(e["text"].get<std::string>());
    return true;
}

}  // namespace engine
