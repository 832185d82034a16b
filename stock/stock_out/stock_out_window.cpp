// The stock-out editor: opening a new or an unchecked document, goods lines by
// scanning and the pickers with their stock, the shortage colour, and SN-code mode.
#include "stock/stock_out/stock_out_window.h"

#include <exception>
#include <set>
#include <string>
#include <vector>

#include "app/binding/record_binding.h"
#include "app/binding/row_bind_plan.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/goods_count.h"
#include "services/basic_tools/text_tools.h"
#include "services/list_import/import_run.h"
#include "services/basic_tools/pickers.h"
#include "services/goods_utils/goods_queries.h"
#include "services/goods_utils/picker_params.h"
#include "services/goods_utils/pickers.h"
#include "services/stock_utils/stock_queries.h"
#include "stock/common/stock_lines.h"

using htmlayout::dom::element;
using namespace stock_lines;

namespace {

// One SKU as a line, its stock in the warehouse (0 without a stock row).
constexpr const char* kStockOutSpecLine =
    "SELECT gs.SpecID, gs.SpecBarcode, g.GoodsNO, g.GoodsName, gs.SpecCode, gs.SpecName, gs.Barcode, "
    "IFNULL(ss.Stock, 0) AS Stock, '1' AS GoodsCount, '' AS Remark FROM g_goods_goodsspec gs LEFT JOIN "
    "g_goods_goodslist g ON g.GoodsID=gs.GoodsID LEFT JOIN g_stock_spec ss ON ss.SpecID=gs.SpecID AND "
    "ss.WarehouseID=:WarehouseID WHERE gs.SpecID=:SpecID";
// A pack's own SKU as a line; its stock is the pack stock, read apart.
constexpr const char* kStockOutPackLine =
    "SELECT gs.SpecID, gs.SpecBarcode, g.GoodsNO, g.GoodsName, gs.SpecCode, gs.SpecName, gs.Barcode, 0 AS Stock, "
    "'1' AS GoodsCount, '' AS Remark FROM g_goods_goodsspec gs LEFT JOIN g_goods_goodslist g ON "
    "g.GoodsID=gs.GoodsID WHERE gs.SpecID=:SpecID";

// Walks up from an element inside a line, such as its count box, to the tr directly under
// spec_list. An element outside the list gives an empty result.
element StockOutLineOf(const element& e) {
  for (element p = e; p; p = p.parent()) {
    const element up = p.parent();
    if (p.tag() == L"tr" && up && up.get_attribute(L"id", L"") == L"spec_list") return p;
  }
  return element();
}

// Writes the whole style attribute, so any other inline style on the element is replaced.
void StockOutShow(const CtrlWindow& w, const char* selector, bool on) {
  SetCtrlAttr(w, selector, L"style", on ? L"display:block" : L"display:none");
}

}  // namespace

// The title given here is for a new document; OnCreate replaces it for a correction.
const WindowClassRegistration& CStockOutWindow::Registration() {
  static const WindowClassRegistration r{"StockOutWindow", "CStockOutWindow", L"Stock/stock_io/stock_out.html",
                                         L"新建出库单", 1024, 600, 0x12040000, 0x52040000, 0};
  return r;
}

CStockOutWindow::~CStockOutWindow() {
  specList_ = element();
  snList_ = element();
}

std::vector<element> CStockOutWindow::Lines() const { return ListLines(specList_); }
std::vector<element> CStockOutWindow::SnRows() const { return ListLines(snList_); }

element CStockOutWindow::LineOf(int specId) const { return LineOfSpec(specList_, specId); }

// A null param opens an empty editor; otherwise it points to an int with the id of the document to
// correct. stockoutId_ stays 0 for a new document, and the other methods use that to tell the two
// cases apart.
void CStockOutWindow::OnCreate(void* param) {
  specList_ = FindCtrl(this, "#spec_list");
  snList_ = FindCtrl(this, "#tab_goodssncode_list");
  warehouse_ = GetCtrlInt(this, "#sel_warehouselist", 0);
  stockoutId_ = 0;
  snMode_ = GetCtrlBool(this, "#chk_usesn", false);
  snGoods_ = 0;
  if (!param) {
    // Brings the panels and count boxes into line with the state the SN checkbox has on the page.
    ApplySnMode(true);
    return;
  }
  SetTitle(L"修改出库单");
  // Stored documents hold packs as their member SKUs, so a correction works on single SKUs only;
  // OnScan refuses packs in that case too.
  SetCtrlAttr(this, "#btn_add_fit", L"style", L"display:none");
  stockoutId_ = *static_cast<int*>(param);
  if (stockoutId_ < 1) {
    Tell(hwnd(), L"无效的出库单ID!");
    CloseWithResult(this, 2);
    return;
  }
  try {
    // OpenDocument has already told the reason when it returns false, so only the closing is left.
    if (!OpenDocument(stockoutId_)) CloseWithResult(this, 2);
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
  }
}

