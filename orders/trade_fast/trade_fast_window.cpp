/*
 * Ships an order from one scan: InspectAndShip looks the number up, goes through the refusals,
 * shows the order and hands it to Ship, which books the stockout and the sending as far as they
 * are due. A picker scanned beforehand stays in pickerId_ and goes with the stockouts that follow
 * until another is scanned. Refusals end in ShowScanResult, which clears and focuses the order
 * field for the next scan. A switch kept in the local config decides whether the desk returns to
 * the picker field or the order field after a success.
 */
#include "orders/trade_fast/trade_fast_window.h"

#include <soci/soci.h>

#include <cstdlib>
#include <exception>
#include <string>

#include "app/common/dialogs.h"
#include "app/core/thread_timers.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/decimal.h"
#include "db/localconfig/local_config.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "orders/common/scan_desk.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/goods_count.h"
#include "services/basic_tools/sys_config.h"
#include "services/shipping_desk/stockout.h"
#include "services/trade_utils/trade_log.h"

using htmlayout::dom::element;

namespace {

const wchar_t kNetworkError[] = L"网络错误，请重试";

// The one scanned text is an order number or a waybill number: bound for both.
const char kFastOrder[] =
    " SELECT COUNT(1), IFNULL(TradeID, 0), IFNULL(TradeStatus, 0), IFNULL(bStockout, 0),IFNULL(bSnd, 0), "
    "IFNULL(bFreezed, 0), IFNULL(FreezeReason, ''), IFNULL(SndTo, ''), IFNULL(tt.Province, ''), IFNULL(tt.City, ''),  "
    "IFNULL(tt.Town, ''), IFNULL(tt.Adr, ''),IFNULL(CustomerRemark, ''), IFNULL(tt.Remark, ''), IFNULL(AppendRemark, "
    "''), IFNULL(PostID, ''), IFNULL(RefundStatus, 0), IFNULL(bInvoice, 0),IFNULL(PickerID, 0),IFNULL(cc.NickName , "
    "''), IFNULL(ShopName, ''), IFNULL(gw.WarehouseName , ''), IFNULL(EstimateWeight, 0) AS EstimateWeight, "
    "IFNULL(RcvTotal, 0),IFNULL(cc.TradeCount, 0) AS CustomerTradeCount FROM g_trade_tradelist tt  LEFT JOIN  "
    "g_cfg_shoplist gs  ON tt.ShopID = gs.ShopID LEFT JOIN g_customer_customerlist cc ON tt.CustomerID = "
    "cc.CustomerID LEFT JOIN g_cfg_warehouselist gw ON tt.WarehouseID =gw.WarehouseID  where TradeNO=:TradeNO or "
    "PostID=:PostID ";

// set_state takes the bits to set and then the bits to clear, so the disabled bit goes into one
// argument and zero into the other. A missing element is passed over.
void Enable(const element& e, bool on) {
  const unsigned disabled = htmlayout::STATE_DISABLED;
  if (e) e.set_state(on ? 0u : disabled, on ? disabled : 0u);
}

// A missing key, a NULL, text without a number and a failed read all give 0, so the caller sees an
// unset switch as off. The key becomes part of the statement's text and has to be a plain name
// without quotes.
int LocalInt(const char* key) {
  const std::string sql = std::string("select value from config where key='") + key + "'";
  std::string value;
  soci::indicator ind = soci::i_null;
  try {
    soci::session& s = LocalConfigSession();
    s << sql, soci::into(value, ind);
    if (!s.got_data() || ind != soci::i_ok) return 0;
  } catch (const std::exception&) {
    return 0;
  }
  return std::atoi(value.c_str());
}

}  // namespace

