// Saving the purchase order editor: a modified order, a generated one or a new one,
// each in one server transaction, and the writer of the lines.
#include <exception>
#include <string>
#include <vector>

#include "db/catalog/sql_catalog.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "purchase/purchase_order/purchase_order_text.h"
#include "purchase/purchase_order/purchase_order_window.h"
#include "services/basic_tools/bound_insert.h"
#include "services/basic_tools/goods_count.h"
#include "services/basic_tools/lookups.h"
#include "services/basic_tools/text_tools.h"
#include "services/purchase_utils/purchase_logs.h"
#include "services/purchase_utils/purchase_records.h"
#include "services/purchase_utils/purchase_sku_rows.h"

using htmlayout::dom::element;
using namespace purchase_text;

namespace {

// SplitPackMember appends this to the pack's remark, so a stored member line shows that it came
// from splitting a pack.
constexpr wchar_t kPackSplit[] = L" 组合装拆分";
constexpr wchar_t kUnknownOutcome[] = L"操作结果未知，已重新读取，请核对";
constexpr wchar_t kLostStored[] = L"网络中断，已重新连接并核对：";
constexpr wchar_t kChangedMeanwhile[] = L"采购单已经被系统或者其它人员修改，请重新打开后再修改！";

// A line the writer cannot store; the save is rolled back and the line chosen.
struct PurchaseLineRefusal {
  std::wstring text;
  // Index into the vector given to WritePurchaseLines. ReadLines fills that vector in the order of
  // NewLines(), which lets WriteOrderLines find the page row again.
  std::size_t line = 0;
};

// Lines meeting on one SKU merge into the stored row: the price becomes the mean
// weighted by the counts, amounts and counts add up, and the discount is what the
// merged figures give.
constexpr char kMergeClause[] =
    "ON DUPLICATE KEY UPDATE Price=(Price*PurchaseCount+VALUES(Price)*VALUES(PurchaseCount))/"
    "(PurchaseCount+VALUES(PurchaseCount)), Amount=Amount+VALUES(Amount), "
    "PurchaseCount=PurchaseCount+VALUES(PurchaseCount), PriceDis=IFNULL(Amount/(Price*PurchaseCount),1.0000), "
    "Remark=VALUES(Remark)";

db::SqlValue Four(const decimal& d) { return db::SqlValue(d.ToString(4)); }

void SelectLine(const element& line) {
  if (line) line.set_state(htmlayout::STATE_CHECKED, 0);
}

}  // namespace

// Turns one pack line into the stored line of one member. Example: a pack with count 2, price 100,
// discount 0.9 and amount 180, and a member with GoodsCount 4 and WeightRate 0.4, give count 8,
// price 100*0.4/4 = 10 and amount 72, which equals 8*10*0.9. The member amounts add up to the
// pack's amount only if the WeightRates sum to 1.
PurchaseLineTuple SplitPackMember(const PurchasePageLine& pack, const PurchasePackMember& member) {
  PurchaseLineTuple t;
  t.SpecID = member.SpecID;
  t.Count = member.GoodsCount * pack.Count;
  // A member with GoodsCount 0 gets a default price instead of a division by zero; its share of
  // the amount is still computed below.
  t.Price = member.GoodsCount != decimal(0) ? pack.Price * member.WeightRate / member.GoodsCount : decimal();
  t.PriceDis = pack.PriceDis;
  t.Amount = pack.Amount * member.WeightRate;
  t.Remark = pack.Remark + kPackSplit;
  return t;
}

