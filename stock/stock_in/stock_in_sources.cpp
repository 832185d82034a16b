// Lines of the stock-in editor from elsewhere: a referenced purchase order (and the
// purchase side of its save), counting sheets and a spreadsheet.
#include <exception>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/bound_insert.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/goods_count.h"
#include "services/basic_tools/lookups.h"
#include "services/basic_tools/text_tools.h"
#include "services/goods_utils/goods_queries.h"
#include "services/list_import/import_run.h"
#include "services/purchase_utils/arrival_create.h"
#include "services/purchase_utils/purchase_logs.h"
#include "stock/common/stock_lines.h"
#include "stock/stock_in/stock_in_window.h"

using htmlayout::dom::element;
using namespace stock_lines;

namespace {

constexpr int kOrderPartlyArrived = 3;  // 部分到货
constexpr int kOrderArrived = 4;        // 已到货
constexpr int kOrderDone = 5;           // 已完成
constexpr int kArrivalToSettle = 1;     // 待结算
constexpr int kStockinPartly = 1;       // 部分入库
constexpr int kStockinDone = 2;         // 已入库

std::wstring Text(const soci::row& r, std::size_t i) { return qv::Utf8ToWide(db::CellText(r, i)); }
// An empty cell counts as zero: decimal is then built from "0" instead of the empty text.
decimal Dec(const soci::row& r, std::size_t i) {
  const std::string t = db::CellText(r, i);
  return decimal(t.empty() ? std::string("0") : t);
}

// A column absent from the sheet reads the same as an empty cell, so ImportRow can ask for
// optional columns such as Price or PositionsName without checking for them first.
std::wstring RowCell(const std::map<std::wstring, std::wstring>& row, const wchar_t* key) {
  const auto it = row.find(key);
  return it == row.end() ? std::wstring() : it->second;
}

}  // namespace

// ---- Purchase order ----

void CStockInWindow::OnGetOrder() {
  // The list goes before the picker opens, so cancelling it also leaves the editor with no lines
  // and no referenced order.
  ClearListElement(specList_, true);
  // The picker fills this map in place. The four keys are seeded so that each lookup below finds a
  // value, and result 1 is the one that counts as a choice.
  json::value chosen = json::value::make_map();
  chosen.set_item("OrderID", json::value(0));
  chosen.set_item("OrderNO", json::value(L""));
  chosen.set_item("OrderState", json::value(0));
  chosen.set_item("Remark", json::value(L""));
  if (RunWindowModalByName("PurchaseOrderSelectWindow", hwnd(), &chosen, nullptr) != 1) {
    purchaseOrder_ = 0;
    UpdateTotals();
    return;
  }
  // The id may come back as a number or as text. Text goes through wcstol, which gives 0 when it
  // does not start with digits; the state below is read the same way.
  const json::value id = chosen.get_item("OrderID");
  const int orderId = id.is_int() ? id.get(0) : static_cast<int>(std::wcstol(id.to_string().c_str(), nullptr, 10));
  const json::value state = chosen.get_item("OrderState");
  const int orderState =
      state.is_int() ? state.get(0) : static_cast<int>(std::wcstol(state.to_string().c_str(), nullptr, 10));
  // Set ahead of the lines and taken back to 0 further down if the query fails or no line lands in
  // the list. Above 0 means the document refers to an order, which also blocks OnDelete.
  purchaseOrder_ = orderId;
  purchaseOrderNo_ = chosen.get_item("OrderNO").to_string();
  struct OrderLine {
    int SpecID;
    decimal onway, price;
    std::wstring remark;
  };
  // Rows are buffered first and turned into lines once the query is over, so a failure halfway
  // through reading adds nothing to the list.
  std::vector<OrderLine> lines;
  try {
    // For a partly arrived order, lines with nothing left on the way are filtered out in the
    // statement. Price is already discounted here: 10 at a PriceDis of 0.9 arrives as 9.
    ForEachServerRow(
        std::string("SELECT pod.RecID, pod.SpecID, pod.OnwayCount AS GoodsCount, (pod.Price*pod.PriceDis) AS Price, "
                    "pod.Remark FROM g_purchase_orderdetail pod WHERE pod.OrderID = :OrderID") +
            (orderState == kOrderPartlyArrived ? " AND pod.OnwayCount!=0" : "") + " GROUP BY pod.RecID ORDER BY pod.RecID",
        [&](const soci::row& r) {
          lines.push_back({static_cast<int>(db::CellInt(r, 1)), Dec(r, 2), Dec(r, 3), Text(r, 4)});
          return true;
        },
        {orderId});
  } catch (const std::exception& e) {
    purchaseOrder_ = 0;
    Tell(hwnd(), db::ErrorMessageW(e));
    return;
  }
  int taken = 0;
  for (const OrderLine& l : lines) {
    // Whole pieces only: a fraction still on the way is taken in by the arrival workflow.
    const int count = static_cast<int>(std::wcstol(l.onway.ToWString(4, true).c_str(), nullptr, 10));
    // wcstol stops at the decimal point: 2.75 on the way gives 2 pieces, while 0.5 gives 0 and the
    // line is left out, as is a negative figure.
    if (count <= 0) continue;
    AddLine(count, false, l.SpecID, 0);
    // AddLine reports nothing back, so the line is looked up again by its SpecID. If it is not
    // there, it does not count as taken.
    const element line = LineOf(l.SpecID);
    if (!line) continue;
    ++taken;
    // The order's price replaces whatever AddLine put in the cell, and the line's money is worked
    // out again from it: 9 times 2 pieces gives 18.
    SetCell(line, L"Price", l.price.ToWString(4));
    if (const element money = LineControl(line, L"price_all"))
      money.set_value(json::value((l.price * decimal(count)).ToWString(4)));
    SetCell(line, L"Remark", l.remark);
    // The price agreed in the order is not to be edited in the line; the attribute's presence is
    // what matters, not its empty value.
    if (const element price = Cell(line, L"Price")) price.set_attribute(L"readonly", L"");
  }
  // An order that gave no line is not kept as a reference, so the document goes on as an ordinary
  // stock-in.
  if (taken > 0)
    SetCtrlText(this, "#edt_remark", L"引用采购单:" + purchaseOrderNo_);
  else
    purchaseOrder_ = 0;
  UpdateTotals();
}

