// The smaller pieces of the review desk: remark edits from the remark panel, the
// goods tab with its pictures, the platform page of an order and the push hook.
#include <cwctype>
#include <exception>
#include <string>

#include "app/base/push_hook.h"
#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/stored_check.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "orders/trade_check/trade_check_rows.h"
#include "orders/trade_check/trade_check_window.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/pictures/goods_pictures.h"
#include "services/trade_utils/trade_log.h"
#include "services/trade_utils/trade_pages.h"

using htmlayout::dom::element;
using namespace trade_check;

namespace {

// Describes one editable remark: the name used in the markup, the database column, the places that
// show it, the texts for prompt and log, and the update. The column is joined into SELECT text, so
// it must be a fixed literal; the remark itself is bound as a value.
struct RemarkKind {
  const wchar_t* name;
  const char* column;
  const char* panel;
  const char* cell;
  const wchar_t* title;
  const wchar_t* logName;
  const char* update;
};

// Names here must be lower case, because FindRemarkKind lowers only the name it looks up. A new
// kind needs a matching modify_remark value in the markup.
constexpr RemarkKind kRemarkKinds[] = {
    {L"customer", "CustomerRemark", "#customer_remark", "[field=CustomerRemark]", L"输入新的客户备注", L"客户备注",
     "UPDATE g_trade_tradelist SET CustomerRemark=:CustomerRemark WHERE TradeID=:TradeID"},
    {L"salesman", "Remark", "#remark", "[field=Remark]", L"输入新的客服备注", L"客服备注",
     "UPDATE g_trade_tradelist SET Remark=:Remark WHERE TradeID=:TradeID"},
};

std::wstring Lower(std::wstring s) {
  for (auto& c : s) c = static_cast<wchar_t>(std::towlower(c));
  return s;
}

// Returns a pointer into the constant table, valid for the whole run, or nullptr for an unknown
// name. Customer, CUSTOMER and customer all find the first entry.
const RemarkKind* FindRemarkKind(const std::wstring& name) {
  for (const RemarkKind& k : kRemarkKinds)
    if (Lower(name) == k.name) return &k;
  return nullptr;
}

}  // namespace

void CTradeCheckWindow::AddRemarkEvents(EventList& m) {
  using namespace htmlayout;
  using W = CTradeCheckWindow;
  m.insert(m.end(), {
      QV_CLICK("[modify_remark]", &W::OnEditRemark),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_show_trade_url", MENU_ITEM_CLICK, &W::OnShowTradeUrl),
  });
}