// Collects the tuples of all page lines before the first insert, so a refused pack throws before
// this function has written anything. What the caller wrote earlier, the header or the deletion of
// old lines, is left to the caller's rollback.
void WritePurchaseLines(soci::session& s, const PurchaseLineWrite& order, const std::vector<PurchasePageLine>& lines) {
  CTransactionGuard guard(&s);
  std::vector<db::SqlValues> rows, prices;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const PurchasePageLine& l = lines[i];
    const auto add = [&](int spec, const decimal& count, const decimal& price, const decimal& dis,
                         const decimal& amount, const std::wstring& remark) {
      rows.push_back({order.OrderID, spec, Four(count), Four(price), Four(dis), Four(amount), remark});
    };
    if (!l.bFit) {
      add(l.SpecID, l.Count, l.Price, l.PriceDis, l.Amount, l.Remark);
    } else {
      std::vector<PurchasePackMember> members;
      ForEachRow(
          "SELECT SpecID,GoodsCount,WeightRate FROM g_goods_fitdetail WHERE FitID=:FitID", s,
          [&](const soci::row& r) {
            members.push_back(
                {static_cast<int>(db::CellInt(r, 0)), decimal(db::CellText(r, 1)), decimal(db::CellText(r, 2))});
            return true;
          },
          {l.GoodsID});
      // A pack without members would vanish from the order: it is refused instead.
      if (members.empty()) throw PurchaseLineRefusal{L"组合装没有组成货品，无法保存：" + l.SpecBarCode, i};
      for (const PurchasePackMember& m : members) {
        const PurchaseLineTuple t = SplitPackMember(l, m);
        add(t.SpecID, t.Count, t.Price, t.PriceDis, t.Amount, t.Remark);
      }
    }
    // One provider price per page line, packs included: a pack records its own SpecID and
    // undivided price here, while the order detail receives its members.
    prices.push_back({l.SpecID, order.ProviderID, Four(l.Price)});
  }
  BasicTools::InsertForm merge;
  // Price must be assigned first: MySQL works through these assignments from left to right, and
  // the mean needs the count from before the addition. Example: 10 at 2.00 with amount 18 meets 30
  // at 4.00 with amount 108. Price becomes (20+120)/40 = 3.50, amount 126, count 40, and the
  // discount 126/(3.50*40) = 0.9. A NULL quotient becomes 1.0000.
  merge.suffix = kMergeClause;
  BasicTools::InsertRowsBound(s, "g_purchase_orderdetail",
                              {"OrderID", "SpecID", "PurchaseCount", "Price", "PriceDis", "Amount", "Remark"}, rows,
                              100, merge);
  BasicTools::InsertForm price;
  price.suffix = "ON DUPLICATE KEY UPDATE Price=VALUES(Price)";
  BasicTools::InsertRowsBound(s, "g_goods_provider", {"SpecID", "ProviderID", "Price"}, prices, 100, price);
  // The subquery picks the SKUs out of the stored order lines, so this has to run after the detail
  // insert. Pack members are therefore stamped, not the pack's own SpecID unless it is also a
  // line.
  for (const std::string& wh : order.WarehouseIds)
    ExecuteWithValues(s,
                      "UPDATE g_stock_spec SET LastPurchaseTime=Now() WHERE SpecID IN (SELECT SpecID FROM "
                      "g_purchase_orderdetail WHERE OrderID=:OrderID) AND  WarehouseID=:wsWarehouseID",
                      {order.OrderID, wh});
  ExecuteWithValues(s, ResolveSql("purchase_mgr__update_goodstotal"), {Four(order.GoodsTotal), order.OrderID});
  guard.Commit();
}

// Checks the page and converts it in one pass. On false the user has already been told why, and
// out may hold the lines before the refused one, so the caller must drop it.
bool CPurchaseOrderWindow::ReadLines(std::vector<PurchasePageLine>& out) {
  const std::vector<element> rows = NewLines();
  const auto refuse = [&](const element& line, const wchar_t* text) {
    SelectLine(line);
    // SaveNew disables the save button while it works; it is enabled again here so the user can
    // correct the line and retry.
    SetCtrlState(this, "#btn_save", 0, htmlayout::STATE_DISABLED);
    Tell(hwnd(), text);
    return false;
  };
  if (rows.empty()) {
    Tell(hwnd(), L"请添加货品");
    return false;
  }
  if (WarehouseList().empty()) {
    Tell(hwnd(), L"请选择仓库");
    return false;
  }
  for (const element& line : rows) {
    PurchasePageLine l;
    const std::wstring count = LineText(line, L"num", L"0");
    const std::wstring price = LineText(line, L"Price", L"0.0");
    const std::wstring amount = LineText(line, L"Amount", L"0.0");
    const bool whole = BasicTools::IsIntGoodsCount();
    // The text check comes first, so the conversions only see text that passed it. A count must be
    // above zero, while price and amount may be zero but not negative. With whole counts the test
    // and the stored value both use LeadingInt, so the number checked is the number saved.
    if (!BasicTools::IsDecimalText(count) || (whole ? LeadingInt(count) <= 0 : decimal(count) <= decimal(0)))
      return refuse(line, L"请正确输入货品数量");
    // A price or amount that is no number is refused, not stored as 0.
    if (!BasicTools::IsDecimalText(price, true) || decimal(price) < decimal(0)) return refuse(line, L"请正确输入货品单价");
    if (!BasicTools::IsDecimalText(amount, true) || decimal(amount) < decimal(0))
      return refuse(line, L"请正确输入货品金额");
    l.SpecID = line.get_attribute_int(L"rec_id", 0);
    l.bFit = line.get_attribute_int(L"data-bFit", 0) != 0;
    l.GoodsID = line.get_attribute_int(L"data-GoodsID", 0);
    l.SpecBarCode = LineText(line, L"SpecBarCode", L"");
    l.Count = whole ? decimal(LeadingInt(count)) : decimal(count);
    l.Price = decimal(price);
    l.PriceDis = decimal(LineText(line, L"PriceDis", L"0.0"));
    l.Amount = decimal(amount);
    l.Remark = LineText(line, L"Remark", L"");
    out.push_back(l);
  }
  return true;
}