// Loads header, lines, newest log id and SN codes of one document. False means the document is
// unknown or its SN codes no longer match its pieces; a database failure is thrown to OnCreate.
bool CStockOutWindow::OpenDocument(int id) {
  soci::session& s = *CreateDbConnection();
  soci::row r;
  RunSql(s, "SELECT WarehouseID, TheCause, Remark, bUseSN FROM g_stock_stockout WHERE StockoutID=:StockOutID"),
      soci::into(r), soci::use(id);
  if (!s.got_data() || r.size() < 4) {
    Tell(hwnd(), L"无效的出库单ID!");
    return false;
  }
  // Set before the lines are read, because the line query takes the warehouse to find each SKU's
  // stock.
  warehouse_ = static_cast<int>(db::CellInt(r, 0));
  if (element wh = FindCtrl(this, "#sel_warehouselist")) wh.set_value(json::value(warehouse_));
  SetCaptionText(FindCtrl(this, "#sel_stockout_cause"), qv::Utf8ToWide(db::CellText(r, 1)));
  SetCtrlText(this, "#edt_remark", qv::Utf8ToWide(db::CellText(r, 2)));
  SetCtrlCaption(this, "#btn_save", L"保存");
  // Every line of the document, with or without a stock row: the save rewrites them all.
  const element templ = FindCtrl(this, "table.spec_field > tr");
  std::set<std::string> dataColumns;
  CollectDataColumns("stock_out__outdetail_stockoutid", dataColumns);
  // The binding is worked out for the first line and kept for the others.
  RowBindPlan plan("stock_out__outdetail_stockoutid", dataColumns);
  ForEachServerRow(
      "stock_out__outdetail_stockoutid",
      [&](const soci::row& row) {
        if (!templ || !specList_) return false;
        const element line = templ.clone();
        specList_.append(line);
        // The line is appended before it is bound, and rec_id is then set from the first column,
        // which LineOf and Save use as the SKU id.
        plan.Bind(row, line);
        line.set_attribute(L"rec_id", qv::Utf8ToWide(db::CellText(row, 0)));
        return true;
      },
      {warehouse_, id});
  // SaveEdit compares this with the newest log line at that moment and refuses the save if someone
  // has changed the document in between.
  loadedLogId_ = stock_saves::LastLogId(s, stock_saves::DocumentKind::kStockout, id, false);
  // Assigned before the checkbox is set, so a state change event raised by that finds nothing to
  // switch in OnSnModeSwitched.
  snMode_ = db::CellInt(r, 3) == 1;
  if (element chk = FindCtrl(this, "#chk_usesn")) {
    chk.set_value(json::value(snMode_));
    // The SN mode of a stored document is fixed, so the box cannot be operated.
    Enable(chk, false);
  }
  // Called with false to keep the stored counts; true would set them to 0 in SN mode.
  ApplySnMode(false);
  if (snMode_) {
    // Bound after ApplySnMode, which handles the visibility of the panel that holds this list.
    snList_.xcall("bind", {json::value("stock_out__outdetail_stockoutid_sn"), json::value(id)});
    long long count = 0;
    RunSql(s, "SELECT COUNT(*) FROM g_goods_sncode WHERE StockoutID=:StockoutID AND SNStatus=1"), soci::into(count),
        soci::use(id);
    // Kept for two comparisons: with the pieces below, and with the codes still attached when the
    // correction is saved.
    loadedSnCount_ = count;
  }
  long long pieces = 0;
  for (const element& line : Lines()) {
    MarkStockShortageRow(line);
    pieces += WholeCount(CellText(line, L"GoodsCount", L"0"));
  }
  // Each piece of an SN document needs one used code. With 5 pieces and 4 codes the message
  // reports 1, and the document is not opened for correction.
  if (snMode_ && pieces != loadedSnCount_) {
    Tell(hwnd(), L"SN出库单所使用SN码存在" + std::to_wstring(pieces - loadedSnCount_) +
                     L"个编码不存在或状态发生变更，禁止操作！");
    return false;
  }
  return true;
}