namespace {
// A refusal inside the save: rolls the whole save back, its text shown.
struct OrderSaveFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};
}  // namespace

// Runs inside the save's transaction on its session: locks the order, writes an arrival order with
// its lines, moves the received pieces from on the way to stocked in, then sets the order's state.
// False means no document number could be had; other refusals are thrown as OrderSaveFailure. The
// caller has to roll back in both cases, and the row locks hold only while its transaction is
// open.
bool CStockInWindow::ReceiveAgainstOrder(soci::session& s, const std::vector<element>& rows) {
  const int orderId = purchaseOrder_;
  soci::row head;
  try {
    // FOR UPDATE keeps the order's head locked until the transaction ends, so two receipts of one
    // order run one after the other.
    RunSql(s,
           "select PriceID, ProviderID, WarehouseIDList, OtherFee, FlagID from g_purchase_order where OrderID = "
           ":OrderID FOR UPDATE"),
        soci::into(head), soci::use(orderId);
  } catch (const std::exception&) {
    throw OrderSaveFailure("网络错误，请重试");
  }
  // An order that no longer exists ends the save here, before anything has been written for it.
  if (!s.got_data() || head.size() < 5) throw OrderSaveFailure("网络错误，请重试");
  const std::wstring aorderNo = BasicTools::GenerateDocumentNo(L"g_purchase_arrivalorder", L"AOrderNO");
  // Without a number there is no arrival order to write: nothing of the save stays
  // (the number's own message was shown).
  if (aorderNo.empty()) return false;
  // Head cells are read by position: 1 is ProviderID, 0 PriceID, 3 OtherFee and 4 FlagID. The
  // warehouse is the one chosen in the editor, not the order's WarehouseIDList.
  ExecuteSql("purchase_mgr__insert_arrivalorder",
             {BasicTools::GetCurrentUserId(), orderId, aorderNo, kArrivalToSettle, kStockinDone,
              static_cast<int>(db::CellInt(head, 1)), warehouse_, static_cast<int>(db::CellInt(head, 0)),
              Dec(head, 3).ToWString(4), GetCtrlText(this, "#edt_remark", L""),
              static_cast<int>(db::CellInt(head, 4))});
  // Read straight after the insert and before the log calls, since another insert could replace
  // the last id. The detail rows and the closing updates hang on this number.
  const int aorderId = BasicTools::GetLastInsertId();
  PurchaseUtils::InsertArrivalLog(aorderId, L"货品入库生成采购到货单");
  // Has to come before the two batches that go into tmp_table_purchaseheck_update below.
  PurchaseUtils::ResetPurchaseCheckUpdates(s);

  // Starts as fully arrived; a single short line lowers it to partly arrived, and the check for
  // open lines near the end can still raise it to done.
  int state = kOrderArrived;
  decimal goodsTotal;
  // Filled in the loop and written afterwards in batches: released lowers PurchaseCount of the
  // goods, figures updates the order's lines, arrivals becomes the detail of the arrival order.
  std::vector<db::SqlValues> released, figures, arrivals;
  for (const element& row : rows) {
    const std::wstring countText = CellText(row, L"GoodsCount", L"0.0");
    const decimal count(countText.empty() ? std::wstring(L"0.0") : countText);
    // The line's rec_id attribute holds its SpecID, which together with the order id finds the
    // order line.
    const int specId = row.get_attribute_int(L"rec_id", 0);
    const std::wstring remark = ::Trim(CellText(row, L"Remark", L""));
    soci::row r;
    // Locked: a second receiver of the same order waits and then reads what this one left.
    RunSql(s,
           "SELECT OnwayCount, IFNULL(StockInCount,0) AS StockInCount, IFNULL(Price,0) AS Price, IFNULL(PriceDis,0) "
           "AS PriceDis FROM g_purchase_orderdetail where OrderID = :OrderID and SpecID = :SpecID FOR UPDATE"),
        soci::into(r), soci::use(orderId), soci::use(specId);
    // A line whose goods are not in the order refuses the whole save, not just that line.
    if (!s.got_data() || r.size() < 4) throw OrderSaveFailure("采购单中没有此货品，不能添加");
    const decimal onway = Dec(r, 0), price = Dec(r, 2), priceDis = Dec(r, 3);
    const decimal remaining = onway - count;
    // No more is released than was still on the way. With 10 on the way, receiving 4 releases 4;
    // receiving 12 leaves -2 remaining, so 10 is released. The closing 0 is the CountType.
    released.push_back({specId, (remaining >= decimal(0) ? count : onway).ToWString(4), 0});
    if (onway > count) state = kOrderPartlyArrived;
    // The received count goes in whole, while what stays on the way stops at zero: 10 less 4
    // leaves 6, 10 less 12 leaves 0. The closing 1 is the CountType.
    figures.push_back({specId, count.ToWString(4), (remaining > decimal(0) ? remaining : decimal(0)).ToWString(4),
                       orderId, 1});
    // Price and discount come from the order line, not from the editor's cells: 10 times 0.9 times
    // 4 pieces makes 36.
    const decimal amount = price * priceDis * count;
    arrivals.push_back({aorderId, specId, count.ToWString(4), price.ToWString(4), priceDis.ToWString(4),
                        amount.ToWString(4), remark});
    goodsTotal += amount;
  }
  BasicTools::InsertRowsBound(s, "g_purchase_arrivalorderdetail",
                              {"AOrderID", "SpecID", "StockinCount", "Price", "PriceDis", "Amount", "Remark"},
                              arrivals, 100);
  BasicTools::InsertRowsBound(s, "tmp_table_purchaseheck_update", {"SpecID", "PurchaseCount", "CountType"}, released,
                              100);
  // Only rows with CountType 0 take part, which keeps this update apart from the order figures
  // that share the temporary table.
  ExecuteWithValues(s,
                    "UPDATE g_goods_goodsspec gs, tmp_table_purchaseheck_update tmp set "
                    "gs.PurchaseCount=gs.PurchaseCount - tmp.PurchaseCount WHERE gs.SpecID=tmp.SpecID AND "
                    "tmp.CountType=0");
  BasicTools::InsertRowsBound(s, "tmp_table_purchaseheck_update",
                              {"SpecID", "GoodsCount", "OnwayCount", "OrderID", "CountType"}, figures, 100);
  // StockinCount is added to, but OnwayCount is overwritten with the figure worked out above. That
  // is sound only because the order line has been locked since it was read.
  ExecuteWithValues(s,
                    "UPDATE g_purchase_orderdetail po, tmp_table_purchaseheck_update tmp set "
                    "po.StockinCount=po.StockinCount+tmp.GoodsCount, po.OnwayCount=tmp.OnwayCount WHERE "
                    "po.OrderID=tmp.OrderID AND po.SpecID=tmp.SpecID AND tmp.CountType=1");
  int stockinStatus = kStockinDone;
  if (state == kOrderPartlyArrived) {
    PurchaseUtils::InsertPurchaseLog(orderId, L"部分到货");
    stockinStatus = kStockinPartly;
  } else {
    PurchaseUtils::InsertPurchaseLog(orderId, L"已到货");
  }
  // Has to run after the update above, as it compares the new StockinCount with the ordered count.
  // 6 stocked earlier plus 4 now closes a line of 10; 12 received against 10 differs too, so that
  // line still counts as open.
  long long open = 0;
  RunSql(s, "SELECT COUNT(1) FROM g_purchase_orderdetail WHERE OrderID = :OrderID AND StockinCount<>PurchaseCount"),
      soci::into(open), soci::use(orderId);
  // Covers every line of the order, including those received by earlier documents, and overrides
  // the state found in the loop.
  if (open == 0) state = kOrderDone;
  PurchaseUtils::InsertPurchaseLog(orderId, L"生成采购到货单" + aorderNo);
  ExecuteSql("stock_mgr__update_order_state", {state, stockinStatus, orderId});
  ExecuteSql("purchase_mgr_update_arrivalorder_goodstotal", {goodsTotal.ToWString(4), goodsTotal.ToWString(4), aorderId});
  ExecuteWithValues(s, "UPDATE g_purchase_arrivalorder SET bOtherStockIn =1 WHERE AOrderID = :AOrderID", {aorderId});
  return true;
}