// Must run inside the transaction of SaveModified or SaveNew, and CreateDbConnection has to return
// the session on which that transaction was begun. False means the reason was already shown and
// the caller has to roll back; a lost connection leaves as an exception instead.
bool CPurchaseOrderWindow::WriteOrderLines(int orderId) {
  std::vector<PurchasePageLine> lines;
  if (!ReadLines(lines)) return false;
  PurchaseLineWrite order;
  order.OrderID = orderId;
  order.ProviderID = Provider();
  for (const std::wstring& id : SplitCommaList(WarehouseList())) order.WarehouseIds.push_back(qv::WideToUtf8(id));
  order.GoodsTotal = decimal(GetCtrlText(this, "#goods_count", L"0.0"));
  soci::session& s = *CreateDbConnection();
  try {
    WritePurchaseLines(s, order, lines);
    return true;
  } catch (const PurchaseLineRefusal& r) {
    const std::vector<element> rows = NewLines();
    // The rows are fetched anew, so the index is checked against their number before use.
    if (r.line < rows.size()) SelectLine(rows[r.line]);
    Tell(hwnd(), r.text);
    return false;
  } catch (const std::exception& e) {
    // A lost connection is the caller's to answer: the save may have arrived.
    if (db::IsConnectionLost(db::ErrorCode(e))) throw;
    Tell(hwnd(), db::ErrorMessageW(e));
    return false;
  }
}

namespace {

db::SqlValue HeaderValues(const CtrlWindow& w) {
  const auto text = [&](const char* sel) { return qv::WideToUtf8(GetCtrlText(w, sel, L"")); };
  std::string date = text("#exp");
  std::string other = text("[field=OtherFee]");
  db::SqlValue::Members m{
      {"ProviderID", db::SqlValue(GetCtrlInt(w, "#sel_provider", 0))},
      {"WarehouseIDList", db::SqlValue(text("[field=WarehouseIDList]"))},
      {"RcvDate", date.empty() ? db::SqlValue(nullptr) : db::SqlValue(date)},
      {"PriceID", db::SqlValue(GetCtrlInt(w, "#sel_price", 0))},
      {"FlagID", db::SqlValue(GetCtrlInt(w, "#sel_flag", 0))},
      {"OtherFee", Four(decimal(other.empty() ? std::string("0") : other))},
      {"OrderRemark", db::SqlValue(text("[field=OrderRemark]"))},
      {"LogisticID", db::SqlValue(GetCtrlInt(w, "#sel_logistic", 0))},
      {"PostID", db::SqlValue(text("[field=PostID]"))},
  };
  return db::SqlValue::MakeMap(std::move(m));
}

// Runs the statement with the map's members bound by name.
void ExecuteNamed(soci::session& s, const std::string& sql, const db::SqlValue& values) {
  // SOCI binds by reference, so the bound values must live until the statement has executed.
  // Declaring the holders before the statement also means they are destroyed after it.
  CAnyTypeHolderList holders;
  soci::statement st(s);
  BindJsonValue(std::string(), st, holders, values);
  st.alloc();
  st.prepare(sql);
  st.define_and_bind();
  st.execute(true);
}

}  // namespace

