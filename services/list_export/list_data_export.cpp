#include <algorithm>
#include <soci/soci.h>

#include "db/soci/soci_adapter.h"
#include "db/sql/row_cursor.h"
#include "app/common/dialogs.h"
#include "db/catalog/sql_catalog.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/win/shell.h"
#include "services/basic_tools/system_log.h"
#include "services/list_export/export_field_window.h"
#include "services/list_export/list_export.h"
#include "services/list_export/row_cell.h"
#include "services/list_import/import_excel.h"
#include "widgets/db_list/db_list.h"
#include "widgets/db_list/list_export_rows.h"

namespace ListExport {

namespace {

using htmlayout::db_list_behavior;
using htmlayout::dom::element;

// Every column's transform gets its closing call, also when a server error ends the export.
struct Transforms {
  std::vector<FieldTransformFn> fns;
  std::vector<wchar_t*> states;
  ~Transforms() {
    for (std::size_t i = 0; i < fns.size(); ++i)
      if (fns[i]) fns[i](nullptr, nullptr, 0, nullptr, 0, &states[i]);
  }
};

long long DataRowCount(const element& list) {
  const int fixed = std::max(0, list.get_attribute_int(L"fixedrows", 0));
  long long n = 0;
  for (unsigned i = static_cast<unsigned>(fixed); i < list.children_count(); ++i)
    if (list.child(i).tag() == L"tr") ++n;
  return n;
}

// The name the system log gives the list: the caller's title, else the list's id or
// its catalog key. Never its statement text or values.
std::wstring ListName(const element& list, const std::string& statement, const std::wstring& title) {
  if (!title.empty()) return title;
  std::wstring id = list.get_attribute(L"id", L"");
  if (IsCatalogKey(statement)) return id.empty() ? qv::Utf8ToWide(statement) : id + L"(" + qv::Utf8ToWide(statement) + L")";
  return id.empty() ? L"列表" : id;
}

}  // namespace

bool ExportListData(const element& list, win::HWND owner, const ExportListOptions& options,
                    const CellConverter& converter) {
  db_list_behavior::query_params* q = list ? db_list_behavior::GetQueryParams(list) : nullptr;
  if (!q || q->statement.empty() || q->value_count < 0 || DataRowCount(list) == 0) {
    ShowMessage(true, L"导出的列表不存在数据", owner);
    return false;
  }

  // The visible columns as the list names them (its `fields` method), then the
  // caller's extra ones. A list whose layout gives no captions offers its header
  // cells' marks instead.
  ExportFieldChoice choice;
  json::value named;
  if (list.xcall("fields", {}, &named) && named.is_map()) {
    const json::value fields = named.get_item("fields"), descs = named.get_item("descs");
    for (int i = 0; i < fields.length(); ++i) {
      const std::wstring field = fields.get_item(i).to_string();
      if (!field.empty()) choice.columns.push_back(ExportColumn{field, descs.get_item(i).to_string(), true});
    }
  } else {
    element header = list.find_first(L":root > tr.header");
    if (!header && list.children_count() > 0) header = list.child(0);
    for (unsigned i = 0; header && i < header.children_count(); ++i) {
      const element h = header.child(i);
      const std::wstring field = h.get_attribute(L"hf", L"");
      if (field.empty() || h.has_attribute(L"hidden")) continue;
      choice.columns.push_back(ExportColumn{field, h.text(), true});
    }
  }
  for (const auto& extra : ListImport::ParseHeadingMap(options.extraColumns, L"")) {
    bool known = false;
    for (const ExportColumn& c : choice.columns) known = known || c.field == extra.name;
    if (!known) choice.columns.push_back(ExportColumn{extra.name, extra.caption, true});
  }
  std::erase_if(choice.columns, [&](const ExportColumn& c) {
    return std::find(options.leftOut.begin(), options.leftOut.end(), c.field) != options.leftOut.end();
  });
  if (!ChooseExportFields(owner, &choice)) return false;
  std::vector<ExportColumn> columns;
  for (const ExportColumn& c : choice.columns)
    if (c.checked) columns.push_back(c);

  const std::wstring path = ChooseExportFile(owner, choice.kind);
  if (path.empty()) return false;

  std::unique_ptr<FileWriter> w = StartExportFile(KindOfPath(path), path, options.title, columns, owner);
  if (!w) return false;

  std::vector<std::string> fields;
  for (const auto& c : columns) fields.push_back(qv::WideToUtf8(c.field));
  // All the worker needs of the list, taken now: it never reads the page.
  htmlayout::ListExportSource source;
  htmlayout::TakeListExportSource(list, source);
  const long long total = source.rowCount > 0 ? source.rowCount : DataRowCount(list);

  // A server error raises out of here once the progress window is closed; the writer
  // is dropped on the way out, so no partial file stays.
  WriteError err = WriteUnderProgress(owner, [&](win::HWND window) {
    WorkerProgress progress(window, total);
    Transforms tf;
    if (!converter && !options.rowConverter) {
      GetColumnTransforms(source.transformList.empty() ? nullptr : source.transformList.c_str(), tf.fns,
                          source.statement, fields);
      tf.states.assign(tf.fns.size(), nullptr);
    }
    RowCells row(fields);
    WriteError rowErr = WriteError::None;
    long long done = 0;
    // Each page runs on the list's own session (its temporary tables are there).
    const auto onUi = [window](const std::function<void()>& run) { RunOnUiThread(window, run); };
    htmlayout::ForEachExportRow(source, [&](const db::RowCursor& r) {
      TransformRowRecord rec;
      rec.cursor = &r;
      std::vector<Cell>& cells = row.Read(r);
      for (std::size_t c = 0; c < fields.size(); ++c) {
        if (row.Position(c) < 0) continue;
        const std::size_t pos = static_cast<std::size_t>(row.Position(c));
        Cell& cell = cells[c];
        if (options.rowConverter) {
          cell.text = options.rowConverter(r, columns[c].field, cell.text);
        } else if (converter) {
          cell.text = converter(columns[c].field, cell.text);
        } else if (c < tf.fns.size() && tf.fns[c]) {
          // The transform gets the stored value; a number it turns into a text is
          // written as that text.
          const bool isNull = r.get_indicator(pos) == soci::i_null;
          std::wstring shown = tf.fns[c](isNull ? nullptr : cell.text.c_str(), fields[c].c_str(),
                                         db::ColumnType(r, pos), &rec, 0, &tf.states[c]);
          if (shown != cell.text) cell = Cell(std::move(shown));
        }
      }
      rowErr = w->Row(cells);
      progress.Step(++done);
      return rowErr == WriteError::None;
    }, onUi);
    return rowErr == WriteError::None ? w->Commit() : rowErr;
  });
  if (err != WriteError::None) {
    ShowMessage(true, WriteErrorText(err), owner);
    return false;
  }
  BasicTools::WriteSystemLog(L"导出", L"导出列表：" + ListName(list, q->statement, options.title));
  if (AskYesNo(nullptr, owner, L"导出成功,是否立即打开相应文件?")) win::ShellOpen(path);
  return true;
}

}  // namespace ListExport
