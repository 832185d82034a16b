#include "settings/data_cleaner/data_cleaner_window.h"

#include <soci/soci.h>

#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "platform/win/dialogs.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/system_log.h"

using htmlayout::dom::element;

namespace {

struct CleanTable {
  const char* table;
  const wchar_t* caption;
};

// Page order is the order the tables are emptied in.
constexpr CleanTable kCleanTables[] = {
    {"g_trade_tradelist", L"订单"},           {"g_trade_goodslist", L"订单明细"},
    {"g_customer_customerlist", L"客户"},     {"g_api_tradelist", L"原始单"},
    {"g_api_tradegoods", L"原始单明细"},      {"g_goods_goodslist", L"货品档案"},
    {"g_goods_goodsclass", L"货品分类"},      {"g_goods_goodsspec", L"货品规格"},
    {"g_api_goodslist", L"原始货品"},         {"g_api_goodsspec", L"原始货品规格"},
    {"g_stock_spec", L"库存表"},              {"g_stock_pd", L"盘点单"},
    {"g_stock_pddetail", L"盘点单明细"},      {"g_stock_stockin", L"入库单"},
    {"g_stock_stockindetail", L"入库单明细"}, {"g_stock_stockout", L"出库单"},
    {"g_stock_stockoutdetail", L"出库单明细"}, {"g_purchase_order", L"采购单"},
    {"g_purchase_orderdetail", L"采购单明细"}, {"g_purchase_return", L"采购退货"},
    {"g_purchase_returndetail", L"采购退货明细"},
};

constexpr wchar_t kCleanModule[] = L"数据清理";

void ShowUnowned(const std::wstring& text, const wchar_t* caption) {
  win::MessageBoxW(nullptr, text.c_str(), caption, win::MB_OK);
}

bool Ticked(const json::value& v) {
  if (v.is_bool()) return v.get(false);
  if (v.is_int()) return v.get(0) != 0;
  return false;
}

}  // namespace

const WindowClassRegistration& CDataCleanerWindow::Registration() {
  static const WindowClassRegistration r{"DataCleanerWindow", "CDataCleanerWindow", L"tools/data_cleaner.html",
                                         L"清除数据", 800, 600, 0x12000000, 0x52000000, 0};
  return r;
}

bool CDataCleanerWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_clean_single", BUTTON_CLICK, &CDataCleanerWindow::OnCleanSingle),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_clean_multi", BUTTON_CLICK, &CDataCleanerWindow::OnCleanMulti),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

std::string CDataCleanerWindow::QuotedTable(const std::string& name) {
  std::string out = "`";
  for (char c : name) {
    if (c == '`') out += '`';
    out += c;
  }
  return out + "`";
}

bool CDataCleanerWindow::Allowed() {
  if (BasicTools::GetCurrentUser().UserName == L"admin") return true;
  ShowMessage(false, L"权限不足，只有admin可执行此操作", hwnd());
  return false;
}

bool CDataCleanerWindow::Empty(const std::string& statement, const std::wstring& caption) {
  try {
    ExecuteSql(statement);
  } catch (const std::exception& e) {
    ShowUnowned(db::ErrorMessageW(e), L"ERROR");
    return false;
  }
  BasicTools::WriteSystemLog(kCleanModule, L"清空数据表:" + caption);
  return true;
}

void CDataCleanerWindow::OnCleanMulti() {
  if (!Allowed()) return;
  std::vector<const CleanTable*> chosen;
  for (const CleanTable& t : kCleanTables) {
    const element box = root().find_first(L"#chk__" + qv::Utf8ToWide(t.table));
    if (box && Ticked(box.get_value())) chosen.push_back(&t);
  }
  if (!chosen.empty()) {
    std::wstring question = L"确定清空以下数据吗？\n";
    for (const CleanTable* t : chosen) question += std::wstring(L"\n") + t->caption;
    if (!AskYesNo(L"雀洛管理系统", hwnd(), question)) return;
  }
  std::size_t done = 0;
  for (const CleanTable* t : chosen)
    if (Empty(std::string("DELETE FROM ") + t->table, std::wstring(t->caption) + L"(" + qv::Utf8ToWide(t->table) + L")"))
      ++done;
  ShowUnowned(done == chosen.size() ? L"操作成功!" : L"部分表没有删除成功!", L"INFORMATION");
}

void CDataCleanerWindow::OnCleanSingle() {
  const std::wstring typed = GetCtrlText(this, "#edit_tablename", L"");
  if (typed.empty()) return ShowMessage(false, L"请输入表名，大小写敏感！", hwnd());
  if (!Allowed()) return;
  const std::string name = qv::WideToUtf8(typed);
  // Only a base table of this database, named exactly so, is emptied.
  bool found = false;
  try {
    ForEachServerRow(
        "SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA=DATABASE() AND "
        "TABLE_TYPE='BASE TABLE' AND TABLE_NAME=:TableName",
        [&](const soci::row& r) {
          found |= db::CellText(r, 0) == name;
          return !found;
        },
        {name});
  } catch (const std::exception& e) {
    return ShowUnowned(db::ErrorMessageW(e), L"ERROR");
  }
  if (!found) return ShowUnowned(L"数据表不存在: " + typed, L"ERROR");
  if (!AskYesNo(L"雀洛管理系统", hwnd(), L"确定清空以下数据吗？\n\n" + typed)) return;
  Empty("DELETE FROM " + QuotedTable(name), typed);
}

QV_REGISTER_WINDOW(CDataCleanerWindow);
