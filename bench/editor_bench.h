#pragma once
// What the line editors' benchmarks (counting sheet, outsourced order) share: the
// session set up as the program's, barcodes naming one unblocked SKU each, a window
// run by name with steps posted into it, and a scanner's code into its barcode field.
#include <soci/soci.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/core/gui_task.h"
#include "app/elements/element_helpers.h"
#include "app/framework/cool_window.h"
#include "app/framework/view.h"
#include "app/registry/window_registry.h"
#include "db/catalog/sql_catalog.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "services/field_transform/transforms.h"

namespace qvbench {

// The statements, folded column names and line transforms of the program's session,
// and up to `limit` (barcode, SKU) pairs whose barcode names one unblocked SKU.
inline std::vector<std::pair<std::wstring, int>> PrepareEditorSession(soci::session& session, int limit = 50) {
  session.uppercase_column_names(true);
  LoadSqlCatalog();
  FieldTransform::RegisterTransforms();
  std::vector<std::pair<std::wstring, int>> codes;
  ForEachServerRow(
      "SELECT MIN(gb.Barcode), MIN(gb.SpecID) FROM g_goods_barcode gb JOIN g_goods_goodsspec gs ON "
      "gs.SpecID=gb.SpecID JOIN g_goods_goodslist g ON g.GoodsID=gs.GoodsID WHERE gb.type=0 AND gs.bBlockUp=0 AND "
      "g.bBlockUp=0 AND g.bFit=0 GROUP BY gb.Barcode HAVING COUNT(*)=1 ORDER BY MIN(gb.SpecID) LIMIT " +
          std::to_string(limit),
      [&](const soci::row& r) {
        codes.emplace_back(qv::Utf8ToWide(db::CellText(r, 0)), static_cast<int>(db::CellInt(r, 1)));
        return true;
      });
  return codes;
}

// Runs the window modally; `act` runs inside it once it is open, and a window the
// steps left open is closed.
inline void RunWindowWith(const char* name, void* param, std::function<void(htmlayout::CCoolWindow*)> act) {
  PostGuiTask([act] {
    htmlayout::CCoolWindow* w = FirstOpenWindow();
    if (w) act(w);
    if (w && FirstOpenWindow() == w && w->ModalResult == -1) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
  RunWindowModalByName(name, nullptr, param, nullptr);
}

inline void ScanBarcode(htmlayout::CCoolWindow* w, const std::wstring& code) {
  const htmlayout::dom::element edit = w->root().find_first(L"#edit_barcode");
  SetCtrlText(w, "#edit_barcode", code);
  edit.set_focus();
  htmlayout::input::Key(*edit.document(), htmlayout::VK_RETURN, 0, L'\r');
  qvview::Pump();
}

}  // namespace qvbench
