/*
 * Formats a process-wide, strictly increasing second as local-time text.
 */
#include "services/bill_printer/print_batch_no.h"

#include <cstdio>
#include <ctime>
#include <mutex>

std::wstring MakePrintBatchNo() {
  static std::mutex mutex;
  static std::time_t last = 0;
  std::time_t t = std::time(nullptr);
  {
    std::lock_guard<std::mutex> lock(mutex);
    // With last at 100, another call at second 100 takes 101, and the next one 102.
    if (t <= last) t = last + 1;
    last = t;
  }
  std::tm tm{};
  localtime_r(&t, &tm);
  wchar_t text[32];
  std::swprintf(text, 32, L"PC%4d%02d%02d%02d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                tm.tm_min, tm.tm_sec);
  return text;
}
