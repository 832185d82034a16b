#pragma once
#include <string>

namespace BasicTools {

// A row of g_sys_systemlog for the current user with the server's time. Nothing
// is written before login; database failures are swallowed. Never pass secrets.
void WriteSystemLog(const std::wstring& module, const std::wstring& events);
// The same row for a change that commits together with its log: a database failure
// raises, so the caller's transaction rolls back. Nothing is written before login.
void WriteSystemLogOrRaise(const std::wstring& module, const std::wstring& events);

}  // namespace BasicTools
