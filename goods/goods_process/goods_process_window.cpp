// The run dialog. Quantities and stock are decimals throughout: a template line of 1.5
// per run previews as 1.5 per run, not as 1.
#include "goods/goods_process/goods_process_window.h"

#include <exception>
#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "widgets/pickers/picker_common.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/goods_count.h"
#include "services/goods_utils/goods_process.h"

using htmlayout::dom::element;

namespace {

// Turns text into a number that can always be calculated with: text that is no decimal, such as an
// empty attribute or cell, and values that are not finite all become 0. The test comes before the
// constructor, so bad text never reaches it.
decimal DecimalOf(const std::wstring& text) {
  if (!decimal::IsDecimal(text)) return decimal();
  const decimal d(text);
  return d.IsFinite() ? d : decimal();
}

// The quantity of this line for one run, as LoadLines stored it on the row.
decimal RowNumber(const element& row) { return DecimalOf(row.get_attribute(L"data-Number", L"")); }
// The exact figures stay on the row: the cells show them as the account counts goods
// (whole numbers while sys_IntGoodsCount is on), which would hide a shortfall of 0.5.
decimal RowFigure(const element& row, const wchar_t* name) { return DecimalOf(row.get_attribute(name, L"")); }
// Writes a figure twice: to the row attribute with four decimals, which Recompute and OnStart read
// back, and to the visible cell. Calculating from the cell's text instead would bring its rounding
// into the stock check.
void SetFigure(const element& row, const wchar_t* name, const char* field, const decimal& value) {
  row.set_attribute(name, value.ToWString(4, true));
  BasicTools::SetGoodsCountValue(std::string("[field=") + field + "]", value, row);
}

}  // namespace

