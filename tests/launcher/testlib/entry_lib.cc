// A stand-in for libQuorvane.so that the launcher tests sign and load. (Named .cc so
// the test executable's *.cpp glob leaves it alone.)
//
// Each call appends one line to the file named by $QV_LAUNCHER_TEST_LOG:
//   <own path>|<calls since load>|<argc>|<argv joined by ' '>|<instance folder>|<module ok>|<cwd>
// and takes its result from the first line of the file "script" beside it, which it
// then removes from the script: "<result>" or "<result> install <folder>" (copy this
// very file into <folder>/libQuorvane.so first, after a display module beside it as a
// client update places them). No script line: result 0.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "launcher/entry_abi.h"

namespace {

int g_calls = 0;

std::string Narrow(const wchar_t* w) {
  std::string s;
  for (; w && *w; ++w) s.push_back(*w < 0x80 ? static_cast<char>(*w) : '?');
  return s;
}

std::string OwnPath() {
  Dl_info info{};
  dladdr(reinterpret_cast<void*>(&Narrow), &info);
  return info.dli_fname ? info.dli_fname : "";
}

int RunScript(const std::string& folder, const std::string& self) {
  const std::string scriptPath = folder + "/script";
  std::ifstream in(scriptPath);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  in.close();
  if (lines.empty()) return 0;
  std::istringstream first(lines.front());
  int result = 0;
  std::string verb, target;
  first >> result >> verb >> target;
  std::ofstream rest(scriptPath, std::ios::trunc);
  for (size_t i = 1; i < lines.size(); ++i) rest << lines[i] << "\n";
  rest.close();
  if (verb == "install") {
    mkdir(target.c_str(), 0755);
    std::ofstream(target + "/libQuorvaneDisplay.so", std::ios::binary | std::ios::trunc) << "module";
    std::ifstream src(self, std::ios::binary);
    std::ofstream dst(target + "/libQuorvane.so", std::ios::binary | std::ios::trunc);
    dst << src.rdbuf();
  }
  return result;
}

}  // namespace

#ifndef QV_TESTLIB_NO_ENTRY
extern "C" int QuorvEntry(void* launcherInstance, void* libraryModule, int argc, wchar_t** argv,
                          int showFlag) {
#else
extern "C" __attribute__((visibility("default"))) int SomethingElse(void* launcherInstance,
                                                                    void* libraryModule, int argc,
                                                                    wchar_t** argv, int showFlag) {
#endif
  ++g_calls;
  const std::string self = OwnPath();
  const std::string folder = self.substr(0, self.rfind('/'));
  const auto* instance = static_cast<const QvLauncherInstance*>(launcherInstance);

  std::string args;
  for (int i = 0; i < argc; ++i) args += (i ? " " : "") + Narrow(argv[i]);
  bool moduleOk = false;
  if (void* again = dlopen(self.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
    moduleOk = again == libraryModule && argv[argc] == nullptr && showFlag == QV_SHOW_NORMAL &&
               instance->size == sizeof(QvLauncherInstance);
    dlclose(again);
  }
  char cwd[4096] = {};
  if (!getcwd(cwd, sizeof cwd)) cwd[0] = 0;

  if (const char* log = getenv("QV_LAUNCHER_TEST_LOG")) {
    std::ofstream out(log, std::ios::app);
    out << self << '|' << g_calls << '|' << argc << '|' << args << '|' << Narrow(instance->programFolder)
        << '|' << (moduleOk ? "ok" : "bad") << '|' << cwd << "\n";
  }
  return RunScript(folder, self);
}