const WindowClassRegistration& CTradeFastWindow::Registration() {
  static const WindowClassRegistration r{"TradeFastWindow",
                                         "CTradeFastWindow",
                                         L"trade/trade_fast/trade_fast.html",
                                         L"快速验货出库",
                                         500,
                                         300,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

void CTradeFastWindow::OnCreate(void*) {
  try {
    // Read once per opening, so a changed setting takes effect the next time the window is
    // created. When a read throws, the settings after it keep the values they had.
    sendRequired_ = BasicTools::GetSysConfigInt("trade_bOpenSendGoods") != 0;
    // The verification desk's switch: an order without waybill number ships only when it is exactly 1.
    allowZeroExpress_ = BasicTools::GetSysConfig("trade_send_allow_zeroexpress_checkout") == "1";
    // This hides the received amount but does not stop InspectAndShip from filling it in.
    if (BasicTools::GetSysConfigInt("trade_not_rcv_total") != 0)
      SetCtrlAttr(this, "#span_rcv_total", L"style", L"display:none");
  } catch (const std::exception&) {
    ShowMessage(false, kNetworkError, hwnd());
  }
  pickerId_ = 0;
  scannedOrders_ = 0;
  scanPickerAfter_ = LocalInt("ScanPickerAfterTradeFast");
  SetCtrlBool(this, "#qvx_scanpickerafterstockout", scanPickerAfter_ != 0);
  // With the switch on, the desk starts at the picker. Otherwise it starts at the order, the
  // picker controls are disabled, and stockouts carry the picker id 0 set above.
  if (scanPickerAfter_) {
    FocusLater("#edt_pickerno");
  } else {
    FocusLater("#edt_tradeno");
    Enable(FindCtrl(this, "#edt_pickerno"), false);
    Enable(FindCtrl(this, "#sel_pickerlist"), false);
  }
  if (root().find_first(L"#psw_tab_local_configuration:checked"))
    SetCtrlAttr(this, "#tab_local_configuration", L"style", L"display:none");
}

void CTradeFastWindow::FocusLater(const char* selector) { scan_desk::FocusLater(this, selector); }

bool CTradeFastWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CTradeFastWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_input_tradeno", BUTTON_CLICK, &W::InspectAndShip),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_empty", BUTTON_CLICK, &W::OnResetCount),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_input_pickerno", BUTTON_CLICK, &W::ScanPicker),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#qvx_scanpickerafterstockout", BUTTON_STATE_CHANGED, &W::OnScanPickerAfter),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CTradeFastWindow::ShowScanResult(const std::wstring& text, bool ok) {
  SetCtrlText(this, "#txt_tradeerror", text);
  (ok ? success_ : fail_).Play();
  if (const element e = FindCtrl(this, "#txt_tradeerror")) e.set_style_attribute(L"color", ok ? L"blue" : L"red");
  // After a success Ship chooses the next field itself; a refusal is what empties the order field
  // and puts the focus back there.
  if (ok) return;
  SetCtrlText(this, "#edt_tradeno", L"");
  if (const element e = FindCtrl(this, "#edt_tradeno")) e.set_focus();
}

// The counter covers successful shipments since the window opened or was last reset. It lives in
// memory, so resetting it changes no order.
void CTradeFastWindow::OnResetCount() {
  scannedOrders_ = 0;
  SetCtrlText(this, "#txt_tradecount", L"0");
}

void CTradeFastWindow::OnScanPickerAfter() {
  // The member changes before the value is stored, so the choice holds for this window even when
  // the write fails.
  scanPickerAfter_ = GetCtrlBool(this, "#qvx_scanpickerafterstockout") ? 1 : 0;
  try {
    const std::string value = std::to_string(scanPickerAfter_);
    LocalConfigSession() << "insert or replace into config(key, value) values('ScanPickerAfterTradeFast', ?)",
        soci::use(value);
  } catch (const std::exception&) {
    ShowMessage(false, kNetworkError, hwnd());
  }
}

