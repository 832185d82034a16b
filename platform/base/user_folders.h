#pragma once
// The per-user folders, by one rule that the launcher and the library both
// compile in, so that they always agree on where the user's files are.
#include <string>

namespace qv {

// Local application data: $XDG_DATA_HOME when it is an absolute path (a relative
// one is invalid and ignored), else <home>/.local/share. The home is $HOME when
// that is an absolute path, else the home of the user's passwd entry. Empty when
// no absolute home is known.
std::string LocalDataFolder();
// Roaming application data: $XDG_CONFIG_HOME by the same rule, else <home>/.config.
std::string ConfigFolder();

}  // namespace qv
