// The transfer order editor: registration, the two modes, the stock figures of the
// out warehouse on every line, delete and clear.
#include "stock/stock_transfer/stock_transfer_window.h"

#include <exception>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/binding/record_binding.h"
#include "app/binding/row_bind_plan.h"
#include "app/registry/window_registry.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/goods_count.h"
#include "stock/common/stock_lines.h"

using htmlayout::dom::element;
using namespace stock_lines;

namespace {

element TransferLineOf(const element& e) {
  for (element p = e; p; p = p.parent()) {
    const element up = p.parent();
    if (p.tag() == L"tr" && up && up.get_attribute(L"id", L"") == L"spec_list") return p;
  }
  return element();
}

struct TransferFigures {
  decimal stock, order, snd;
};

}  // namespace

const WindowClassRegistration& CStockTransferWindow::Registration() {
  static const WindowClassRegistration r{"StockTransferWindow", "CStockTransferWindow",
                                         L"stock/stock_transfer/stock_transfer.html", L"货品调拨", 800, 600,
                                         0x12040000, 0x52040000, 0};
  return r;
}

CStockTransferWindow::~CStockTransferWindow() {
  specList_ = element();
  template_ = element();
}

std::vector<element> CStockTransferWindow::Lines() const { return ListLines(specList_); }

element CStockTransferWindow::LineOf(int specId) const { return LineOfSpec(specList_, specId); }

element CStockTransferWindow::NewLine(const soci::row& r) {
  if (!template_ || !specList_) return element();
  const element line = template_.clone();
  specList_.append(line);
  std::vector<std::string> fields;
  std::set<std::string> data;
  try {
    // The loaded lines' transforms: every figure reads as on an opened order.
    BindRowFields(fields, kLineKey, r, line, data);
  } catch (...) {
    line.destroy();
    throw;
  }
  line.set_attribute(L"rec_id", std::to_wstring(db::CellInt(r, 0)));
  return line;
}

void CStockTransferWindow::RemoveAllLines() { ClearListElement(specList_, true); }

int CStockTransferWindow::InWarehouse() const { return GetCtrlInt(this, "#sel_warehouse_in", 0); }

void CStockTransferWindow::OnCreate(void* param) {
  specList_ = FindCtrl(this, "#spec_list");
  // Looked up once: a search of the page per new line grows with the list.
  template_ = FindCtrl(this, ".spec_field > tr");
  outWarehouse_ = GetCtrlInt(this, "#sel_warehouse_out", 0);
  if (!param) return;
  editing_ = true;
  SetTitle(L"修改调拨单");
  transferId_ = *static_cast<const int*>(param);
  if (transferId_ < 1) {
    Tell(hwnd(), L"无效的调拨单ID!");
    CloseWithResult(this, 2);
    return;
  }
  try {
    OpenOrder();
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
  }
}

void CStockTransferWindow::OpenOrder() {
  soci::session& s = *CreateDbConnection();
  soci::row r;
  int id = transferId_;
  RunSql(s, "SELECT OutWarehouseID, InWarehouseID,TheCause FROM g_stock_transfer WHERE TransferID=:TransferID "),
      soci::into(r), soci::use(id);
  if (!s.got_data() || r.size() < 3) {
    Tell(hwnd(), L"无效的调拨单ID!");
    CloseWithResult(this, 2);
    return;
  }
  loadedLogId_ = LastLogId(s, id, false);
  outWarehouse_ = static_cast<int>(db::CellInt(r, 0));
  if (const element e = FindCtrl(this, "#sel_warehouse_out")) e.set_value(json::value(outWarehouse_));
  if (const element e = FindCtrl(this, "#sel_warehouse_in")) e.set_value(json::value(static_cast<int>(db::CellInt(r, 1))));
  SetCtrlText(this, "#edit_remark", qv::Utf8ToWide(db::CellText(r, 2)));
  SetCtrlCaption(this, "#btn_ok", L"保存");
  // Every line of the order comes back, pack lines and lines without a stock row too,
  // with the marks the save writes back.
  std::set<std::string> dataColumns;
  CollectDataColumns(kLineKey, dataColumns);
  // The binding is worked out for the first line and kept for the others.
  RowBindPlan plan(kLineKey, dataColumns);
  ForEachServerRow(
      kLineKey,
      [&](const soci::row& row) {
        if (!template_ || !specList_) return false;
        const element line = template_.clone();
        specList_.append(line);
        try {
          plan.Bind(row, line);
        } catch (...) {
          line.destroy();
          throw;
        }
        line.set_attribute(L"rec_id", std::to_wstring(db::CellInt(row, 0)));
        MarkStockShortageRow(line);
        return true;
      },
      {transferId_});
}

