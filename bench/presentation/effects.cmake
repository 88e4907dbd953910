# Lights, sounds, smoke and tyre marks of one vehicle per frame, beside the same vehicle's physics step.
rodovia_bench(bench_presentation_effects SOURCES ${CMAKE_CURRENT_LIST_DIR}/effects_EffectsBench.cpp
              DEPS rodovia_presentation_effects rodovia_presentation)