int CPurchaseOrderWindow::InsertHeader(soci::session& s) {
  ExecuteNamed(s, ResolveSql("purchase_mgr__insert_order"), HeaderValues(this));
  long long id = 0;
  // LAST_INSERT_ID() is kept per connection, so inserts by other clients do not disturb it. It
  // must be read before this session inserts into another table with generated ids, such as the
  // order lines or the log.
  s << "SELECT LAST_INSERT_ID() ", soci::into(id);
  return static_cast<int>(id);
}

void CPurchaseOrderWindow::UpdateHeader(soci::session& s) {
  db::SqlValue values = HeaderValues(this);
  // HeaderValues carries no OrderID, because a new order has none yet; it is added to a copy of
  // the members for the update.
  db::SqlValue::Members m = values.members();
  m.emplace_back("OrderID", db::SqlValue(orderId_));
  ExecuteNamed(s, ResolveSql("purchase_mgr__update_order"), db::SqlValue::MakeMap(std::move(m)));
}

void CPurchaseOrderWindow::OnSave() {
  if (mode_ == PurchaseOrderEditorMode::kView) return;
  const std::wstring other = ::Trim(GetCtrlText(this, "[field=OtherFee]", L""));
  // In a new-order window that has already saved, the button only clears the form for the next
  // order, so the fee is not checked then.
  if (!(mode_ == PurchaseOrderEditorMode::kNew && saved_) && (other.empty() || !BasicTools::IsDecimalText(other))) {
    Tell(hwnd(), L"请输入0或者大于0的数");
    return;
  }
  if (mode_ == PurchaseOrderEditorMode::kMod)
    SaveModified();
  else
    SaveNew(mode_ == PurchaseOrderEditorMode::kAuto);
}

// Returns the highest log id of the order, or 0 when it has none, since MAX over no rows yields
// NULL. With locked set, InnoDB reads the latest committed rows rather than the transaction's
// snapshot, so another user's finished save is seen.
long long CPurchaseOrderWindow::LastLogId(soci::session& s, int orderId, bool locked) {
  long long last = 0;
  soci::indicator ind = soci::i_null;
  RunSql(s, locked ? "SELECT MAX(RecID) FROM g_purchase_log WHERE OrderID=:OrderID FOR UPDATE"
                   : "SELECT MAX(RecID) FROM g_purchase_log WHERE OrderID=:OrderID"),
      soci::into(last, ind), soci::use(orderId, "OrderID");
  return ind == soci::i_ok ? last : 0;
}

void CPurchaseOrderWindow::SaveModified() {
  bool ok = false, stale = false;
  long long logLine = 0;  // this save's log line, written in its transaction
  const db::GuardedResult r = db::GuardedChange(
      "purchase_order_modify",
      [&] {
        // These results live outside the lambda, so a run starts by clearing whatever an earlier
        // one left.
        ok = stale = false;
        logLine = 0;
        soci::session& s = *CreateDbConnection();
        CTransactionGuard guard(&s);
        int status = -1;
        soci::indicator ind = soci::i_null;
        // Locked until the save ends, so a review from elsewhere waits or came first.
        RunSql(s, "SELECT CurStatus FROM g_purchase_order WHERE OrderID=:OrderID FOR UPDATE"),
            soci::into(status, ind), soci::use(orderId_, "OrderID");
        // A missing order or a NULL status becomes -1 and is turned away by the same test as an
        // order in the wrong state.
        if (!s.got_data() || ind != soci::i_ok) status = -1;
        if (status != PurchaseUtils::kPurchaseAwaitingReview) {
          guard.Rollback();
          Tell(hwnd(), L"采购单状态已经不是待审核，无法修改！");
          return;
        }
        // Saved by someone else since it was opened: their lines are never replaced unseen.
        if (LastLogId(s, orderId_, true) != loadedLogId_) {
          guard.Rollback();
          stale = true;
          return;
        }
        if (header_ && header_.has_attribute(L"changed")) {
          UpdateHeader(s);
          BasicTools::ClearWarehouseTypeCache();
        }
        if (list_ && list_.has_attribute(L"changed")) {
          // The old lines must go first because the writer merges into rows that exist: saving an
          // unchanged line of 5 over its stored row would otherwise make it 10.
          ExecuteWithValues(s, "delete from g_purchase_orderdetail where orderid=:orderid", {orderId_});
          if (!WriteOrderLines(orderId_)) {
            guard.Rollback();
            Tell(hwnd(), L"修改失败");
            return;
          }
        }
        PurchaseUtils::InsertPurchaseLog(orderId_, L"修改采购单");
        // Read before the commit, so the id is known if the commit's reply gets lost. If the
        // connection breaks earlier, logLine stays 0 and the check below reports the change as not
        // stored.
        logLine = LastLogId(s, orderId_, false);
        guard.Commit();
        ok = true;
      },
      // The log line goes with the header and lines: there, all of the save is.
      [&] {
          if (!(logLine > loadedLogId_)) return false;
          long long n = 0, line = logLine;
          int key = orderId_;
          RunSql(*CreateDbConnection(), "SELECT COUNT(*) FROM g_purchase_log WHERE RecID=:RecID AND OrderID=:Key"),
              soci::into(n), soci::use(line, "RecID"), soci::use(key, "Key");
          return n > 0;
        });
  if (stale) {
    Tell(hwnd(), kChangedMeanwhile);
    CloseWithResult(this, 2);
    return;
  }
  switch (r.outcome) {
    case db::GuardedOutcome::kDone:
      // With readBack the log line was found although the normal reply was missing, so ok is set
      // here. Without it, a false ok means the step refused and told the user, and the window
      // stays open.
      if (r.readBack) {
        Tell(hwnd(), std::wstring(kLostStored) + L"修改成功");
        ok = true;
      }
      if (ok) CloseWithResult(this, 1);
      return;
    case db::GuardedOutcome::kFailed:
      Tell(hwnd(), r.readBack ? L"网络中断，采购单修改未保存，已重新连接，请重新保存" : L"修改失败");
      return;
    default:
      // The next save's log check stops a second store of a change that did arrive.
      Tell(hwnd(), kUnknownOutcome);
      return;
  }
}

