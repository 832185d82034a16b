#include "services/list_export/row_cell.h"

#include <soci/soci.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <string_view>

#include "app/binding/cell_format.h"
#include "app/common/dialogs.h"
#include "app/common/progress_window.h"
#include "app/core/gui_task.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cursor.h"
#include "platform/base/textconv.h"
#include "services/list_export/export_field_window.h"

namespace ListExport {

std::unique_ptr<FileWriter> StartExportFile(FileKind kind, const std::wstring& path, const std::wstring& title,
                                            const std::vector<ExportColumn>& columns, win::HWND owner) {
  WriteError err;
  std::unique_ptr<FileWriter> w = OpenFileWriter(kind, path, title, &err);
  if (w) {
    std::vector<std::wstring> captions;
    for (const auto& c : columns) captions.push_back(c.caption);
    err = w->Header(captions);
  }
  if (err == WriteError::None) return w;
  ShowMessage(true, WriteErrorText(err), owner);
  return nullptr;
}

namespace {
// std::to_wstring goes through vswprintf, which costs more than the rest of a cell.
template <typename Int>
void IntegerCell(Int v, Cell& out) {
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  out.text.assign(buf, res.ptr);
  out.number = true;
}
}  // namespace

Cell RawCell(const db::RowCursor& r, std::size_t i) {
  Cell c;
  RawCellInto(r, i, c);
  return c;
}

void RawCellInto(const db::RowCursor& r, std::size_t i, Cell& out) {
  out.picture.clear();
  out.number = false;
  // Texts and decimals straight from the reply's bytes, with no copy between.
  std::string_view bytes;
  if (r.TextCell(i, bytes) || r.DecimalTextCell(i, bytes)) {
    qv::AssignUtf8ToWide(out.text, bytes);
    out.number = db::ColumnType(r, i) == db::dt_decimal;
    return;
  }
  if (r.get_indicator(i) == soci::i_null) return out.text.clear();
  try {
    switch (r.get_properties(i).get_data_type()) {
      case soci::dt_string:
        // Decimals arrive as their exact text; they stay numbers in the file.
        qv::AssignUtf8ToWide(out.text, r.get<std::string>(i));
        out.number = db::ColumnType(r, i) == db::dt_decimal;
        return;
      case soci::dt_double: {
        char buf[64];
        auto res = std::to_chars(buf, buf + sizeof buf, r.get<double>(i));
        qv::AssignUtf8ToWide(out.text, std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)));
        out.number = true;
        return;
      }
      case soci::dt_integer:
        return IntegerCell(r.get<int>(i), out);
      case soci::dt_long_long:
        return IntegerCell(r.get<long long>(i), out);
      case soci::dt_unsigned_long_long:
        return IntegerCell(r.get<unsigned long long>(i), out);
      case soci::dt_date: {
        std::tm t = r.get<std::tm>(i);
        // As the list shows it.
        if (IsZeroDate(t)) {
          out.text = L"无";
          return;
        }
        char buf[32];
        std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &t);
        qv::AssignUtf8ToWide(out.text, buf);
        return;
      }
      default:
        break;
    }
  } catch (const std::bad_cast&) {
  }
  out.text.clear();
}

std::vector<Cell>& RowCells::Read(const db::RowCursor& r) {
  cells_.resize(fields_.size());
  for (std::size_t c = 0; c < fields_.size(); ++c) {
    if (positions_[c] == -2) {
      std::size_t pos;
      positions_[c] = db::FindColumn(r, fields_[c], pos) ? static_cast<long>(pos) : -1;
    }
    Cell& cell = cells_[c];
    if (positions_[c] >= 0) {
      RawCellInto(r, static_cast<std::size_t>(positions_[c]), cell);
    } else {
      cell.text.clear();
      cell.number = false;
      cell.picture.clear();
    }
  }
  return cells_;
}

namespace {

// The progress window closed while the worker waited for the UI thread.
struct WindowGone {};

}  // namespace

void RunOnUiThread(win::HWND progressWindow, const std::function<void()>& fn) {
  struct Call {
    std::mutex m;
    std::condition_variable cv;
    bool cancelled = false, done = false;
    std::exception_ptr error;
    std::function<void()> fn;
  };
  auto call = std::make_shared<Call>();
  call->fn = fn;
  PostGuiTask([call] {
    // Held while `fn` runs: the worker cannot give up on a call that has begun.
    std::lock_guard<std::mutex> lock(call->m);
    if (call->cancelled) return;
    try {
      call->fn();
    } catch (...) {
      call->error = std::current_exception();
    }
    call->done = true;
    call->cv.notify_all();
  });
  std::unique_lock<std::mutex> lock(call->m);
  while (!call->cv.wait_for(lock, std::chrono::milliseconds(50), [&] { return call->done; })) {
    if (!win::IsWindow(progressWindow)) {
      call->cancelled = true;
      throw WindowGone{};
    }
  }
  if (call->error) std::rethrow_exception(call->error);
}

WriteError WriteUnderProgress(win::HWND owner, const std::function<WriteError(win::HWND progress)>& write) {
  WriteError err = WriteError::Save;
  std::exception_ptr failure;
  RunWithProgress(
      [&](win::HWND progress) {
        try {
          err = write(progress);
        } catch (const WindowGone&) {
          err = WriteError::Save;
        } catch (...) {
          failure = std::current_exception();
        }
        return true;
      },
      L"正在导出...", owner);
  if (failure) std::rethrow_exception(failure);
  return err;
}

void WorkerProgress::Step(long long done) {
  if (total_ <= 0) return;
  const int p = static_cast<int>(std::min<long long>(100, done * 100 / total_));
  if (p != percent_) PostProgressPercent(window_, percent_ = p);
}

}  // namespace ListExport