// ---- Counting sheets ----

void CStockInWindow::OnGetCountSheets() {
  if (warehouse_ < 1) {
    Tell(hwnd(), L"请选择入库的仓库");
    return;
  }
  if (snMode_) {
    Tell(hwnd(), L"SN码入库不支持引用计数单");
    return;
  }
  // The picker writes the chosen sheet ids into this vector through the pointer passed to it.
  std::vector<int> sheets;
  if (RunWindowModalByName("StockCheckSpecSelcetWindow", hwnd(), &sheets, nullptr) != 1) return;
  if (sheets.empty()) return;
  // One entry per SpecID over all chosen sheets: 3 pieces on one sheet and 5 on another become a
  // single count of 8, and bFit is set if it is 1 at the highest.
  struct Sum {
    int SpecID;
    bool bFit;
    decimal count;
  };
  std::vector<Sum> sums;
  try {
    soci::session& s = *CreateDbConnection();
    // With an order referenced, every sheet is checked before any line is touched, and one foreign
    // SKU turns down the whole choice.
    if (purchaseOrder_ > 0) {
      for (int sheet : sheets) {
        long long outside = 0;
        int order = purchaseOrder_, id = sheet;
        // The OrderID test belongs in the ON clause: sheet lines without a partner in the order
        // then survive the join with a NULL pod.SpecID and get counted. In the WHERE clause it
        // would drop exactly those rows.
        RunSql(s,
               "SELECT COUNT(1) FROM g_stock_checkspec_detail scd LEFT JOIN g_purchase_orderdetail pod ON "
               "pod.SpecID=scd.SpecID AND OrderID=:OrderID WHERE StockCheckID=:StockCheckID AND pod.SpecID IS NULL"),
            soci::into(outside), soci::use(order), soci::use(id);
        if (outside > 0) {
          Tell(hwnd(), L"计数单中存在采购单中没有的货品");
          return;
        }
      }
    }
    // The ids come from the picker as integers; only they reach the statement text.
    ForEachServerRow("SELECT SpecID, MAX(bFit), SUM(GoodsCount) AS GoodsCount FROM g_stock_checkspec_detail cd WHERE "
                     "cd.StockCheckID IN (" +
                         JoinIntsA(",", sheets) + ") GROUP BY SpecID ORDER BY SpecID",
                     [&](const soci::row& r) {
                       sums.push_back({static_cast<int>(db::CellInt(r, 0)), db::CellInt(r, 1) == 1, Dec(r, 2)});
                       return true;
                     });
  } catch (const std::exception&) {
    Tell(hwnd(), L"引用计数单失败");
    return;
  }
  for (const Sum& sum : sums) {
    // Each SKU has its own try block, so a failure is shown and the remaining ones are still
    // added.
    try {
      // A SKU already in the list gets its count raised rather than a second line: 2 in the cell
      // plus 8 from the sheets gives 10.
      if (const element line = LineOf(sum.SpecID)) {
        BasicTools::SetGoodsCountValue("[field=GoodsCount]", CellDecimal(line, L"GoodsCount", L"0.0000") + sum.count,
                                       line);
        continue;
      }
      soci::session& s = *CreateDbConnection();
      decimal price;
      const element line = NewLine(s, sum.SpecID, &price);
      if (!line) continue;
      line.set_attribute(L"data-bFit", sum.bFit ? L"1" : L"0");
      line.set_attribute(L"data-GoodsID", std::to_wstring(GoodsUtils::GetSpecGoodsId(sum.SpecID)));
      SetCell(line, L"Price", price.ToWString(4));
      // The count goes in before the money is worked out, because the money reads it back from the
      // cell.
      BasicTools::SetGoodsCountValue("[field=GoodsCount]", sum.count, line);
      if (const element money = LineControl(line, L"price_all"))
        money.set_value(json::value((price * CellDecimal(line, L"GoodsCount", L"0")).ToWString(4)));
    } catch (const std::exception& e) {
      Tell(hwnd(), db::ErrorMessageW(e));
    }
  }
  UpdateTotals();
  Tell(hwnd(), L"引用计数单完成");
}