bool CStockOutWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CStockOutWindow;
  // Built once and shared by all instances; the entries are matched by event group, selector and
  // event code.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_spec", BUTTON_CLICK, &W::OnAddSpecs),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_fit", BUTTON_CLICK, &W::OnAddPacks),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_clear", BUTTON_CLICK, &W::OnClear),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_delete", BUTTON_CLICK, &W::OnDelete),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_barcode", BUTTON_CLICK, &W::OnScan),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_warehouselist", SELECT_SELECTION_CHANGED, &W::RefreshStockColumn),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#spec_list", TABLE_ROW_DBL_CLICK, &W::OnLineDoubleClick),
      QV_EVENT(HANDLE_FOCUS, "#spec_list [field='GoodsCount']", FOCUS_GOT | SINKING, &W::OnCountFocus),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select_type", BUTTON_CLICK, &W::OnSelectCause),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_import", BUTTON_CLICK, &W::OnImport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_get_stockcheckorder", BUTTON_CLICK, &W::OnReferCountSheets),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#chk_usesn", BUTTON_STATE_CHANGED, &W::OnSnModeSwitched),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_delselect", MENU_ITEM_CLICK, &W::OnRemoveSelectedSn),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tab_goodssncode_list", TABLE_ROW_DBL_CLICK, &W::OnRemoveSelectedSn),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_remark", BUTTON_CLICK, &W::OnNumberRemarks),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}


// A pack's stock is looked up by its goods id and a single SKU's by rec_id. Code that creates
// lines must therefore set data-bFit and data-GoodsID correctly.
decimal CStockOutWindow::StockOf(const element& line) {
  if (line.get_attribute_int(L"data-bFit", 0) == 1)
    return StockUtils::GetFitGoodsStock(line.get_attribute_int(L"data-GoodsID", 0), warehouse_);
  return StockUtils::GetSpecStock(line.get_attribute_int(L"rec_id", 0), warehouse_);
}

// Runs when another warehouse is selected. It updates warehouse_ first, since StockOf, the pickers
// and the save read that field and not the drop-down.
void CStockOutWindow::RefreshStockColumn() {
  warehouse_ = GetCtrlInt(this, "#sel_warehouselist", 0);
  try {
    for (const element& line : Lines()) {
      BasicTools::SetGoodsCountValue("[field=Stock]", StockOf(line), line);
      MarkStockShortageRow(line);
    }
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
  }
}

// Remembers which SKU the next scanned SN codes belong to and shows its code beside the scan box.
void CStockOutWindow::MakeCurrentSnGoods(const element& line) {
  snGoods_ = line.get_attribute_int(L"rec_id", 0);
  SetCtrlText(this, "#sn_specbarcode", CellText(line, L"SpecBarcode", L""));
}

// Adds one piece of a SKU or pack, or creates its line. In SN mode the goods are only made
// current, because there the count follows the scanned codes.
void CStockOutWindow::AddGoodsRow(bool pack, int goodsId, int specId) {
  try {
    element line = LineOf(specId);
    if (line) {
      if (snMode_) {
        MakeCurrentSnGoods(line);
      } else {
        // A line showing 3 shows 4 after another scan; the shortage colour depends on the count,
        // so it is worked out again.
        SetCell(line, L"GoodsCount", std::to_wstring(WholeCount(CellText(line, L"GoodsCount", L"0")) + 1));
        MarkStockShortageRow(line);
      }
    } else {
      const element templ = FindCtrl(this, "table.spec_field > tr");
      if (!templ || !specList_) return;
      soci::session& s = *CreateDbConnection();
      soci::row r;
      if (pack)
        RunSql(s, kStockOutPackLine), soci::into(r), soci::use(specId);
      else
        RunSql(s, kStockOutSpecLine), soci::into(r), soci::use(warehouse_), soci::use(specId);
      if (!s.got_data()) return;
      line = AppendBoundLine(specList_, templ, r);
      // These three attributes are the line's identity for LineOf, StockOf and Save. For a single
      // SKU goodsId may be 0, because only packs are looked up by it.
      line.set_attribute(L"rec_id", std::to_wstring(specId));
      line.set_attribute(L"data-bFit", pack ? L"1" : L"0");
      line.set_attribute(L"data-GoodsID", std::to_wstring(goodsId));
      // The pack query returns 0 as stock, so the real figure is filled in before the shortage
      // colour is set.
      if (pack)
        BasicTools::SetGoodsCountValue("[field=Stock]", StockUtils::GetFitGoodsStock(goodsId, warehouse_), line);
      MarkStockShortageRow(line);
      if (snMode_) {
        // The query delivers a count of 1. In SN mode the line starts at 0 and is locked, and
        // ScanSnCode raises it by one for each accepted code.
        SetCell(line, L"GoodsCount", L"0");
        Enable(Cell(line, L"GoodsCount"), false);
        MakeCurrentSnGoods(line);
      }
    }
    line.scroll_to_view();
    BasicTools::UnselectAllRows(line);
  } catch (const std::exception& e) {
    Tell(hwnd(), db::ErrorMessageW(e));
  }
}

