/*
 * Gives tests their data folder, self-removing temporary folders, whole-file reads and writes that
 * throw when a file cannot be opened, and a rerun of one case in a new process of the same
 * program.
 */
#include "support/test_paths.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace qvtest {

std::filesystem::path DataDir() { return std::filesystem::path(QV_TEST_DATA_DIR); }

TempDir::TempDir() {
  // mkdtemp replaces the X's in place, so the string must be writable and holds the real path
  // afterwards.
  std::string tmpl = (std::filesystem::temp_directory_path() / "qvtest-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  // A case may have taken away rights on the folder, which would stop its removal. The error codes
  // keep the destructor from throwing.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

std::string ReadFileBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + p.string());
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFileBytes(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + p.string());
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

int RunCaseInFreshProcess(const std::string& caseName, const std::string& setting) {
  std::string self = "/proc/self/exe";
  std::string filter = "--gtest_filter=" + caseName;
  std::string brief = "--gtest_brief=1";
  char* args[] = {self.data(), filter.data(), brief.data(), nullptr};
  // Placed first so that getenv finds it before an inherited variable of the same name.
  std::vector<std::string> envText{setting};
  for (char** e = environ; *e; ++e) envText.push_back(*e);
  std::vector<char*> env;
  // Pointers are taken only once envText is complete, as a growing vector would move the strings.
  for (auto& e : envText) env.push_back(e.data());
  env.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, args, env.data()) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace qvtest
