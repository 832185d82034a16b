#pragma once
// The status sounds of the shipping desks: wave files in images/wav/ beside the
// program, read whole when a desk opens and played from memory. A file that is
// missing or no wave stays silent; the desk works on without it.
#include <string>
#include <vector>

namespace ShippingDesk {

class DeskSound {
 public:
  // `fileName` is looked up in DeskSoundFolder().
  explicit DeskSound(const wchar_t* fileName);
  bool Loaded() const { return !bytes_.empty(); }
  // Stops what plays, then plays this sound asynchronously (never the system's default).
  void Play() const;

 private:
  std::vector<unsigned char> bytes_;
};

// The three sounds of the verification desk; the weigh-and-send and quick desks use
// success and fail.
struct DeskSounds {
  DeskSound success{L"success.wav"};
  DeskSound normal{L"normal.wav"};
  DeskSound fail{L"fail.wav"};
};

// "<program folder>/images/wav/", or the folder set for tests.
std::wstring DeskSoundFolder();
// Empty restores the program's folder.
void SetDeskSoundFolderForTest(const std::wstring& folder);

}  // namespace ShippingDesk