// Handles one entry from the scan box. Goods found by their code become a line; in SN mode a text
// that matches no goods is taken as an SN code of the current goods.
void CStockOutWindow::OnScan() {
  // A correction in SN mode may only remove codes, which SaveEdit relies on when it compares the
  // codes attached now with those at opening.
  if (stockoutId_ > 0 && snMode_) {
    Tell(hwnd(), L"SN出库单在修改时只能做删除操作!");
    return;
  }
  const int kind = GetCtrlInt(this, snMode_ ? "#sel_code_sn" : "#sel_code", 0);
  const std::wstring text = ::Trim(GetCtrlText(this, "#edt_barcode", L""));
  if (text.empty()) return;
  // Empties the box and returns the focus for the next scan. The refusals below leave without it,
  // so the rejected text stays visible.
  const auto done = [this] {
    SetCtrlText(this, "#edt_barcode", L"");
    SetCtrlState(this, "#edt_barcode", htmlayout::STATE_FOCUS, 0);
  };
  try {
    stock_lines::ScannedGoods hit;
    if (!stock_lines::FindScannedGoods(hwnd(), kind, text, hit)) {
      if (!snMode_) {
        Tell(hwnd(), kind == 1 ? L"没有找到该商家编码对应的货品!" : L"没有找到该条码对应的货品!");
        return;
      }
      // With no current goods snGoods_ is 0, and ScanSnCode then asks the user to choose a line
      // first.
      ScanSnCode(snGoods_, text);
      return done();
    }
    const bool pack = hit.pack;
    const int goodsId = hit.goodsId;
    int specId = hit.specId;
    if (pack && snMode_) {
      Tell(hwnd(), L"扫描SN码出库不支持扫描组合装");
      return;
    }
    if (pack && stockoutId_ > 0) {
      Tell(hwnd(), L"修改出库单不支持组合装扫条码, 请扫描单品");
      return;
    }
    if (pack) {
      // A pack is listed under its own SKU when it has one. OnAddPacks uses the same id, so a scan
      // and a pick of one pack end up on the same line.
      const int own = GoodsUtils::GetGoodsSpecId(goodsId);
      if (own) specId = own;
    }
    AddGoodsRow(pack, goodsId, specId);
    done();
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
  }
}

void CStockOutWindow::OnAddSpecs() {
  std::vector<int> chosen;
  if (!GoodsUtils::SelectWarehouseSpecs(true, warehouse_, &chosen, hwnd())) return;
  // SKUs already listed are passed over, so choosing them again does not raise their count as a
  // scan would.
  for (int specId : chosen)
    if (!LineOf(specId)) AddGoodsRow(false, 0, specId);
}

// Adds the chosen packs, each with one piece more if it is already listed. SN mode refuses them
// because codes belong to single SKUs.
void CStockOutWindow::OnAddPacks() {
  if (snMode_) {
    Tell(hwnd(), L"SN码出库不能添加组合装!");
    return;
  }
  std::vector<int> chosen;
  GoodsFitPickParams params;
  params.bMulti = true;
  params.result = &chosen;
  if (RunWindowModalByName("GoodsFitSelectWindow", hwnd(), &params, nullptr) != 1) return;
  try {
    for (int goodsId : chosen) AddGoodsRow(true, goodsId, GoodsUtils::GetGoodsSpecId(goodsId));
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
  }
  SetCtrlText(this, "#edt_barcode", L"");
  SetCtrlState(this, "#edt_barcode", htmlayout::STATE_FOCUS, 0);
}

