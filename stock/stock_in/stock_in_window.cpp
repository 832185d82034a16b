// The stock-in editor: registration, opening a new or an existing document, the
// header, totals and the list actions that need no server.
#include "stock/stock_in/stock_in_window.h"

#include <cwctype>
#include <exception>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/binding/record_binding.h"
#include "app/binding/row_bind_plan.h"
#include "app/common/dialogs.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "platform/win/dialogs.h"
#include "services/basic_tools/pickers.h"
#include "stock/common/stock_lines.h"

using htmlayout::dom::element;


using namespace stock_lines;

// The function-local static is built on the first call, and later calls return the same object.
const WindowClassRegistration& CStockInWindow::Registration() {
  static const WindowClassRegistration r{"StockInWindow", "CStockInWindow", L"Stock/stock_io/stock_in.html",
                                         L"新建入库单", 1024, 600, 0x12040000, 0x52040000, 0};
  return r;
}

CStockInWindow::~CStockInWindow() {
  // Attaching an empty element lets go of the list before the window's own element references are
  // released.
  kept_.Attach(element());
  specList_ = element();
  snList_ = element();
  lineTemplate_ = element();
}

std::vector<element> CStockInWindow::Lines() const { return ListLines(specList_); }

// The key must have the same form as the one built in LineHooks, false plus the SpecID, or no line
// is ever found.
element CStockInWindow::LineOf(int specId) { return kept_.Find({false, specId}); }

BasicTools::KeptLines::Hooks CStockInWindow::LineHooks() {
  BasicTools::KeptLines::Hooks h;
  h.isLine = [](const element& row) { return row.tag() == L"tr"; };
  h.key = [](const element& line) { return BasicTools::KeptLines::Key{false, line.get_attribute_int(L"rec_id", 0)}; };
  h.share = [](const element& line) {
    const decimal c(TextOfCell(Cell(line, L"GoodsCount"), L"0.00"));
    return BasicTools::KeptLines::Share{c, c * decimal(TextOfCell(Cell(line, L"Price"), L"0.0")), decimal()};
  };
  return h;
}

// A null param opens a new document; otherwise it points to the int id of the one to edit. The
// members are set from the controls first, and OpenDocument then overwrites those the stored
// document decides.
void CStockInWindow::OnCreate(void* param) {
  specList_ = FindCtrl(this, "#spec_list");
  // The list's fixedrows attribute is passed on to the kept lines, or 0 when the list is not
  // found.
  kept_.Attach(specList_, specList_ ? static_cast<unsigned>(specList_.get_attribute_int(L"fixedrows", 0)) : 0);
  snList_ = FindCtrl(this, "#tab_goodssncode_list");
  documentId_ = 0;
  warehouse_ = GetCtrlInt(this, "#sel_warehouselist", 0);
  snMode_ = GetCtrlBool(this, "#chk_usesn", false);
  snGoods_ = 0;
  purchaseOrder_ = 0;
  if (!param) {
    ApplySnMode(true);
    return;
  }
  SetTitle(L"修改入库单");
  documentId_ = *static_cast<int*>(param);
  // Ids start at 1, so anything lower is turned down without asking the database and the window
  // closes with 2.
  if (documentId_ < 1) {
    Tell(hwnd(), L"无效的入库单ID!");
    CloseWithResult(this, 2);
    return;
  }
  try {
    if (!OpenDocument(documentId_)) CloseWithResult(this, 2);
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
  }
}