void CTradeFastWindow::ScanPicker() {
  const std::wstring no = Trim(GetCtrlText(this, "#edt_pickerno"));
  // ShowScanResult moves the focus to the order field on a refusal, so the picker field has to
  // take it back afterwards. In the other order the repeated picker scan would land in the order
  // field.
  const auto refuse = [&](const std::wstring& text) {
    ShowScanResult(text, false);
    SetCtrlText(this, "#edt_pickerno", L"");
    if (const element e = FindCtrl(this, "#edt_pickerno")) e.set_focus();
  };
  if (no.empty()) return refuse(L"工号不能为空");
  SetCtrlText(this, "#edt_pickerno", L"");
  const long long uid = scan_desk::FindPickerUid(hwnd(), no);
  // A negative result ends here without a further message, and 0 means no such picker. Neither
  // touches pickerId_, so the picker scanned before stays in force.
  if (uid < 0) return;
  if (uid == 0) return refuse(L"该员工不为拣货员或工号不存在 " + no);
  pickerId_ = static_cast<int>(uid);
  if (const element picker = FindCtrl(this, "#sel_pickerlist")) picker.set_value(json::value(pickerId_));
  SetCtrlText(this, "#span_userno_picker", L"工号:" + no);
  // The picker is set, so the next scan is expected to be an order.
  if (const element e = FindCtrl(this, "#edt_tradeno")) e.set_focus();
}

void CTradeFastWindow::InspectAndShip() {
  scanned_ = Trim(GetCtrlText(this, "#edt_tradeno"));
  if (scanned_.empty()) return ShowScanResult(L"输入不能为空", false);
  // scanned_ keeps the text for the messages, so the field can be emptied before the lookup and
  // the next scan starts clean.
  SetCtrlText(this, "#edt_tradeno", L"");
  try {
    const std::string text = qv::WideToUtf8(scanned_);
    bool found = false;
    long long count = 0;
    int tradeId = 0, status = 0, stockedOut = 0, sent = 0, frozen = 0, refund = 0, invoice = 0;
    std::wstring freezeReason, postId;
    ForEachServerRow(
        kFastOrder,
        [&](const soci::row& r) {
          found = true;
          // Columns are read by their position in kFastOrder, so a change to its SELECT list has
          // to be carried into the indexes below.
          auto t = [&](std::size_t i) { return qv::Utf8ToWide(db::CellText(r, i)); };
          auto n = [&](std::size_t i) { return static_cast<int>(db::CellInt(r, i)); };
          count = db::CellInt(r, 0);
          tradeId = n(1);
          status = n(2);
          stockedOut = n(3);
          sent = n(4);
          frozen = n(5);
          freezeReason = t(6);
          postId = t(15);
          refund = n(16);
          invoice = n(17);
          // These tests mirror the refusals after the read and say nothing themselves: they keep
          // the page from showing an order about to be refused. A condition changed here has to be
          // changed there too.
          if (count > 1 || tradeId < 1 || frozen > 0 || refund > 0) return false;
          if (postId.empty() && !allowZeroExpress_) return false;
          if (status != 5) return false;
          SetCtrlText(this, "#txt_tradeid", std::to_wstring(tradeId));
          SetCtrlText(this, "#edt_sndto", t(7));
          SetCtrlText(this, "#edt_customer_nickname", t(19));
          SetCtrlText(this, "#edt_shop_shoplist", t(20));
          SetCtrlText(this, "#edt_estimateweight", decimal(db::CellText(r, 22)).ToWString(4));
          SetCtrlText(this, "#edt_warehousename", t(21));
          SetCtrlText(this, "#edt_province", t(8));
          SetCtrlText(this, "#edt_city", t(9));
          SetCtrlText(this, "#edt_town", t(10));
          SetCtrlText(this, "#edt_adr", t(11));
          SetCtrlText(this, "#edt_customerremark", t(12));
          SetCtrlText(this, "#edt_remark", t(13));
          SetCtrlText(this, "#edt_appendremark", t(14));
          SetCtrlText(this, "#rcv_total", decimal(db::CellText(r, 23)).ToWString(4));
          SetCtrlText(this, "#customer_trade_count", BasicTools::FormatGoodsCount(t(24)));
          // One row is enough, and false ends the reading.
          return false;
        },
        {text, text});
    const std::wstring& s = scanned_;
    if (!found) return ShowScanResult(L"订单不存在 " + s, false);
    // A waybill can belong to several orders. The other columns then come from just one of them,
    // so the count has to be judged before they are.
    if (count > 1) return ShowScanResult(L"物流单号对应系统内两个或\n以上订单,请扫描系统内订单编号\n " + s, false);
    // COUNT without GROUP BY returns a row even when nothing matches, with count 0 and TradeID
    // turned from NULL into 0. An unknown number is therefore caught here rather than by `found`.
    if (tradeId < 1) return ShowScanResult(L"订单不存在 " + s, false);
    if (frozen > 0) return ShowScanResult(L"订单已被冻结, 冻结原因: " + freezeReason, false);
    if (refund > 0) return ShowScanResult(L"订单已退款或用户已申请退款 " + s, false);
    if (postId.empty() && !allowZeroExpress_) return ShowScanResult(L"订单物流单号为空 " + s, false);
    // Status 5 is the one that ships. 2, 4, 8 and 11 merely get a wording of their own, and the
    // last test refuses the rest, so a status added later is refused by default.
    if (status == 2) return ShowScanResult(L"订单尚未通过审核 " + s, false);
    if (status == 4) return ShowScanResult(L"订单尚未通过财务审核 " + s, false);
    if (status == 8 || status == 11) return ShowScanResult(L"订单已发货 " + s, false);
    if (status != 5) return ShowScanResult(L"订单状态有误 " + s, false);
    // The goods are shown before shipping, so they are on the page even when Ship refuses.
    if (const element list = FindCtrl(this, "#tab_goods_list"))
      list.xcall("bind", {json::value("trade_common__goodslist_fast"), json::value(tradeId)});
    Ship(tradeId, stockedOut != 0, sent != 0, invoice > 0);
  } catch (const std::exception&) {
    ShowMessage(false, kNetworkError, hwnd());
  }
}