bool CPurchaseOrderWindow::OrderStored(int orderId) {
  long long n = 0;
  RunSql(*CreateDbConnection(), "SELECT COUNT(*) FROM g_purchase_order WHERE OrderID=:OrderID"), soci::into(n),
      soci::use(orderId, "OrderID");
  return n > 0;
}

// Handles both new and generated orders. Each exit that keeps the window open must leave the save
// button enabled: the failures call enable(), and a stored order gets this from SetSavedState.
void CPurchaseOrderWindow::SaveNew(bool autoOrder) {
  // After a successful save the same button means "new": this click only resets the form and
  // stores nothing.
  if (!autoOrder && saved_) {
    saved_ = false;
    SetSavedState(false);
    return;
  }
  const auto enable = [&] { SetCtrlState(this, "#btn_save", 0, htmlayout::STATE_DISABLED); };
  if (!autoOrder) SetCtrlState(this, "#btn_save", htmlayout::STATE_DISABLED, 0);
  bool ok = false, readBack = false;
  int orderId = 0;
  if (unresolvedOrder_ > 0) {
    // The last save's outcome is still unknown: read first, so it is never stored twice.
    bool stored = false;
    const db::GuardedResult g =
        db::GuardedRead("purchase_order_stored", [&] { stored = OrderStored(unresolvedOrder_); });
    if (g.outcome != db::GuardedOutcome::kDone) {
      Tell(hwnd(), kUnknownOutcome);
      enable();
      return;
    }
    if (stored) {
      // Example: the last attempt received id 57 but its outcome stayed unknown. If 57 is now
      // found, it is reported as saved and no second header is inserted; if not, the code below
      // starts a fresh insert.
      orderId = unresolvedOrder_;
      ok = readBack = true;
    }
    unresolvedOrder_ = 0;
  }
  if (!ok) {
    const db::GuardedResult r = db::GuardedChange(
        "purchase_order_new",
        [&] {
          ok = false;
          soci::session& s = *CreateDbConnection();
          CTransactionGuard guard(&s);
          // Kept outside the lambda for the check after a lost connection. While it is still 0 no
          // commit can have been reached, so the check may answer "not stored" without a query.
          orderId = InsertHeader(s);
          if (!autoOrder)
            ExecuteWithValues(s, ResolveSql("purchase_mgr__update_order_state"),
                              {PurchaseUtils::kPurchaseAwaitingReview, orderId});
          if (!WriteOrderLines(orderId)) {
            guard.Rollback();
            return;
          }
          PurchaseUtils::InsertPurchaseLog(orderId, autoOrder ? L"智能采购生成" : L"手工新建采购单");
          guard.Commit();
          ok = true;
        },
        // Header, lines and log are one transaction: the header tells for all.
        [&] { return orderId > 0 && OrderStored(orderId); });
    if (r.outcome == db::GuardedOutcome::kFailed) {
      Tell(hwnd(), r.readBack ? L"网络中断，采购单未保存，已重新连接，请重新保存" : L"保存时出现异常");
      enable();
      return;
    }
    if (r.outcome != db::GuardedOutcome::kDone) {
      if (orderId > 0) unresolvedOrder_ = orderId;
      Tell(hwnd(), kUnknownOutcome);
      enable();
      return;
    }
    readBack = r.readBack;
    if (readBack) ok = true;
  }
  // Reached when the lines were refused and the transaction rolled back; WriteOrderLines has
  // already given the reason.
  if (!ok) {
    enable();
    return;
  }
  if (autoOrder) {
    if (readBack) Tell(hwnd(), std::wstring(kLostStored) + L"新建成功");
    // The window closes at once: showing the stored lines first would only cost time.
    CloseWithResult(this, 1);
    return;
  }
  saved_ = true;
  SetSavedState(true);
  // Replaces the typed lines with the stored ones, in which packs are split and lines of the same
  // SKU are merged.
  ShowStoredLines(orderId);
  Tell(hwnd(), readBack ? std::wstring(kLostStored) + L"新建成功" : std::wstring(L"新建成功"));
}

