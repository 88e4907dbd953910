// The pointer dispatcher of the interface. Every frame, after input is latched, each pointer (the mouse's
// left button, each finger) is hit-tested against the widgets in draw order — canvases by sorting order,
// then each canvas's tree depth-first, later siblings on top — and the topmost hit receives the events:
// enter/exit, down, up, click, begin-drag/drag/end-drag, drop; each goes to the hit object or the nearest
// parent with a handler for it. Only widgets shown (active in the hierarchy) with an enabled graphic that
// takes pointers, or an enabled selectable, are hit. It also keeps the selected widget (deselect on selection
// change).
#pragma once

#include <map>
#include <vector>

#include "engine/input/PointerEventData.h"

namespace engine {

class Canvas;
class Component;
class Dropdown;
class GameObject;
class Input;
class InputField;
struct PointerSample;

class EventSystem {
  public:
    explicit EventSystem(Input& input) : input_(input) {}

    // The current runtime's event system, or null without an input system.
    static EventSystem* current();

    GameObject* currentSelectedGameObject() const;
    void SetSelectedGameObject(GameObject* object);
    // Is this pointer (-1 the mouse, else a finger id) over a widget now?
    bool IsPointerOverGameObject(int pointerId = -1) const;

    // Root canvases in draw order.
    std::vector<Canvas*> canvases() const;
    // Every shown widget object (with a RectTransform) in draw order, bottom first.
    std::vector<GameObject*> drawOrder() const;
    // The widgets that take pointers under a screen point, topmost first.
    std::vector<GameObject*> RaycastAll(Vector2 screenPoint) const;
    GameObject* Raycast(Vector2 screenPoint) const;

    // The open drop-down list, which takes every press while open.
    Dropdown* expandedDropdown() const;
    void setExpandedDropdown(Dropdown* d);
    // The focused text field, if it is the selection.
    InputField* focusedInputField() const;

    // One frame of pointers (called by the input system after latching).
    void process(const std::vector<PointerSample>& pointers);
    // Forgets pointers and the selection (scene unloads).
    void reset();
    const PointerEventData* pointerData(int pointerId) const;

  private:
    bool alive(GameObject* o) const;
    void processPointer(const PointerSample& p);
    bool processDropdown(const PointerSample& p);
    void enterExit(PointerEventData& data, GameObject* newEnter);
    void release(PointerEventData& data, GameObject* hit);

    Input& input_;
    std::map<int, PointerEventData> pointers_;
    GameObject* selected_ = nullptr;
    Dropdown* expanded_ = nullptr;
    GameObject* expandedObject_ = nullptr;
    // Pointers whose press the open drop-down list took, with the entry pressed (-1 none).
    std::map<int, int> listPresses_;
};

}  // namespace engine
