// The split by saved scheme: the common goods of the chosen orders, a scheme loaded
// into the split counts, and the split by SP_TRADE_SPLIT on the same session.
#include "orders/trade_common_goods/trade_common_goods_window.h"

#include <exception>
#include <set>
#include <string>

#include "app/binding/record_binding.h"
#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/framework/cool_window.h"
#include "app/registry/window_registry.h"
#include "orders/common/trade_split_batch.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;

namespace {

// Takes the value of an input in the cell, or else the cell's own text, so typed and displayed
// numbers are read alike. A missing cell, an empty one or one without leading digits counts 0,
// which OnSplit treats as nothing to split.
int CommonRowInt(const element& row, const wchar_t* field) {
  const element cell = row.find_first(std::wstring(L"[field=") + field + L"]");
  if (!cell) return 0;
  std::wstring text = ::Trim(ElementValueText(cell, L""));
  if (text.empty()) text = ::Trim(cell.text());
  // The common count comes as a stored quantity ("6.0000"): its whole part counts.
  return static_cast<int>(std::wcstol(text.c_str(), nullptr, 10));
}

}  // namespace

QV_REGISTER_WINDOW(CTradeCommonGoodsWindow);

const WindowClassRegistration& CTradeCommonGoodsWindow::Registration() {
  static const WindowClassRegistration r{"TradeCommonGoodsWindow", "CTradeCommonGoodsWindow",
                                         L"trade/trade_check/trade_common_goods.html", L"自定义拆分", 800, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

CTradeCommonGoodsWindow::~CTradeCommonGoodsWindow() = default;

void CTradeCommonGoodsWindow::Say(const std::wstring& text) { ShowMessage(false, text, hwnd()); }

void CTradeCommonGoodsWindow::OnCreate(void* param) {
  // Without the order ids there is nothing to work on: the window closes with 2 before any member
  // is set.
  if (!param) {
    Say(L"无效的传入参数!");
    htmlayout::CCoolWindow::CloseWithResult(this, 2);
    return;
  }
  list_ = FindCtrl(this, "#tb_list");
  // Only the pointer is kept, so the caller's vector must outlive the window; OnSplit reads it
  // again when the user saves.
  tradeIds_ = static_cast<const std::vector<int>*>(param);
  SetCtrlText(this, "#sp_tradecount", std::to_wstring(tradeIds_->size()));
  SetCtrlInt(this, "#sel_splitinfo", 0);  // "加载策略", whatever the list bound first
  LoadCommonGoods();
}

bool CTradeCommonGoodsWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CTradeCommonGoodsWindow;
  // The empty entry ends the map. Events that match no entry go on to the base class.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSplit),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_splitinfo", BUTTON_CLICK, &W::OnEditSchemes),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_splitinfo", SELECT_SELECTION_CHANGED, &W::OnLoadScheme),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// Clones the page's template row for each record of temp_trades_common_goods. A temporary table
// belongs to one database session, so this must run on the session that filled it. The left joins
// keep a SKU whose goods record is missing, with empty columns.
void CTradeCommonGoodsWindow::LoadCommonGoods() {
  try {
    const element templ = root().find_first(L"table.temp>tr");
    ForEachServerRow(
        "SELECT tp.SpecID, tp.GoodsCount, gs.SpecBarCode, gs.SpecCode, gg.GoodsNO, gs.SpecName, gg.GoodsName, "
        "gs.BarCode  FROM temp_trades_common_goods tp LEFT JOIN g_goods_goodsspec gs ON gs.SpecID=tp.SpecID LEFT "
        "JOIN g_goods_goodslist gg ON gg.GoodsID=gs.GoodsID ",
        [&](const soci::row& r) {
          if (!templ || !list_) {
            Say(L"加载货品信息失败!");
            // Stops at the first record, so the message appears once and not for each SKU.
            return false;
          }
          element row = templ.clone();
          list_.append(row);
          // The SpecID on the row is its key: OnLoadScheme finds rows by it, and OnSplit collects
          // the rows that carry it and sends its value.
          row.set_attribute(L"rec_id", qv::Utf8ToWide(db::CellText(r, 0)));
          std::vector<std::string> fields;
          std::set<std::string> dataColumns;
          BindRowFields(fields, "", r, row, dataColumns);
          return true;
        });
  } catch (const std::exception&) {
    // The list stays as far as it came.
  }
}

void CTradeCommonGoodsWindow::OnEditSchemes() {
  // The editor's result is not looked at: schemes may have been added, renamed or deleted, so the
  // select is bound again in any case.
  RunWindowModalByName("TradeCommonGoodsNewWindow", hwnd(), nullptr, nullptr);
  if (element schemes = FindCtrl(this, "#sel_splitinfo")) schemes.xcall("bind_select", {json::value("trade_check_splitname")});
}

void CTradeCommonGoodsWindow::OnLoadScheme() {
  const int splitId = GetCtrlInt(this, "#sel_splitinfo", 0);
  // 0 is the prompt entry and no scheme. The reset at the end of a load selects it too, and must
  // not start another load or wipe the counts just filled in.
  if (splitId == 0) return;
  try {
    int repeat = 0;
    ForEachServerRow("SELECT SplitCount FROM g_cfg_tradegoodssplit WHERE SplitID=:SplitID ",
                     [&](const soci::row& r) {
                       repeat = static_cast<int>(std::strtol(db::CellText(r, 0).c_str(), nullptr, 10));
                       return false;
                     },
                     {splitId});
    // A scheme stored without a repeat count leaves the number in the window as it is.
    if (repeat != 0) SetCtrlInt(this, "#td_repeat_count", repeat);
    // Counts go back to 0 before the scheme is applied; otherwise SKUs that the new scheme lacks
    // would keep amounts from an earlier one and be split with it.
    if (list_)
      for (const element& row : list_.select_all(L"tr[rec_id]")) SetElemText(row, "[field=SplitCount]", L"0");
    bool complete = true;
    ForEachServerRow("SELECT SpecID,Num FROM g_cfg_tradegoodssplitdetail WHERE SplitID=:SplitID ",
                     [&](const soci::row& r) {
                       const int spec = db::CellInt(r, 0);
                       const element row =
                           list_ ? list_.find_first(L"tr[rec_id=" + std::to_wstring(spec) + L"]") : element();
                       // A scheme SKU that the chosen orders do not share has no row here. It is
                       // passed over and the rest still load, but the closing message asks the
                       // user to check before splitting.
                       if (!row) {
                         complete = false;
                         return true;
                       }
                       SetElemText(row, "[field=SplitCount]",
                                   std::to_wstring(std::strtol(db::CellText(r, 1).c_str(), nullptr, 10)));
                       return true;
                     },
                     {splitId});
    Say(complete ? L"加载完成！"
                 : L"加载完成，公共货品不包含部分拆分策略货品，未全部加载数量！\n进行拆分前请进行确认！");
    // The select only triggers a load and holds no lasting choice, as the user may change the
    // counts afterwards.
    SetCtrlInt(this, "#sel_splitinfo", 0);
  } catch (const std::exception&) {
    Say(L"加载失败");
  }
}

void CTradeCommonGoodsWindow::OnSplit() {
  const std::vector<element> rows = list_ ? list_.select_all(L"tr[rec_id]") : std::vector<element>();
  if (rows.empty()) {
    Say(L"界面数据为空!");
    return;
  }
  const std::wstring repeatText = ::Trim(GetCtrlText(this, "#td_repeat_count", L""));
  // An empty field means one repetition. Text without leading digits reads as 0 and is refused
  // below, as is a negative number.
  const int repeat = repeatText.empty() ? 1 : static_cast<int>(std::wcstol(repeatText.c_str(), nullptr, 10));
  if (repeat <= 0) {
    Say(L"输入的拆分次数无效!");
    return;
  }
  // Both numbers of each pair are integers read here; no page text reaches the SQL.
  std::string values;
  long long requested = 0;
  for (const element& row : rows) {
    const int spec = row.get_attribute_int(L"rec_id", 0);
    const int common = CommonRowInt(row, L"GoodsCount");
    const int split = CommonRowInt(row, L"SplitCount");
    // Rows left at 0 take no part, so the list sent holds only SKUs with pieces to split off.
    if (split <= 0) continue;
    const wchar_t* refusal = nullptr;
    // The pieces of all repetitions together must fit into the common count. With 6 in common and
    // 2 per split, 3 repetitions need 6 and pass, while 4 need 8 and are refused. The product is
    // taken as long long, since two large ints could overflow.
    if (split > common)
      refusal = L"数据校验失败!";
    else if (static_cast<long long>(split) * repeat > common)
      refusal = L"在指定的拆分次数下,该货品拆分量大于公共货品数量!";
    if (refusal) {
      // Marks the row in question, so the user sees which SKU the message is about.
      row.set_state(htmlayout::STATE_CHECKED, 0);
      Say(refusal);
      return;
    }
    if (!values.empty()) values += ",";
    // Builds the VALUES list, for example "(12,2),(15,1)" for two pieces of SKU 12 and one of SKU
    // 15.
    values += "(" + std::to_string(spec) + "," + std::to_string(split) + ")";
    requested += split;
  }
  // Stops here when no row has pieces, because an INSERT with an empty VALUES list would be a
  // syntax error.
  if (requested == 0) {
    Say(L"请填写要拆分的货品数量!");
    return;
  }
  try {
    // The table lives as long as the session, so a second split finds it already there with the
    // previous pieces. Hence the IF NOT EXISTS and the DELETE before the new rows go in.
    ExecuteSql(
        "CREATE TEMPORARY TABLE IF NOT EXISTS temp_trade_split_goodslist(SpecID INT(11) NOT NULL DEFAULT 0, SellCount "
        "INT(11) NOT NULL DEFAULT 0, PRIMARY KEY(SpecID))");
    ExecuteSql("DELETE FROM temp_trade_split_goodslist");
    ExecuteSql("insert ignore into temp_trade_split_goodslist(SpecID, SellCount)VALUES" + values);
  } catch (const std::exception& e) {
    return ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
  // The call carries the orders and the repeat count but no SKUs: those are only in the temporary
  // table, which must therefore be filled first and on the same session.
  const int result = trade_split::RunBatchSplit(
      hwnd(), L"订单自定义拆分错误列表", "CALL SP_TRADE_SPLIT(@trade_split_passcount, :TradeIDStr, :TradeCount, :RepeatCount)",
      {JoinIntsA(",", *tradeIds_), static_cast<long long>(tradeIds_->size()), repeat}, tradeIds_->size());
  // With result 0 the window stays open and keeps the entered counts.
  if (result != 0) htmlayout::CCoolWindow::CloseWithResult(this, result);
}
