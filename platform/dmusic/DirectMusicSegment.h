// A segment: one PCM sound read from a WAV file, kept in memory.
#pragma once
#include "platform/com/ComObject.h"
#include "platform/dmusic/dmusic.h"
#include <vector>

class DirectMusicSegment final : public ComObject<IDirectMusicSegment8> {
 public:
  DirectMusicSegment(const WAVEFORMATEX& format, std::vector<uint8_t> pcm);

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  HRESULT Download(IUnknown* performance) override;
  HRESULT Unload(IUnknown* performance) override;
  HRESULT GetLength(LONGLONG* milliseconds) override;

  // Both references are valid only while the segment lives. The data does not change after
  // construction, and DownloadSegment copies the samples into its buffer.
  const WAVEFORMATEX& Format() const { return format_; }
  const std::vector<uint8_t>& Pcm() const { return pcm_; }

 private:
  // Private, so outside code cannot delete a segment and has to use Release.
  ~DirectMusicSegment() = default;
  WAVEFORMATEX format_;
  std::vector<uint8_t> pcm_;
};
