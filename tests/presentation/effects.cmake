# Lights, sounds, smoke and dents, tyre marks: one executable, grouped by what the player sees and hears.
rodovia_test(test_presentation_effects
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/effects_LightsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/effects_SoundsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/effects_DamageTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/effects_SkidMarksTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/effects_PartsTest.cpp
  DEPS rodovia_presentation_effects rodovia_presentation)