// Loads the head, then the lines, the SN part and the position lists. False means the document is
// missing or its SN codes do not match its lines; the message has been shown by then, and OnCreate
// closes the window with 2.
bool CStockInWindow::OpenDocument(int id) {
  soci::session& s = *CreateDbConnection();
  soci::row r;
  RunSql(s,
         "SELECT WarehouseID, TheCause, Remark, OtherCost, LogisticID, LogisticNO, bUseSN, StockinNO FROM "
         "g_stock_stockin WHERE StockInID=:StockinID"),
      soci::into(r), soci::use(id);
  if (!s.got_data() || r.size() < 8) {
    Tell(hwnd(), L"无效的入库单ID!");
    return false;
  }
  // Stored before the control is set: should set_value raise a selection event, OnWarehouseChanged
  // finds no difference and leaves. FillPositionDropdowns needs the value as well.
  warehouse_ = static_cast<int>(db::CellInt(r, 0));
  if (element wh = FindCtrl(this, "#sel_warehouselist")) wh.set_value(json::value(warehouse_));
  SetCaptionText(FindCtrl(this, "#sel_stockin_cause"), qv::Utf8ToWide(db::CellText(r, 1)));
  SetCtrlText(this, "#edt_remark", qv::Utf8ToWide(db::CellText(r, 2)));
  SetCtrlText(this, "#edt_othercost", qv::Utf8ToWide(db::CellText(r, 3)));
  if (element lg = FindCtrl(this, "#sel_postcompany")) lg.set_value(json::value(static_cast<int>(db::CellInt(r, 4))));
  SetCtrlText(this, "#edpostid", qv::Utf8ToWide(db::CellText(r, 5)));
  SetCtrlCaption(this, "#btn_save", L"保存");
  const std::wstring stockinNo = qv::Utf8ToWide(db::CellText(r, 7));
  // Taken before the lines are read, so the remembered log id cannot be newer than the line data
  // shown.
  loadedLogId_ = stock_saves::LastLogId(s, stock_saves::DocumentKind::kStockin, id, false);

  // Each line from the template, its edits and position controls bound like a new one;
  // loaded lines are plain lines whose money stays empty.
  const element templ = FindCtrl(this, "table.spec_field > tr");
  std::set<std::string> dataColumns;
  CollectDataColumns("stock_in__indetail_stockinid", dataColumns);
  // The binding is worked out for the first line and kept for the others.
  RowBindPlan plan("stock_in__indetail_stockinid", dataColumns);
  ForEachServerRow(
      "stock_in__indetail_stockinid",
      [&](const soci::row& row) {
        if (!templ || !specList_) return false;
        const element line = templ.clone();
        specList_.append(line);
        plan.Bind(row, line);
        // Cell 0 of the statement becomes the line's key, by which LineOf and
        // FillPositionDropdowns find its SKU.
        line.set_attribute(L"rec_id", qv::Utf8ToWide(db::CellText(row, 0)));
        line.set_attribute(L"data-bFit", L"0");
        line.set_attribute(L"data-GoodsID", L"0");
        return true;
      },
      {id});

  // The stored document decides the SN mode, not the checkbox, which is disabled so that the mode
  // of an existing document cannot be switched.
  snMode_ = db::CellInt(r, 6) == 1;
  if (element chk = FindCtrl(this, "#chk_usesn")) {
    chk.set_value(json::value(snMode_));
    Enable(chk, false);
  }
  ApplySnMode(false);
  if (snMode_) {
    // SN codes belong to a document through its number, held in StockinBatchNO, not through its
    // id; the count below uses the same link.
    snList_.xcall("bind", {json::value("stock_in__indetail_stockinid_sn"), json::value(stockinNo)});
    long long count = 0;
    RunSql(s, "SELECT COUNT(*) FROM g_goods_sncode WHERE StockinBatchNO=:StockinBatchNO"), soci::into(count),
        soci::use(stockinNo);
    snCountAtOpening_ = count;
  }
  // Needs the lines in the list and both documentId_ and warehouse_ set, so it cannot move further
  // up.
  FillPositionDropdowns();
  if (snMode_) {
    // Whole codes against the pieces of the lines, read as decimals.
    decimal pieces;
    for (const element& row : Lines()) pieces += CellDecimal(row, L"GoodsCount", L"0");
    const decimal diff = pieces - decimal(snCountAtOpening_);
    // Any difference blocks the document, in either direction: lines adding up to 5 pieces against
    // 3 codes give 2, and more codes than pieces give a negative figure.
    if (diff != decimal(0)) {
      Tell(hwnd(), L"SN入库单所录入SN码存在" + diff.ToWString(4, true) + L"个编码不存在，禁止操作！");
      return false;
    }
  }
  return true;
}

