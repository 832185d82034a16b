// The stock-in review list: the frame's list of received returns with its own searches,
// the review and the rejection back to receipt.
#include "aftersales/sellback_stockin_chk/sellback_stockin_chk_window.h"

#include <exception>

#include "aftersales/common/sellback_worklist.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/goods_count.h"
#include "services/basic_tools/pickers.h"
#include "services/sales_service_utils/sellback_stockin.h"
#include "services/sales_service_utils/sellback_types.h"
#include "services/trade_utils/invalid_list.h"

using htmlayout::dom::element;
namespace sbl = sellback_list;

namespace {

// Handed to the frame as the list's status and bound again by the searches whose withStatus is
// set.
constexpr int kAwaitingStockInReview = 5;

// Decides how the typed text becomes the bound value. For the input A1, kRaw binds A1, kPrefix
// binds A1%, and kWords binds whatever MakeLikePattern builds from it.
enum class Match { kRaw, kPrefix, kWords };
// One search choice: kind is the number SearchOwnKind receives and key names the statement to
// bind. A heavy search can be refused during business hours, and withStatus says that the
// statement takes the status ahead of the pattern.
struct ReviewKind {
  int kind;
  const char* key;
  Match match;
  bool heavy;
  bool withStatus;
};

// Raw kinds bind the text itself, so a LIKE without wildcards compares the whole value.
const std::vector<ReviewKind>& ReviewKindTable() {
  // Rows are found by their kind field, not by position, which is why 11 and 12 can stand before
  // 8. Each number must stay unique, as the lookup keeps the last match.
  static const std::vector<ReviewKind> kinds = {
      {0, "sellback__all_stockin_chk_tradeno", Match::kRaw, false, false},
      {1, "sellback__all_stockin_chk_origtradeno", Match::kRaw, false, false},
      {2, "sellback__all_stockin_chk_rcvpostid", Match::kWords, false, false},
      {3, "sellback__all_stockin_chk_nickname", Match::kPrefix, false, false},
      {4, "sellback__all_stockin_chk_area", Match::kWords, true, false},
      {5, "sellback__all_stockin_chk_customertel", Match::kWords, false, false},
      {6, "sellback__all_stockin_chk_backgoodsname", Match::kWords, true, false},
      {7, "sellback__all_stockin_chk_sendbackgoodsname", Match::kWords, true, false},
      {11, "sellback__all_backgoods_specbarcode", Match::kWords, true, true},
      {12, "sellback__all_sendbackgoods_specbarcode", Match::kRaw, true, true},
      {8, "sellback__all_stockin_chk_thecause", Match::kWords, false, false},
      {9, "sellback__all_stockin_chk_remark", Match::kWords, false, false},
      {13, "sellback__all_stockin_chk_batchno", Match::kRaw, false, false},
      {14, "sellback__all_stockin_chk_regoperator", Match::kRaw, false, false},
  };
  return kinds;
}

// Every kind is bound by the window; the frame's table stays empty.
const std::vector<sbl::SearchKind>& ReviewKinds() {
  // Static because ReviewKeys passes its address to the frame, so the vector has to outlive that
  // call.
  static const std::vector<sbl::SearchKind> none;
  return none;
}

CSellbackWorklistFrame::Keys ReviewKeys() {
  return {"sellback__all_stockin_chk", "sellback__all_stockin_chk_filer", "sellback__detail_tradeid",
          kAwaitingStockInReview, &ReviewKinds(), L"请选择要查看的退换单!", L"该退换单无换出货品,无法打开该明细界面!"};
}

}  // namespace

