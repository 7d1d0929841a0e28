/*
 * Makes the audio component known to the type registry by explicit call.
 */
#include "engine/audio/audio_types.h"

#include "engine/audio/audio_source.h"

namespace wl {

void registerAudioTypes(TypeRegistry& r) {
    r.add<AudioSource>();
}

}  // namespace wl
