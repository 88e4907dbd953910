#include "engine/window/WindowedMain.h"

namespace engine {

namespace {
WindowedMain& entry() {
    // A function-local static: registration may run during another file's static initialisation.
    static WindowedMain e = nullptr;
    return e;
}
}  // namespace

bool setWindowedMain(WindowedMain e) {
    entry() = e;
    return true;
}

WindowedMain windowedMain() {
    return entry();
}

}  // namespace engine
