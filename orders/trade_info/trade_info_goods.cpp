// Goods lines of the order edit window: adding SKUs and packs from the pickers or by
// code, raising existing lines, changing a line's SKU, deleting lines, the add mode
// and the stock-lack case.
#include <exception>
#include <set>
#include <string>
#include <vector>

#include "app/binding/record_binding.h"
#include "app/common/dialogs.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "orders/trade_info/trade_info_shared.h"
#include "orders/trade_info/trade_info_window.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/goods_count.h"
#include "services/basic_tools/sys_config.h"
#include "services/goods_utils/goods_queries.h"
#include "services/goods_utils/picker_params.h"
#include "services/goods_utils/pickers.h"
#include "services/pictures/goods_pictures.h"

using htmlayout::dom::element;
using namespace trade_info;

namespace {

// One SKU as a new goods line, its stock in the order's warehouse.
constexpr const char* kTradeInfoSpecRow =
    "SELECT gs.SpecBarcode AS SpecBarCode, gs.GoodsID, gs.SpecID, gg.GoodsNO AS TradeGoodsNO, "
    "gg.GoodsName AS TradeGoodsName, gs.SpecCode AS TradeSpecCode, gs.SpecName AS TradeSpecName, 1.00 AS SellCount, "
    "gs.SpecPriceDetail AS SellPrice, gs.SpecPriceDetail AS SellTotal, gs.SpecPriceDetail AS SellPriceDis, "
    "0.0 AS DiscountMoney, 1.0 AS Discount, '' AS Remark, IFNULL(ss.Stock, 0) AS Stock, "
    "COALESCE(NULLIF(gs.SpecPicName, ''), NULLIF(gs.SpecPicUrl, ''), NULLIF(gg.PicName, ''), NULLIF(gg.PicUrl, ''), "
    "'') AS PicName FROM g_goods_goodsspec gs LEFT JOIN g_goods_goodslist gg ON gg.GoodsID=gs.GoodsID "
    "LEFT JOIN g_stock_spec ss ON ss.SpecID=gs.SpecID AND ss.WarehouseID=:WarehouseID WHERE gs.SpecID=:SpecID";
// One combination pack as a new goods line.
constexpr const char* kTradeInfoPackRow =
    "SELECT gs.SpecID, gs.SpecBarcode AS SpecBarCode, g.GoodsNO AS TradeGoodsNO, g.GoodsName AS TradeGoodsName, "
    "'' AS TradeSpecCode, '' AS TradeSpecName, 1.00 AS SellCount, g.PriceDetail AS SellPrice, "
    "g.PriceDetail AS SellTotal, g.PriceDetail AS SellPriceDis, 0.0 AS DiscountMoney, 1.0 AS Discount, "
    "FN_GET_FITGOODS_STOCK(:GoodsID, :WarehouseID, 1) AS Stock, '' AS Remark, "
    "COALESCE(NULLIF(gs.SpecPicName, ''), NULLIF(gs.SpecPicUrl, ''), NULLIF(g.PicName, ''), NULLIF(g.PicUrl, ''), "
    "'') AS PicName FROM g_goods_goodslist g LEFT JOIN g_goods_goodsspec gs ON gs.GoodsID=g.GoodsID "
    "WHERE bFit=1 and g.GoodsID=:GoodsID";

// A key that is absent or null gives empty text, so an id parsed from it with wcstol becomes 0.
std::wstring TradeInfoItemText(const json::value& row, const char* key) {
  const json::value v = row.get_item(key);
  return v.is_undefined() || v.is_null() ? std::wstring() : v.to_string();
}

}  // namespace

// AppendGoodsRow takes the full template when the price setting for adds is 1 or more, the short
// one otherwise.
element CTradeInfoModifyWindow::TemplateFor(bool fullRow) const {
  return FindCtrl(this, fullRow ? ".temp_tradegoods > tr" : ".temp_goods > tr");
}

// Matches on the row's data-SpecID and returns the first hit. A row without that attribute reads
// as 0, so a search for 0 could hit an unrelated line; AddPackLine skips the search when its id is
// 0.
element CTradeInfoModifyWindow::FindLineBySpec(int specId) {
  for (const element& row : GoodsRows())
    if (row.get_attribute_int(L"data-SpecID", 0) == specId) return row;
  // The empty element tests as false, which callers take as "not in the list yet".
  return element();
}

