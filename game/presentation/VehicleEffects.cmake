# Vehicle presentation, second half: lights and indicators, sounds and the layered-engine-sound
# bridges, smoke, dust and dents, and tyre marks, joined to the vehicle through its presentation seams.
rodovia_library(rodovia_presentation_effects
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/EngineSoundBridge.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Luzes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LuzesCarreta.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PresentationEffectsTypes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RodoV_Camera_RES.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RodoV_RES.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RodoV_RES_mob.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SurfaceMatch.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VehicleDamage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VehicleLights.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VehicleParticles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VehicleSkidMarks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VehicleSounds.cpp
  DEPS rodovia_presentation rodovia_vehicle rodovia_core rodovia_physics rodovia_input rodovia_render_components
       rodovia_audio)
