// DirectMusic as the sound component uses it: a loader that reads a WAV file as a segment,
// and a performance that plays segments (one primary segment at a time) at a master volume.
// Built on the DirectSound stand-in; the classes are created through CoCreateInstance.
#pragma once
#include "platform/com/com.h"
#include "platform/dsound/dsound.h"

extern const CLSID CLSID_DirectMusicLoader;
extern const CLSID CLSID_DirectMusicPerformance;
extern const CLSID CLSID_DirectMusicSegment;
extern const IID IID_IDirectMusicLoader8;
extern const IID IID_IDirectMusicPerformance8;
extern const IID IID_IDirectMusicSegment8;
extern const GUID GUID_PerfMasterVolume;

typedef LONGLONG MUSIC_TIME_OR_REFERENCE;

#define DMUS_APATH_DYNAMIC_STEREO 8
#define DMUS_AUDIOF_ALL 0x3F
#define DMUS_SEGF_DEFAULT 0x4000
// Master volume range of a performance, hundredths of a decibel. The top is full scale:
// the output is never boosted (so never clipped) beyond the recorded level.
#define DMUS_VOLUME_MIN (-10000)
#define DMUS_VOLUME_MAX 0

struct IDirectMusicPerformance8;

struct IDirectMusicSegment8 : IUnknown {
  // Makes the segment playable on a performance (IDirectMusicPerformance8 as IUnknown).
  virtual HRESULT Download(IUnknown* performance) = 0;
  virtual HRESULT Unload(IUnknown* performance) = 0;
  // Length of the sound in milliseconds.
  virtual HRESULT GetLength(LONGLONG* milliseconds) = 0;
 protected:
  ~IDirectMusicSegment8() = default;
};

struct IDirectMusicLoader8 : IUnknown {
  // Reads a RIFF/WAVE file (PCM) as a segment. The file is read once, whole: playing the
  // segment touches no file.
  virtual HRESULT LoadObjectFromFile(REFCLSID classId, REFIID iid, const char16_t* path, void** object) = 0;
 protected:
  ~IDirectMusicLoader8() = default;
};

struct IDirectMusicPerformance8 : IUnknown {
  // Opens the performance's output: `music` and `sound` must be null (the performance makes
  // its own device). Without an audio device the performance plays silently.
  virtual HRESULT InitAudio(void** music, IDirectSound** sound, HWND window, DWORD defaultPathType,
                            DWORD channelCount, DWORD flags, void* params) = 0;
  virtual HRESULT PlaySegmentEx(IUnknown* source, const char16_t* segmentName, IUnknown* transition, DWORD flags,
                                MUSIC_TIME_OR_REFERENCE startTime, IUnknown** segmentState, IUnknown* from,
                                IUnknown* audioPath) = 0;
  // Stops `segment`, or everything when it is null (times and flags: at once).
  virtual HRESULT Stop(IDirectMusicSegment8* segment, IUnknown* segmentState, MUSIC_TIME_OR_REFERENCE time,
                       DWORD flags) = 0;
  // S_OK while the segment plays, S_FALSE otherwise.
  virtual HRESULT IsPlaying(IDirectMusicSegment8* segment, IUnknown* segmentState) = 0;
  virtual HRESULT SetGlobalParam(REFGUID param, void* data, DWORD size) = 0;
  virtual HRESULT GetGlobalParam(REFGUID param, void* data, DWORD size) = 0;
  virtual HRESULT CloseDown() = 0;
 protected:
  ~IDirectMusicPerformance8() = default;
};
