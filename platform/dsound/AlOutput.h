// The process's one OpenAL output, shared by every sound device of this binary and opened
// while any of them lives. Without an audio device it stays closed and everything built on
// it runs silently.
#pragma once
#include <memory>
#include <mutex>

class AlOutput {
 public:
  // The shared output, opened on first use (a later call after all users left opens again).
  static std::shared_ptr<AlOutput> Acquire();
  ~AlOutput();

  bool HasOutput() const { return context_ != nullptr; }

 private:
  AlOutput();
  void* device_ = nullptr;   // ALCdevice*
  void* context_ = nullptr;  // ALCcontext*
};

// The lock held by every call of the sound layer: the buffers, devices and the OpenAL state
// behind them may be used from more than one thread.
std::recursive_mutex& SoundLayerLock();