// Runs the stockout and then the sending, going by the flags from the lookup: an order already
// stocked out resumes at the second step. A refusal in either returns before the log entry and the
// counter, so both cover finished orders only.
void CTradeFastWindow::Ship(int tradeId, bool stockedOut, bool sent, bool invoice) {
  const int user = BasicTools::GetCurrentUserId();
  if (!stockedOut) {
    ShippingDesk::StockoutRequest q;
    q.tradeId = tradeId;
    // Still 0 when no picker was scanned since the window opened.
    q.pickerId = pickerId_;
    q.scannerId = user;
    q.statusReport = false;
    const ShippingDesk::StockoutResult r = ShippingDesk::StockoutTrade(q);
    if (r.outcome != ShippingDesk::StockoutOutcome::kDone) return ShowScanResult(r.message, false);
  }
  // Sending runs when the setting asks for it, and also for an order stocked out earlier but not
  // sent. With the setting off, a fresh stockout (stockedOut false) ends after the first step,
  // while stockedOut true with sent false is still sent.
  if (sendRequired_ || (stockedOut && !sent)) {
    const ShippingDesk::StockoutResult r = ShippingDesk::SendTrade(tradeId, user);
    if (r.outcome != ShippingDesk::StockoutOutcome::kDone) return ShowScanResult(r.message, false);
  }
  // The invoice note rides on the success text, as the scan shows no other message for it.
  ShowScanResult(L"快速验货成功 " + scanned_ + (invoice ? L" 有发票" : L""), true);
  TradeUtils::WriteTradeLog(tradeId, L"快速验货");
  ++scannedOrders_;
  SetCtrlText(this, "#txt_tradecount", std::to_wstring(scannedOrders_));
  // The success left the focus alone, so it is placed here: on the picker field when a picker is
  // scanned per order, else on the order field.
  if (scanPickerAfter_)
    FocusLater("#edt_pickerno");
  else if (const element e = FindCtrl(this, "#edt_tradeno"))
    e.set_focus();
}

QV_REGISTER_WINDOW(CTradeFastWindow);
