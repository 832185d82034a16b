#pragma once
#include <string>

namespace BasicTools {

// A row of g_sys_systemlog for the current user with the server's time. Nothing
// is written before login; database failures are swallowed. Never pass secrets.
void WriteSystemLog(const std::wstring& module, const std::wstring& events);

}  // namespace BasicTools
