/*
 * Plays static PCM sounds, each through an OpenAL source of its own or, without an output, as a
 * cursor that moves with the clock. Create checks a description and builds the shared data,
 * Duplicate puts another source on the same data, and Lock and Unlock let a caller change the
 * bytes and send them to OpenAL again. playing_ can be out of date once a play has run out, so
 * GetStatus, Play, Stop and SetCurrentPosition call CurrentPosition, which settles it. The 3D
 * setters write to pending3D_, and the values reach the source through Apply3D, at once or when
 * the device commits.
 */
#include "platform/dsound/DirectSoundBuffer.h"
#include "platform/dsound/DirectSoundDevice.h"
#include "platform/dsound/RiffWave.h"
#include <AL/al.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

// Hands the data to OpenAL. A mono sound that is not placed in 3D goes out as stereo with
// both channels equal, so it plays at its own level on both sides (a panned mono source
// would lose some decibels in the middle). A 3D sound is mono for placing, and has the
// two-channel copy as well for the times its 3D processing is off.
void Upload(const DirectSoundBuffer::Data& d, bool spatial) {
  const WAVEFORMATEX& f = d.format;
  const bool eight = f.wBitsPerSample == 8;
  // Create refuses stereo for 3D buffers, so a two-channel sound has no second copy to fill and
  // goes out as it is.
  if (f.nChannels == 2) {
    alBufferData(d.alBuffer, eight ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16, d.bytes.data(), ALsizei(d.bytes.size()),
                 ALsizei(f.nSamplesPerSec));
    return;
  }
  const size_t sample = eight ? 1 : 2;
  // Each sample is written twice in a row: 16-bit samples A B (4 bytes) become A A B B (8 bytes),
  // with i moving by 2 and o by 4. OpenAL copies the data during alBufferData, so this vector may
  // go away afterwards.
  std::vector<uint8_t> wide(d.bytes.size() * 2);
  for (size_t i = 0, o = 0; i < d.bytes.size(); i += sample, o += 2 * sample) {
    std::memcpy(&wide[o], &d.bytes[i], sample);
    std::memcpy(&wide[o + sample], &d.bytes[i], sample);
  }
  const ALenum stereo = eight ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
  if (spatial) {
    alBufferData(d.alBuffer, eight ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16, d.bytes.data(), ALsizei(d.bytes.size()),
                 ALsizei(f.nSamplesPerSec));
    if (d.alFlat) alBufferData(d.alFlat, stereo, wide.data(), ALsizei(wide.size()), ALsizei(f.nSamplesPerSec));
    return;
  }
  alBufferData(d.alBuffer, stereo, wide.data(), ALsizei(wide.size()), ALsizei(f.nSamplesPerSec));
}

// Setters test this apart from their range checks because NaN compares false with everything: NaN
// <= 0 would let it through.
bool Finite(float v) { return std::isfinite(v); }

}  // namespace

// Runs when the last buffer sharing the data lets go, and also when Create gives up halfway, so an
// OpenAL buffer already made is not leaked.
DirectSoundBuffer::Data::~Data() {
  if (alBuffer) alDeleteBuffers(1, &alBuffer);
  if (alFlat) alDeleteBuffers(1, &alFlat);
}