// Returns false only for a click that missed the icon. Each later exit returns true, including
// errors and a cancelled prompt.
bool CTradeCheckWindow::OnEditRemark(const element& block, void* prm) {
  if (!static_cast<htmlayout::MOUSE_PARAMS*>(prm)->is_on_icon) return false;
  const element row = tradeList_ ? tradeList_.find_first(L"tr:checked") : element();
  if (!row) {
    ShowMessage(false, L"请选择订单!", hwnd());
    return true;
  }
  const int tradeId = RowTradeId(row);
  const RemarkKind* kind = FindRemarkKind(block.get_attribute(L"modify_remark", L""));
  // A block with an unknown modify_remark value is ignored without a message.
  if (!kind) return true;
  // The old remark is the server's for this order: the panel shows the order
  // clicked last, which need not be the checked one.
  std::wstring old;
  try {
    ForEachServerRow(
        std::string("SELECT ") + kind->column + " FROM g_trade_tradelist WHERE TradeID=:TradeID",
        [&](const soci::row& r) {
          old = qv::Utf8ToWide(db::CellText(r, 0));
          return false;
        },
        {tradeId});
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
    return true;
  }
  std::wstring answer;
  // A cancelled prompt ends here, before anything is written.
  if (!PromptText(answer, L"请输入:", hwnd(), kind->title, old.c_str(), kPromptArea, nullptr)) return true;
  answer = Trim(answer);
  if (answer.empty()) ShowMessage(false, L"输入的备注内容为空!", hwnd());
  // The answer was trimmed but the old text was not, so an old remark with a leading space and the
  // same words without it still count as a change. Equal texts skip both the update and the log
  // entry.
  if (answer == old) return true;
  try {
    // Update and trade log are committed together, so the log cannot record a change that was not
    // kept, nor the remark change without its entry.
    CTransactionGuard guard(CreateDbConnection());
    ExecuteSql(kind->update, {qv::WideToUtf8(answer), tradeId});
    TradeUtils::WriteTradeLog(tradeId, std::wstring(kind->logName) + L"从[" + old + L"]修改为[" + answer + L"]");
    guard.Commit();
  } catch (const std::exception& e) {
    // Only a lost reply needs the read-back below; any other error is shown and the screen keeps
    // the old remark.
    if (!db::IsLostReply(e)) {
      ShowMessage(false, db::ErrorMessageW(e), hwnd());
      return true;
    }
    // The commit may have arrived: the stored remark tells.
    const db::StoredCheck stored = db::CheckStoredAfterLoss([&] {
      std::string now;
      // The comma expression stores the cell first and then returns false. The column must be the
      // one just updated, hence kind->column again.
      ForEachServerRow(std::string("SELECT ") + kind->column + " FROM g_trade_tradelist WHERE TradeID=:TradeID",
                       [&](const soci::row& r) { return now = db::CellText(r, 0), false; }, {tradeId});
      return qv::Utf8ToWide(now) == answer;
    });
    // Anything but a confirmed match leaves through this branch, so the panel and the row are
    // changed only when the remark is known to be stored.
    if (stored != db::StoredCheck::kStored) {
      ShowMessage(false,
                  stored == db::StoredCheck::kNotStored ? L"网络中断，备注未修改，已重新连接，请重试"
                                                        : L"网络中断，无法确认备注是否已修改，请在连接恢复后刷新核对",
                  hwnd());
      return true;
    }
    ShowMessage(false, L"网络中断，已重新连接并核对：备注已修改", hwnd());
  }
  SetCtrlText(this, kind->panel, answer);
  SetElemText(row, kind->cell, answer);
  return true;
}

void CTradeCheckWindow::OnShowTradeUrl() {
  const element row = tradeList_ ? tradeList_.find_first(L"tr:checked") : element();
  if (!row) return;
  TradeUtils::OpenPlatformTradePage(RowTradeId(row), hwnd());
}

// Fills the goods list for one order and, if pictures are switched on, replaces the text of each
// picture cell with a picture element. The bind has to come first because the loop works on the
// rows it puts in the list.
void CTradeCheckWindow::BindGoodsTab(int tradeId) {
  if (!goodsList_) return;
  goodsList_.xcall("bind", {json::value("trade_chk__trade_goodslist"), json::value(tradeId)});
  if (showPictures_ == 0) return;
  for (const element& row : goodsList_.select_all(L"tr:not(.header)")) {
    const element cell = row.find_first(L"[field='Picture']");
    if (!cell) continue;
    // The cell's text is the picture reference. It must be copied before the next line clears the
    // cell, or nothing would be left to load from.
    const std::wstring ref = cell.text();
    cell.set_text(L"");
    element picture = element::create(*cell.document(), L"picture");
    cell.append(picture);
    // A row without a reference keeps its empty picture element and starts no load.
    if (!ref.empty()) GetLocalPicturePath(ref, picture, true, true, true);
  }
}

int CTradeCheckWindow::HookPushMessages(void (CTradeCheckWindow::*handler)(const json::value&)) {
  // The hook's callable holds a plain this, so the window has to stay alive for as long as
  // messages can be delivered. The member pointer lets each caller choose the method that receives
  // them.
  HookJsonPush(this, [this, handler](const json::value& message) { (this->*handler)(message); });
  return 0;
}
