#pragma once
// What the after-bind decorators need from the business services, which lie above
// this layer: record flags and the logged-in user. The services install theirs at
// start-up; until then flags are unknown and nobody is logged in.
#include <string>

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
};

// Not owned; null restores the default (no flags, no user).
void SetDecoratorServices(DecoratorServices* services);
DecoratorServices& GetDecoratorServices();
