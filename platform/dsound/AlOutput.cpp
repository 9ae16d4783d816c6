/*
 * Opens the default OpenAL device and context once and shares them among all holders, falling back
 * to silence when either cannot be had.
 */
#include "platform/dsound/AlOutput.h"
#include <AL/al.h>
#include <AL/alc.h>
#include <cstdio>

// Being recursive, the lock lets a thread that already holds it enter Acquire without deadlock.
std::recursive_mutex& SoundLayerLock() {
  static std::recursive_mutex m;
  return m;
}

std::shared_ptr<AlOutput> AlOutput::Acquire() {
  std::lock_guard<std::recursive_mutex> lock(SoundLayerLock());
  // A weak pointer does not keep the device open: it closes with its last holder, and the next
  // Acquire opens it again.
  static std::weak_ptr<AlOutput> shared;
  std::shared_ptr<AlOutput> out = shared.lock();
  if (!out) {
    out.reset(new AlOutput());
    shared = out;
  }
  return out;
}

AlOutput::AlOutput() {
  ALCdevice* dev = alcOpenDevice(nullptr);
  if (!dev) {
    std::fprintf(stderr, "sound: no audio device, sounds play silently\n");
    return;
  }
  ALCcontext* ctx = alcCreateContext(dev, nullptr);
  if (!ctx || !alcMakeContextCurrent(ctx)) {
    std::fprintf(stderr, "sound: audio device gives no context, sounds play silently\n");
    if (ctx) alcDestroyContext(ctx);
    alcCloseDevice(dev);
    return;
  }
  // The distance model belongs to the current context, so this must follow alcMakeContextCurrent.
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  device_ = dev;
  context_ = ctx;
}

AlOutput::~AlOutput() {
  if (context_) {
    // A context must not be current when it is destroyed, and the device closes only after its
    // context is gone.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
  }
  if (device_) alcCloseDevice(static_cast<ALCdevice*>(device_));
}
