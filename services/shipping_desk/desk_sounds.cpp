#include "services/shipping_desk/desk_sounds.h"

#include <fstream>
#include <iterator>

#include "platform/base/textconv.h"
#include "platform/win/shell.h"
#include "platform/win/sound.h"

namespace ShippingDesk {

namespace {

std::wstring& FolderOverride() {
  static std::wstring folder;
  return folder;
}

// A RIFF/WAVE file whose stated length fits the bytes read; anything else is not played.
bool IsWave(const std::vector<unsigned char>& b) {
  if (b.size() < 12) return false;
  if (b[0] != 'R' || b[1] != 'I' || b[2] != 'F' || b[3] != 'F') return false;
  if (b[8] != 'W' || b[9] != 'A' || b[10] != 'V' || b[11] != 'E') return false;
  const unsigned long long stated = static_cast<unsigned long long>(b[4]) | (static_cast<unsigned long long>(b[5]) << 8) |
                                    (static_cast<unsigned long long>(b[6]) << 16) |
                                    (static_cast<unsigned long long>(b[7]) << 24);
  return stated + 8 <= b.size();
}

}  // namespace

std::wstring DeskSoundFolder() {
  if (!FolderOverride().empty()) return FolderOverride();
  std::wstring folder = win::GetProgramFolder();
  if (!folder.empty() && folder.back() != L'/') folder += L'/';
  return folder + L"images/wav/";
}

void SetDeskSoundFolderForTest(const std::wstring& folder) {
  FolderOverride() = folder;
  if (!folder.empty() && folder.back() != L'/') FolderOverride() += L'/';
}

DeskSound::DeskSound(const wchar_t* fileName) {
  // Sounds are small; a file far beyond a few seconds of audio is not one of ours.
  constexpr std::size_t kMaxBytes = 4 * 1024 * 1024;
  std::ifstream in(qv::WideToUtf8(DeskSoundFolder() + fileName), std::ios::binary);
  if (!in) return;
  std::vector<unsigned char> bytes;
  char c;
  while (bytes.size() <= kMaxBytes && in.get(c)) bytes.push_back(static_cast<unsigned char>(c));
  if (bytes.size() > kMaxBytes || !IsWave(bytes)) return;
  bytes_ = std::move(bytes);
}

void DeskSound::Play() const {
  if (bytes_.empty()) return;
  win::sndPlaySoundW(nullptr, 0);
  win::sndPlaySoundW(bytes_.data(), win::SND_MEMORY | win::SND_ASYNC | win::SND_NODEFAULT);
}

}  // namespace ShippingDesk