const WindowClassRegistration& CGoodsProcessWindow::Registration() {
  static const WindowClassRegistration r{"GoodsProcessWindow", "CGoodsProcessWindow",
                                         L"goods_mgr/goods_process/goods_process.html", L"加工新货品", 800, 600,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

// The table handles are let go here, before the base class destructor runs.
CGoodsProcessWindow::~CGoodsProcessWindow() {
  products_ = element();
  materials_ = element();
}

void CGoodsProcessWindow::OnCreate(void* param) {
  products_ = FindCtrl(this, "#tab_goods_products");
  materials_ = FindCtrl(this, "#tab_goods_material");
  // The id is copied at once, so the opener's int is not needed afterwards; without a parameter it
  // is 0.
  processId_ = param ? *static_cast<const int*>(param) : 0;
  try {
    ForEachServerRow(
        "select OtherFee,ProcessName from g_goods_process where ProcessID=:ProcessID",
        [&](const soci::row& r) {
          // Passing through DecimalOf shows an empty or unreadable fee as zero. The callback
          // returns false because one row is enough.
          SetCtrlText(this, "#edt_other_fee", DecimalOf(qv::Utf8ToWide(db::CellText(r, 0))).ToWString(4));
          return false;
        },
        {processId_});
  } catch (const std::exception& e) {
    // Leaves before LoadLines, so after a failed read both tables stay empty.
    return ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
  LoadLines();
}

bool CGoodsProcessWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CGoodsProcessWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_material_warehouse", SELECT_SELECTION_CHANGED, &W::OnMaterialWarehouse),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_products_warehouse", SELECT_SELECTION_CHANGED, &W::OnProductsWarehouse),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#edt_process_number", EDIT_VALUE_CHANGED, &W::OnRunCount),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnStart),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_maximize", BUTTON_CLICK, &W::OnMaximize),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CGoodsProcessWindow::LoadLines() {
  // The template row is cloned for each line. If it or one of the tables is missing from the page,
  // nothing is loaded.
  const element templ = FindCtrl(this, ".info > tr");
  if (!templ || !products_ || !materials_) return;
  try {
    ForEachServerRow(
        "goods_mgr__goodsdetail",
        [&](const soci::row& r) {
          // One statement delivers both kinds of line; column 7 decides which table a row goes to.
          const bool product = db::CellInt(r, 7) != 0;
          element row = templ.clone();
          (product ? products_ : materials_).append(row);
          SetElemTextUtf8(row, "[field=SpecBarcode]", db::CellText(r, 4));
          SetElemTextUtf8(row, "[field=GoodsNO]", db::CellText(r, 3));
          SetElemTextUtf8(row, "[field=GoodsName]", db::CellText(r, 2));
          SetElemTextUtf8(row, "[field=SpecCode]", db::CellText(r, 5));
          SetElemTextUtf8(row, "[field=SpecName]", db::CellText(r, 6));
          // Kept as the text the database gave, so 1.5 stays 1.5 until RowNumber parses it.
          row.set_attribute(L"data-Number", qv::Utf8ToWide(db::CellText(r, 0)));
          row.set_attribute(L"data-SpecID", std::to_wstring(db::CellInt(r, 1)));
          if (product) row.set_attribute(L"data-SpecPriceDetail", qv::Utf8ToWide(db::CellText(r, 8)));
          return true;
        },
        {processId_});
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
  // The stock is read only after the rows exist, because LoadStock takes the spec ids from them.
  LoadStock(products_, true);
  LoadStock(materials_, false);
}

// Runs one stock query for each row of the table, writes the result to the row, then refreshes the
// preview. The flag must match the table, as it picks the warehouse select to read.
void CGoodsProcessWindow::LoadStock(const element& table, bool product) {
  if (!table) return;
  const int warehouse = GetCtrlInt(this, product ? "#sel_products_warehouse" : "#sel_material_warehouse", 0);
  try {
    for (const element& row : goods_pick::DataRows(table)) {
      // Declared inside the loop so that each row starts from 0: a spec without a stock record in
      // this warehouse shows 0, not the figure of the row before.
      decimal stock;
      ForEachServerRow(
          "goods_mgr__goodsstock",
          [&](const soci::row& r) {
            stock = DecimalOf(qv::Utf8ToWide(db::CellText(r, 0)));
            return false;
          },
          {row.get_attribute_int(L"data-SpecID", 0), warehouse});
      SetFigure(row, L"data-Stock", "Stock", stock);
    }
  } catch (const std::exception&) {
    ShowMessage(false, L"数据库操作错误", hwnd());
  }
  Recompute();
}

// Works out the stock after the runs for both tables from the figures kept on the rows, without
// asking the database. With a stock of 10, 1.5 per run and 4 runs, a product line goes to 16 and a
// material line to 4. It relies on LoadStock having set data-Stock; a row without it counts from
// 0.
void CGoodsProcessWindow::Recompute() {
  const decimal n(GetCtrlInt(this, "#edt_process_number", 0));
  // Products are added and materials taken away; the sign is the only difference between the two
  // tables.
  for (const auto& [table, sign] : {std::pair{products_, 1}, std::pair{materials_, -1}}) {
    if (!table) continue;
    for (const element& row : goods_pick::DataRows(table))
      SetFigure(row, L"data-StockNew", "StockNew", RowFigure(row, L"data-Stock") + RowNumber(row) * n * sign);
  }
}

// A change of warehouse concerns one table only, so just that side's stock is read again.
void CGoodsProcessWindow::OnMaterialWarehouse() { LoadStock(materials_, false); }
void CGoodsProcessWindow::OnProductsWarehouse() { LoadStock(products_, true); }
void CGoodsProcessWindow::OnRunCount() { Recompute(); }

void CGoodsProcessWindow::OnMaximize() {
  const int warehouse = GetCtrlInt(this, "#sel_material_warehouse", 0);
  const int current = GetCtrlInt(this, "#edt_process_number", 0);
  // Stays 0 when the statement returns no row.
  int num = 0;
  try {
    ForEachServerRow(
        "goods_mgr__processmaximize",
        [&](const soci::row& r) {
          num = static_cast<int>(db::CellInt(r, 0));
          return false;
        },
        {warehouse, processId_});
  } catch (const std::exception&) {
    return ShowMessage(false, L"操作失败！", hwnd());
  }
  if (num == current) return;
  // A negative answer is shown as 0 runs, a count that OnStart then refuses.
  SetCtrlInt(this, "#edt_process_number", num < 0 ? 0 : num);
  Recompute();
}

// Checks from cheap to costly: run count, fee account, previewed material stock, then one query
// per product for blocked goods. Only after these, and the user's consent if a product is blocked,
// is the run booked. Each refusal returns with the dialog open, so the input can be corrected.
void CGoodsProcessWindow::OnStart() {
  const int n = GetCtrlInt(this, "#edt_process_number", 0);
  if (n <= 0) {
    ShowMessage(false, L"加工次数不能为0", hwnd());
    SetCtrlState(this, "#edt_process_number", htmlayout::STATE_FOCUS, 0);
    return;
  }
  const std::wstring feeText = GetCtrlText(this, "#edt_other_fee", L"0.0000");
  // A fee that can't be read counts as 0, and with no fee no account is asked for.
  const decimal fee = DecimalOf(feeText);
  const int account = GetCtrlInt(this, "#sel_account", 0);
  if (!fee.IsZero() && account == 0) return ShowMessage(false, L"请选择支出账户!", hwnd());
  for (const element& row : goods_pick::DataRows(materials_)) {
    // Uses the exact attribute, not the rounded cell: a stock of 4, 1.5 per run and 3 runs give
    // -0.5 and are refused, while exactly 0 passes. The figure dates from the last LoadStock, so
    // it may be older than the stock in the database.
    if (RowFigure(row, L"data-StockNew") < decimal()) {
      ShowMessage(false, L"原料库存不足", hwnd());
      SetCtrlState(this, "#edt_process_number", htmlayout::STATE_FOCUS, 0);
      return;
    }
  }
  std::wstring blocked;
  for (const element& row : goods_pick::DataRows(products_)) {
    try {
      // Counts the spec only if neither it nor its goods is blocked. Because g.bBlockUp is tested
      // in the WHERE clause, a spec whose goods record is missing also gives 0, despite the left
      // join.
      long long usable = 0;
      ForEachServerRow(
          "select count(*) from g_goods_goodsspec gs  left join g_goods_goodslist g on g.GoodsID=gs.GoodsID  "
          "where gs.SpecID=:SpecID and g.bBlockUp=0 and gs.bBlockUp=0 ",
          [&](const soci::row& r) {
            usable = db::CellInt(r, 0);
            return false;
          },
          {row.get_attribute_int(L"data-SpecID", 0)});
      if (usable == 0) {
        // The codes are gathered with commas, as in "A1,A2", so the user gets one question for all
        // blocked products.
        if (!blocked.empty()) blocked += L",";
        blocked += GetElemText(row, "[field=SpecBarcode]", L"");
      }
    } catch (const std::exception& e) {
      ShowMessage(false, db::ErrorMessageW(e), hwnd());
    }
  }
  // Blocked products are a warning, not a bar: the run goes on if the user agrees.
  if (!blocked.empty() && !goods_pick::Ask(hwnd(), L"商家编码为:" + blocked + L"的成品已停用，是否继续加工?")) return;

  goods_process::ProcessRunArgs args;
  args.runs = GetCtrlInt(this, "#edt_process_number", 0);
  args.productsWarehouseId = GetCtrlInt(this, "#sel_products_warehouse", 0);
  args.materialWarehouseId = GetCtrlInt(this, "#sel_material_warehouse", 0);
  args.remark = GetCtrlText(this, "#edt_remark", L"");
  args.accountId = account;
  args.operatorId = BasicTools::GetCurrentUserId();
  args.processId = processId_;
  args.otherFee = fee;
  try {
    // A refusal comes back as a result with a message, a database failure as an exception; both
    // are shown and end here, without the success message or the reload.
    const goods_process::ProcessRunResult r = goods_process::RunGoodsProcessAtomically(*CreateDbConnection(), args);
    if (!r.ok()) return ShowMessage(false, r.message, hwnd());
  } catch (const std::exception& e) {
    return ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
  ShowMessage(false, L"操作成功", hwnd());
  // The dialog stays open: the next check and preview start from the stock as it is now.
  LoadStock(products_, true);
  LoadStock(materials_, false);
}

QV_REGISTER_WINDOW(CGoodsProcessWindow);
