/*
 * Registers the listener with the audio system on creation and unregisters it in onDestroyed() or
 * the destructor, whichever runs first; remove() clears system_, so the other does nothing.
 */
#include "engine/media/audio/AudioListener.h"

#include "engine/media/MediaSystems.h"
#include "engine/media/audio/AudioSystem.h"

namespace engine {

AudioListener::~AudioListener() {
    if (system_ != nullptr) system_->remove(*this);
}

void AudioListener::onCreated() {
    if (system_ == nullptr) MediaSystems::current().audio().add(*this);
}

void AudioListener::onDestroyed() {
    if (system_ != nullptr) system_->remove(*this);
}

}  // namespace engine
