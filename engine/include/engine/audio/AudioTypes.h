// Registers the audio components (and the static "AudioListener" settings) with a type registry, so
// scene files, --watch and --set can use them.
#pragma once

namespace engine {

class TypeRegistry;

void registerAudioTypes(TypeRegistry& registry);

}  // namespace engine
