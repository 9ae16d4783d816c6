// The sound layer on its own: buffer descriptions it refuses, locking the sample memory, the
// 3D interfaces, and what reaches OpenAL Soft's file output. The device math types are shared
// with the device layer: both headers go into one file.
#include "platform/d3d8/d3d8.h"
#include "platform/dsound/dsound.h"
#include "tests/sound/SoundTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace soundtest;

namespace {

// The comma expression runs UseWaveOutput during static initialisation, before any test can open a
// sound device, and then yields true.
const bool g_output = (UseWaveOutput(), true);

// Derives block alignment and byte rate from the other fields: 16-bit stereo gives 2 * 16 / 8 = 4
// bytes per frame. Tests that need an inconsistent format overwrite a field afterwards.
WAVEFORMATEX Pcm(int channels, int rate, int bits) {
  WAVEFORMATEX f{};
  f.wFormatTag = WAVE_FORMAT_PCM;
  f.nChannels = WORD(channels);
  f.nSamplesPerSec = DWORD(rate);
  f.wBitsPerSample = WORD(bits);
  f.nBlockAlign = WORD(channels * bits / 8);
  f.nAvgBytesPerSec = f.nSamplesPerSec * f.nBlockAlign;
  return f;
}

// Keeps the pointer to the format, not a copy, so the format must outlive the description.
DSBUFFERDESC Desc(WAVEFORMATEX* f, DWORD bytes, DWORD flags) {
  DSBUFFERDESC d{};
  d.dwSize = sizeof d;
  d.dwFlags = flags;
  d.dwBufferBytes = bytes;
  d.lpwfxFormat = f;
  return d;
}

class DirectSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(g_output);
    // A fatal failure here skips the test body but still runs TearDown, which is why that checks
    // ds_ for null.
    ASSERT_EQ(DirectSoundCreate(nullptr, &ds_, nullptr), DS_OK);
    ASSERT_TRUE(DirectSoundHasOutput(ds_)) << "OpenAL Soft's file output did not open";
  }
  void TearDown() override {
    if (ds_) ds_->Release();
  }
  IDirectSound* ds_ = nullptr;
};

}  // namespace

TEST(DeviceTypes, AreOneDefinitionForTheDeviceAndTheSoundLayer) {
  D3DLIGHT8 light{};
  D3DVECTOR at{1, 2, 3};
  light.Position = at;  // the same type in both layers
  D3DVALUE x = light.Position.x;
  EXPECT_EQ(x, 1.0f);
  static_assert(sizeof(D3DVECTOR) == 12, "three floats");
}

TEST_F(DirectSoundTest, RefusesDescriptionsItCannotPlay) {
  WAVEFORMATEX mono = Pcm(1, 22050, 16), stereo = Pcm(2, 22050, 16), bad = Pcm(2, 22050, 16);
  // The consistent value would be 4.
  bad.nBlockAlign = 3;  // disagrees with channels and bits
  WAVEFORMATEX fast = Pcm(1, 400000, 16), odd = Pcm(1, 22050, 12);
  // Each row breaks one rule with the rest valid. For example, 3 bytes is under one 4-byte stereo
  // frame, and 4410 bytes of stereo is refused only once the 3D flag is set.
  struct Case {
    const char* what;
    DSBUFFERDESC desc;
    HRESULT expected;
  } cases[] = {
      {"no format", Desc(nullptr, 4410, 0), DSERR_INVALIDPARAM},
      {"unknown flag", Desc(&mono, 4410, 0x40000000), DSERR_INVALIDPARAM},
      {"block alignment that disagrees", Desc(&bad, 4410, 0), DSERR_BADFORMAT},
      {"rate beyond the range", Desc(&fast, 4410, 0), DSERR_BADFORMAT},
      {"12-bit samples", Desc(&odd, 4410, 0), DSERR_BADFORMAT},
      {"smaller than one frame", Desc(&stereo, 3, 0), DSERR_INVALIDPARAM},
      {"3D sound in stereo", Desc(&stereo, 4410, DSBCAPS_CTRL3D), DSERR_INVALIDPARAM},
  };
  for (const Case& c : cases) {
    // Reset for each row, so a pointer left from an earlier row cannot hide a buffer that was
    // wrongly made.
    IDirectSoundBuffer* b = nullptr;
    EXPECT_EQ(ds_->CreateSoundBuffer(&c.desc, &b, nullptr), c.expected) << c.what;
    EXPECT_EQ(b, nullptr) << c.what;
    if (b) b->Release();
  }
}

