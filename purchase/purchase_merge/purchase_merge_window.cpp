/*
 * Merges several purchase orders that still await approval into the first of them, inside one
 * transaction. The window takes the caller's ids, offers the flags, fees and remarks found on
 * those orders, and hands the user's choice to MergeOrders as a MergeHeader. MergeOrders locks and
 * checks the orders, writes the header to the first id, folds the lines of the others into it,
 * deletes those orders and works out the amounts again. The window closes with 1 when the merge
 * was or may have been stored, and with 2 when it was not.
 */
#include "purchase/purchase_merge/purchase_merge_window.h"

#include <exception>
#include <stdexcept>

#include "app/common/change_outcome.h"
#include "app/common/dialogs.h"
#include "app/common/progress_window.h"
#include "app/elements/element_helpers.h"
#include "app/forms/form_mode.h"
#include "app/registry/window_registry.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "purchase/purchase_order/purchase_order_text.h"
#include "services/purchase_utils/purchase_logs.h"

using htmlayout::dom::element;

namespace purchase_merge {

inline std::string Utf8(const std::wstring& w) { return qv::WideToUtf8(w); }
inline std::wstring Wide(const std::string& s) { return qv::Utf8ToWide(s); }

// The first id is the order that survives, so the sequence of ids matters. A refusal throws and so
// leaves before guard.Commit(), which is reached only after the last step.
void MergeOrders(const std::vector<int>& ids, const MergeHeader& header) {
  if (ids.size() < 2) throw std::runtime_error(Utf8(L"合并的采购单不能小于2个!"));
  soci::session& s = *CreateDbConnection();
  CTransactionGuard guard(&s);
  // Read under lock in the caller's order: a list may be stale, the rows are not.
  struct Head {
    int id = 0, state = 0, provider = 0;
    std::wstring no, warehouses;
  };
  std::vector<Head> heads;
  // FOR UPDATE holds the rows until the transaction ends, so status, provider and warehouses
  // cannot change between check and merge. The callback returns false to stop after one row; an id
  // still 0 afterwards means no row came.
  for (int id : ids) {
    Head h;
    ForEachRow(
        "SELECT OrderID, CurStatus, ProviderID, OrderNO, WarehouseIDList FROM g_purchase_order WHERE OrderID=:OrderID "
        "FOR UPDATE",
        s,
        [&h](const soci::row& r) {
          h.id = static_cast<int>(db::CellInt(r, 0));
          h.state = static_cast<int>(db::CellInt(r, 1));
          h.provider = static_cast<int>(db::CellInt(r, 2));
          h.no = Wide(db::CellText(r, 3));
          h.warehouses = Wide(db::CellText(r, 4));
          return false;
        },
        {id});
    if (h.id == 0) throw std::runtime_error(Utf8(L"采购单不存在"));
    const std::wstring prefix = L"【采购单编号】：" + h.no + L"\n";
    if (h.state != 0) throw std::runtime_error(Utf8(prefix + L"采购单状态非待审核!"));
    // Later orders are compared with the first one, and the provider test applies only when that
    // first order has a provider other than 0.
    if (!heads.empty() && heads.front().provider != 0 && heads.front().provider != h.provider)
      throw std::runtime_error(Utf8(prefix + L"供货商不相同!"));
    // The warehouse lists are compared as text, so 3,7 and 7,3 count as different.
    if (!heads.empty() && heads.front().warehouses != h.warehouses)
      throw std::runtime_error(Utf8(prefix + L"仓库不相同!"));
    heads.push_back(h);
  }
  const int kept = ids.front();
  ExecuteSql("purchase_mgr__update_parent",
             {header.flagId, Utf8(header.rcvDate), header.otherFee.ToString(4), Utf8(header.remark), kept});
  // Lines that collide with one of the kept order are folded in; the others are copied. MySQL runs
  // the assignments from left to right, so Price must come first, while PurchaseCount is still the
  // old one, and PriceDis last, from the new values. Example: 10 at 2.00 without discount (amount
  // 20) and 30 at 4.00 with discount 0.5 (amount 60) give Price (20 + 120) / 40 = 3.5, Amount 80,
  // PurchaseCount 40 and PriceDis 80 / (3.5 * 40) = 0.5714.
  for (std::size_t i = 1; i < ids.size(); ++i) {
    // A zero price makes the discount's quotient NULL (so 1.0000) instead of an error
    // of the server's strict mode.
    ExecuteWithValues(
        s,
        " INSERT INTO g_purchase_orderdetail (OrderID,SpecID,PurchaseCount,Price,PriceDis,Amount,Remark)  SELECT "
        ":OrderID AS OrderID,SpecID,PurchaseCount,Price,PriceDis,Amount,Remark FROM g_purchase_orderdetail p2 WHERE "
        "p2.OrderID =:OrderID2  ON DUPLICATE KEY  UPDATE g_purchase_orderdetail.Price = "
        "(g_purchase_orderdetail.Price*g_purchase_orderdetail.PurchaseCount+VALUES(Price)*VALUES(PurchaseCount))/"
        "(g_purchase_orderdetail.PurchaseCount +VALUES(PurchaseCount)),  g_purchase_orderdetail.Amount = "
        "g_purchase_orderdetail.Amount +VALUES(Amount),g_purchase_orderdetail.PurchaseCount = "
        "g_purchase_orderdetail.PurchaseCount +VALUES(PurchaseCount),  g_purchase_orderdetail.PriceDis = "
        "IF((g_purchase_orderdetail.Amount/NULLIF(g_purchase_orderdetail.Price*g_purchase_orderdetail.PurchaseCount,0))"
        "IS NULL ,1.0000,(g_purchase_orderdetail.Amount/(g_purchase_orderdetail.Price*g_purchase_orderdetail."
        "PurchaseCount))) ",
        {kept, ids[i]});
    // The merged-away order goes with its lines.
    ExecuteSql("purchase_mgr__del_orderdetail", {ids[i]});
    ExecuteSql("purchase_mgr__del_order", {ids[i]});
    UpdateProgress(static_cast<int>(i * 100 / ids.size()));
  }
  struct Line {
    int rec = 0;
    decimal count, price, dis;
  };
  std::vector<Line> lines;
  ForEachRow(
      "SELECT RecID,PurchaseCount,Price,PriceDis FROM g_purchase_orderdetail WHERE OrderID=:OrderID ", s,
      [&lines](const soci::row& r) {
        lines.push_back({static_cast<int>(db::CellInt(r, 0)), decimal(Wide(db::CellText(r, 1))),
                         decimal(Wide(db::CellText(r, 2))), decimal(Wide(db::CellText(r, 3)))});
        return true;
      },
      {kept});
  decimal total;
  for (const Line& l : lines) {
    // The amount is worked out again from the merged values, because rounding can part them from
    // the summed amount: with a discount rounded to 0.5714, 40 * 3.5 * 0.5714 gives 79.996 instead
    // of 80. The order's total adds these same amounts, so it follows the lines.
    const decimal amount = l.count * l.price * l.dis;
    ExecuteSql("purchase_mgr__update_amount", {amount.ToString(4), l.rec});
    total = total + amount;
  }
  ExecuteSql("purchase_mgr__update_goodstotal", {total.ToString(4), kept});
  PurchaseUtils::InsertPurchaseLog(kept, L"采购单合并");
  guard.Commit();
}

}  // namespace purchase_merge

