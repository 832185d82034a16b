// quorvane: the program the user starts. Everything happens in the library it loads.
#include <string>
#include <vector>

#include "db/support/signature.h"
#include "launcher/launcher_core.h"
#include "platform/base/textconv.h"

int main(int argc, char** argv) {
  WarnIfTestSigningKey();
  launcher::LauncherHost host = launcher::DefaultHost();
  std::vector<std::wstring> args;
  args.reserve(argc > 0 ? argc : 1);
  // Element 0 is the program's full path, whatever the shell typed.
  args.push_back(
      qv::Utf8ToWide(host.programPath.empty() ? (argc > 0 ? argv[0] : "") : host.programPath.string()));
  for (int i = 1; i < argc; ++i) args.push_back(qv::Utf8ToWide(argv[i]));
  std::vector<wchar_t*> wargv;
  for (std::wstring& a : args) wargv.push_back(a.data());
  wargv.push_back(nullptr);
  return launcher::LauncherMain(host, static_cast<int>(args.size()), wargv.data());
}