TEST_F(DirectSoundTest, LockHandsOutTheSampleMemoryWrappingAtTheEnd) {
  WAVEFORMATEX f = Pcm(2, 22050, 16);
  DSBUFFERDESC d = Desc(&f, 4001, DSBCAPS_CTRLVOLUME);  // cut to whole frames: 4000 bytes
  IDirectSoundBuffer* b = nullptr;
  ASSERT_EQ(ds_->CreateSoundBuffer(&d, &b, nullptr), DS_OK);
  void *p1 = nullptr, *p2 = nullptr;
  DWORD n1 = 0, n2 = 0;
  // With DSBLOCK_ENTIREBUFFER the offset and length are not used, so both are 0. The whole buffer
  // comes as one piece, which leaves the second pointer null and its size 0.
  ASSERT_EQ(b->Lock(0, 0, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER), DS_OK);
  EXPECT_EQ(n1, 4000u);
  EXPECT_EQ(n2, 0u);
  EXPECT_EQ(p2, nullptr);
  // Kept to check later locks against: they must hand out the same memory, not a copy.
  void* start = p1;
  std::vector<uint8_t> zeros(4000, 0);
  EXPECT_EQ(std::memcmp(p1, zeros.data(), 4000), 0) << "16-bit silence is zero";
  b->Unlock(p1, n1, p2, n2);

  // A stretch past the end continues at the start.
  ASSERT_EQ(b->Lock(3000, 2000, &p1, &n1, &p2, &n2, 0), DS_OK);
  EXPECT_EQ(n1, 1000u);
  EXPECT_EQ(n2, 1000u);
  EXPECT_EQ(p2, start);
  EXPECT_EQ(static_cast<uint8_t*>(p1), static_cast<uint8_t*>(start) + 3000);
  b->Unlock(p1, n1, p2, n2);

  // Offsets run from 0 to 3999, so 4000 is refused even for one byte. Wrapping does not lift the
  // limit on length either: 4001 bytes would cover part of the buffer twice.
  EXPECT_EQ(b->Lock(4000, 1, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM) << "offset past the end";
  EXPECT_EQ(b->Lock(0, 4001, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM) << "more than the buffer";
  EXPECT_EQ(b->Lock(0, 10, nullptr, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(b->Release(), 0u);

  // 8-bit silence is the middle value.
  WAVEFORMATEX f8 = Pcm(1, 11025, 8);
  DSBUFFERDESC d8 = Desc(&f8, 100, 0);
  ASSERT_EQ(ds_->CreateSoundBuffer(&d8, &b, nullptr), DS_OK);
  // The second pointer and size may be left out when the caller wants a single piece.
  ASSERT_EQ(b->Lock(0, 0, &p1, &n1, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
  EXPECT_EQ(static_cast<uint8_t*>(p1)[0], 0x80);
  b->Unlock(p1, n1, nullptr, 0);
  b->Release();
}

TEST_F(DirectSoundTest, ThreeDInterfaceOnlyForThreeDBuffersAndCountedWithTheBuffer) {
  WAVEFORMATEX f = Pcm(1, 22050, 16);
  DSBUFFERDESC flat = Desc(&f, 4410, 0), spatial = Desc(&f, 4410, DSBCAPS_CTRL3D);
  IDirectSoundBuffer *a = nullptr, *b = nullptr;
  ASSERT_EQ(ds_->CreateSoundBuffer(&flat, &a, nullptr), DS_OK);
  ASSERT_EQ(ds_->CreateSoundBuffer(&spatial, &b, nullptr), DS_OK);
  // Starts non-null to show that a refused query clears the pointer.
  void* p = reinterpret_cast<void*>(0x1);
  EXPECT_EQ(a->QueryInterface(IID_IDirectSound3DBuffer, &p), E_NOINTERFACE);
  EXPECT_EQ(p, nullptr);
  IDirectSound3DBuffer* b3 = nullptr;
  // The interface shares the buffer's reference count, so after this the count is 2. Releasing the
  // buffer leaves 1, and releasing the 3D interface ends both.
  ASSERT_EQ(b->QueryInterface(IID_IDirectSound3DBuffer, reinterpret_cast<void**>(&b3)), S_OK);
  ASSERT_EQ(b3->SetPosition(1.5f, -2, 3, DS3D_IMMEDIATE), DS_OK);
  D3DVECTOR at{};
  ASSERT_EQ(b3->GetPosition(&at), DS_OK);
  EXPECT_EQ(at.x, 1.5f);
  EXPECT_EQ(at.y, -2.0f);
  EXPECT_EQ(at.z, 3.0f);
  EXPECT_NE(b3->SetPosition(NAN, 0, 0, DS3D_IMMEDIATE), DS_OK) << "a position that is not a number";
  EXPECT_EQ(b->Release(), 1u) << "the 3D interface holds the buffer";
  EXPECT_EQ(b3->Release(), 0u);
  EXPECT_EQ(a->Release(), 0u);
}

TEST_F(DirectSoundTest, PlayedSamplesReachTheOutputAtTheirVolume) {
  // One second of a 440 Hz tone written through Lock.
  WAVEFORMATEX f = Pcm(1, kOutputRate, 16);
  // Mono 16-bit takes 2 bytes per frame, so kOutputRate * 2 bytes last one second.
  DSBUFFERDESC d = Desc(&f, kOutputRate * 2, DSBCAPS_CTRLVOLUME);
  IDirectSoundBuffer* b = nullptr;
  ASSERT_EQ(ds_->CreateSoundBuffer(&d, &b, nullptr), DS_OK);
  void* p = nullptr;
  DWORD n = 0;
  ASSERT_EQ(b->Lock(0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
  int16_t* s = static_cast<int16_t*>(p);
  // `n` counts bytes and so is halved for samples. One second holds exactly 440 cycles, so the
  // loop joins its start without a jump that would disturb the level.
  for (DWORD i = 0; i < n / 2; ++i) s[i] = int16_t(16000 * std::sin(2 * M_PI * 440 * i / kOutputRate));
  ASSERT_EQ(b->Unlock(p, n, nullptr, 0), DS_OK);

  ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  DWORD status = 0;
  ASSERT_EQ(b->GetStatus(&status), DS_OK);
  EXPECT_TRUE(status & DSBSTATUS_PLAYING);
  EXPECT_TRUE(status & DSBSTATUS_LOOPING);
  // The expected level is 16000 / 32768 = 0.488 of full scale, divided by sqrt(2) for the RMS of a
  // sine: 0.345, or about -9.2 dB.
  Levels full = Measure(CaptureFor(0.3));
  // A mono sound that is not placed plays at its own level on both sides (RMS of the sine).
  EXPECT_NEAR(full.left, 20 * std::log10(16000 / 32768.0 / std::sqrt(2.0)), 1.5);
  EXPECT_NEAR(full.left, full.right, 0.5);

  // Volume is in hundredths of a decibel, with 0 as the maximum; that is why 1 is refused below.
  ASSERT_EQ(b->SetVolume(-2000), DS_OK);  // -20 dB
  CaptureFor(0.1);                        // what was already mixed
  Levels quiet = Measure(CaptureFor(0.3));
  // Compares the two measurements with each other, so an offset common to both cancels out.
  EXPECT_NEAR(full.left - quiet.left, 20, 2.0);
  EXPECT_EQ(b->SetVolume(1), DSERR_INVALIDPARAM) << "above the maximum";

  ASSERT_EQ(b->Stop(), DS_OK);
  // Discards sound mixed before the stop; otherwise the tail of the tone would count as a peak.
  CaptureFor(0.1);
  EXPECT_LT(Measure(CaptureFor(0.2)).peak, 0.001) << "silent after Stop";
  b->Release();
}