DirectSoundBuffer* DirectSoundBuffer::Create(DirectSoundDevice* device, const DSBUFFERDESC& desc, HRESULT* hr) {
  // A description asking for a capability outside this set is refused rather than quietly made
  // without it.
  const DWORD known = DSBCAPS_STATIC | DSBCAPS_CTRL3D | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLVOLUME |
                      DSBCAPS_MUTE3DATMAXDISTANCE;
  if (!desc.lpwfxFormat || (desc.dwFlags & ~known)) { *hr = DSERR_INVALIDPARAM; return nullptr; }
  const WAVEFORMATEX& f = *desc.lpwfxFormat;
  if (!IsPlayablePcm(f)) { *hr = DSERR_BADFORMAT; return nullptr; }
  // 3D sounds are positioned as one point: mono only.
  if ((desc.dwFlags & DSBCAPS_CTRL3D) && f.nChannels != 1) { *hr = DSERR_INVALIDPARAM; return nullptr; }
  // At least one whole frame is needed, since CurrentPosition computes size - align and takes p %
  // size. The upper bound keeps even the doubled stereo copy made by Upload within the signed
  // ALsizei.
  if (desc.dwBufferBytes < f.nBlockAlign || desc.dwBufferBytes > 0x0FFFFFFF) { *hr = DSERR_INVALIDPARAM; return nullptr; }
  auto data = std::make_shared<Data>();
  try {
    // The size is cut down to whole frames: 1003 bytes with 4-byte frames become 1000. The fill is
    // silence, which is the midpoint 0x80 for unsigned 8-bit samples and 0 for signed 16-bit ones.
    data->bytes.assign(desc.dwBufferBytes - desc.dwBufferBytes % f.nBlockAlign, f.wBitsPerSample == 8 ? 0x80 : 0);
  } catch (const std::bad_alloc&) {
    *hr = DSERR_OUTOFMEMORY;
    return nullptr;
  }
  data->format = f;
  // Only the plain structure is copied, so no extra format bytes follow it.
  data->format.cbSize = 0;
  if (device->HasOutput()) {
    // OpenAL keeps an error until it is read. Clearing it first makes the checks below report
    // these calls and not an earlier failure.
    alGetError();
    alGenBuffers(1, &data->alBuffer);
    if (alGetError() != AL_NO_ERROR) { data->alBuffer = 0; *hr = DSERR_OUTOFMEMORY; return nullptr; }
    if (desc.dwFlags & DSBCAPS_CTRL3D) {
      alGenBuffers(1, &data->alFlat);
      if (alGetError() != AL_NO_ERROR) { data->alFlat = 0; *hr = DSERR_OUTOFMEMORY; return nullptr; }
    }
    Upload(*data, (desc.dwFlags & DSBCAPS_CTRL3D) != 0);
  }
  DirectSoundBuffer* b = new (std::nothrow) DirectSoundBuffer(device, desc.dwFlags, std::move(data));
  if (!b) { *hr = DSERR_OUTOFMEMORY; return nullptr; }
  // The constructor cannot return an error, so a missing source on a device with output is how its
  // failure shows.
  if (device->HasOutput() && !b->source_) { b->Release(); *hr = DSERR_OUTOFMEMORY; return nullptr; }
  *hr = DS_OK;
  return b;
}

// The new buffer shares the bytes and OpenAL buffers but has its own source, cursor and play
// state; it starts stopped at position 0.
DirectSoundBuffer* DirectSoundBuffer::Duplicate(HRESULT* hr) {
  DirectSoundBuffer* d = new (std::nothrow) DirectSoundBuffer(device_, flags_, data_);
  if (!d) { *hr = DSERR_OUTOFMEMORY; return nullptr; }
  if (device_->HasOutput() && !d->source_) { d->Release(); *hr = DSERR_OUTOFMEMORY; return nullptr; }
  // Without the matching control flag these calls fail and change nothing. That is harmless, as
  // the original then still has the default values too.
  d->SetVolume(volume_);
  d->SetFrequency(frequency_);
  *hr = DS_OK;
  return d;
}

// Runs under the sound layer's lock, taken by the device before it creates or duplicates. The
// buffer holds a reference to the device, so the device outlives it, while the device lists it by
// plain pointer only.
DirectSoundBuffer::DirectSoundBuffer(DirectSoundDevice* device, DWORD flags, std::shared_ptr<Data> data)
    : device_(device), flags_(flags), data_(std::move(data)) {
  device_->AddRef();
  device_->AddBuffer(this);
  frequency_ = data_->format.nSamplesPerSec;
  if (device_->HasOutput()) {
    alGetError();
    alGenSources(1, &source_);
    if (alGetError() != AL_NO_ERROR) {
      // Left at 0 for Create and Duplicate to notice; the destructor then has no source to clean
      // up.
      source_ = 0;
    } else {
      alSourcei(source_, AL_BUFFER, ALint(data_->alBuffer));
      attached_ = data_->alBuffer;
      Apply3D();
    }
  }
}

// The order matters. The source goes before the data, because OpenAL does not delete a buffer
// still attached to a source. The data goes before the device reference, because releasing the
// last one can close the output that the OpenAL buffers belong to. Leaving the list must also come
// before that release.
DirectSoundBuffer::~DirectSoundBuffer() {
  Guard lock(SoundLayerLock());
  if (source_) {
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
    alDeleteSources(1, &source_);
  }
  data_.reset();
  device_->RemoveBuffer(this);
  device_->Release();
}