using purchase_merge::Wide;

const WindowClassRegistration& CPurchaseMergeWindow::Registration() {
  static const WindowClassRegistration r{"PurchaseMergeWindow", "CPurchaseMergeWindow",
                                         L"purchase/purchase_order/purchase_merge.html", L"合并采购单", 550, 430,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

void CPurchaseMergeWindow::OnCreate(void* param) {
  // Copies the caller's vector, so it need not outlive this call; a null param leaves ids_ as it
  // was, and fewer than two ids end in the message below.
  if (param) ids_ = *static_cast<const std::vector<int>*>(param);
  SetCtrlText(this, "#exp", GetTodayText());
  if (ids_.size() < 2) {
    purchase_text::Tell(hwnd(), L"合并的采购单不能小于2个!");
    return;
  }
  try {
    std::wstring remark;
    std::vector<std::vector<std::wstring>> rows;
    // Only the caller's integers go into the text.
    std::string list;
    for (int id : ids_) list += (list.empty() ? "" : ",") + std::to_string(id);
    ForEachServerRow(
        "SELECT OrderID, OtherFee,po.FlagID, FlagName, Remark FROM g_purchase_order po LEFT JOIN  g_cfg_recordflag Flag "
        "ON Flag.FlagID=po.FlagID WHERE OrderID in (" + list + ")",
        [&rows](const soci::row& r) {
          rows.push_back({Wide(db::CellText(r, 0)), Wide(db::CellText(r, 1)), Wide(db::CellText(r, 2)),
                          Wide(db::CellText(r, 3)), Wide(db::CellText(r, 4))});
          return true;
        },
        {});
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const auto& r = rows[i];
      const bool last = i + 1 == rows.size();
      const std::wstring flag = r[3].empty() ? L"无" : r[3];
      AddSelectOptionIfMissing(this, "#sel_flag", std::stoi(r[2].empty() ? L"0" : r[2]), flag.c_str(), last);
      // The fee option carries the OrderID as its value and the amount as its caption, so OnSave
      // has to read the caption's text, unlike the flag, which it reads by value.
      AddSelectOptionIfMissing(this, "#sel_otherfee", std::stoi(r[0]), Wide(decimal(r[1]).ToString(4)).c_str(), last);
      if (!r[4].empty()) remark += L"【" + r[4] + L"】";
    }
    SetCtrlText(this, "#sel_remark", remark);
  } catch (const std::exception&) {
    purchase_text::Tell(hwnd(), L"网络错误，请重试");
  }
}

bool CPurchaseMergeWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CPurchaseMergeWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CPurchaseMergeWindow::OnSave() {
  const element save = FindElem(element(root()), "#btn_save");
  // Disabled before anything else, so a second click cannot start another merge. The button is
  // enabled again when the fee cannot be read or the merge is known not to be stored.
  if (save) save.set_state(htmlayout::STATE_DISABLED, 0);
  if (ids_.size() < 2) return;
  purchase_merge::MergeHeader h;
  h.rcvDate = GetCtrlText(this, "#exp");
  h.flagId = GetElemInt(element(root()), "#sel_flag", 0);
  const element fee = FindElem(element(root()), "#sel_otherfee>caption");
  const std::wstring feeText = fee ? fee.text() : L"";
  h.remark = GetCtrlText(this, "#sel_remark");
  try {
    h.otherFee = decimal(feeText.empty() ? L"0.0" : feeText);
  } catch (const std::exception& e) {
    if (save) save.set_state(0, htmlayout::STATE_DISABLED);
    purchase_text::Tell(hwnd(), Wide(e.what()));
    CloseWithResult(this, 2);
    return;
  }
  ShowProgress(L"正在合并...请等待...", hwnd());
  const std::vector<int> ids = ids_;
  const db::GuardedResult r = db::GuardedChange(
      "purchase merge", [&] { purchase_merge::MergeOrders(ids, h); },
      // Merged, the kept order is there and every other one is gone with its lines.
      [&] {
        // For ids 4, 9 and 12 the answer is true if 4 exists while 9 and 12 are gone. After a
        // rollback 9 is still there, so the answer is false.
        if (!change_outcome::HasRow("SELECT 1 FROM g_purchase_order WHERE OrderID=:OrderID", {ids.front()}))
          return false;
        for (std::size_t i = 1; i < ids.size(); ++i)
          if (change_outcome::HasRow("SELECT 1 FROM g_purchase_order WHERE OrderID=:OrderID", {ids[i]})) return false;
        return true;
      });
  CloseProgress();
  // Stored or perhaps stored, the caller's list is read again (1).
  switch (change_outcome::Tell(hwnd(), r, {L"合并成功！", L"网络中断，采购单未合并，已重新连接，请重新合并", L""})) {
    case change_outcome::Told::kDone:
      CloseWithResult(this, 1);
      if (!r.readBack) purchase_text::Tell(nullptr, L"合并成功！");
      return;
    case change_outcome::Told::kNotDone:
      if (save) save.set_state(0, htmlayout::STATE_DISABLED);
      CloseWithResult(this, 2);
      return;
    case change_outcome::Told::kUnknown:
      CloseWithResult(this, 1);
      return;
  }
}

QV_REGISTER_WINDOW(CPurchaseMergeWindow);
