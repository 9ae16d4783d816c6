/*
 * Loads MP3 sounds and plays them through DirectSound. One of the init functions must succeed
 * first, as it supplies the device; getSoundClass then takes a file or a memory block, has
 * DecodeMp3 turn all of it into 16-bit PCM, and copies that into a static sound buffer. The
 * resulting Mp3Stream controls that buffer until release(). Nothing is decoded during playback, so
 * a long sound costs its full PCM size in memory.
 */
#include "platform/ambrel/Ambrel.h"
#include "platform/dsound/RiffWave.h"
#include <mpg123.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

// Decoded sound beyond this is refused (a small file cannot make the game run out of memory).
constexpr size_t kMaxPcmBytes = size_t(256) << 20;

class Mp3Stream final : public AmbrelStream {
 public:
  // Takes over the caller's reference to the buffer and adds its own to the device, so a stream
  // can outlive the object that created it. The destructor gives both back.
  Mp3Stream(IDirectSound* device, IDirectSoundBuffer* buffer) : device_(device), buffer_(buffer) { device_->AddRef(); }

  int play() override {
    paused_ = false;
    // Flags of 0 play the sound once, without looping, from the current position. After pause()
    // this resumes; after stop() it starts from the beginning.
    return SUCCEEDED(buffer_->Play(0, 0, 0)) ? 1 : 0;
  }
  int pause() override {
    DWORD status = 0;
    buffer_->GetStatus(&status);
    // Only a playing sound becomes paused; pausing a stopped one leaves it reported as kStopped.
    if (status & DSBSTATUS_PLAYING) paused_ = true;
    return SUCCEEDED(buffer_->Stop()) ? 1 : 0;
  }
  int stop() override {
    paused_ = false;
    return SUCCEEDED(buffer_->Stop()) && SUCCEEDED(buffer_->SetCurrentPosition(0)) ? 1 : 0;
  }
  // The buffer's own status comes first. A sound that has run to its end is no longer playing and
  // was not paused, so it is reported as kStopped.
  int getState(int* state) override {
    if (!state) return 0;
    DWORD status = 0;
    if (FAILED(buffer_->GetStatus(&status))) return 0;
    *state = (status & DSBSTATUS_PLAYING) ? kPlaying : paused_ ? kPaused : kStopped;
    return 1;
  }
  // The destructor is private, so this is how a stream is destroyed; the pointer is invalid
  // afterwards.
  int release() override {
    delete this;
    return 1;
  }
  int setFrequency(int hz) override {
    if (hz < DSBFREQUENCY_MIN || hz > DSBFREQUENCY_MAX) return 0;
    return SUCCEEDED(buffer_->SetFrequency(DWORD(hz))) ? 1 : 0;
  }
  int getFrequency(int* hz) override {
    DWORD f = 0;
    if (!hz || FAILED(buffer_->GetFrequency(&f))) return 0;
    *hz = int(f);
    return 1;
  }
  int setVolume(float volume) override {
    if (!(volume >= 0)) volume = 0;  // also NaN
    volume = std::min(volume, 1.0f);
    // DirectSound takes hundredths of a decibel: 1.0 gives 0, and 0.5 gives 2000 * log10(0.5),
    // about -602. Zero is handled apart because its logarithm is not finite.
    LONG mb = volume <= 0 ? DSBVOLUME_MIN : LONG(std::lround(2000.0 * std::log10(double(volume))));
    if (FAILED(buffer_->SetVolume(std::max<LONG>(mb, DSBVOLUME_MIN)))) return 0;
    // Keeps the clamped value, so getVolume returns 1.0 after setVolume(3.0).
    volume_ = volume;
    return 1;
  }
  int getVolume(float* volume) override {
    if (!volume) return 0;
    *volume = volume_;
    return 1;
  }

 private:
  ~Mp3Stream() override {
    buffer_->Stop();
    buffer_->Release();
    device_->Release();
  }
  IDirectSound* device_;
  IDirectSoundBuffer* buffer_;
  bool paused_ = false;
  float volume_ = 1.0f;
};

}  // namespace