bool CStockOutWindow::OnCountFocus(const element& edit, void*) {
  MarkStockShortageRow(StockOutLineOf(edit));
  // The event is not consumed, so the edit box still gets its normal focus handling.
  return false;
}

bool CStockOutWindow::OnLineDoubleClick(const element&, void* prm) {
  const element row = StockOutLineOf(static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he);
  if (row) MakeCurrentSnGoods(row);
  return true;
}

void CStockOutWindow::OnClear() {
  if (Lines().empty()) return;
  // Asked only when there are lines to lose. Afterwards no goods are current, so an SN code cannot
  // be booked on a line that has gone.
  if (!Ask(hwnd(), L"是否真的要清空列表?")) return;
  ClearListElement(specList_, true);
  ClearListElement(snList_, true);
  snGoods_ = 0;
  SetCtrlText(this, "#sn_specbarcode", L"");
}

void CStockOutWindow::OnDelete() {
  std::vector<element> checked;
  // A row counts as chosen by its checked state or by its check attribute.
  for (const element& row : Lines())
    if (row.get_state(htmlayout::STATE_CHECKED) || row.get_attribute_int(L"check", 0) == 1) checked.push_back(row);
  if (checked.empty()) {
    Tell(hwnd(), L"请选择要删除的货品");
    return;
  }
  if (!Ask(hwnd(), L"确定从列表中删除?")) return;
  for (const element& row : checked) {
    // The SN codes go first, while the line is still there for its count to be lowered. If they
    // cannot be removed the loop stops at that line, and lines deleted before it stay deleted.
    if (snMode_ && !RemoveSnCodes(row.get_attribute_int(L"rec_id", 0))) {
      row.scroll_to_view();
      BasicTools::UnselectAllRows(row);
      Tell(hwnd(), L"删除SN失败，已中断操作");
      break;
    }
    row.destroy();
  }
  // The current SN goods may have been among the deleted lines, so the choice is cleared in any
  // case.
  snGoods_ = 0;
  SetCtrlText(this, "#sn_specbarcode", L"");
}

void CStockOutWindow::OnSelectCause() {
  PickCause(hwnd(), 11, 9, FindCtrl(this, "#sel_stockout_cause"));
}

void CStockOutWindow::OnNumberRemarks() { NumberLineRemarks(hwnd(), Lines()); }

// ---- sheets and counting sheets ----

void CStockOutWindow::OnImport() {
  // SN mode takes its counts from scanned codes, so counts from a sheet cannot be used there.
  if (snMode_) {
    Tell(hwnd(), L"SN码入库不支持导入货品");
    return;
  }
  if (!Lines().empty() && !Ask(hwnd(), L"该操作将会清除列表中已有的数据,是否继续?")) return;
  ClearListElement(specList_, true);
  try {
    ListImport::LineImportMember member;
    member.headings =
        L"(SpecBarcode,商家编码)(GoodsNO,货品编号)(GoodsName,货品名称)(SpecCode,规格码)(SpecName,规格名称)"
        L"(Barcode,条码)(GoodsCount,数量)(Remark,备注)";
    member.required = L"SpecBarcode,GoodsCount";
    member.header = L"商家编码***货品名称***规格***错误原因";
    // The callback returns an empty text for an accepted row; any other text is its line in the
    // error report.
    member.appendRow = [this](const ListImport::ImportRow& row) { return ImportStockoutRow(row); };
    if (ListImport::RunLineImport(hwnd(), member)) Tell(hwnd(), L"导入成功");
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
  }
}