void CPurchaseOrderWindow::ShowStoredLines(int orderId) {
  for (const element& line : Lines()) line.destroy();
  waitingShares_.Clear();
  std::string ids;
  if (!PurchaseUtils::ParseWarehouseIdList(WarehouseList(), ids)) ids = "0";
  // LoadStoredLines takes no order id, so orderId_ points to the new order during the call and is
  // put back afterwards, also when loading throws a standard exception.
  const int keep = orderId_;
  orderId_ = orderId;
  try {
    LoadStoredLines(ids, false);
  } catch (const std::exception&) {
    // The order is stored; only its display failed.
  }
  orderId_ = keep;
}

void CPurchaseOrderWindow::SetSavedState(bool saved) {
  // set_state takes the bits to set and then the bits to clear: these header elements are disabled
  // while a saved order is shown and enabled for a new one.
  if (header_)
    for (element e : header_.select_all(L".print"))
      e.set_state(saved ? htmlayout::STATE_DISABLED : 0, saved ? 0 : htmlayout::STATE_DISABLED);
  SetCtrlCaption(this, "#btn_save", saved ? L"新建" : L"保存");
  SetCtrlState(this, "#btn_save", 0, htmlayout::STATE_DISABLED);
  // From here on the form is emptied for the next order; a saved order keeps its contents on
  // screen.
  if (saved) return;
  InitNewOrderHeader();
  if (element p = FindCtrl(this, "#sel_provider")) p.set_value(json::value(0));
  SetWarehouseList(L"");
  SetCtrlText(this, "#ware", L"未选择仓库");
  SetCtrlText(this, "#edit_barcode", L"");
  SetCtrlText(this, "#goodstotalcount", L"0");
  if (list_) {
    list_.remove_attribute(L"fixedrows");
    ClearListElement(list_, true);
    // Runs backwards so that removing a child does not shift the indexes still to be visited.
    for (unsigned i = list_.children_count(); i > 0; --i) list_.child(i - 1).destroy();
    // A clone is appended, so the original heading row stays in its table for the next reset. It
    // is looked up after the list was emptied and must therefore live outside list_.
    if (const element head = FindCtrl(this, "table.first > tr")) list_.append(head.clone());
    list_.set_attribute(L"fixedrows", L"1");
    list_.remove_attribute(L"changed");
    waitingShares_.Clear();
  }
  // WriteOrderLines stores the text of this control as the order's goods total.
  SetCtrlText(this, "#goods_count", L"0.0000");
  SetCtrlText(this, "#total_count", L"0.0000");
  // A zero and not an empty text, because OnSave refuses an empty fee.
  SetCtrlText(this, "[field=OtherFee]", L"0.0000");
  SetCtrlText(this, "[field=OrderRemark]", L"");
  if (element f = FindCtrl(this, "#sel_flag")) f.set_value(json::value(0));
  if (element l = FindCtrl(this, "#sel_logistic")) l.set_value(json::value(0));
}
