#pragma once
#include <filesystem>
#include <string>

namespace qvtest {

// Folder of committed test data (tests/data).
std::filesystem::path DataDir();
// A fresh, empty temporary folder that is removed when the object goes away.
class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
  std::filesystem::path path_;
};

std::string ReadFileBytes(const std::filesystem::path& p);
void WriteFileBytes(const std::filesystem::path& p, const std::string& bytes);

// Runs one case of this test program in a fresh process of it, with `setting`
// ("NAME=value") added to its environment, and answers its exit status: -1 when it
// could not start or ended on a signal.
int RunCaseInFreshProcess(const std::string& caseName, const std::string& setting);

}  // namespace qvtest