// A sheet row as a line of its own (never merged); the report line when refused.
std::wstring CStockOutWindow::ImportStockoutRow(const std::map<std::wstring, std::wstring>& row) {
  const auto cell = [&](const wchar_t* key) {
    const auto it = row.find(key);
    // A column missing from the sheet reads as empty, so an absent remark is harmless while an
    // absent count fails the check below.
    return it == row.end() ? std::wstring() : it->second;
  };
  const std::wstring code = cell(L"SpecBarcode"), count = cell(L"GoodsCount"), remark = cell(L"Remark");
  soci::session& s = *CreateDbConnection();
  soci::row r;
  std::wstring value = code;
  RunSql(s,
         "SELECT gs.SpecID, g.GoodsNO, g.GoodsName, gs.SpecCode, gs.SpecName, gs.Barcode, gs.GoodsID, g.bFit FROM "
         "g_goods_goodsspec gs LEFT JOIN g_goods_goodslist g ON g.GoodsID=gs.GoodsID WHERE gs.SpecBarcode=:SpecBarcode"),
      soci::into(r), soci::use(value);
  // The refusal has the same four parts as the report heading: code, goods name, spec and reason,
  // separated by three asterisks. Name and spec stay blank because no SKU was found.
  if (!s.got_data() || r.size() < 8) return code + L"*** *** ***未找到该商家编码对应的单品";
  const auto text = [&](std::size_t i) { return qv::Utf8ToWide(db::CellText(r, i)); };
  // Checked after the SKU lookup so that the report line can carry the goods name and spec.
  if (!BasicTools::IsDecimalText(count) || ::Trim(count).empty() || ListImport::IsNoNumber(count))
    return code + L"***" + text(2) + L"***" + text(4) + L"***" + count + L"--调拨数量不合法";
  const int specId = static_cast<int>(db::CellInt(r, 0));
  const int goodsId = static_cast<int>(db::CellInt(r, 6));
  const bool pack = db::CellInt(r, 7) != 0;
  const decimal stock =
      pack ? StockUtils::GetFitGoodsStock(goodsId, warehouse_) : StockUtils::GetSpecStock(specId, warehouse_);
  const element templ = FindCtrl(this, "table.spec_field > tr");
  if (!templ || !specList_) return L"";
  const element line = templ.clone();
  specList_.append(line);
  // Sets the same three attributes as AddGoodsRow, so imported lines are treated alike by StockOf
  // and Save. An imported pack stays one line here and is split into members when a new document
  // is written.
  line.set_attribute(L"rec_id", std::to_wstring(specId));
  line.set_attribute(L"data-bFit", pack ? L"1" : L"0");
  line.set_attribute(L"data-GoodsID", std::to_wstring(goodsId));
  SetCell(line, L"SpecBarcode", code);
  SetCell(line, L"GoodsNO", text(1));
  SetCell(line, L"GoodsName", text(2));
  SetCell(line, L"SpecCode", text(3));
  SetCell(line, L"SpecName", text(4));
  SetCell(line, L"Barcode", text(5));
  SetCell(line, L"Stock", stock.ToWString(4, true));
  SetCell(line, L"GoodsCount", count);
  SetCell(line, L"Remark", remark);
  MarkStockShortageRow(line);
  return L"";
}

// Adds the counted pieces of the chosen counting sheets to the lines. A warehouse is required
// first because new lines show their stock there.
void CStockOutWindow::OnReferCountSheets() {
  if (warehouse_ < 1) {
    Tell(hwnd(), L"请选择出库的仓库");
    return;
  }
  if (snMode_) {
    Tell(hwnd(), L"SN码出库不能引用计数单!");
    return;
  }
  std::vector<int> sheets;
  if (RunWindowModalByName("StockCheckSpecSelcetWindow", hwnd(), &sheets, nullptr) != 1) return;
  if (sheets.empty()) return;
  // One entry per SKU over all chosen sheets: 3 pieces on one sheet and 4 on another become a
  // single entry of 7. It counts as a pack if any of its rows is marked so.
  struct Sum {
    int SpecID;
    bool bFit;
    decimal count;
  };
  std::vector<Sum> sums;
  try {
    // The ids come from the picker; only their integers reach the statement.
    ForEachServerRow("SELECT SpecID, MAX(bFit), SUM(GoodsCount) FROM g_stock_checkspec_detail WHERE StockCheckID IN (" +
                         JoinIntsA(",", sheets) + ") GROUP BY SpecID ORDER BY SpecID",
                     [&](const soci::row& r) {
                       sums.push_back({static_cast<int>(db::CellInt(r, 0)), db::CellInt(r, 1) == 1,
                                       decimal(db::CellText(r, 2))});
                       return true;
                     });
  } catch (const std::exception&) {
    Tell(hwnd(), L"引用计数单失败");
    return;
  }
  for (const Sum& sum : sums) {
    // Each SKU has its own handler, so one that fails is reported and the remaining ones are still
    // added.
    try {
      if (const element line = LineOf(sum.SpecID)) {
        // The sheets' sum is added to what the line already holds, for example 2 + 7 = 9.
        BasicTools::SetGoodsCountValue("[field=GoodsCount]", CellDecimal(line, L"GoodsCount", L"0.0000") + sum.count,
                                       line);
        MarkStockShortageRow(line);
        continue;
      }
      const int goodsId = GoodsUtils::GetSpecGoodsId(sum.SpecID);
      // A new line starts with the count 1 from its query, which the sum replaces below. The line
      // is looked up again because AddGoodsRow returns nothing and may have added none.
      AddGoodsRow(sum.bFit, goodsId, sum.SpecID);
      if (const element line = LineOf(sum.SpecID)) {
        BasicTools::SetGoodsCountValue("[field=GoodsCount]", sum.count, line);
        MarkStockShortageRow(line);
      }
    } catch (const std::exception& e) {
      Tell(hwnd(), db::ErrorMessageW(e));
    }
  }
  Tell(hwnd(), L"引用计数单完成");
}

