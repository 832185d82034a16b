/*
 * Edits one split scheme at a time: a head with name and repeat count, and a list of SKU rows with
 * quantities. The scheme select decides the mode, as 0 means a new scheme and any other value is
 * the id of the one being changed or deleted. Changes to the list stay on the page until a save
 * writes head and rows in one transaction. When the connection breaks around a commit, save and
 * delete read the database again to learn whether the change arrived, and only then report to the
 * user.
 */
#include "orders/trade_common_goods_new/trade_common_goods_new_window.h"

#include <algorithm>
#include <exception>
#include <set>
#include <string>
#include <vector>

#include "app/binding/record_binding.h"
#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/stored_check.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/lookups.h"
#include "services/goods_utils/pickers.h"

using htmlayout::dom::element;

namespace {

// Collects the direct rows of the list without its header. A missing list gives no rows, which
// OnSave answers like an empty scheme.
std::vector<element> SchemeRows(const element& list) {
  std::vector<element> rows;
  if (!list) return rows;
  for (const element& row : list.select_all(L":root > tr:not(.header)")) rows.push_back(row);
  return rows;
}

// A quantity as typed; empty or no number counts 0.
int SchemeRowNum(const element& row) {
  // Reads the typed value and not the cell's text; a row without the cell counts 0 as well.
  const element cell = row.find_first(L"[field=Num]");
  const std::wstring text = cell ? ::Trim(ElementValueText(cell, L"")) : std::wstring();
  return static_cast<int>(std::wcstol(text.c_str(), nullptr, 10));
}

// After a lost reply: the id of the scheme stored as sent (head and rows), or 0. A new
// scheme (`edited` 0) is looked up by its name.
int StoredScheme(const std::wstring& name, int count, std::vector<std::pair<int, int>> lines, int edited) {
  // Stays 0 when no head matches, and the caller takes 0 as "not stored".
  int id = 0;
  long long storedCount = 0;
  ForEachServerRow(edited == 0 ? "SELECT SplitID,SplitCount FROM g_cfg_tradegoodssplit WHERE SplitName=:SplitName"
                               : "SELECT SplitID,SplitCount FROM g_cfg_tradegoodssplit WHERE SplitName=:SplitName AND "
                                 "SplitID=:SplitID",
                   [&](const soci::row& r) {
                     id = static_cast<int>(db::CellInt(r, 0));
                     storedCount = db::CellInt(r, 1);
                     return false;
                   },
                   edited == 0 ? db::SqlValues{name} : db::SqlValues{name, edited});
  // A head with another repeat count is not what was sent, so its rows need not be read.
  if (id == 0 || storedCount != count) return 0;
  std::vector<std::pair<int, int>> stored;
  ForEachServerRow("SELECT SpecID,Num FROM g_cfg_tradegoodssplitdetail WHERE SplitID=:SplitID",
                   [&](const soci::row& r) {
                     stored.emplace_back(static_cast<int>(db::CellInt(r, 0)), static_cast<int>(db::CellInt(r, 1)));
                     return true;
                   },
                   {id});
  // The query sets no order and the page has its own, so both lists are sorted before they are
  // compared: (7,2),(3,1) and (3,1),(7,2) are the same scheme. The comparison takes in the number
  // of rows too. The lines came by value, so the caller's list keeps its order.
  std::sort(stored.begin(), stored.end());
  std::sort(lines.begin(), lines.end());
  return stored == lines ? id : 0;
}

}  // namespace

QV_REGISTER_WINDOW(CTradeCommonGoodsNewWindow);

