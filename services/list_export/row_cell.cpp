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
Cell IntegerCell(Int v) {
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  return Cell(std::wstring(buf, res.ptr), true);
}
}  // namespace

Cell RawCell(const db::RowCursor& r, std::size_t i) {
  // Texts and decimals straight from the reply's bytes, with no copy between.
  std::string_view bytes;
  if (r.TextCell(i, bytes) || r.DecimalTextCell(i, bytes))
    return Cell(qv::Utf8ToWide(bytes), db::ColumnType(r, i) == db::dt_decimal);
  if (r.get_indicator(i) == soci::i_null) return Cell();
  try {
    switch (r.get_properties(i).get_data_type()) {
      case soci::dt_string:
        // Decimals arrive as their exact text; they stay numbers in the file.
        return Cell(qv::Utf8ToWide(r.get<std::string>(i)), db::ColumnType(r, i) == db::dt_decimal);
      case soci::dt_double: {
        char buf[64];
        auto res = std::to_chars(buf, buf + sizeof buf, r.get<double>(i));
        return Cell(qv::Utf8ToWide(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf))), true);
      }
      case soci::dt_integer:
        return IntegerCell(r.get<int>(i));
      case soci::dt_long_long:
        return IntegerCell(r.get<long long>(i));
      case soci::dt_unsigned_long_long:
        return IntegerCell(r.get<unsigned long long>(i));
      case soci::dt_date: {
        std::tm t = r.get<std::tm>(i);
        // As the list shows it.
        if (IsZeroDate(t)) return Cell(L"无");
        char buf[32];
        std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &t);
        return Cell(qv::Utf8ToWide(buf));
      }
      default:
        break;
    }
  } catch (const std::bad_cast&) {
  }
  return Cell();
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