// ---- SN-code mode ----

void CStockOutWindow::OnSnModeSwitched() {
  const bool on = GetCtrlBool(this, "#chk_usesn", false);
  // Ends the call when nothing changes, including a state event caused by the refused switches
  // below putting the old value back.
  if (on == snMode_) return;
  const element chk = FindCtrl(this, "#chk_usesn");
  // Switching on resets counts and drops packs, switching off drops the scanned codes. The user is
  // asked only if there is something to lose.
  if (on && !Lines().empty() &&
      !Ask(hwnd(), L"该操作将会清除列表中已经填写的出库数量并删除所有组合装信息,是否继续?")) {
    chk.set_value(json::value(snMode_));
    return;
  }
  if (!on && !SnRows().empty() && !Ask(hwnd(), L"该操作将会清除所有已扫描的SN码信息,是否继续?")) {
    chk.set_value(json::value(snMode_));
    return;
  }
  // Has to be set before the call, since ApplySnMode reads the mode from this field.
  snMode_ = on;
  ApplySnMode(true);
}

// Makes lines, count boxes and panels fit snMode_. It is called on opening and on each accepted
// switch, and always leaves no goods current.
void CStockOutWindow::ApplySnMode(bool resetCounts) {
  snGoods_ = 0;
  SetCtrlText(this, "#sn_specbarcode", L"");
  const char* panel[] = {"#div_barcode_ps", "#left_tabs", "#sel_code_sn", "#sn_usegoods"};
  if (snMode_) {
    // Packs are removed before the second pass; that pass fetches the lines again and so never
    // touches a destroyed row.
    for (const element& line : Lines())
      if (line.get_attribute_int(L"data-bFit", 0) == 1) line.destroy();
    for (const element& line : Lines()) {
      if (resetCounts) SetCell(line, L"GoodsCount", L"0");
      Enable(Cell(line, L"GoodsCount"), false);
    }
    for (const char* sel : panel) StockOutShow(this, sel, true);
    StockOutShow(this, "#sel_code", false);
  } else {
    for (const element& line : Lines()) Enable(Cell(line, L"GoodsCount"), true);
    // Leaving SN mode drops the scanned codes, which no longer have a meaning once the counts can
    // be typed.
    if (snList_) snList_.xcall("clear_all", {});
    for (const char* sel : panel) StockOutShow(this, sel, false);
    StockOutShow(this, "#sel_code", true);
  }
}

