/*
 * Turns a sound request, given as a memory block or a file path, into a byte range for the
 * installed service. The service pointer is swapped atomically, and null falls back to one that
 * reports success without playing anything.
 */
#include "platform/win/sound.h"

#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/base/textconv.h"

namespace win {
namespace {

class Silent : public SoundService {
public:
  bool Play(const unsigned char*, std::size_t, bool) override { return true; }
  void Stop() override {}
};

Silent& SilentService() {
  static Silent s;
  return s;
}
std::atomic<SoundService*> g_soundService{nullptr};  // null: silent

// Whole length of a RIFF file from its header, 0 when it is not one.
std::size_t RiffLength(const unsigned char* p) {
  if (std::memcmp(p, "RIFF", 4) != 0) return 0;
  // The size field is little-endian and leaves out the first 8 bytes: 24 08 00 00 reads as 0x824 =
  // 2084, giving 2092 in all. The top byte is widened to unsigned first, since shifting an int of
  // 0x80 or more by 24 would reach the sign bit.
  std::uint32_t n = p[4] | (p[5] << 8) | (p[6] << 16) | (static_cast<std::uint32_t>(p[7]) << 24);
  return static_cast<std::size_t>(n) + 8;
}

}  // namespace

SoundService* SetSoundService(SoundService* service) {
  return g_soundService.exchange(service);
}

SoundService& GetSoundService() {
  SoundService* s = g_soundService.load();
  return s ? *s : SilentService();
}

BOOL sndPlaySoundW(const void* sound, UINT flags) {
  SoundService& s = GetSoundService();
  if (!sound) {
    s.Stop();
    return 1;
  }
  bool async = flags & SND_ASYNC;
  if (flags & SND_MEMORY) {
    auto* p = static_cast<const unsigned char*>(sound);
    std::size_t n = RiffLength(p);
    return n && s.Play(p, n, async) ? 1 : 0;
  }
  std::ifstream in(qv::WideToUtf8(static_cast<const wchar_t*>(sound)), std::ios::binary);
  if (!in) return 0;
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The size test must come first, as RiffLength reads 8 bytes unconditionally.
  if (bytes.size() < 8 || RiffLength(bytes.data()) == 0) return 0;
  return s.Play(bytes.data(), bytes.size(), async) ? 1 : 0;
}

}  // namespace win