HRESULT DirectSoundBuffer::QueryInterface(REFIID riid, void** ppv) {
  // IUnknown is inherited through both interfaces. It is answered through this one every time, so
  // callers comparing IUnknown pointers see one object.
  IDirectSoundBuffer* buffer = this;
  IDirectSound3DBuffer* buffer3D = (flags_ & DSBCAPS_CTRL3D) ? this : nullptr;  // 3D buffers only
  return QueryFrom(riid, ppv, {{IID_IUnknown, buffer},
                               {IID_IDirectSoundBuffer, buffer},
                               {IID_IDirectSound3DBuffer, buffer3D}});
}

// Needs a source; callers check source_ first.
bool DirectSoundBuffer::AlPlaying() const {
  ALint state = AL_STOPPED;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

// Gives the cursor in bytes and, as a side effect, ends a play that has run out. The caller holds
// the lock.
DWORD DirectSoundBuffer::CurrentPosition() {
  if (!playing_) return position_;
  const DWORD size = DWORD(data_->bytes.size());
  const DWORD align = data_->format.nBlockAlign;
  if (source_) {
    if (AlPlaying()) {
      ALint frame = 0;
      alGetSourcei(source_, AL_SAMPLE_OFFSET, &frame);
      DWORD p = DWORD(std::max(frame, 0)) * align;
      // OpenAL counts in frames, the cursor in bytes. The limit keeps the result on a frame inside
      // the buffer.
      return std::min(p, size - align);
    }
  } else {
    // Silent play derives the cursor from time. With 4-byte frames at 22050 Hz, half a second is
    // 11025 frames or 44100 bytes; started at 66000 in a buffer of 88200 that gives 110100, which
    // is 21900 when looping and the end of the play otherwise.
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    uint64_t advanced = uint64_t(elapsed * double(frequency_)) * align;
    uint64_t p = uint64_t(startPosition_) + advanced;
    if (looping_) return DWORD(p % size);
    if (p < size) return DWORD(p);
  }
  // A play without looping ran to its end: the buffer stopped with its cursor at the start.
  playing_ = false;
  position_ = 0;
  return 0;
}

// Both cursors get the same value, and either pointer may be null.
HRESULT DirectSoundBuffer::GetCurrentPosition(DWORD* playCursor, DWORD* writeCursor) {
  Guard lock(SoundLayerLock());
  DWORD p = CurrentPosition();
  if (playCursor) *playCursor = p;
  if (writeCursor) *writeCursor = p;
  return DS_OK;
}

HRESULT DirectSoundBuffer::GetFormat(WAVEFORMATEX* format, DWORD sizeAllocated, DWORD* sizeWritten) {
  if (sizeWritten) *sizeWritten = sizeof(WAVEFORMATEX);
  // A null format with sizeWritten set is a question for the needed size only.
  if (!format) return sizeWritten ? DS_OK : DSERR_INVALIDPARAM;
  if (sizeAllocated < sizeof(WAVEFORMATEX)) return DSERR_INVALIDPARAM;
  *format = data_->format;
  return DS_OK;
}

HRESULT DirectSoundBuffer::GetFrequency(DWORD* frequency) {
  if (!frequency) return DSERR_INVALIDPARAM;
  if (!(flags_ & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
  *frequency = frequency_;
  return DS_OK;
}

HRESULT DirectSoundBuffer::GetStatus(DWORD* status) {
  if (!status) return DSERR_INVALIDPARAM;
  Guard lock(SoundLayerLock());
  // Called for its side effect: a play that has ended must not be reported as playing.
  CurrentPosition();
  *status = playing_ ? (DSBSTATUS_PLAYING | (looping_ ? DSBSTATUS_LOOPING : 0)) : 0;
  return DS_OK;
}

HRESULT DirectSoundBuffer::GetVolume(LONG* volume) {
  if (!volume) return DSERR_INVALIDPARAM;
  if (!(flags_ & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
  *volume = volume_;
  return DS_OK;
}

// Hands out pointers straight into the shared bytes, so a duplicate's data changes as well. OpenAL
// sees nothing of it until Unlock.
HRESULT DirectSoundBuffer::Lock(DWORD offset, DWORD bytes, void** ptr1, DWORD* bytes1, void** ptr2, DWORD* bytes2,
                                DWORD flags) {
  if (!ptr1 || !bytes1) return DSERR_INVALIDPARAM;
  const DWORD size = DWORD(data_->bytes.size());
  if (flags & DSBLOCK_ENTIREBUFFER) { offset = 0; bytes = size; }
  if (offset >= size || bytes == 0 || bytes > size) return DSERR_INVALIDPARAM;
  // A range past the end wraps to the start and comes back in two parts. With 1000 bytes, offset
  // 900 and length 300, the first part is 100 bytes at 900 and the second 200 bytes at 0.
  DWORD first = std::min(bytes, size - offset);
  *ptr1 = data_->bytes.data() + offset;
  *bytes1 = first;
  if (ptr2) *ptr2 = first < bytes ? data_->bytes.data() : nullptr;
  if (bytes2) *bytes2 = bytes - first;
  return DS_OK;
}

// The arguments are ignored: the whole buffer is uploaded again, however little was locked.
// Without a source nothing needs sending, and a silent play goes on undisturbed.
HRESULT DirectSoundBuffer::Unlock(void*, DWORD, void*, DWORD) {
  Guard lock(SoundLayerLock());
  if (source_ && data_->alBuffer) {
    // The data is static: the OpenAL copy is replaced while no source plays it.
    if (AlPlaying()) alSourceStop(source_);
    playing_ = false;
    // OpenAL refuses new data for a buffer attached to a source, so this source lets go of it
    // first.
    alSourcei(source_, AL_BUFFER, 0);
    Upload(*data_, (flags_ & DSBCAPS_CTRL3D) != 0);
    // attached_ still names the copy in use before, so a 3D buffer with its 3D off gets its
    // two-channel copy back.
    alSourcei(source_, AL_BUFFER, ALint(attached_));
  }
  return DS_OK;
}

HRESULT DirectSoundBuffer::Play(DWORD, DWORD, DWORD flags) {
  Guard lock(SoundLayerLock());
  const bool loop = (flags & DSBPLAY_LOOPING) != 0;
  // Read before playing_ is tested: a play that ran out clears the flag here and is then started
  // afresh from 0 instead of being taken as still running.
  DWORD from = CurrentPosition();
  if (playing_) {
    // Playing already: only the looping changes.
    if (source_) {
      alSourcei(source_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    } else {
      // The clock restarts from the folded position. Otherwise the time of all earlier rounds
      // would count once looping is switched off, and the sound would end at once.
      startPosition_ = from;
      started_ = std::chrono::steady_clock::now();
    }
    looping_ = loop;
    return DS_OK;
  }
  looping_ = loop;
  playing_ = true;
  if (source_) {
    alSourceRewind(source_);
    alSourcei(source_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    // The offset is given in frames. Set on a source that is not playing, it takes effect at the
    // alSourcePlay below.
    alSourcei(source_, AL_SAMPLE_OFFSET, ALint(from / data_->format.nBlockAlign));
    alSourcePlay(source_);
  } else {
    startPosition_ = from;
    started_ = std::chrono::steady_clock::now();
  }
  return DS_OK;
}

HRESULT DirectSoundBuffer::SetCurrentPosition(DWORD position) {
  Guard lock(SoundLayerLock());
  const DWORD size = DWORD(data_->bytes.size());
  if (position >= size) return DSERR_INVALIDPARAM;
  // Rounded down to the start of a frame: with 4-byte frames, 10 becomes 8.
  position -= position % data_->format.nBlockAlign;
  // The result is not needed, but an ended play must clear playing_ now, or the new position would
  // go to a stopped source and not to position_.
  CurrentPosition();
  if (playing_) {
    if (source_) {
      alSourcei(source_, AL_SAMPLE_OFFSET, ALint(position / data_->format.nBlockAlign));
    } else {
      startPosition_ = position;
      started_ = std::chrono::steady_clock::now();
    }
  } else {
    position_ = position;
  }
  return DS_OK;
}

HRESULT DirectSoundBuffer::SetFormat(const WAVEFORMATEX*) { return DSERR_INVALIDCALL; }

HRESULT DirectSoundBuffer::SetFrequency(DWORD frequency) {
  if (!(flags_ & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
  // Replaced before the range check, which is meant for real rates only.
  if (frequency == DSBFREQUENCY_ORIGINAL) frequency = data_->format.nSamplesPerSec;
  if (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX) return DSERR_INVALIDPARAM;
  Guard lock(SoundLayerLock());
  if (!source_ && playing_) {
    // Silent play: restart the clock from where the old rate had got to.
    startPosition_ = CurrentPosition();
    started_ = std::chrono::steady_clock::now();
  }
  // Changed only after the clock restart, because CurrentPosition multiplies the whole elapsed
  // time by frequency_. Set earlier, a second played at 22050 Hz would count as 44100 frames after
  // a switch to 44100.
  frequency_ = frequency;
  // Pitch is relative to the recorded rate: 44100 for a 22050 Hz sound gives 2.0, twice the speed
  // and an octave up.
  if (source_) alSourcef(source_, AL_PITCH, float(frequency) / float(data_->format.nSamplesPerSec));
  return DS_OK;
}

HRESULT DirectSoundBuffer::SetVolume(LONG volume) {
  if (!(flags_ & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
  if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
  Guard lock(SoundLayerLock());
  volume_ = volume;
  ApplyGain();
  return DS_OK;
}

// Combines the caller's volume with the distance mute. Keeping them apart lets GetVolume return
// the set value while the sound is muted.
void DirectSoundBuffer::ApplyGain() {
  if (source_) alSourcef(source_, AL_GAIN, DirectSoundVolumeToGain(volume_) * muteFactor_);
}

HRESULT DirectSoundBuffer::Stop() {
  Guard lock(SoundLayerLock());
  // Taken before the source stops, since a stopped source no longer tells where it was. Play goes
  // on from this position later.
  DWORD p = CurrentPosition();
  if (playing_) {
    if (source_) alSourceStop(source_);
    playing_ = false;
    position_ = p;
  }
  return DS_OK;
}

HRESULT DirectSoundBuffer::GetMode(DWORD* mode) {
  if (!mode) return DSERR_INVALIDPARAM;
  *mode = pending3D_.mode;
  return DS_OK;
}

// The getters read the pending values, so a deferred change is seen by its caller before the
// commit.
HRESULT DirectSoundBuffer::GetPosition(D3DVECTOR* position) {
  if (!position) return DSERR_INVALIDPARAM;
  Guard lock(SoundLayerLock());
  *position = pending3D_.position;
  return DS_OK;
}

HRESULT DirectSoundBuffer::GetVelocity(D3DVECTOR* velocity) {
  if (!velocity) return DSERR_INVALIDPARAM;
  Guard lock(SoundLayerLock());
  *velocity = pending3D_.velocity;
  return DS_OK;
}

// Not compared with the minimum distance, so the two can be set in either order; Apply3D deals
// with a maximum below the minimum.
HRESULT DirectSoundBuffer::SetMaxDistance(D3DVALUE distance, DWORD apply) {
  if (!Finite(distance) || distance <= 0) return DSERR_INVALIDPARAM;
  Guard lock(SoundLayerLock());
  pending3D_.maxDistance = distance;
  Set3D(apply);
  return DS_OK;
}

HRESULT DirectSoundBuffer::SetMinDistance(D3DVALUE distance, DWORD apply) {
  if (!Finite(distance) || distance <= 0) return DSERR_INVALIDPARAM;
  Guard lock(SoundLayerLock());
  pending3D_.minDistance = distance;
  Set3D(apply);
  return DS_OK;
}

HRESULT DirectSoundBuffer::SetMode(DWORD mode, DWORD apply) {
  if (mode > DS3DMODE_DISABLE) return DSERR_INVALIDPARAM;
  Guard lock(SoundLayerLock());
  pending3D_.mode = mode;
  Set3D(apply);
  return DS_OK;
}

HRESULT DirectSoundBuffer::SetPosition(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) {
  if (!Finite(x) || !Finite(y) || !Finite(z)) return DSERR_INVALIDPARAM;
  Guard lock(SoundLayerLock());
  pending3D_.position = {x, y, z};
  Set3D(apply);
  return DS_OK;
}

HRESULT DirectSoundBuffer::SetVelocity(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) {
  if (!Finite(x) || !Finite(y) || !Finite(z)) return DSERR_INVALIDPARAM;
  Guard lock(SoundLayerLock());
  pending3D_.velocity = {x, y, z};
  Set3D(apply);
  return DS_OK;
}

void DirectSoundBuffer::Set3D(DWORD apply) {
  // Deferred values stay in pending3D_ until the device's CommitDeferredSettings reaches this
  // buffer.
  if (apply == DS3D_DEFERRED) {
    dirty3D_ = true;
    return;
  }
  // An immediate change applies what the caller just set; values deferred earlier wait for
  // the commit only when they are of other buffers (a buffer holds one pending state).
  dirty3D_ = false;
  current3D_ = pending3D_;
  Apply3D();
}

// Called by the device for each registered buffer; one without deferred changes is left alone.
void DirectSoundBuffer::CommitDeferred() {
  if (!dirty3D_) return;
  dirty3D_ = false;
  current3D_ = pending3D_;
  Apply3D();
}

void DirectSoundBuffer::Attach(unsigned alBuffer) {
  if (alBuffer == attached_) return;
  // A source takes another buffer only while it does not play: a playing one stops, changes
  // and goes on from the same frame.
  ALint state = AL_STOPPED, frame = 0;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  // The offset counts frames, and the mono and two-channel copies have equally many, so it fits
  // either. A source that is not playing only changes its buffer and is not started.
  if (state == AL_PLAYING) alGetSourcei(source_, AL_SAMPLE_OFFSET, &frame);
  alSourceStop(source_);
  alSourcei(source_, AL_BUFFER, ALint(alBuffer));
  attached_ = alBuffer;
  if (state == AL_PLAYING) {
    alSourceRewind(source_);
    alSourcei(source_, AL_SAMPLE_OFFSET, frame);
    alSourcePlay(source_);
  }
}

void DirectSoundBuffer::Apply3D() {
  if (!source_) return;
  const Buffer3DParams& p = current3D_;
  const bool is3D = (flags_ & DSBCAPS_CTRL3D) != 0;
  // Reset on every pass, or a sound once muted would stay silent after coming back into range or
  // leaving 3D.
  muteFactor_ = 1.0f;
  const bool flat = !is3D || p.mode == DS3DMODE_DISABLE;
  // With its 3D processing off a 3D sound plays like any other: both channels at its level.
  Attach(flat && data_->alFlat ? data_->alFlat : data_->alBuffer);
  if (flat) {
    // Sitting on the listener with no rolloff, the sound has no direction, distance loss or
    // Doppler shift.
    alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source_, AL_POSITION, 0, 0, 0);
    alSource3f(source_, AL_VELOCITY, 0, 0, 0);
    alSourcef(source_, AL_ROLLOFF_FACTOR, 0);
  } else {
    const ListenerParams& l = device_->CurrentListener();
    alSourcei(source_, AL_SOURCE_RELATIVE, p.mode == DS3DMODE_HEADRELATIVE ? AL_TRUE : AL_FALSE);
    // z is negated just as ApplyListener does for the listener, so both are in the same
    // right-handed space.
    alSource3f(source_, AL_POSITION, p.position.x, p.position.y, -p.position.z);
    alSource3f(source_, AL_VELOCITY, p.velocity.x, p.velocity.y, -p.velocity.z);
    alSourcef(source_, AL_REFERENCE_DISTANCE, p.minDistance);
    // Keeps the range from being reversed when the maximum was set below the minimum.
    alSourcef(source_, AL_MAX_DISTANCE, std::max(p.maxDistance, p.minDistance));
    alSourcef(source_, AL_ROLLOFF_FACTOR, l.rolloff);
    if (flags_ & DSBCAPS_MUTE3DATMAXDISTANCE) {
      D3DVECTOR d = p.position;
      // In normal mode the offset from the listener counts; a head-relative position is that
      // offset already. With the listener at (10,0,0) and the sound at (13,4,0) the distance is 5:
      // muted with a maximum of 4, still heard with exactly 5.
      if (p.mode == DS3DMODE_NORMAL) d = {d.x - l.position.x, d.y - l.position.y, d.z - l.position.z};
      double dist = std::sqrt(double(d.x) * d.x + double(d.y) * d.y + double(d.z) * d.z);
      if (dist > p.maxDistance) muteFactor_ = 0.0f;
    }
  }
  ApplyGain();
}
