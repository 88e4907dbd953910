// What the player-name and company-name screens share. Both keep the profile stage in the one "id" key;
// the name screen counts the company stage as done too, and confirming the name again never lowers the
// stage, so a finished profile never reopens an entry panel. Names and stage are read when the screen
// starts and stored as they change, whether or not the device is online.
#pragma once

#include <string>

#include "engine/core/Runtime.h"
#include "engine/input/InputField.h"
#include "engine/input/Text.h"

namespace game::name_screen {

struct Fields {
    engine::InputField*& field;
    engine::GameObject*& error;
    engine::GameObject*& panel;
    std::string& name;  // the screen's static name
    int& stage;
    engine::Text*& nameText;
};

struct Kind {
    const char* nameKey;
    int confirmedStage;  // the stage a confirmation sets
    bool (*done)(int stage);
};

// Remembers what the store holds so later frames write only real changes.
struct Saved {
    int stage = 0;
    std::string name;
};

void start(engine::Component& screen, const Fields& f, const Kind& kind, Saved& saved);
void ok(engine::Component& screen, const Fields& f, const Kind& kind, Saved& saved);
void frame(engine::Component& screen, const Fields& f, const Kind& kind, Saved& saved);

}  // namespace game::name_screen
