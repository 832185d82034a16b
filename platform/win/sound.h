#pragma once
// Sound output. The default service is silent (it accepts and discards, as a
// machine without speakers would); tests install RecordingSoundService.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/win/win.h"

namespace win {

inline constexpr UINT SND_SYNC = 0x0, SND_ASYNC = 0x1, SND_NODEFAULT = 0x2, SND_MEMORY = 0x4;

class SoundService {
public:
  virtual ~SoundService() = default;
  // Plays a whole WAVE file held in memory; true when playback started.
  virtual bool Play(const unsigned char* data, std::size_t size, bool async) = 0;
  virtual void Stop() = 0;
};

// Installs a service (null: the silent one); returns the previous one.
SoundService* SetSoundService(SoundService* service);
SoundService& GetSoundService();

// sound null stops what plays. With SND_MEMORY, sound points at a WAVE file in
// memory whose length comes from its RIFF header; otherwise it is a file path
// (const wchar_t*), read whole.
BOOL sndPlaySoundW(const void* sound, UINT flags);

class RecordingSoundService : public SoundService {
public:
  struct Played {
    std::vector<unsigned char> bytes;
    bool async;
  };
  bool Play(const unsigned char* data, std::size_t size, bool async) override {
    played.push_back(Played{std::vector<unsigned char>(data, data + size), async});
    return result;
  }
  void Stop() override { ++stops; }

  std::vector<Played> played;
  int stops = 0;
  bool result = true;
};

}  // namespace win