// On success pcm holds whole frames and format describes them. On failure pcm is empty, format is
// untouched and error, if given, points to a constant text.
bool DecodeMp3(const uint8_t* data, size_t size, WAVEFORMATEX* format, std::vector<uint8_t>* pcm,
               const char** error) {
  auto fail = [&](const char* why) {
    if (error) *error = why;
    pcm->clear();
    return false;
  };
  pcm->clear();
  if (!data || size == 0) return fail("no data");
  int err = MPG123_OK;
  mpg123_handle* mh = mpg123_new(nullptr, &err);
  if (!mh) return fail("decoder unavailable");
  mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  // Only 16-bit output, at whatever rate and channel count the file has.
  mpg123_format_none(mh);
  const long* rates = nullptr;
  size_t rateCount = 0;
  mpg123_rates(&rates, &rateCount);
  for (size_t i = 0; i < rateCount; ++i) mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  if (mpg123_open_feed(mh) != MPG123_OK) {
    mpg123_delete(mh);
    return fail("decoder unavailable");
  }
  long rate = 0;
  int channels = 0, encoding = 0;
  bool ok = true;
  const char* why = nullptr;
  std::vector<uint8_t> out(64 * 1024);
  size_t fed = 0;
  for (;;) {
    size_t done = 0;
    const size_t chunk = std::min<size_t>(size - fed, 64 * 1024);
    // Once all input is fed, chunk is 0 and the input pointer null; such calls only fetch sound
    // the decoder still holds.
    int r = mpg123_decode(mh, chunk ? data + fed : nullptr, chunk, out.data(), out.size(), &done);
    fed += chunk;
    if (r == MPG123_NEW_FORMAT) {
      long newRate = 0;
      int newChannels = 0;
      mpg123_getformat(mh, &newRate, &newChannels, &encoding);
      // channels is 0 until the first format is known, so the first report is accepted and a later
      // one must match it. One WAVEFORMATEX has to describe the whole buffer.
      if ((channels && (newRate != rate || newChannels != channels)) || encoding != MPG123_ENC_SIGNED_16) {
        ok = false;
        why = "format changes inside the file";
        break;
      }
      rate = newRate;
      channels = newChannels;
    }
    if (done) {
      // Tested before the insert, so pcm never grows past the limit.
      if (pcm->size() + done > kMaxPcmBytes) {
        ok = false;
        why = "decoded sound too long";
        break;
      }
      pcm->insert(pcm->end(), out.begin(), out.begin() + long(done));
    }
    if (r == MPG123_ERR) {
      ok = false;
      why = "damaged MP3 data";
      break;
    }
    // A request for more data ends the loop only when everything has been fed; until then it just
    // leads to the next chunk.
    if (r == MPG123_NEED_MORE && fed >= size) break;
    if (r == MPG123_DONE) break;
  }
  mpg123_delete(mh);
  if (!ok) return fail(why);
  if (pcm->empty() || rate < DSBFREQUENCY_MIN || rate > DSBFREQUENCY_MAX || channels < 1 || channels > 2)
    return fail("no MP3 audio in the data");
  const WORD align = WORD(channels * 2);
  // Cuts an incomplete last frame: in stereo a frame is 4 bytes, so 1003 bytes become 1000.
  pcm->resize(pcm->size() - pcm->size() % align);
  *format = {WAVE_FORMAT_PCM, WORD(channels), DWORD(rate), DWORD(rate) * align, align, 16, 0};
  return true;
}

Ambrel::Ambrel() = default;

Ambrel::~Ambrel() {
  if (device_) device_->Release();
}

// Uses a device the caller already has and takes a reference of its own, which the destructor
// releases. Each object accepts one successful init; rate must be positive but is not otherwise
// used.
int Ambrel::init(DeviceInfo* info, int rate, int) {
  if (device_ || !info || rate <= 0) return 0;
  if (info->field[kInfoSize] != sizeof(DeviceInfo) || info->field[kInfoType] != kDeviceDirectSound) return 0;
  IDirectSound* ds = reinterpret_cast<IDirectSound*>(info->field[kInfoDevice]);
  if (!ds) return 0;
  ds->AddRef();
  device_ = ds;
  return 1;
}

int Ambrel::init(int deviceType, int rate, int) {
  if (device_ || deviceType != int(kDeviceDirectSound) || rate <= 0) return 0;
  IDirectSound* ds = nullptr;
  if (FAILED(DirectSoundCreate(nullptr, &ds, nullptr))) return 0;
  if (FAILED(ds->SetCooperativeLevel(nullptr, DSSCL_PRIORITY))) {
    ds->Release();
    return 0;
  }
  // Creation already gave one reference, so no AddRef is needed here.
  device_ = ds;
  return 1;
}

// In the descriptor d[0] is the tag and d[5] the kind of source; d[1] is the path for a file, d[2]
// and d[3] the address and size for memory. The sound is copied before returning, so the caller's
// memory is no longer needed afterwards.
int Ambrel::getSoundClass(int soundClass, const uintptr_t* d, AmbrelStream** stream) {
  if (!stream) return 0;
  *stream = nullptr;
  if (!device_ || !d || soundClass != int(kSoundClassStream) || d[0] != kSourceTag) return 0;
  std::vector<uint8_t> file;
  const uint8_t* data = nullptr;
  size_t size = 0;
  if (d[5] == kSourceFile) {
    const char* path = reinterpret_cast<const char*>(d[1]);
    if (!path || !ReadWholeFile(path, &file)) {
      std::fprintf(stderr, "mp3: cannot read \"%s\"\n", path ? path : "");
      return 0;
    }
    data = file.data();
    size = file.size();
  } else if (d[5] == kSourceMemory) {
    data = reinterpret_cast<const uint8_t*>(d[2]);
    size = size_t(d[3]);
  } else {
    return 0;
  }
  WAVEFORMATEX format{};
  std::vector<uint8_t> pcm;
  const char* why = nullptr;
  if (!DecodeMp3(data, size, &format, &pcm, &why)) {
    std::fprintf(stderr, "mp3: not loaded: %s\n", why);
    return 0;
  }
  DSBUFFERDESC desc{};
  desc.dwSize = sizeof desc;
  desc.dwFlags = DSBCAPS_STATIC | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLVOLUME;
  desc.dwBufferBytes = DWORD(pcm.size());
  desc.lpwfxFormat = &format;
  IDirectSoundBuffer* buffer = nullptr;
  if (FAILED(device_->CreateSoundBuffer(&desc, &buffer, nullptr))) return 0;
  void* p = nullptr;
  DWORD n = 0;
  if (FAILED(buffer->Lock(0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER))) {
    buffer->Release();
    return 0;
  }
  // n is the locked size; taking the smaller value keeps the copy inside both blocks.
  std::memcpy(p, pcm.data(), std::min<size_t>(n, pcm.size()));
  buffer->Unlock(p, n, nullptr, 0);
  Mp3Stream* s = new (std::nothrow) Mp3Stream(device_, buffer);
  if (!s) {
    // Until a stream exists, the buffer still belongs to this function and must be released here.
    buffer->Release();
    return 0;
  }
  *stream = s;
  return 1;
}
