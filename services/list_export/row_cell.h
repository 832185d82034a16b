#pragma once
// Pieces shared by the exports that read rows from the server.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/win.h"
#include "services/list_export/file_writers.h"

namespace soci {
class row;
}

namespace ListExport {

struct ExportColumn;

// Opens the target and writes the columns' captions as its header row; on failure shows
// the write error and returns null (nothing is left under the target name).
std::unique_ptr<FileWriter> StartExportFile(FileKind kind, const std::wstring& path, const std::wstring& title,
                                            const std::vector<ExportColumn>& columns, win::HWND owner);

// A result cell as stored: numbers in the shortest text that reads back the same
// (and marked as numbers), dates as "YYYY-MM-DD hh:mm:ss", null as an empty text.
Cell RawCell(const soci::row& r, std::size_t column);

// The progress window of an export; closed when the export ends, also by an exception.
class ExportProgress {
 public:
  ExportProgress() = default;
  ExportProgress(const ExportProgress&) = delete;
  ExportProgress& operator=(const ExportProgress&) = delete;
  ~ExportProgress() { Close(); }
  void Show(win::HWND owner);
  // `done` of `total` rows; an unknown total (0 or less) leaves the bar where it is.
  void Step(long long done, long long total);
  void Close();

 private:
  bool shown_ = false;
  int percent_ = -1;
};

}  // namespace ListExport