const WindowClassRegistration& CTradeCommonGoodsNewWindow::Registration() {
  static const WindowClassRegistration r{"TradeCommonGoodsNewWindow", "CTradeCommonGoodsNewWindow",
                                         L"trade/trade_check/trade_common_goods_new.html", L"编辑拆分策略", 800, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

CTradeCommonGoodsNewWindow::~CTradeCommonGoodsNewWindow() = default;

void CTradeCommonGoodsNewWindow::Say(const std::wstring& text) { ShowMessage(false, text, hwnd()); }

void CTradeCommonGoodsNewWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#tb_list");
  SetCtrlInt(this, "#sel_splitinfo", 0);  // starts on "新建", whatever the list bound first
}

bool CTradeCommonGoodsNewWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CTradeCommonGoodsNewWindow;
  // The empty entry ends the map; what matches nothing here is left to the base class.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_splitinfo", SELECT_SELECTION_CHANGED, &W::OnLoad),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_spec", BUTTON_CLICK, &W::OnAddSpecs),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_del_spec", BUTTON_CLICK, &W::OnDeleteSpecs),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_del_splitinfo", BUTTON_CLICK, &W::OnDelete),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// Empties the form for a new scheme. The select is not touched, so OnLoad can call this while
// handling a change of it.
void CTradeCommonGoodsNewWindow::ClearScheme() {
  SetCtrlText(this, "#edt_name", L"");
  SetCtrlText(this, "#edt_repeat_count", L"");
  if (list_) ClearListElement(list_, true);
}

void CTradeCommonGoodsNewWindow::OnLoad() {
  const int splitId = GetCtrlInt(this, "#sel_splitinfo", 0);
  // The entry for a new scheme has nothing stored to read.
  if (splitId == 0) return ClearScheme();
  try {
    ForEachServerRow("SELECT SplitName,SplitCount FROM g_cfg_tradegoodssplit WHERE SplitID=:SplitID",
                     [&](const soci::row& r) {
                       SetCtrlTextUtf8(this, "#edt_name", db::CellText(r, 0));
                       SetCtrlInt(this, "#edt_repeat_count",
                                  static_cast<int>(std::strtol(db::CellText(r, 1).c_str(), nullptr, 10)));
                       return false;
                     },
                     {splitId});
    // Rows of the scheme shown before must go first, or the next save would write them into this
    // one.
    if (list_) ClearListElement(list_, true);
    // The first argument is the name of a stored statement here, where other calls pass the SQL
    // text itself.
    ForEachServerRow("trade_check_splitinfo", [&](const soci::row& r) { return AppendSchemeRow(r), true; },
                     {splitId});
  } catch (const std::exception&) {
    Say(L"数据加载异常");
  }
}

// One SKU row from a row of trade_check_splitinfo's shape (SpecID first).
void CTradeCommonGoodsNewWindow::AppendSchemeRow(const soci::row& r) {
  // Without the template or the list the record is dropped without a message.
  const element templ = root().find_first(L".template > tr");
  if (!templ || !list_) return;
  element row = templ.clone();
  list_.append(row);
  std::vector<std::string> fields;
  std::set<std::string> dataColumns;
  CollectDataColumns("trade_check_splitinfo", dataColumns);
  // Rows are bound under this statement's name even when they come from the query in OnAddSpecs,
  // so that query has to supply matching column names, with SpecID first.
  BindRowFields(fields, "trade_check_splitinfo", r, row, dataColumns);
  // The SpecID kept on the row lets OnAddSpecs find a SKU already listed, and is what OnSave
  // stores.
  row.set_attribute(L"data-SpecID", qv::Utf8ToWide(db::CellText(r, 0)));
}

void CTradeCommonGoodsNewWindow::OnAddSpecs() {
  std::vector<int> specs;
  // Leaves the list alone when the picker was cancelled or nothing was chosen.
  if (!GoodsUtils::SelectSpecs(&specs, true, hwnd()) || specs.empty() || !list_) return;
  for (int spec : specs) {
    // A SKU has one row in the list: picking it again raises its quantity by one, from 3 to 4 for
    // example, and marks the row. A SKU not listed yet is read from the goods tables and starts
    // with the 1 that the query supplies as Num.
    if (element row = list_.find_first(L"tr[data-SpecID=\"" + std::to_wstring(spec) + L"\"]")) {
      list_.xcall("unselect_all", {});
      row.set_state(htmlayout::STATE_CHECKED, 0);
      if (element num = row.find_first(L"[field=Num]")) num.set_value(json::value(std::to_wstring(SchemeRowNum(row) + 1)));
      continue;
    }
    ForEachServerRow(
        "select gs.SpecID, gs.SpecBarCode, g.GoodsNO, g.GoodsName, gs.SpecName,1 AS Num  from g_goods_goodsspec gs "
        "LEFT JOIN g_goods_goodslist g ON g.GoodsID=gs.GoodsID where gs.SpecID=:SpecID",
        [&](const soci::row& r) { return AppendSchemeRow(r), false; },
        {spec});
  }
}

void CTradeCommonGoodsNewWindow::OnDeleteSpecs() {
  if (!list_) return;
  // Only page rows are removed. The stored ones change when OnSave replaces the whole set, so
  // closing the window without saving keeps them.
  for (element row : list_.select_all(L"tr:checked")) row.destroy();
}

void CTradeCommonGoodsNewWindow::OnSave() {
  int splitId = GetCtrlInt(this, "#sel_splitinfo", 0);
  const std::wstring name = ::Trim(GetCtrlText(this, "#edt_name", L""));
  // No number typed is stored as 0, which the split window takes as "leave the repeat count
  // alone".
  const int count = GetCtrlInt(this, "#edt_repeat_count", 0);
  if (name.empty()) return Say(L"请输入策略名称！");
  const std::vector<element> rows = SchemeRows(list_);
  if (rows.empty()) return Say(L"请添加货品！");
  // Ids and quantities are integers before they reach the multi-row insert.
  std::vector<std::pair<int, int>> lines;
  for (const element& row : rows) {
    const int num = SchemeRowNum(row);
    // Checked for the whole list before the first query, so a refusal leaves the database
    // untouched.
    if (num == 0) return Say(L"货品拆分数量不能为0！");
    lines.emplace_back(static_cast<int>(std::wcstol(row.get_attribute(L"data-SpecID", L"0").c_str(), nullptr, 10)), num);
  }
  // Tells the failures apart: before sent is set only the name check has run, so an error there is
  // a plain one and nothing can have been stored.
  bool sent = false, readBack = false;
  try {
    bool taken = false;
    const auto seen = [&](const soci::row&) {
      taken = true;
      return false;
    };
    // A changed scheme is left out of the search, or saving it under its own name would be refused
    // as taken.
    if (splitId == 0)
      ForEachServerRow("SELECT 1 FROM g_cfg_tradegoodssplit WHERE SplitName=:SplitName", seen, {name});
    else
      ForEachServerRow("SELECT 1 FROM g_cfg_tradegoodssplit WHERE SplitName=:SplitName AND SplitID<>:SplitID", seen,
                       {name, splitId});
    if (taken) return Say(L"该策略名称已被使用！");
    // Head and rows together: a failure leaves the scheme as it was.
    sent = true;
    CTransactionGuard guard(CreateDbConnection());
    // A changed scheme gets its new head values and loses all its rows, since the insert below
    // writes the full list again. This way rows deleted on the page need no statement of their
    // own.
    if (splitId != 0) {
      ExecuteSql("UPDATE g_cfg_tradegoodssplit SET SplitName=:SplitName,SplitCount=:SplitCount,"
                 "OperatorID=FN_CUR_USER_ID() WHERE SplitID=:SplitID",
                 {name, count, splitId});
      ExecuteSql("DELETE FROM g_cfg_tradegoodssplitdetail WHERE SplitID=:SplitID", {splitId});
    } else {
      ExecuteSql("INSERT INTO g_cfg_tradegoodssplit(SplitName,SplitCount,OperatorID) VALUES "
                 "(:SplitName,:SplitCount,FN_CUR_USER_ID());",
                 {name, count});
      // Must directly follow the insert of the head and use its connection: the id ties the rows
      // below to that head.
      splitId = BasicTools::GetLastInsertId();
    }
    // All rows go in one statement: scheme 5 with two of SKU 12 and one of SKU 15 gives
    // "(5,12,2),(5,15,1)". The list cannot be empty, as a scheme without rows was turned away
    // above.
    std::string sql = "INSERT INTO g_cfg_tradegoodssplitdetail(SplitID,SpecID,Num) VALUES ";
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (i) sql += ",";
      sql += "(" + std::to_string(splitId) + "," + std::to_string(lines[i].first) + "," +
             std::to_string(lines[i].second) + ")";
    }
    ExecuteSql(sql);
    guard.Commit();
  } catch (const std::exception& e) {
    // Any error other than a lost reply means the save failed for certain, so there is nothing to
    // look up.
    if (!sent || !db::IsLostReply(e)) return Say(L"保存发生异常");
    // The commit may have arrived: the stored scheme tells. A new one is found by its
    // name, which no other scheme had; an edited one holds what was sent (and if it
    // held that before, it is as the user wants it either way).
    const int edited = GetCtrlInt(this, "#sel_splitinfo", 0);
    const db::StoredCheck stored = db::CheckStoredAfterLoss([&] {
      // Also puts the id found into splitId, which the end of the method needs to select the
      // scheme.
      splitId = StoredScheme(name, count, lines, edited);
      return splitId != 0;
    });
    // Not stored means the user can save again; when even the check failed, the message leaves the
    // outcome open.
    if (stored != db::StoredCheck::kStored) {
      return Say(stored == db::StoredCheck::kNotStored ? L"网络中断，策略未保存，已重新连接，请重新保存"
                                                       : L"网络中断，无法确认策略是否已保存，请在连接恢复后重新打开核对");
    }
    readBack = true;
  }
  Say(readBack ? L"网络中断，已重新连接并核对：保存完成！" : L"保存完成！");
  // The select is bound again before the id is set, since the entry of a new scheme does not exist
  // in it until then.
  if (element schemes = FindCtrl(this, "#sel_splitinfo")) schemes.xcall("bind_select", {json::value("trade_check_splitname")});
  SetCtrlInt(this, "#sel_splitinfo", splitId);
}