bool CStockTransferWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CStockTransferWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_spec", BUTTON_CLICK, &W::AddPickedSpecs),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_auto_transfer", BUTTON_CLICK, &W::RunSmartTransfer),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#psw_right", BUTTON_CLICK, &W::ToggleSmartPanel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_clear", BUTTON_CLICK, &W::ClearLines),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_delete", BUTTON_CLICK, &W::DeleteCheckedLines),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_ok", BUTTON_CLICK, &W::SaveTransfer),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_barcode", BUTTON_CLICK, &W::ScanBarcode),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_warehouse_out", SELECT_SELECTION_CHANGED, &W::RefreshStockColumns),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#spec_list", TABLE_ROW_DBL_CLICK, &W::DeleteCheckedLines),
      QV_EVENT(HANDLE_FOCUS, "#spec_list [field='GoodsCount']", FOCUS_GOT | SINKING, &W::MarkShortageOnFocus),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".import", BUTTON_CLICK, &W::ImportLines),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_get_stockcheckorder", BUTTON_CLICK, &W::ReferenceCountingSheets),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

bool CStockTransferWindow::MarkShortageOnFocus(const element& edit, void*) {
  MarkStockShortageRow(TransferLineOf(edit));
  return false;
}

void CStockTransferWindow::ToggleSmartPanel() {
  const element panel = FindCtrl(this, "#side");
  if (!panel) return;
  if (panel.get_attribute(L"open", L"#none") == L"#none")
    panel.set_attribute(L"open", L"");
  else
    panel.remove_attribute(L"open");
}

void CStockTransferWindow::RefreshStockColumns() {
  outWarehouse_ = GetCtrlInt(this, "#sel_warehouse_out", 0);
  const std::vector<element> lines = Lines();
  if (lines.empty()) return;
  std::vector<int> specs, packs;
  for (const element& row : lines) {
    if (row.get_attribute_int(L"data-bFit", 0) == 1)
      packs.push_back(row.get_attribute_int(L"data-GoodsID", 0));
    else
      specs.push_back(row.get_attribute_int(L"rec_id", 0));
  }
  std::map<int, TransferFigures> bySpec;
  std::map<int, decimal> byPack;
  bool failed = false;
  try {
    // Only integers the editor wrote itself reach these texts.
    const std::string wh = std::to_string(outWarehouse_);
    if (!specs.empty())
      ForEachServerRow("SELECT SpecID, Stock, OrderCount, SndCount FROM g_stock_spec WHERE SpecID IN(" +
                           JoinIntsA(",", specs) + ") AND WarehouseID=" + wh,
                       [&](const soci::row& r) {
                         bySpec[static_cast<int>(db::CellInt(r, 0))] = {decimal(db::CellText(r, 1)),
                                                                         decimal(db::CellText(r, 2)),
                                                                         decimal(db::CellText(r, 3))};
                         return true;
                       });
    if (!packs.empty())
      ForEachServerRow("SELECT GoodsID, FN_GET_FITGOODS_STOCK(GoodsID, " + wh +
                           ", 1) AS Stock FROM g_goods_goodslist WHERE GoodsID IN (" + JoinIntsA(",", packs) + ")",
                       [&](const soci::row& r) {
                         byPack[static_cast<int>(db::CellInt(r, 0))] = decimal(db::CellText(r, 1));
                         return true;
                       });
  } catch (const std::exception&) {
    failed = true;
  }
  for (const element& row : lines) {
    if (failed) {
      // Never the previous warehouse's figures beside the new warehouse's name.
      for (const wchar_t* f : {L"Stock", L"OrderCount", L"SndCount", L"CanSellCount", L"CanSendCount"})
        SetCell(row, f, L"");
      MarkStockShortageRow(row);
      continue;
    }
    TransferFigures f;
    if (row.get_attribute_int(L"data-bFit", 0) == 1) {
      const auto it = byPack.find(row.get_attribute_int(L"data-GoodsID", 0));
      if (it != byPack.end()) f.stock = it->second;
    } else {
      const auto it = bySpec.find(row.get_attribute_int(L"rec_id", 0));
      if (it != bySpec.end()) f = it->second;
    }
    BasicTools::SetGoodsCountValue("[field=Stock]", f.stock, row);
    BasicTools::SetGoodsCountValue("[field=SndCount]", f.snd, row);
    BasicTools::SetGoodsCountValue("[field=OrderCount]", f.order, row);
    BasicTools::SetGoodsCountValue("[field=CanSellCount]", f.stock - f.order - f.snd, row);
    BasicTools::SetGoodsCountValue("[field=CanSendCount]", f.stock - f.snd, row);
    MarkStockShortageRow(row);
  }
  if (failed) Tell(hwnd(), L"网络错误，请重试");
}

void CStockTransferWindow::ClearLines() {
  if (Lines().empty()) return;
  if (!Ask(hwnd(), L"是否要清空列表?")) return;
  RemoveAllLines();
}

void CStockTransferWindow::DeleteCheckedLines() {
  std::vector<element> checked;
  for (const element& row : Lines())
    if (row.get_state(htmlayout::STATE_CHECKED) || row.get_attribute_int(L"check", 0) == 1) checked.push_back(row);
  if (checked.empty()) {
    Tell(hwnd(), L"请选择要删除的货品");
    return;
  }
  if (!Ask(hwnd(), L"确定从列表中删除?")) return;
  for (const element& row : checked) row.destroy();
}

QV_REGISTER_WINDOW(CStockTransferWindow);
