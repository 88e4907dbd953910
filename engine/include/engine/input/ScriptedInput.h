// Input scripts, as the headless runner's --input and the tests write them: a JSON list of events, each with
// a time "t" and one action —
//   {"t":1,"key":"T","down":true}                       a key by name (case-insensitive); false releases it
//   {"t":1,"axis":"Vertical","value":1}                 holds a named axis; null hands it back to the keys
//   {"t":1,"pointer":0,"phase":"down","x":100,"y":200}  a finger: down, move, up, in screen pixels (origin
//                                                       bottom-left); "at":PATH puts it on a widget's centre
//   {"t":1,"press":"Canvas/Default/SomeButton"}         clicks a shown, clickable button (or toggle)
//   {"t":1,"text":"João"}                               types into the focused text field
// ("call" events, which run a component operation, are the runner's own.)
#pragma once

#include <string>

#include "engine/core/Runtime.h"

namespace engine {

// Checks one event's shape (not whether its objects exist). False with a message naming the problem.
bool validateScriptEvent(const Json& event, std::string& error);
// Applies one event now (the runner calls it at the start of the frame the event's time reaches). False with
// a message when it cannot apply (no input system, no such object, a hidden or unclickable button, ...).
bool applyScriptEvent(Runtime& rt, const Json& event, std::string& error);

}  // namespace engine