// Adds 1 to the count, so 2 becomes 3, checks the row and recalculates that line only. The order's
// totals are left to GoodsChangedEnding, which the caller's handler runs afterwards.
void CTradeInfoModifyWindow::RaiseLineByOne(const element& row) {
  BasicTools::SetGoodsCountValue("[field=SellCount]", RowDecimal(row, L"SellCount", L"0.0") + decimal(1), row);
  row.set_state(htmlayout::STATE_CHECKED, 0);
  RecalcLine(row);
}

// Runs one of the two row statements and appends its result as a list row; an empty element means
// nothing was found or no row could be made. The values go in the order in which the placeholders
// first appear: warehouse then SKU for a single SKU, goods id then warehouse for a pack. Database
// errors pass through to the caller's catch.
element CTradeInfoModifyWindow::AppendGoodsRow(const std::string& sql, const std::vector<json::value>& values) {
  // Read before a row is added, so a failed read leaves the list as it was.
  const bool full = ModifyPriceSettingForAdds() >= 1;
  // Declared outside the callback because the callback fills it and the code after the query still
  // needs it.
  element row;
  db::SqlValues bound(values.begin(), values.end());
  ForEachServerRow(
      sql,
      [&](const soci::row& r) {
        std::vector<std::string> fields;
        row = AppendBoundRow(TemplateFor(full), r, "trade_chk__transform_goodscount", fields);
        if (!row) return false;
        std::size_t goodsAt = 0;
        // Only the SKU statement selects GoodsID. The pack statement has no such column, so a pack
        // row gets no goods id here.
        if (db::FindColumn(r, "GoodsID", goodsAt))
          row.set_attribute(L"data-GoodsID", std::to_wstring(db::CellInt(r, goodsAt)));
        return false;
      },
      bound);
  // Without the right to edit counts, the count cell of the new row is locked as well.
  if (row && bMayEditCount != 1) EnableElement(RowCell(row, L"SellCount"), false);
  return row;
}

// A new row's picture: emptied first, then loaded from the row's picture name.
static void TradeInfoNewRowPicture(const element& row, bool show) {
  element picture = row.find_first(L"picture[field='PicName']");
  if (!picture || !show) return;
  // The reference has to be read before the value is emptied on the next line, or there would be
  // nothing left to load from.
  const std::wstring ref = ::Trim(ElementValueText(picture, L""));
  picture.set_value(json::value(L""));
  if (!ref.empty()) GetLocalPicturePath(ref, picture, true, true, true);
  picture.set_attribute(L"loaded", L"");
}