// Reads the positions of all the document's SKUs with one query, groups them by SpecID and hands
// each line its own options, instead of asking the server once per line.
void CStockInWindow::FillPositionDropdowns() {
  std::map<int, std::vector<std::pair<int, std::wstring>>> bySpec;
  ForEachServerRow(
      "SELECT sp.specid, sp.positionsid, pl.positionsname FROM g_stock_positions sp LEFT JOIN "
      "g_stock_stockindetail sid ON sid.specid = sp.specid LEFT JOIN g_cfg_positionslist pl ON pl.positionsid = "
      "sp.positionsid WHERE sid.stockinid = :StockinID AND sp.warehouseid = :WarehouseID",
      [&](const soci::row& r) {
        auto& list = bySpec[static_cast<int>(db::CellInt(r, 0))];
        const int pos = static_cast<int>(db::CellInt(r, 1));
        // One option per position, though the join repeats it per line of the SKU.
        for (const auto& p : list)
          if (p.first == pos) return true;
        list.emplace_back(pos, qv::Utf8ToWide(db::CellText(r, 2)));
        return true;
      },
      {documentId_, warehouse_});
  for (const element& row : Lines()) {
    const element select = LineControl(row, L"sel_pos");
    // A line lacking the position control or its popup is passed over; the others still get their
    // options.
    if (!select) continue;
    const element popup = select.find_first(L"popup");
    if (!popup) continue;
    // For a SKU without stored positions the map yields an empty list: no options are added, but
    // the line's own position is still shown below.
    for (const auto& [pos, name] : bySpec[row.get_attribute_int(L"rec_id", 0)]) {
      element option = element::create(*popup.document(), L"option", name);
      option.set_attribute(L"value", std::to_wstring(pos));
      popup.append(option);
    }
    ShowPosition(select, row.get_attribute_int(L"data-PositionsID", 0), row.get_attribute(L"data-PositionsName", L""));
  }
}

bool CStockInWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CStockInWindow;
  // Built once and shared by all instances, so it holds only selectors and member pointers; the
  // empty entry ends it. Controls repeated in every line, such as sel_pos, are matched with
  // [id=...].
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_get_order", BUTTON_CLICK, &W::OnGetOrder),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_spec", BUTTON_CLICK, &W::OnAddSpecs),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_clear", BUTTON_CLICK, &W::OnClear),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_delete", BUTTON_CLICK, &W::OnDelete),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_barcode", BUTTON_CLICK, &W::OnScan),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_import", BUTTON_CLICK, &W::OnImport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select_type", BUTTON_CLICK, &W::OnSelectCause),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[id=btn_add_pos]", BUTTON_CLICK, &W::OnPickPosition),
      QV_EVENT(HANDLE_KEY, "#spec_list [field], #spec_list [id=price_all]", KEY_UP | SINKING, &W::OnLineKeyUp),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_warehouselist", SELECT_SELECTION_CHANGED, &W::OnWarehouseChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[id=sel_pos]", SELECT_SELECTION_CHANGED, &W::OnPositionChosen),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#spec_list", TABLE_ROW_DBL_CLICK, &W::OnLineDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_get_stockcheckorder", BUTTON_CLICK, &W::OnGetCountSheets),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#chk_usesn", BUTTON_STATE_CHANGED, &W::OnSnModeSwitched),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_delselect", MENU_ITEM_CLICK, &W::OnRemoveSelectedSn),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tab_goodssncode_list", TABLE_ROW_DBL_CLICK, &W::OnRemoveSelectedSn),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_remark", BUTTON_CLICK, &W::OnNumberRemarks),
      {},
  };
  // The base class sees an event only when no entry of the map handled it.
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}


// Sums the shares that LineHooks defines, so the money total is count times Price per line and not
// the sum of the price_all boxes.
void CStockInWindow::UpdateTotals() { ShowTotals(kept_.SumAll()); }

