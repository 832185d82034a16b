#include "services/list_export/row_cell.h"

#include <soci/soci.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>

#include "app/binding/cell_format.h"
#include "app/common/dialogs.h"
#include "app/common/progress_window.h"
#include "db/soci/soci_adapter.h"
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

Cell RawCell(const soci::row& r, std::size_t i) {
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
        return Cell(std::to_wstring(r.get<int>(i)), true);
      case soci::dt_long_long:
        return Cell(std::to_wstring(r.get<long long>(i)), true);
      case soci::dt_unsigned_long_long:
        return Cell(std::to_wstring(r.get<unsigned long long>(i)), true);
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

void ExportProgress::Show(win::HWND owner) {
  ShowProgress(L"正在导出...", owner);
  shown_ = true;
}

void ExportProgress::Step(long long done, long long total) {
  if (!shown_ || total <= 0) return;
  const int p = static_cast<int>(std::min<long long>(100, done * 100 / total));
  // The bar is redrawn only when its value moves.
  if (p != percent_) UpdateProgress(percent_ = p);
}

void ExportProgress::Close() {
  if (shown_) CloseProgress();
  shown_ = false;
}

}  // namespace ListExport