// ---- Spreadsheet ----

void CStockInWindow::OnImport() {
  if (warehouse_ < 1) {
    Tell(hwnd(), L"请选择入库的仓库");
    return;
  }
  if (snMode_) {
    Tell(hwnd(), L"SN码入库不支持导入货品");
    return;
  }
  // The question is asked only when there are lines to lose. After that the list and the order
  // reference are dropped, before the import itself starts.
  if (!Lines().empty() && !Ask(hwnd(), L"该操作将会清除列表中已有的数据,是否继续?")) return;
  ClearListElement(specList_, true);
  purchaseOrder_ = 0;
  ListImport::LineImportMember member;
  // Each pair ties a field name to a column heading of the spreadsheet; the field names are the
  // keys ImportRow looks up.
  member.headings =
      L"(SpecBarcode,商家编码)(GoodsNO,货品编号)(GoodsName,货品名称)(SpecCode,规格码)(SpecName,规格名称)"
      L"(Barcode,条码)(GoodsCount,数量)(PositionsName,入库货位)(Price,价格)(Remark,备注)";
  member.required = L"SpecBarcode,GoodsCount";
  // Four columns split by ***: code, goods name, spec name, reason. The refusal texts of ImportRow
  // follow the same layout and have to change along with it.
  member.header = L"商家编码***货品名称***规格***错误原因";
  member.appendRow = [this](const ListImport::ImportRow& row) { return ImportRow(row); };
  const bool whole = ListImport::RunLineImport(hwnd(), member);
  // Accepted rows are lines even when others were refused: the totals follow them.
  UpdateTotals();
  if (whole) Tell(hwnd(), L"导入成功");
}

