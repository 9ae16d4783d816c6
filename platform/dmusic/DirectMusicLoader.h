// The loader: reads WAV files as segments.
#pragma once
#include "platform/com/ComObject.h"
#include "platform/dmusic/dmusic.h"
#include <string>

class DirectMusicLoader final : public ComObject<IDirectMusicLoader8> {
 public:
  DirectMusicLoader() = default;

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  HRESULT LoadObjectFromFile(REFCLSID classId, REFIID iid, const char16_t* path, void** object) override;

  // UTF-16 (with surrogate pairs) to UTF-8; unpaired surrogates become U+FFFD.
  static std::string ToUtf8(const char16_t* text);

 private:
  ~DirectMusicLoader() = default;
};