// Accepts one SN code for a SKU if it is listed, not scanned yet, known to the server and unused.
// Nothing is reserved on the server; SaveNew checks the codes again inside its transaction.
void CStockOutWindow::ScanSnCode(int specId, const std::wstring& code) {
  if (specId == 0) {
    Tell(hwnd(), L"请先选择要录入SN码的货品!");
    return;
  }
  if (code.empty()) {
    Tell(hwnd(), L"请输入要录入的SN码!");
    return;
  }
  const element line = LineOf(specId);
  if (!line) return;
  // Compared as values: the code is the user's text, never part of a selector.
  for (const element& row : SnRows())
    if (row.get_attribute_int(L"data-SpecID", 0) == specId && row.get_attribute(L"data-SNcode", L"") == code) {
      Tell(hwnd(), L"当前所选货品的该SN码已经被扫描过");
      return;
    }
  try {
    soci::session& s = *CreateDbConnection();
    int status = 0;
    soci::indicator ind = soci::i_null;
    std::wstring value = code;
    RunSql(s, "SELECT SNStatus FROM g_goods_sncode WHERE SpecID=:SpecID AND SNcode=:SNcode"),
        soci::into(status, ind), soci::use(specId), soci::use(value);
    // No row means the SKU does not have this code. A row with a status other than 0, or without
    // one, is reported as used.
    if (!s.got_data()) {
      Tell(hwnd(), L"该货品不存在该SN码");
      return;
    }
    if (ind != soci::i_ok || status != 0) {
      Tell(hwnd(), L"该货品的该SN码已经被使用");
      return;
    }
    const element templ = FindCtrl(this, ".barcodetmp > tr");
    if (!templ || !snList_) return;
    const element row = templ.clone();
    snList_.append(row);
    // Save and RemoveSnCodes read the pair from these attributes, not from the visible cells.
    row.set_attribute(L"data-SpecID", std::to_wstring(specId));
    row.set_attribute(L"data-SNcode", code);
    SetCell(row, L"SNcode", code);
    SetCell(row, L"SpecBarCode", CellText(line, L"SpecBarcode", L""));
    // Raised together with the new row, so the count of the line matches its scanned codes.
    SetCell(line, L"GoodsCount", std::to_wstring(WholeCount(CellText(line, L"GoodsCount", L"0")) + 1));
  } catch (const std::exception& e) {
    Tell(hwnd(), db::ErrorMessageW(e));
  }
}

// SKU id 0 stands for the rows ticked in the SN list; OnDelete passes a real id to remove all
// codes of one line.
void CStockOutWindow::OnRemoveSelectedSn() { RemoveSnCodes(0); }

// Removes rows from the SN list and lowers the counts of their lines. False means nothing was
// removed, and OnDelete then keeps the line.
bool CStockOutWindow::RemoveSnCodes(int specId) {
  std::vector<element> rows;
  if (specId == 0) {
    for (const element& row : SnRows())
      if (row.get_state(htmlayout::STATE_CHECKED)) rows.push_back(row);
    if (rows.empty()) {
      Tell(hwnd(), L"请选择要删除的SN码！");
      return false;
    }
    // Asked only for ticked rows; OnDelete has already had its own confirmation.
    if (!Ask(hwnd(), L"确定删除当前所选的SN码？")) return false;
  } else {
    for (const element& row : SnRows())
      if (row.get_attribute_int(L"data-SpecID", 0) == specId) rows.push_back(row);
    // A line without scanned codes has nothing to remove, which counts as success so that the line
    // itself can go.
    if (rows.empty()) return true;
  }
  // In a correction the codes belong to the stored document, so the server is asked whether they
  // are still marked as used. The codes themselves are released later, by SaveEdit.
  if (stockoutId_ > 0) {
    long long changed = 0;
    try {
      std::vector<std::pair<int, std::wstring>> pairs;
      for (const element& row : rows)
        pairs.emplace_back(row.get_attribute_int(L"data-SpecID", 0), row.get_attribute(L"data-SNcode", L""));
      soci::session& s = *CreateDbConnection();
      FillSnCodeCheck(s, pairs);
      RunSql(s,
             "SELECT COUNT(*) FROM tmp_sncode_check t JOIN g_goods_sncode sn ON t.SpecID=sn.SpecID AND "
             "t.SNcode=sn.SNcode WHERE sn.SNStatus=0"),
          soci::into(changed);
    } catch (const std::exception&) {
      Tell(hwnd(), L"校验SN码使用状态时发生异常！");
      return false;
    }
    // One changed code refuses the whole selection: with 3 rows chosen and 1 changed, all 3 stay
    // in the list.
    if (changed > 0) {
      Tell(hwnd(), L"所选SN码存在" + std::to_wstring(changed) + L"个编码的状态已发生变更！");
      return false;
    }
  }
  // Reached only after every check has passed. Each row lowers its own line by one, so removing 2
  // codes takes a count of 5 to 3.
  for (const element& row : rows) {
    if (const element line = LineOf(row.get_attribute_int(L"data-SpecID", 0)))
      SetCell(line, L"GoodsCount", std::to_wstring(WholeCount(CellText(line, L"GoodsCount", L"0")) - 1));
    row.destroy();
  }
  return true;
}

QV_REGISTER_WINDOW(CStockOutWindow);
