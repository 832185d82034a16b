#pragma once
// Crash reports: on a fatal signal a text report (signal, address, backtrace) is
// written into the per-user data folder, then the signal takes its normal course.
#include <ctime>
#include <string>

// "ErrorLog2024-03-03 09.05.07.dmp" for that local time.
std::string CrashReportName(const std::tm& local);
// Writes a report for `signal` into `folder`; the path written, empty on failure.
std::string WriteCrashReport(const std::string& folder, int signal, const void* address, std::time_t when);
// Installs the handlers for the folder; they stay until RemoveCrashHandler (which
// the library also runs when it is unloaded).
void InstallCrashHandler(const std::string& folder);
void RemoveCrashHandler();
bool IsCrashHandlerInstalled();
