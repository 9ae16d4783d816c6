// The MP3 player the sound library hands MP3 files and memory blocks to: an MP3 is decoded
// whole when it is loaded (libmpg123) and played as one DirectSound buffer, so playing it
// costs no file access or decoding.
#pragma once
#include "platform/dsound/dsound.h"
#include <cstdint>
#include <vector>

// One loaded MP3. Results are 1 for success and 0 for failure.
struct AmbrelStream {
  enum State { kStopped = 1, kPlaying = 2, kPaused = 3 };
  virtual int play() = 0;   // from where it stands (the start, or where it paused)
  virtual int pause() = 0;  // stops, keeping the position
  virtual int stop() = 0;   // stops and goes back to the start
  virtual int getState(int* state) = 0;
  virtual int release() = 0;  // deletes the stream
  virtual int setFrequency(int hz) = 0;
  virtual int getFrequency(int* hz) = 0;
  virtual int setVolume(float volume) = 0;  // 0..1 of full scale
  virtual int getVolume(float* volume) = 0;
 protected:
  virtual ~AmbrelStream() = default;
};

class Ambrel {
 public:
  // Output description: the fields not named are 0. On this platform the fields are
  // pointer-sized, so the window and the device fit.
  struct DeviceInfo {
    uintptr_t field[11];
  };
  enum : uintptr_t {
    kInfoSize = 0,    // sizeof(DeviceInfo)
    kInfoType = 2,    // kDeviceDirectSound
    kInfoWindow = 4,  // HWND
    kInfoDevice = 5,  // IDirectSound* of the caller (a reference is taken)
  };
  // Source description (also pointer-sized fields): [0] kSourceTag, [1] path (file),
  // [2] data and [3] size (memory), [4] 4, [5] kSourceFile or kSourceMemory, [6] 2.
  enum : uintptr_t {
    kSourceTag = 0x201,
    kSourceFile = 0,
    kSourceMemory = 1,
    kDeviceDirectSound = 2,
    kSoundClassStream = 5,
  };

  Ambrel();
  ~Ambrel();
  Ambrel(const Ambrel&) = delete;
  Ambrel& operator=(const Ambrel&) = delete;

  // Plays through the caller's DirectSound device.
  int init(DeviceInfo* device, int rate, int flags);
  // Opens a device of the given type (kDeviceDirectSound) itself.
  int init(int deviceType, int rate, int flags);
  // Loads an MP3 (class kSoundClassStream) described by `description` (10 fields).
  int getSoundClass(int soundClass, const uintptr_t* description, AmbrelStream** stream);

 private:
  IDirectSound* device_ = nullptr;
};

// Decodes an MP3 image to 16-bit PCM; false (with a reason) when it holds no MP3 audio.
bool DecodeMp3(const uint8_t* data, size_t size, WAVEFORMATEX* format, std::vector<uint8_t>* pcm,
               const char** error);