void CStockInWindow::ShowTotals(const BasicTools::KeptLines::Share& sums) {
  const decimal& count = sums[0];
  const decimal& money = sums[1];
  // Zero is written as a bare 0, the same text OnClear and OnWarehouseChanged put there.
  SetCtrlText(this, "#txt_totalcount", count == decimal(0) ? std::wstring(L"0") : count.ToWString(4));
  SetCtrlText(this, "#txt_totalmoney", money == decimal(0) ? std::wstring(L"0") : money.ToWString(0));
}

void CStockInWindow::OnClear() {
  if (Lines().empty()) return;
  if (!Ask(hwnd(), L"是否真的要清空列表?")) return;
  ClearListElement(specList_, true);
  ClearListElement(snList_, true);
  // Dropping the order reference is also what allows single lines to be deleted again, since
  // OnDelete refuses while it is set.
  purchaseOrder_ = 0;
  snGoods_ = 0;
  SetCtrlText(this, "#sn_specbarcode", L"");
  SetCtrlText(this, "#edt_remark", L"");
  SetCtrlText(this, "#txt_totalcount", L"0");
  SetCtrlText(this, "#txt_totalmoney", L"0");
}

void CStockInWindow::OnDelete() {
  if (purchaseOrder_ > 0) {
    Tell(hwnd(), L"引用采购单禁止删除货品，如要删除请清空！");
    return;
  }
  // The rows are collected first and destroyed after the question, so the list does not change
  // while it is being walked.
  std::vector<element> checked;
  for (const element& row : Lines())
    if (row.get_state(htmlayout::STATE_CHECKED) || row.get_attribute_int(L"check", 0) == 1) checked.push_back(row);
  if (checked.empty()) {
    Tell(hwnd(), L"请选择要删除的货品");
    return;
  }
  if (!Ask(hwnd(), L"确定从列表中删除?")) return;
  for (const element& row : checked) {
    // The SN codes go before their line. If that fails, this line and the checked ones after it
    // stay, while those before it are already gone; the loop is left with break, not return, so
    // the totals still get refreshed.
    if (snMode_ && !RemoveSnCodes(row.get_attribute_int(L"rec_id", 0))) {
      row.scroll_to_view();
      specList_.xcall("unselect_all", {});
      Tell(hwnd(), L"删除SN失败，已中断操作");
      break;
    }
    row.destroy();
  }
  snGoods_ = 0;
  SetCtrlText(this, "#sn_specbarcode", L"");
  UpdateTotals();
}

void CStockInWindow::OnWarehouseChanged() {
  const int chosen = GetCtrlInt(this, "#sel_warehouselist", 0);
  // Also ends the event that putting back the old warehouse below may raise, so the question is
  // not asked twice.
  if (chosen == warehouse_) return;
  if (!Lines().empty()) {
    if (!Ask(hwnd(), L"改变仓库的话会删除现有列表中的显示的数据，确定改变吗？")) {
      // On refusal the control is set back to the warehouse the lines belong to; warehouse_ has
      // not changed yet.
      if (element wh = FindCtrl(this, "#sel_warehouselist")) wh.set_value(json::value(warehouse_));
      return;
    }
    // The lines carry positions of the old warehouse, so none of them is carried over to the new
    // one.
    ClearListElement(specList_, true);
    ClearListElement(snList_, true);
    purchaseOrder_ = 0;
    snGoods_ = 0;
    SetCtrlText(this, "#sn_specbarcode", L"");
    SetCtrlText(this, "#txt_totalcount", L"0");
    SetCtrlText(this, "#txt_totalmoney", L"0");
  }
  warehouse_ = chosen;
}

void CStockInWindow::OnSelectCause() {
  PickCause(hwnd(), 10, 8, FindCtrl(this, "#sel_stockin_cause"));
}

void CStockInWindow::OnNumberRemarks() { NumberLineRemarks(hwnd(), Lines()); }

QV_REGISTER_WINDOW(CStockInWindow);
