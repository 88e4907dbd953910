// Keeps one hidden GL context for the whole run so the GL driver stays loaded until the process ends;
// otherwise its internal allocations show up as leaks from an unloaded module that the leak suppressions
// cannot name. Including this header in a test executable is enough.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/gl/GlContext.h"

namespace test_support {

class KeepGlDriverLoaded : public ::testing::Environment {
  public:
    void SetUp() override {
        std::string error;
        engine::GlContextOptions o;
        o.width = o.height = 1;
        keep_ = engine::GlContext::create(o, error).release();
    }

  private:
    static inline engine::GlContext* volatile keep_ = nullptr;  // volatile: the store must stay a root
};
inline ::testing::Environment* const kKeepGlDriverLoaded =
    ::testing::AddGlobalTestEnvironment(new KeepGlDriverLoaded);

}  // namespace test_support
