#pragma once
// Records the sounds a window plays instead of playing them: each play is named by the
// page-archive sound whose bytes it played ("/wav/success.wav" -> "success"), a stop
// is not recorded. One instance at a time; it puts the previous sink back when destroyed.
#include <cstring>
#include <string>
#include <vector>

#include "app/loaders/res_loader.h"

namespace qvtest {

class RecordingSoundService {
 public:
  explicit RecordingSoundService(std::vector<std::string> names = {"success", "fail"})
      : names_(std::move(names)) {
    instance_ = this;
    previous_ = SetSoundSink(&Sink);
  }
  ~RecordingSoundService() {
    SetSoundSink(previous_);
    instance_ = nullptr;
  }
  RecordingSoundService(const RecordingSoundService&) = delete;
  RecordingSoundService& operator=(const RecordingSoundService&) = delete;

  const std::vector<std::string>& Played() const { return played_; }
  void Clear() { played_.clear(); }

 private:
  static bool Sink(const unsigned char* bytes, std::size_t size, bool) {
    if (!bytes || !instance_) return true;
    std::string name = "<unknown>";
    for (const std::string& n : instance_->names_) {
      const unsigned char* b = nullptr;
      std::size_t s = 0;
      const std::wstring url = L"/wav/" + std::wstring(n.begin(), n.end()) + L".wav";
      if (LoadResource(url, &b, &s) && s == size && std::memcmp(b, bytes, size) == 0) name = n;
    }
    instance_->played_.push_back(name);
    return true;
  }

  static inline RecordingSoundService* instance_ = nullptr;
  std::vector<std::string> names_;
  std::vector<std::string> played_;
  SoundSink previous_ = nullptr;
};

}  // namespace qvtest
