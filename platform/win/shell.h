#pragma once
// Shell services: opening an address or file with the desktop's handler, the
// per-user folders, the program's own folder and random bytes.
#include <cstddef>
#include <string>
#include <vector>

namespace win {

class UrlOpener {
public:
  virtual ~UrlOpener() = default;
  virtual bool Open(const std::wstring& target) = 0;
};

// Installs an opener (null: the desktop's, xdg-open); returns the previous one.
UrlOpener* SetUrlOpener(UrlOpener* opener);
// The "open" action on an address or a file. Returns once the handler is started.
// A target that starts with "-" is refused: the handler would read it as an option.
bool ShellOpen(const std::wstring& target);

// Runs a program with the target as its only argument, without a shell. Detached
// (nothing to reap) unless `wait` is set, when Open returns the program's success.
// The default opener is CommandUrlOpener("xdg-open", false).
class CommandUrlOpener : public UrlOpener {
public:
  CommandUrlOpener(std::string program, bool wait) : program_(std::move(program)), wait_(wait) {}
  bool Open(const std::wstring& target) override;

private:
  std::string program_;
  bool wait_;
};

class RecordingUrlOpener : public UrlOpener {
public:
  bool Open(const std::wstring& target) override {
    opened.push_back(target);
    return result;
  }
  std::vector<std::wstring> opened;
  bool result = true;
};

inline constexpr int CSIDL_APPDATA = 0x001A;        // roaming: $XDG_CONFIG_HOME, default ~/.config
inline constexpr int CSIDL_LOCAL_APPDATA = 0x001C;  // local: $XDG_DATA_HOME, default ~/.local/share
// The folder, or empty for an unknown id or when the home folder is unknown.
std::wstring GetKnownFolder(int csidl);
// The folder of the running executable.
std::wstring GetProgramFolder();

// Cryptographically strong random bytes from the kernel; false when it fails.
bool RandomBytes(void* buffer, std::size_t size);

}  // namespace win
