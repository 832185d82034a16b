#pragma once
// What the after-bind decorators need from the business services, which lie above
// this layer: record flags and the logged-in user. The services install theirs at
// start-up; until then flags are unknown and nobody is logged in.
#include <map>
#include <string>
#include <vector>

struct RecordFlagColour {
  std::wstring BgColor;
  std::wstring FlagName;
};

class DecoratorServices {
 public:
  virtual ~DecoratorServices() = default;
  // The flag's colour and name; two empty texts for an unknown id. May raise.
  virtual RecordFlagColour GetRecordFlag(int flagId) = 0;
  // UID of the logged-in user; -1 before login.
  virtual int CurrentUserId() = 0;
  // The server settings of the keys that have a row, from the login's copy. False when
  // there is none to answer from: the decorator then asks the server itself. May raise.
  virtual bool GetSysConfigs(const std::vector<std::string>& keys, std::map<std::string, std::string>& out) {
    (void)keys;
    (void)out;
    return false;
  }
};

// Not owned; null restores the default (no flags, no user).
void SetDecoratorServices(DecoratorServices* services);
DecoratorServices& GetDecoratorServices();