// Turns one spreadsheet row into a line. An empty result means accepted, otherwise it is the
// refusal in the layout of the header. The code, count and price are checked before the template
// is cloned, so a row refused for them leaves no line behind.
std::wstring CStockInWindow::ImportRow(const std::map<std::wstring, std::wstring>& row) {
  const std::wstring code = RowCell(row, L"SpecBarcode"), count = RowCell(row, L"GoodsCount");
  const std::wstring priceText = RowCell(row, L"Price"), positionName = RowCell(row, L"PositionsName");
  soci::session& s = *CreateDbConnection();
  // A negative warehouse id stands for no fixed position: in warehouse 7 the line carries -7. An
  // empty or unknown position name keeps this value and does not refuse the row.
  int positionsId = -warehouse_;
  {
    int found = 0;
    soci::indicator ind = soci::i_null;
    std::wstring name = positionName;
    int warehouse = warehouse_;
    // Position names are matched through their shelf within the chosen warehouse, so the same name
    // in another warehouse is not picked up.
    RunSql(s,
           "SELECT PositionsID From g_cfg_positionslist pl LEFT JOIN g_cfg_shelflist sl USING(ShelfID) WHERE "
           "pl.PositionsName = :PositionsName And sl.WarehouseID = :WarehouseID"),
        soci::into(found, ind), soci::use(name), soci::use(warehouse);
    if (s.got_data() && ind == soci::i_ok) positionsId = found;
  }
  soci::row r;
  std::wstring value = code;
  RunSql(s,
         "select gs.SpecID, g.GoodsNO, g.GoodsName, gs.SpecCode, gs.SpecName, gs.Barcode from g_goods_goodsspec gs left "
         "join g_goods_goodslist g on gs.GoodsID=g.GoodsID where gs.SpecBarcode = :SpecBarcode"),
      soci::into(r), soci::use(value);
  // Goods and spec names are unknown at this point; the two blanks hold their places so that the
  // reason still lands in the fourth column.
  if (!s.got_data() || r.size() < 6) return code + L"*** *** ***未找到该商家编码对应的单品";
  const std::wstring goodsName = Text(r, 2), specName = Text(r, 4);
  if (!BasicTools::IsDecimalText(count, false) || ListImport::IsNoNumber(count))
    return code + L"***" + goodsName + L"***" + specName + L"***" + count + L"--入库数量不合法";
  // An empty price is allowed and counts as 0 in the money below; only text that is present has to
  // be a number.
  if (!priceText.empty() && (!BasicTools::IsDecimalText(priceText, false) || ListImport::IsNoNumber(priceText)))
    return code + L"***" + goodsName + L"***" + specName + L"***" + priceText + L"--价格不合法";
  const int specId = static_cast<int>(db::CellInt(r, 0));
  const element templ = FindCtrl(this, "table.spec_field > tr");
  if (!templ || !specList_) return code + L"***" + goodsName + L"***" + specName + L"***网络错误，请重试";
  const element line = templ.clone();
  specList_.append(line);
  const element select = LineControl(line, L"sel_pos");
  if (const element popup = select ? select.find_first(L"popup") : element()) {
    // Offers the positions the statement returns for this SKU and warehouse: cell 0 becomes the
    // option's value, cell 1 its caption.
    ForEachRow(
        "stock_positions__get_positionselect_spec", s,
        [&](const soci::row& p) {
          element option = element::create(*popup.document(), L"option", Text(p, 1));
          option.set_attribute(L"value", Text(p, 0));
          popup.append(option);
          return true;
        },
        {warehouse_, specId});
  }
  // The first argument holds the state bits to set, so the caption becomes read-only and a
  // position is picked rather than typed.
  if (const element caption = select ? select.find_first(L":root > caption") : element())
    caption.set_state(htmlayout::STATE_READONLY, 0);
  // The sign decides the caption: -7 shows 暂存, a found position shows the name from the sheet.
  const std::wstring shownPosition = positionsId < 0 ? std::wstring(L"暂存") : positionName;
  // LineOf and ReceiveAgainstOrder identify a line by this attribute, so it has to be the SpecID.
  line.set_attribute(L"rec_id", std::to_wstring(specId));
  line.set_attribute(L"data-bFit", L"0");
  line.set_attribute(L"data-GoodsID", L"0");
  SetCell(line, L"SpecBarcode", code);
  SetCell(line, L"GoodsNO", Text(r, 1));
  SetCell(line, L"GoodsName", goodsName);
  SetCell(line, L"SpecCode", Text(r, 3));
  SetCell(line, L"SpecName", specName);
  SetCell(line, L"Barcode", Text(r, 5));
  SetCell(line, L"GoodsCount", count);
  SetCell(line, L"Price", priceText);
  SetCell(line, L"PositionsName", shownPosition);
  SetCell(line, L"PositionsID", std::to_wstring(positionsId));
  SetCell(line, L"Remark", RowCell(row, L"Remark"));
  ShowPosition(select, positionsId, shownPosition);
  // Price 2.5 and count 4 give 10; without a price the money is 0 while the price cell itself
  // stays empty.
  if (const element money = LineControl(line, L"price_all"))
    money.set_value(json::value((decimal(priceText.empty() ? std::wstring(L"0") : priceText) * decimal(count)).ToWString(4)));
  return L"";
}
