/*
 * Opens the chat, text message, mail and detail windows for the customer or case behind a list
 * row. Nickname, QQ number and mail address come from the row's own attributes, while phone
 * numbers and the case status are read from the database at the moment of the command. A missing
 * value or a failed read ends the command with a message before any window opens.
 */
#include "orders/common/trade_contact.h"

#include <soci/soci.h>

#include <exception>

#include "app/common/dialogs.h"
#include "app/registry/window_registry.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "orders/trade_query/trade_query_window.h"
#include "platform/base/textconv.h"
#include "services/crm_utils/crm_mail.h"
#include "services/crm_utils/crm_openers.h"
#include "services/crm_utils/crm_sms.h"

using htmlayout::dom::element;

namespace TradeContact {

namespace {

int RowId(const element& row) { return row ? row.get_attribute_int(L"rec_id", 0) : 0; }

}  // namespace

// An empty id list returns early, as "IN ()" is not valid SQL. The ids are integers, so joining
// them into the text needs no quoting. Orders the table lacks have no entry in the map.
std::map<int, std::wstring> StoredPhones(OrderTable table, const std::vector<int>& ids) {
  std::map<int, std::wstring> out;
  if (ids.empty()) return out;
  const char* sql = table == OrderTable::Archive
                        ? "SELECT TradeID, Tel FROM g_trade_his_tradelist WHERE TradeID IN ($WHERE$)"
                        : "SELECT TradeID, Tel FROM g_trade_tradelist WHERE TradeID IN ($WHERE$)";
  ForEachServerRow(ReplaceWhereMarker(sql, JoinIntsA(",", ids)), [&out](const soci::row& r) {
    out[static_cast<int>(db::CellInt(r, 0))] = qv::Utf8ToWide(db::CellText(r, 1));
    return true;
  });
  return out;
}

void Wangwang(win::HWND owner, const element& row) {
  if (!row) return;
  const std::wstring nick = row.get_attribute(L"data-NickName", L"");
  if (nick.empty()) {
    ShowMessage(false, L"旺旺名为空!", owner);
    return;
  }
  CrmUtils::OpenWangwangChat(nick, nullptr);
}

void Qq(win::HWND owner, const element& row) {
  if (!row) return;
  const std::wstring qq = row.get_attribute(L"data-QQ", L"");
  if (qq.empty()) {
    ShowMessage(false, L"QQ号为空!", owner);
    return;
  }
  CrmUtils::OpenQqChat(qq, nullptr);
}

void Sms(win::HWND owner, const element& row, OrderTable table) {
  const int tradeId = RowId(row);
  if (tradeId < 1) return;
  std::wstring tel;
  try {
    // Indexing the map yields an empty number for an order that was not found, so the window then
    // opens without one.
    tel = StoredPhones(table, {tradeId})[tradeId];
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", owner);
    return;
  }
  CrmUtils::OpenSmsSendSimple(owner, tel, L"");
}

void GroupSms(win::HWND owner, const element& tradeList, OrderTable table) {
  // Takes the live state or check="1", as the batch commands do.
  const std::vector<element> rows = tradeList ? tradeList.select_all(L"tr:checked,tr[check=1]") : std::vector<element>();
  if (rows.empty()) {
    ShowMessage(false, L"请选择要发短信的用户", owner);
    return;
  }
  std::vector<int> ids;
  for (const element& row : rows) ids.push_back(RowId(row));
  std::map<int, std::wstring> phones;
  try {
    phones = StoredPhones(table, ids);
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", owner);
    return;
  }
  std::vector<json::value> notices;
  // Notices follow the list order, one per row, each with the phone looked up by its id.
  for (const element& row : rows) notices.push_back(trade_query::OrderNoticeFor(row, phones[RowId(row)]));
  CrmUtils::OpenSmsSendToTrades(owner, notices);
}

void Email(win::HWND owner, const element& row) {
  if (!row) return;
  const std::wstring mail = row.get_attribute(L"data-Email", L"");
  if (mail.empty()) {
    ShowMessage(false, L"邮箱地址为空!", owner);
    return;
  }
  CrmUtils::OpenMailSendToAddress(mail, 0, owner);
}

void ServiceCaseDetail(win::HWND owner, const element& serviceCaseList) {
  const element row = serviceCaseList ? serviceCaseList.find_first(L"tr:checked") : element();
  if (!row) return;
  const int caseId = RowId(row);
  if (caseId <= 0) {
    ShowMessage(false, L"无效的事务单号!", owner);
    return;
  }
  // Stays 0 when the case has no row, which opens the window with bView 0.
  int status = 0;
  try {
    ForEachServerRow(
        "SELECT curstatus FROM g_services_caselist WHERE caseid=:caseid",
        [&status](const soci::row& r) {
          status = static_cast<int>(db::CellInt(r, 0));
          return false;
        },
        {caseId});
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", owner);
    return;
  }
  json::value map = json::value::make_map();
  map.set_item("CaseID", json::value(caseId));
  // Status 2 or 3 gives bView 1, any other gives 0.
  map.set_item("bView", json::value(status == 2 || status == 3 ? 1 : 0));
  // The list is reloaded only when the window answers 1.
  if (RunWindowModalByName("ServicesCaseDetailWindow", owner, &map, nullptr) == 1) serviceCaseList.xcall("refresh", {});
}

void SellbackDetail(win::HWND owner, const element& rowOrCell) {
  element row = rowOrCell;
  // The caller may pass a cell; its enclosing row carries the rec_id.
  if (row && row.tag() != L"tr") row = row.find_nearest_parent(L"tr");
  int sellbackId = RowId(row);
  if (sellbackId <= 0) {
    ShowMessage(false, L"无效的退换单号!", owner);
    return;
  }
  // The window gets the address of a local variable, which holds because the modal call returns
  // before this function does.
  RunWindowModalByName("SellbackStockInDetailWindow", owner, &sellbackId, nullptr);
}

}  // namespace TradeContact