namespace sellback_stockin_chk {

// Sends all IDs in one procedure call as a comma-separated string, so 11, 12 and 13 become
// "11,12,13". Without IDs it returns an empty result and never touches the database, which a
// caller cannot tell from a full success; OnApprove therefore stops earlier when nothing is
// selected.
TradeErrorRows ApproveStockIns(const std::vector<int>& ids) {
  TradeErrorRows refused;
  if (ids.empty()) return refused;
  std::string list;
  for (int id : ids) list += (list.empty() ? "" : ",") + std::to_string(id);
  // SOCI binds use() arguments by reference, so uid and list have to be named variables that live
  // as long as the rowset.
  int uid = BasicTools::GetCurrentUserId();
  soci::session& s = *CreateDbConnection();
  soci::rowset<soci::row> rows = (PrepareSql(s, "call I_SELLBACK_STOCKINCHKS(:CurrentUserID,:TradeIDs)"),
                                  soci::use(uid, "CurrentUserID"), soci::use(list, "TradeIDs"));
  for (const soci::row& r : rows)
    refused.push_back({qv::Utf8ToWide(db::CellText(r, 0)), qv::Utf8ToWide(db::CellText(r, 1))});
  return refused;
}

}  // namespace sellback_stockin_chk

const WindowClassRegistration& CSellbackStockInChkWindow::Registration() {
  static const WindowClassRegistration r{"SellbackStockInChkWindow", "CSellbackStockInChkWindow",
                                         L"sales_service/sellback/sellback_stockin_chk.html", L"退货入库审核", 800, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

CSellbackStockInChkWindow::CSellbackStockInChkWindow() : CSellbackWorklistFrame(ReviewKeys()) {}

void CSellbackStockInChkWindow::OnCreate(void* param) {
  CSellbackWorklistFrame::OnCreate(param);
  // When stock-in goes by barcode, the menu item for rejecting is disabled. This follows the
  // frame's own OnCreate.
  if (sellback_list::StockInByBarcode())
    if (element item = FindCtrl(this, "#menu_backstockin")) item.set_state(htmlayout::STATE_DISABLED, 0);
}

bool CSellbackStockInChkWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CSellbackStockInChkWindow;
  // The detail button and the menu item #menu_stockin share one handler. Events that match no
  // entry go on to the frame.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_stockin_chk", BUTTON_CLICK, &W::OnApprove),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_stockin_batchno", BUTTON_CLICK, &W::OnBatchReview),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_stockin_detail", BUTTON_CLICK, &W::OnStockInDetail),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_stockin", MENU_ITEM_CLICK, &W::OnStockInDetail),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_backstockin", MENU_ITEM_CLICK, &W::OnRejectStockIn),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CSellbackWorklistFrame::HandleEvent(he, group, prm);
}

// Answers true in every case, also when the kind is unknown, the list is missing or the user may
// not run the query now; in those cases the list keeps its present rows.
bool CSellbackStockInChkWindow::SearchOwnKind(int kind, const std::wstring& text) {
  const ReviewKind* found = nullptr;
  for (const ReviewKind& k : ReviewKindTable())
    if (k.kind == kind) found = &k;
  if (!found || !list_) return true;
  // Asked before the bind, so a refused search costs the server nothing from page_bind.
  if (found->heavy && BasicTools::RefuseHeavyQueryInBusinessHours(hwnd())) return true;
  const std::wstring pattern = found->match == Match::kRaw      ? text
                               : found->match == Match::kPrefix ? text + L"%"
                                                                : MakeLikePattern(text);
  // The argument order has to fit the statement: key, status, pattern for kinds 11 and 12, and
  // key, pattern for the others.
  if (found->withStatus)
    list_.xcall("page_bind", {json::value(found->key), json::value(kAwaitingStockInReview), json::value(pattern)});
  else
    list_.xcall("page_bind", {json::value(found->key), json::value(pattern)});
  return true;
}

void CSellbackStockInChkWindow::OnApprove() {
  const std::vector<element> rows = sbl::CheckedRows(list_, true);
  if (rows.empty()) return;
  // A single return is approved without a question; only two or more need confirmation.
  if (rows.size() > 1 && !sbl::Ask(hwnd(), L"选中多条入库单，确定要继续吗？")) return;
  std::vector<int> ids;
  for (const element& row : rows) {
    const int id = row.get_attribute_int(L"rec_id", 0);
    // One row without a valid ID ends the whole action. Nothing has been sent at this point, so
    // the selection is never approved in part because of it.
    if (id < 1) {
      sbl::Tell(hwnd(), L"请选择要审核通过的退换单!");
      return;
    }
    ids.push_back(id);
  }
  TradeErrorRows refused;
  try {
    refused = sellback_stockin_chk::ApproveStockIns(ids);
  } catch (const std::exception& e) {
    sbl::Tell(hwnd(), qv::Utf8ToWide(e.what()));
    return;
  }
  if (refused.empty()) {
    sbl::Tell(hwnd(), L"批量退货入库审核成功!");
    RefreshList();
    return;
  }
  // The server may accept some returns and refuse others. With three selected and one refused, the
  // list shows that one and is then refreshed, because 1 < 3. With all three refused nothing was
  // approved, so the rows stay as they are. The comparison relies on one result row per refused
  // return.
  ShowInvalidList(L"审核未成功采购单", {L"退换单编号", L"操作失败原因"}, refused);
  if (refused.size() < ids.size()) RefreshList();
}

// Looks for a pre-registered parcel behind the stock-in, warns if there is one, and only then has
// the service reject. The lookup and the rejection share one try block, so a failed lookup also
// prevents the rejection.
void CSellbackStockInChkWindow::OnRejectStockIn() {
  const int id = CurrentId();
  if (id < 1) {
    sbl::Tell(hwnd(), L"请选择要驳回入库的退换单!");
    return;
  }
  try {
    int registeId = 0;
    bool owned = false;
    // Despite the LEFT JOIN, the condition on sl.SellbackID drops parcels that have no matching
    // return. No row therefore means that the stock-in uses no registered parcel, and owned stays
    // false.
    ForEachServerRow(
        "SELECT RegisteID FROM g_sellback_preback sp LEFT JOIN g_sellback_list sl USING(StockinID) WHERE "
        "sl.SellbackID=:SellbackID ",
        [&](const soci::row& r) {
          registeId = static_cast<int>(db::CellInt(r, 0));
          owned = true;
          return false;
        },
        {db::SqlValue(id)});
    // The question appears only for such a parcel, and declining it leaves everything unchanged.
    if (owned && !sbl::Ask(hwnd(), L"该退换单入库引用的预入库单:" + std::to_wstring(registeId) +
                                       L",驳回入库不会更改该预入库单,确定继续驳回吗?"))
      return;
    const ServiceOpResult r = SalesServiceUtils::RejectSellbackStockIn(id);
    // Any code other than 0 is a refusal; its message is shown and the list is not refreshed.
    if (ServiceOpCode(r) != 0) {
      sbl::Tell(hwnd(), ServiceOpMsg(r));
      return;
    }
  } catch (const std::exception&) {
    sbl::Tell(hwnd(), sbl::kNetworkError);
    return;
  }
  sbl::Tell(hwnd(), L"驳回成功!");
  RefreshList();
}

// The list knows only the return's ID, while the document is opened by the stock-in's ID, so that
// one is fetched first.
void CSellbackStockInChkWindow::OnStockInDetail() {
  const int id = CurrentId();
  if (id < 1) {
    sbl::Tell(hwnd(), L"请选择要查看的退换单!");
    return;
  }
  int stockinId = 0;
  try {
    // ForEachServerRow is given a statement key here, where the rejection above passes SQL text.
    ForEachServerRow(
        "sellback__cleaning_stockinid",
        [&](const soci::row& r) {
          stockinId = static_cast<int>(db::CellInt(r, 0));
          return false;
        },
        {db::SqlValue(id)});
  } catch (const std::exception&) {
    sbl::Tell(hwnd(), sbl::kNetworkError);
    return;
  }
  BasicTools::OpenDocumentByType(4, hwnd(), stockinId);
}

void CSellbackStockInChkWindow::OnBatchReview() {
  // The batch window runs modally, so the refresh happens after it has closed.
  if (RunWindowModalByName("SellbackStockInBatchWindow", hwnd(), nullptr, nullptr) == 1) RefreshList();
}

QV_REGISTER_WINDOW(CSellbackStockInChkWindow);