// Merges one picked SKU into its existing line or appends a new one. It returns true also when the
// user declines the merge, and false when no row came back or something threw. Exceptions end
// here, so one bad pick does not stop the picks after it.
bool CTradeInfoModifyWindow::AddPickedSpec(const json::value& pick) {
  try {
    // All values of the pick are parsed before the list is touched, so a value that throws leaves
    // the lines as they were.
    const int specId = std::wcstol(TradeInfoItemText(pick, "SpecID").c_str(), nullptr, 10);
    const decimal number(::Trim(TradeInfoItemText(pick, "Number")));
    const std::wstring price = decimal(::Trim(TradeInfoItemText(pick, "Price"))).ToWString(4);
    const std::wstring sellDis = decimal(::Trim(TradeInfoItemText(pick, "SellDis"))).ToWString(4);
    const std::wstring remark = TradeInfoItemText(pick, "Remark");
    // Below 1, the price and discount of the pick are ignored: an existing line keeps its own, a
    // new line keeps those from the SKU statement.
    const bool setPrice = BasicTools::GetSysConfigInt("trade_bModifySellPriceAndDiscount") >= 1;
    if (element row = FindLineBySpec(specId)) {
      const std::wstring current = RowField(row, L"SellCount", L"");
      std::wstring ask = L"商家编码：" + RowField(row, L"SpecBarCode", L"") + L"；品名：" +
                         RowField(row, L"TradeGoodsName", L"") + L"；规格名：" + RowField(row, L"TradeSpecName", L"") +
                         L"；规格码：" + RowField(row, L"TradeSpecCode", L"");
      // The question states the outcome by mode. With 3 on the line and 2 picked, adding gives 5
      // and overwriting gives 2.
      ask += bAddToCount ? L"；将在当前数量：" + current + L"上增加数量：" + number.ToWString(4)
                         : L"；将用数量：" + number.ToWString(4) + L"覆盖当前数量：" + current;
      ask += L"。是否继续？";
      if (!AskYesNo(kTradeInfoCaption, hwnd(), ask)) return true;
      if (goodsList_) goodsList_.xcall("unselect_all", {});
      // A remark already on the line wins; the picked one only fills an empty field.
      if (RowField(row, L"Remark", L"").empty()) SetRowField(row, L"Remark", remark);
      BasicTools::SetGoodsCountValue("[field=SellCount]",
                                     bAddToCount ? RowDecimal(row, L"SellCount", L"0.0") + number : number, row);
      if (setPrice) {
        SetRowField(row, L"SellPrice", price);
        SetRowField(row, L"Discount", sellDis);
      }
      row.set_state(htmlayout::STATE_CHECKED, 0);
      // Recalculated last, once count, price and discount are all in place.
      RecalcLine(row);
      return true;
    }
    // The warehouse only decides the stock figure. It sits in a LEFT JOIN, so a SKU without a
    // stock record there still gives a row, with stock 0.
    const element row = AppendGoodsRow(kTradeInfoSpecRow, {json::value(GetCtrlInt(this, "#warehouse", 0)), json::value(specId)});
    if (!row) return false;
    // FindLineBySpec searches by this attribute, so it must be set before the next pick is
    // handled: the same SKU picked twice then meets its own line.
    row.set_attribute(L"data-SpecID", std::to_wstring(specId));
    row.set_attribute(L"rec_id", L"0");
    // The statement delivers a count of 1.00; the picked number replaces it before the line is
    // calculated.
    BasicTools::SetGoodsCountValue("[field=SellCount]", number, row);
    if (setPrice) {
      SetRowField(row, L"SellPrice", price);
      SetRowField(row, L"Discount", sellDis);
    }
    RecalcLine(row);
    SetRowField(row, L"Remark", remark);
    TradeInfoNewRowPicture(row, GetCtrlBool(this, "#chk_bshow_goodspic"));
    // Relies on the data-GoodsID that AppendGoodsRow stored on the row, so it can only run after
    // the append.
    FillSpecDropdown(row, ReadGoodsSpecs(row.get_attribute_int(L"data-GoodsID", 0)));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Adds a single SKU with count 1 and the price from the statement. If the SKU is already listed,
// the user is asked before its count rises by 1; a "no" still returns true, because the request
// has been dealt with.
bool CTradeInfoModifyWindow::AddSpecLine(int specId) {
  try {
    if (element row = FindLineBySpec(specId)) {
      if (AskYesNo(kTradeInfoCaption, hwnd(),
                   L"商家编码" + RowField(row, L"SpecBarCode", L"") + L"货品已存在，继续添加该货品数量将加1，继续添加？"))
        RaiseLineByOne(row);
      return true;
    }
    const element row = AppendGoodsRow(kTradeInfoSpecRow, {json::value(GetCtrlInt(this, "#warehouse", 0)), json::value(specId)});
    if (!row) return false;
    row.set_attribute(L"data-SpecID", std::to_wstring(specId));
    row.set_attribute(L"rec_id", L"0");
    RecalcLine(row);
    TradeInfoNewRowPicture(row, GetCtrlBool(this, "#chk_bshow_goodspic"));
    FillSpecDropdown(row, ReadGoodsSpecs(row.get_attribute_int(L"data-GoodsID", 0)));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// The pack comes in by its goods id, but an existing line is looked up by the pack's own SKU id.
// Unlike AddSpecLine, a repeated pack is raised by 1 without a question.
bool CTradeInfoModifyWindow::AddPackLine(int packGoodsId) {
  try {
    const int specId = GoodsUtils::GetGoodsSpecId(packGoodsId);
    if (element row = specId ? FindLineBySpec(specId) : element()) {
      RaiseLineByOne(row);
      return true;
    }
    const int warehouseId = GetCtrlInt(this, "#warehouse", 0);
    const element row = AppendGoodsRow(
        kTradeInfoPackRow, {json::value(packGoodsId), json::value(std::to_wstring(warehouseId))});
    if (!row) return false;
    // A pack line is identified by data-FitID and data-bFit instead of data-GoodsID, and it gets
    // no SKU dropdown.
    row.remove_attribute(L"data-GoodsID");
    row.set_attribute(L"data-SpecID", std::to_wstring(specId));
    row.set_attribute(L"data-FitID", std::to_wstring(packGoodsId));
    row.set_attribute(L"data-bFit", L"1");
    row.set_attribute(L"rec_id", L"0");
    TradeInfoNewRowPicture(row, GetCtrlBool(this, "#chk_bshow_goodspic"));
    RecalcLine(row);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Closes a change of the goods lines: order total, discount amounts and sums are refreshed and the
// list is marked as changed. Handlers call it once after the whole batch, when the single lines
// are already recalculated or removed.
void CTradeInfoModifyWindow::GoodsChangedEnding() {
  RecalcGoodsTotal();
  RecalcFavourable();
  RefreshSums(true);
  if (goodsList_) goodsList_.set_attribute(L"changed", L"true");
}

void CTradeInfoModifyWindow::OnSelectGoods() {
  // The warehouse id goes to the picker and into the stock lookup of each new line, so picking
  // does not start without one.
  if (GetCtrlInt(this, "#warehouse", 0) == 0) {
    ShowMessage(false, L"订单无仓库，请先选择仓库", hwnd());
    return;
  }
  try {
    std::vector<json::value> picked;
    if (!GoodsUtils::SelectSpecsWithPrice(&picked, 2, true, hwnd(), 0, GetCtrlInt(this, "#warehouse", 0)) ||
        picked.empty())
      return;
    // The result is not checked: a pick that fails is skipped and the others are still added.
    for (const json::value& p : picked) AddPickedSpec(p);
    GoodsChangedEnding();
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
  }
}

// The picker writes the chosen ids through params.result into the local vector, which stays alive
// for the whole modal call. A result other than 1, or no ids, leaves the order untouched.
void CTradeInfoModifyWindow::OnSelectGoodsFit() {
  std::vector<int> packs;
  GoodsFitPickParams params;
  params.bMulti = false;
  params.result = &packs;
  if (RunWindowModalByName("GoodsFitSelectWindow", hwnd(), &params, nullptr) != 1 || packs.empty()) return;
  for (int id : packs) AddPackLine(id);
  GoodsChangedEnding();
}

// Type 1 looks the code up directly as a SKU barcode; other types go through ResolveBarcode. Every
// way out puts the focus back into the input, ready for the next code.
void CTradeInfoModifyWindow::OnAddByCode() {
  const element input = FindCtrl(this, "#edt_addgoods_inputcode");
  auto focusInput = [&] {
    if (input) input.set_focus();
  };
  try {
    const std::wstring code = ::Trim(ElementValueText(input, L""));
    if (code.empty()) return focusInput();
    bool added = false;
    if (GetCtrlInt(this, "#sel_addgoods_type", 0) == 1) {
      bool found = false;
      int specId = 0, goodsId = 0, fit = 0, blocked = 0;
      // A block on either the SKU or its goods counts. If the goods row is missing, 0 OR NULL is
      // NULL and IFNULL turns it into 0, while 1 OR NULL stays 1.
      ForEachServerRow(
          "SELECT IFNULL(SpecID, 0), IFNULL(GoodsID,0), IFNULL(bFit, 0), IFNULL(gs.bBlockUP OR gg.bBlockUP, 0) "
          "FROM g_goods_goodsspec gs LEFT JOIN g_goods_goodslist gg USING(GoodsID) WHERE SpecBarCode=:Code LIMIT 1",
          [&](const soci::row& r) {
            found = true;
            specId = static_cast<int>(db::CellInt(r, 0));
            goodsId = static_cast<int>(db::CellInt(r, 1));
            fit = static_cast<int>(db::CellInt(r, 2));
            blocked = static_cast<int>(db::CellInt(r, 3));
            return false;
          },
          {code});
      // An unknown or blocked code adds nothing and shows no message; the text stays in the input.
      if (!found || blocked == 1) return focusInput();
      // Packs are added by goods id, single SKUs by SKU id.
      added = fit == 1 ? AddPackLine(goodsId) : AddSpecLine(specId);
    } else {
      const json::value hit = GoodsUtils::ResolveBarcode(hwnd(), code, false);
      if (!hit.is_map()) return focusInput();
      const int id = std::wcstol(TradeInfoItemText(hit, "SpecID").c_str(), nullptr, 10);
      added = TradeInfoItemText(hit, "bFit") == L"1" ? AddPackLine(id) : AddSpecLine(id);
    }
    // The input is emptied only after a handled add, so a code that failed can be corrected or
    // tried again.
    if (added) {
      GoodsChangedEnding();
      if (input) input.set_value(json::value(L""));
    }
    focusInput();
  } catch (const std::exception&) {
    ShowMessage(false, L"添加货品失败!", hwnd());
    focusInput();
  }
}

void CTradeInfoModifyWindow::OnDeleteGoods() {
  if (!goodsList_) return;
  // A row counts as selected by its checked state or by its check attribute. The rows are
  // collected first, so destroying them does not disturb the loop.
  const std::vector<element> rows = goodsList_.select_all(L"tr:checked,tr[check='1']");
  if (rows.empty()) return;
  if (!AskYesNo(kTradeInfoCaption, hwnd(), L"确定删除选择的货品吗？")) return;
  for (element row : rows) row.destroy();
  GoodsChangedEnding();
}

// The row comes from the event's parameters, not from the element passed in. Header and filter
// rows are ignored, and the event is reported as handled in every case.
bool CTradeInfoModifyWindow::OnRowDoubleClick(const element&, void* params) {
  element row = params ? static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(params)->he : element();
  if (!row || row.tag() != L"tr" || row.test(L".header, .filter")) return true;
  if (!AskYesNo(kTradeInfoCaption, hwnd(), L"确定删除此货品吗？")) return true;
  row.destroy();
  GoodsChangedEnding();
  return true;
}

// Copies code, barcode and SKU id from the chosen option to the line, so FindLineBySpec finds it
// under the new SKU. Count and price stay as they are; only the changed mark is set.
void CTradeInfoModifyWindow::OnSpecChanged(const element& dropdown) {
  const element row = dropdown.find_nearest_parent(L"tr");
  const element option = dropdown.find_first(L"popup > option:checked");
  if (!row || !option) return;
  SetRowField(row, L"TradeSpecCode", option.get_attribute(L"speccode", L""));
  SetRowField(row, L"SpecBarCode", option.get_attribute(L"specbarcode", L""));
  row.set_attribute(L"data-SpecID", option.get_attribute(L"specid", L"0"));
  // The line gets the record id 0 that newly added lines carry.
  row.set_attribute(L"rec_id", L"0");
  row.set_attribute(L"data-RecID", L"0");
  if (goodsList_) goodsList_.set_attribute(L"changed", L"true");
}

void CTradeInfoModifyWindow::OnAddModeChanged() {
  // The mode applies in this window at once, even if storing it fails. It is stored per user: for
  // user 7 the key ends in _ADD_7.
  bAddToCount = GetCtrlBool(this, "#chk_goodspic_add");
  try {
    BasicTools::SetSysConfigInt("trade_Change_GoodsSpec_ADD_" + std::to_string(BasicTools::GetCurrentUserId()),
                                bAddToCount ? 1 : 0);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

// Builds one text block per selected line and hands the text with the order id to the case window.
// The parameter map is local, which is enough because the window runs modally.
void CTradeInfoModifyWindow::OnLackServiceCase() {
  if (!goodsList_) return;
  const std::vector<element> rows = goodsList_.select_all(L"tr:checked, tr[check='1']");
  if (rows.empty()) return;
  std::wstring text;
  for (const element& row : rows)
    text += L"编号:" + RowField(row, L"TradeGoodsNO", L"") + L"  品名:" + RowField(row, L"TradeGoodsName", L"") +
            L"\n规格码:" + RowField(row, L"TradeSpecCode", L"") + L"  规格名:" + RowField(row, L"TradeSpecName", L"") +
            L"  数量:" + RowField(row, L"SellCount", L"") + L" 价格:" + RowField(row, L"SellPrice", L"") + L" 总价" +
            RowField(row, L"SellTotal", L"") + L"\n\n";
  // The after-sales case window opens by name with the order and the lines as its content.
  json::value params = json::value::make_map();
  params.set_item("tradeid", json::value(TradeID));
  params.set_item("caseinfo", json::value(text));
  RunWindowModalByName("NewServiceCaseWindow", nullptr, &params, nullptr);
}