void CTradeCommonGoodsNewWindow::OnDelete() {
  const int splitId = GetCtrlInt(this, "#sel_splitinfo", 0);
  // Nothing is stored yet for a new scheme, so there is nothing to delete or to ask.
  if (splitId == 0) return;
  if (!AskYesNo(L"雀洛管理系统", hwnd(), L"确定删除此策略?")) return;
  bool readBack = false;
  try {
    // The rows go with their head, or neither does.
    CTransactionGuard guard(CreateDbConnection());
    ExecuteSql("DELETE FROM g_cfg_tradegoodssplitdetail WHERE SplitID=:SplitID", {splitId});
    ExecuteSql("DELETE FROM g_cfg_tradegoodssplit WHERE SplitID=:SplitID", {splitId});
    guard.Commit();
  } catch (const std::exception& e) {
    if (!db::IsLostReply(e)) return Say(L"删除失败");
    // The commit may have arrived: a head that is gone tells.
    const db::StoredCheck stored = db::CheckStoredAfterLoss([&] {
      // The sense is turned round here: the check succeeds when the deletion took effect, which is
      // when the query finds no head.
      bool there = false;
      ForEachServerRow("SELECT 1 FROM g_cfg_tradegoodssplit WHERE SplitID=:SplitID",
                       [&](const soci::row&) { return there = true, false; }, {splitId});
      return !there;
    });
    if (stored != db::StoredCheck::kStored) {
      return Say(stored == db::StoredCheck::kNotStored ? L"网络中断，策略未删除，已重新连接，请重试"
                                                       : L"网络中断，无法确认策略是否已删除，请在连接恢复后重新打开核对");
    }
    readBack = true;
  }
  if (element schemes = FindCtrl(this, "#sel_splitinfo")) schemes.xcall("bind_select", {json::value("trade_check_splitname")});
  // The form still shows the deleted scheme and is emptied along with the select's new list.
  ClearScheme();
  Say(readBack ? L"网络中断，已重新连接并核对：删除成功" : L"删除成功");
}
