#pragma once
// Pieces shared by the exports that read rows from the server.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/win.h"
#include "services/list_export/file_writers.h"

namespace db {
class RowCursor;
}

namespace ListExport {

struct ExportColumn;

// Opens the target and writes the columns' captions as its header row; on failure shows
// the write error and returns null (nothing is left under the target name).
std::unique_ptr<FileWriter> StartExportFile(FileKind kind, const std::wstring& path, const std::wstring& title,
                                            const std::vector<ExportColumn>& columns, win::HWND owner);

// A result cell as stored: numbers in the shortest text that reads back the same
// (and marked as numbers), dates as "YYYY-MM-DD hh:mm:ss", null as an empty text.
Cell RawCell(const db::RowCursor& r, std::size_t column);
// The same into `out`, reusing its buffers.
void RawCellInto(const db::RowCursor& r, std::size_t column, Cell& out);

// A result row's cells for the fields an export writes, in their order: each field's
// column is found by name on the first row, a field the result lacks is written empty,
// and the cells' buffers are reused from row to row.
class RowCells {
 public:
  explicit RowCells(std::vector<std::string> fields) : fields_(std::move(fields)), positions_(fields_.size(), -2) {}
  // The row's cells as stored (RawCell), for the caller to convert in place.
  std::vector<Cell>& Read(const db::RowCursor& r);
  // The result column of field `c`, or -1 when the result has none; after a Read.
  long Position(std::size_t c) const { return positions_[c]; }
  const std::string& Field(std::size_t c) const { return fields_[c]; }
  std::size_t size() const { return fields_.size(); }

 private:
  std::vector<std::string> fields_;
  std::vector<long> positions_;  // -2: not looked up yet
  std::vector<Cell> cells_;
};

// Runs `write` on a worker thread with its own server session under the progress
// window titled "正在导出..."; answers what it answered (a save error when the window
// could not run it). What it raises is raised here once the window is closed.
WriteError WriteUnderProgress(win::HWND owner, const std::function<WriteError(win::HWND progress)>& write);

// From the worker of WriteUnderProgress: runs `fn` on the UI thread and waits for it;
// what it raises is raised here. When the progress window is gone before `fn` began,
// `fn` never runs and the export ends with a save error.
void RunOnUiThread(win::HWND progressWindow, const std::function<void()>& fn);

// The progress of a worker: `done` of `total` rows handed to the progress window,
// only when the percent moves.
class WorkerProgress {
 public:
  // Shows 0 at once; an unknown total (0 or less) leaves the running bar.
  WorkerProgress(win::HWND window, long long total) : window_(window), total_(total) { Step(0); }
  void Step(long long done);

 private:
  win::HWND window_;
  long long total_;
  int percent_ = -1;
};


}  // namespace ListExport
