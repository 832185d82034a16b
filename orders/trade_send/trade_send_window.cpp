/*
 * Runs a weighing desk: a scanned order is loaded and checked, its weight comes from the scale or
 * the keyboard, and confirming stores weight, package and postage, then stocks out and sends the
 * order as the settings ask. ScanTrade puts an order on the desk by setting tradeId_, and
 * ClearOrder takes it off; while tradeId_ is 0, readings, timer ticks and postage calculations do
 * nothing. Scale readings arrive as window messages, and a timer that ticks every 100 ms decides
 * when the weight is steady enough to price or send. WeightSpeaker speaks stored weights on a
 * thread of its own, fed through a locked queue, so the desk does not wait for the sounds.
 */
#include "orders/trade_send/trade_send_window.h"

#include <soci/soci.h>

#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/core/thread_timers.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/localconfig/local_config.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "orders/common/scan_desk.h"
#include "orders/trade_send/weight_tolerance.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "platform/win/clock.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/sys_config.h"
#include "services/scale/scale.h"
#include "services/shipping_desk/stockout.h"
#include "services/trade_utils/trade_log.h"

using htmlayout::dom::element;

namespace {

const wchar_t kCaption[] = L"雀洛管理系统";

// ScanTrade reads the columns by position, so a new one belongs at the end. The scanned text is
// bound twice, since it may be the order number or the parcel's PostID. The left join keeps orders
// without a logistic company, with an empty name and a limit of 0.
const char kOrder[] =
    "select TradeID, TradeStatus, bStockout, bFreezed, FreezeReason, SndTo, Province, City, Town, Adr, TradeNO, "
    "IFNULL(cl.LogisticName, ''), RefundStatus, PackagerID,IFNULL(cl.LogisticWeight,0),bWeight  from "
    "g_trade_tradelist tl left join g_cfg_logisticlist cl on tl.LogisticID=cl.LogisticID  where TradeNO=:TradeNO or "
    "PostID=:PostID ";
// SUM passes over lines whose goods have no stored weight, and IFNULL gives 0 when nothing is
// left. Two pieces of 0.3 and one of 0.5 give 1.1.
const char kGoodsWeight[] =
    "SELECT IFNULL(SUM(gs.SpecWeight*tg.SellCount),0) AS AllWeight FROM g_trade_goodslist tg  LEFT JOIN "
    "g_goods_goodsspec gs ON tg.SpecID=gs.SpecID WHERE TradeID=:TradeID";
const char kAutoPackage[] =
    "select IFNULL(PackageID,0),IFNULL(Weight,0),IFNULL(PackageCost,0) from g_goods_package where bAutomaticUse=1";
// MySQL carries out the assignments from left to right, so TotalProfit must stay behind PostCost
// and PackageCost to count their new values. Received 100, goods 60, commission 5, postage 8,
// drawback 0 and package 1 leave 26.
const char kUpdateWithPackager[] =
    "update g_trade_tradelist set PackagerID=:PackagerID,PackagerName=:PackagerName,PackageID=:PackageID,"
    "PackageCost=:PackageCost,PostCost=:PostCost,bWeight=1,Weight=:Weight,WeightTime=NOW(),  "
    "TotalProfit=RcvTotal-GoodsCost-CommissionFee-PostCost-DrawbackValue-PackageCost where TradeID=:TradeID";
// Used when no packager is shown; a packager already stored with the order stays untouched.
const char kUpdateWithoutPackager[] =
    "update g_trade_tradelist set PackageID=:PackageID,PackageCost=:PackageCost,PostCost=:PostCost,bWeight=1,"
    "Weight=:Weight,WeightTime=NOW(),  TotalProfit=RcvTotal-GoodsCost-CommissionFee-PostCost-DrawbackValue-"
    "PackageCost where TradeID=:TradeID";
// Touches only a bill whose CurStatus is still 0. An order without such a bill changes no row, and
// that is not treated as an error.
const char kFreightBill[] =
    "update g_money_postagecharge set Weight=:Weight,Postage=:Postage  where OperationID=:OperationID AND "
    "OperationType=1 AND  CurStatus=0";

// The `field` attributes of the order's controls, in the same order as the shown array in
// ScanTrade. Both have seven entries and are walked with one index, so they must change together.
const char* const kOrderFields[] = {"LogisticName", "TradeNO", "SndTo", "Province", "City", "Town", "Adr"};

// Kilograms with the decimals the value needs: 1.250 shows 1.25, 2.000 shows 2.
std::wstring Needed(const decimal& d) {
  std::wstring s = d.ToWString(0);
  // Zeros are cut only behind a decimal point; without this test 10 would become 1.
  if (s.find(L'.') != std::wstring::npos) {
    while (!s.empty() && s.back() == L'0') s.pop_back();
    if (!s.empty() && s.back() == L'.') s.pop_back();
  }
  return s;
}

// Empty or unreadable text counts as 0, so half-typed input and NULL cells never throw, but
// callers cannot tell them from a real zero.
decimal DecimalText(const std::wstring& text) {
  const std::wstring t = Trim(text);
  return decimal::IsDecimal(t) ? decimal(t) : decimal(0);
}

// 1.25 kg gives 1250. A value that does not fit an int gives 0 instead of an exception.
int Grams(const decimal& kg) {
  try {
    return (kg * 1000).Round().ToInt();
  } catch (const std::exception&) {
    return 0;
  }
}

// Cut to 32 bits, so it wraps after about 49.7 days. Compare times only by unsigned subtraction,
// which stays right across the wrap: 500 minus 4294966796 gives 1000.
std::uint32_t Now() { return static_cast<std::uint32_t>(win::GetClock().NowMs()); }

// The first argument of set_state holds the bits to set, the second those to clear. A missing
// control is passed over.
void Enable(const element& e, bool on) {
  const unsigned disabled = htmlayout::STATE_DISABLED;
  if (e) e.set_state(on ? 0u : disabled, on ? disabled : 0u);
}

// A missing row, a NULL or a failing read gives 0, so a check box never stored starts unticked and
// a broken local store does not keep the desk from opening.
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

// Settings kept for the login: another account may differ.
struct DeskOnceSettings {
  bool loaded = false;
  int errorAlert = 0, weightEditFocus = 0, matchType = 0;
};
DeskOnceSettings gOnce;
// Clearing the struct also clears loaded, which makes the next OnCreate read the three settings
// again.
void ForgetOnce() { gOnce = {}; }
const BasicTools::LoginStateReset kForgetAtLogout(&ForgetOnce);

}  // namespace

WeightSpeaker::WeightSpeaker() {
  // All sounds are loaded before the thread starts, so Run never meets a half-filled array. Slots
  // 0 to 9 are the digits and slot 10 is the decimal point.
  for (int d = 0; d < 10; ++d) digits_[d].Load(L"/wav/digital/" + std::to_wstring(d) + L".wav");
  digits_[10].Load(L"/wav/digital/dian.wav");
  thread_ = std::thread([this] { Run(); });
}

// Sets quit_ under the mutex so the thread cannot miss it between its test and its wait. The join
// lasts until the weights still queued have been spoken, because Run leaves only when the queue is
// empty.
WeightSpeaker::~WeightSpeaker() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

// Only queues the weight and returns; the playing happens in Run.
void WeightSpeaker::Speak(int grams) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(grams);
  }
  wake_.notify_all();
}

// 1250 grams become "1.25" and thus the slots 1, 10, 2, 5; 2000 become "2" and the single slot 2.
// Other characters, such as a minus sign, are dropped.
std::vector<int> WeightSpeaker::Slots(int grams) {
  std::vector<int> slots;
  for (wchar_t c : Needed(decimal(grams) / 1000)) {
    if (c == L'.') slots.push_back(10);
    else if (c >= L'0' && c <= L'9') slots.push_back(c - L'0');
  }
  return slots;
}

void WeightSpeaker::Run() {
  for (;;) {
    int grams = 0;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // The condition guards against wakes without cause and against a Speak that came before the
      // wait began.
      wake_.wait(lock, [&] { return quit_ || !queue_.empty(); });
      // Weights already asked for are still spoken: at most a few digits each.
      if (queue_.empty()) return;
      grams = queue_.front();
      queue_.pop_front();
    }
    // Played outside the lock, so Speak on the window's thread never waits for a sound to end.
    for (int slot : Slots(grams)) {
      CSoundPlayer& p = digits_[slot];
      if (p.url().empty()) continue;  // not loaded: skipped
      p.Play(false);  // stops what plays, then plays to the end
    }
  }
}

const WindowClassRegistration& CTradeSendWindow::Registration() {
  static const WindowClassRegistration r{"TradeSendWindow",
                                         "CTradeSendWindow",
                                         L"trade/trade_send/trade_send.html",
                                         L"称重发货",
                                         500,
                                         300,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CTradeSendWindow::CTradeSendWindow() = default;

// OnDestroy normally has deleted the speaker and set the pointer to null, which makes this a
// no-op; it matters when the object goes without OnDestroy.
CTradeSendWindow::~CTradeSendWindow() { delete speaker_; }

// A failing settings read shows its error but does not stop the rest: scale, speaker and timer are
// still set up, with the settings not reached keeping their earlier values.
void CTradeSendWindow::OnCreate(void*) {
  try {
    const std::map<std::string, std::string> cfg = BasicTools::GetSysConfigs(
        {"trade_bAutoConfirmGoodsWhenWeight", "trade_bOpenSendGoods", "trade_bAlarmWeightExceedingRange",
         "apitrade_bBarcode", "trade_bWeightSend_clear_tradeinfo", "trade_weightsend_clear_tradeinfo_code",
         "trade_bScanTradeOnceWhenWeight", "trade_bScanPackager", "trade_CheckProvince",
         "trade_send_estimated_weight", "trade_weigh_bOnlyAllowOnce", "trade_SendAfterTime", "trade_check_province",
         "trade_not_auto_focus"});
    // A setting missing from the map counts as 0, the same as switched off.
    const auto num = [&](const char* key) {
      const auto it = cfg.find(key);
      return it == cfg.end() ? 0 : std::atoi(it->second.c_str());
    };
    const auto text = [&](const char* key) {
      const auto it = cfg.find(key);
      return it == cfg.end() ? std::string() : it->second;
    };
    autoStockout_ = num("trade_bAutoConfirmGoodsWhenWeight") != 0;
    sendRequired_ = num("trade_bOpenSendGoods") != 0;
    toleranceAlarm_ = num("trade_bAlarmWeightExceedingRange") != 0;
    packageBarcode_ = num("apitrade_bBarcode") != 0;
    // With the switch off clearCode_ stays empty, which ScanTrade takes as having no clear code.
    if (num("trade_bWeightSend_clear_tradeinfo") != 0)
      clearCode_ = Trim(qv::Utf8ToWide(text("trade_weightsend_clear_tradeinfo_code")));
    scanOnce_ = num("trade_bScanTradeOnceWhenWeight") != 0;
    if (toleranceAlarm_) TradeSend::IsWeightOutOfRange(decimal(0), decimal(0));
    if (scanOnce_) {
      // The setting is in seconds, sendDelay_ in milliseconds as OnWeighTick compares it: "1.5"
      // gives 1500. Empty, unreadable, zero or negative values fall back to one second.
      sendDelay_ = DecimalText(qv::Utf8ToWide(text("trade_SendAfterTime"))) * 1000;
      if (sendDelay_ <= decimal(0)) sendDelay_ = decimal(1000);
    }
    noAutoFocus_ = num("trade_not_auto_focus") != 0;
    fourDecimals_ = num("trade_send_estimated_weight") != 0;
    weighOnce_ = num("trade_weigh_bOnlyAllowOnce") != 0;
    // The first desk opened after a login reads these three; later ones take them from gOnce, so a
    // changed setting shows only after gOnce was cleared.
    if (!gOnce.loaded) {
      const auto once = BasicTools::GetSysConfigs({"error_bAlert", "trade_bWeightEditGetFocus", "trade_LogisticMatchType"});
      const auto get = [&](const char* key) {
        const auto it = once.find(key);
        return it == once.end() ? 0 : std::atoi(it->second.c_str());
      };
      gOnce = {true, get("error_bAlert"), get("trade_bWeightEditGetFocus"), get("trade_LogisticMatchType")};
    }
    errorNoAlert_ = gOnce.errorAlert != 0;
    weightEditFocus_ = gOnce.weightEditFocus != 0;
    matchType_ = gOnce.matchType;
    if (num("trade_CheckProvince") != 0) {
      // Only integer ids reach the statement, each bound.
      std::vector<int> ids;
      std::vector<std::wstring> parts;
      Split(L",", qv::Utf8ToWide(text("trade_check_province")), parts, true);
      // Parts that do not begin with a digit are skipped, and wcstol stops at the first character
      // that is no digit: "3,x,12a" gives 3 and 12.
      for (const std::wstring& part : parts)
        if (!part.empty() && part[0] >= L'0' && part[0] <= L'9') ids.push_back(std::wcstol(part.c_str(), nullptr, 10));
      for (int id : ids)
        ForEachServerRow(
            "SELECT ProvinceID, ProvinceName FROM province WHERE ProvinceID=:ProvinceID",
            [&](const soci::row& r) {
              // Keyed by name because the order row holds its province as text; ScanTrade looks it
              // up there.
              checkProvinces_[qv::Utf8ToWide(db::CellText(r, 1))] = static_cast<int>(db::CellInt(r, 0));
              return false;
            },
            {id});
    }
    // With packager scanning on, the desk starts at the packager's number; otherwise both packager
    // controls are locked and it starts at the order number.
    if (num("trade_bScanPackager") != 0) {
      FocusLater("#edt_packagerno");
    } else {
      FocusLater("#edt_tradeno");
      Enable(FindCtrl(this, "#edt_packagerno"), false);
      Enable(FindCtrl(this, "#sel_packagerlist"), false);
    }
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
  if (packageBarcode_) Enable(FindCtrl(this, "#edt_barcode"), true);
  // A failed connection leaves the desk usable with typed weights. It is reported in the text line
  // and by sound, without the message box that ShowScanResult could open.
  if (ConnectScale(hwnd())) {
    ShowScanResult(L"连接电子秤成功", true);
  } else {
    fail_.Play();
    SetCtrlText(this, "#txt_tradeerror", L"连接电子秤失败");
    if (const element e = FindCtrl(this, "#txt_tradeerror")) e.set_style_attribute(L"color", L"red");
  }
  speaker_ = new WeightSpeaker();
  // Captures the window handle, not this: each tick looks the object up again, so one that comes
  // after the window is gone finds nothing to call. The stored pointer must be read as
  // CCoolWindow* before dynamic_cast can test its real type.
  timer_ = SetRepeatTimer(100, [h = hwnd()] {
    if (!win::IsWindow(h)) return;
    if (auto* w = dynamic_cast<CTradeSendWindow*>(
            reinterpret_cast<htmlayout::CCoolWindow*>(win::GetWindowLongPtrW(h, win::GWLP_USERDATA))))
      w->OnWeighTick();
  });
  SetCtrlBool(this, "#chk_weighting_voice", LocalInt("weightingtovoice") != 0);
  SetCtrlBool(this, "#qvx_scanpackageraftersend", LocalInt("scanpackageraftersend") != 0);
  SetCtrlBool(this, "#show_error_second_new_trade", LocalInt("showerrorsecondnewtrade") != 0);
  ShowWeightDifference();
  scannedOrders_ = 0;
}

// Readings and ticks are stopped first, so nothing can start another send or speech while the
// speaker is taken down. Deleting it may block until queued weights are spoken.
void CTradeSendWindow::OnDestroy() {
  DisconnectScale(hwnd());
  KillThreadTimer(timer_);
  // The thread plays the digit sounds: it ends before they are freed.
  delete speaker_;
  speaker_ = nullptr;
  CBaseWindow::OnDestroy();
}

void CTradeSendWindow::FocusLater(const char* selector) { scan_desk::FocusLater(this, selector); }

bool CTradeSendWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CTradeSendWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_save", BUTTON_CLICK, &W::ConfirmSend),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_input_tradeno", BUTTON_CLICK, &W::ScanTrade),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_input_packager", BUTTON_CLICK, &W::ScanPackager),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_empty", BUTTON_CLICK, &W::OnResetCount),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_input_barcode", BUTTON_CLICK, &W::ScanPackageBarcode),
      QV_EVENT(HANDLE_FOCUS, "[field=Weight]", FOCUS_GOT, &W::OnWeightFocus),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[field=PackageID]", SELECT_SELECTION_CHANGED, &W::OnPackageChosen),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_packagerlist", SELECT_SELECTION_CHANGED, &W::OnPackagerChosen),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_escale_setting", BUTTON_CLICK, &W::OnScaleSettings),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#auto_weighting", BUTTON_STATE_CHANGED, &W::OnAutoWeighting),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[field=Weight]", EDIT_VALUE_CHANGED, &W::ShowWeightDifference),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_weight_ok", BUTTON_CLICK, &W::OnWeightEnter),
      {},
  };
  if (DispatchEventMap(this, map, he, group, prm)) return true;
  if (group == HANDLE_BEHAVIOR_EVENT && he) {
    const auto* p = static_cast<const BEHAVIOR_EVENT_PARAMS*>(prm);
    // The mask keeps the event code and drops the flag bits above it. The three check boxes are
    // stored as soon as they change, and the event still goes on to the base class.
    if (p && (p->cmd & 0xFFF) == BUTTON_STATE_CHANGED) {
      const std::wstring id = he.get_attribute(L"id", L"");
      if (id == L"chk_weighting_voice") StoreLocal("weightingtovoice", "#chk_weighting_voice");
      if (id == L"qvx_scanpackageraftersend") StoreLocal("scanpackageraftersend", "#qvx_scanpackageraftersend");
      if (id == L"show_error_second_new_trade") StoreLocal("showerrorsecondnewtrade", "#show_error_second_new_trade");
    }
  }
  return CBaseWindow::HandleEvent(he, group, prm);
}

bool CTradeSendWindow::OnMessage(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
  if (msg == ScaleReading) {
    // The narrowing to 32 bits with a sign keeps negative readings: 0xFFFFFFFB in a 64-bit wParam
    // becomes -5, not a huge positive weight.
    OnScaleReading(static_cast<int>(static_cast<std::int32_t>(wParam)));
    return true;
  }
  return CBaseWindow::OnMessage(msg, wParam, lParam);
}

// Writes "1" or "0", which LocalInt reads when the desk next opens. The key becomes part of the
// statement's text, so it must be a fixed name, while the value is bound.
void CTradeSendWindow::StoreLocal(const char* key, const char* selector) {
  const std::string value = GetCtrlBool(this, selector) ? "1" : "0";
  try {
    LocalConfigSession() << std::string("insert or replace into config(key, value) values('") + key + "', ?)",
        soci::use(value);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

void CTradeSendWindow::FocusAfterError() {
  if (!noAutoFocus_) {
    if (const element e = FindCtrl(this, "#display_focus")) e.set_focus();
  } else if (const element e = FindCtrl(this, "#edt_tradeno")) {
    e.set_focus();
  }
}

// For failures that must be noticed: the message box comes up even when errorNoAlert_ keeps
// ShowScanResult from opening one.
void CTradeSendWindow::Fail(const std::wstring& text) {
  fail_.Play();
  ShowMessage(false, text, hwnd());
  FocusAfterError();
}

// An empty text with ok clears the last error and plays the success sound. A failure also moves
// the focus, so callers that want it elsewhere must set it after this call.
void CTradeSendWindow::ShowScanResult(const std::wstring& text, bool ok) {
  SetCtrlText(this, "#txt_tradeerror", text);
  (ok ? success_ : fail_).Play();
  if (const element e = FindCtrl(this, "#txt_tradeerror")) e.set_style_attribute(L"color", ok ? L"blue" : L"red");
  if (ok) return;
  if (!errorNoAlert_) {
    fail_.Play();
    ShowMessage(false, text, hwnd());
  }
  FocusAfterError();
}

void CTradeSendWindow::OnResetCount() {
  scannedOrders_ = 0;
  SetCtrlText(this, "#txt_tradecount", L"0");
}

void CTradeSendWindow::OnAutoWeighting() { autoWeighting_ = GetCtrlBool(this, "#auto_weighting"); }

void CTradeSendWindow::ResetPackagerControls() {
  SetCtrlText(this, "#edt_packagerno", L"");
  SetCtrlText(this, "#span_userno_packager", L"");
  // Showing 0 also sets shownPackager_ to 0, so ConfirmSend would use the update without a
  // packager.
  ShowPackager(0);
  Enable(FindCtrl(this, "#edt_packagerno"), true);
  Enable(FindCtrl(this, "#sel_packagerlist"), true);
  if (const element e = FindCtrl(this, "#edt_packagerno")) e.set_focus();
}

// The dropdowns show the choice; the desk keeps it, so a list whose options are not
// loaded yet cannot lose it.
void CTradeSendWindow::ShowPackager(int id) {
  shownPackager_ = id;
  if (const element e = FindCtrl(this, "#sel_packagerlist")) e.set_value(json::value(id));
}

void CTradeSendWindow::ShowPackage(int id) {
  shownPackage_ = id;
  if (const element e = FindCtrl(this, "[field=PackageID]")) e.set_value(json::value(id));
}

// Setting tradeId_ to 0 is what ends the work on the order; the rest only clears the display and
// the number that a repeated scan is compared with. Weight and PostCost are left alone, and
// ScanTrade zeroes them for the next order.
void CTradeSendWindow::ClearOrder() {
  tradeId_ = 0;
  goodsEstimate_ = decimal(0);
  scanned_.clear();
  for (const char* f : kOrderFields) SetCtrlText(this, std::string("[field=") + f + "]", L"");
  ShowPackage(0);
  SetCtrlText(this, "[field=PackageCost]", L"0");
  SetCtrlText(this, "#edt_barcode", L"");
}

// Handles the clear code and a repeated scan first, then loads the order and refuses it in a fixed
// sequence: not found, frozen, refunded, wrong status, already weighed. Only an order that passes
// all of these is stored in the members; then its package, estimate and fields are shown.
void CTradeSendWindow::ScanTrade() {
  const std::wstring text = Trim(GetCtrlText(this, "#edt_tradeno"));
  if (text.empty()) return ShowScanResult(L"订单编号不能为空", false);
  // A code scanned in place of an order number empties the desk, so it must be tested before the
  // text is looked up as an order.
  if (!clearCode_.empty() && text == clearCode_) {
    ClearOrder();
    SetCtrlText(this, "#edt_tradeno", L"");
    if (const element e = FindCtrl(this, "#edt_tradeno")) e.set_focus();
    if (GetCtrlBool(this, "#qvx_scanpackageraftersend")) ResetPackagerControls();
    return ShowScanResult(L"", true);
  }
  // In this mode the order on the desk has to be finished, or dropped with the clear code, before
  // another can be scanned.
  if (tradeId_ != 0 && scanOnce_) {
    fail_.Play();
    ShowMessage(false, sendRequired_ ? L"上一个订单还没发货！" : L"上一个订单还没称重！", hwnd());
    if (!noAutoFocus_)
      if (const element e = FindCtrl(this, "#display_focus")) e.set_focus();
    return;
  }
  // Each accepted scan allows one automatic send; OnWeighTick uses it up.
  autoSendArmed_ = true;
  if (!scanOnce_ && !scanned_.empty()) {
    // Scanning the same number again means confirm, so a desk with only a scanner needs no button.
    // A different number replaces the order, after a question if the check box asks for one.
    if (text == scanned_) {
      ConfirmSend();
      SetCtrlText(this, "#edt_tradeno", L"");
      return;
    }
    if (GetCtrlBool(this, "#show_error_second_new_trade") &&
        !AskYesNo(kCaption, hwnd(), L"已扫描一次！确定扫描新订单？订单：" + scanned_))
      return;
  }
  SetCtrlText(this, "[field=Weight]", L"0");
  SetCtrlText(this, "#edt_tradeno", L"");

  bool found = false;
  int tradeId = 0, status = 0, stockedOut = 0, frozen = 0, refund = 0, packager = 0, weighed = 0;
  std::wstring freezeReason, shown[7];
  decimal limit;
  try {
    const std::string t = qv::WideToUtf8(text);
    ForEachServerRow(
        kOrder,
        [&](const soci::row& r) {
          found = true;
          auto n = [&](std::size_t i) { return static_cast<int>(db::CellInt(r, i)); };
          auto w = [&](std::size_t i) { return qv::Utf8ToWide(db::CellText(r, i)); };
          tradeId = n(0);
          status = n(1);
          stockedOut = n(2);
          frozen = n(3);
          freezeReason = w(4);
          shown[0] = w(11);  // LogisticName
          shown[1] = w(10);  // TradeNO
          shown[2] = w(5);
          shown[3] = w(6);
          shown[4] = w(7);
          shown[5] = w(8);
          shown[6] = w(9);
          refund = n(12);
          packager = n(13);
          limit = DecimalText(w(14));
          weighed = n(15);
          return false;
        },
        {t, t});
  } catch (const std::exception&) {
    return ShowScanResult(L"数据库错误", false);
  }
  if (!found || tradeId <= 0) return ShowScanResult(L"订单不存在 " + text, false);
  if (frozen > 0) return ShowScanResult(L"订单已被冻结, 冻结原因: " + freezeReason, false);
  if (refund > 0) return ShowScanResult(L"订单已退款或用户已申请退款 " + text, false);
  try {
    // The order already has its packager: show that one and lock the controls, so it cannot be
    // changed here.
    if (packager > 0) {
      std::wstring no;
      ForEachServerRow(
          "SELECT UserNO FROM g_sys_userlist WHERE Uid=:Uid ",
          [&](const soci::row& r) {
            no = qv::Utf8ToWide(db::CellText(r, 0));
            return false;
          },
          {packager});
      ShowPackager(packager);
      SetCtrlText(this, "#span_userno_packager", L"工号:" + no);
      Enable(FindCtrl(this, "#edt_packagerno"), false);
      Enable(FindCtrl(this, "#sel_packagerlist"), false);
    } else {
      const element list = FindCtrl(this, "#sel_packagerlist");
      // With packager scanning off no packager is proposed. With it on, the last one scanned or
      // chosen is carried over to this order, so one scan serves many parcels.
      if (BasicTools::GetSysConfigInt("trade_bScanPackager") == 0) {
        ShowPackager(0);
        SetCtrlText(this, "#span_userno_packager", L"");
      } else if (packagerId_ > 0) {
        ShowPackager(packagerId_);
        SetCtrlText(this, "#span_userno_packager", L"工号:" + packagerNo_);
      }
      Enable(FindCtrl(this, "#edt_packagerno"), true);
      Enable(list, true);
    }
  } catch (const std::exception& e) {
    return Fail(db::ErrorMessageW(e));
  }
  // When the desk also sends, only status 5 may go on; the others get a text naming the reason. A
  // desk that only weighs does not look at the status.
  if (status != 5 && sendRequired_) {
    const wchar_t* why = status == 2                  ? L"订单尚未通过审核 "
                         : status == 4                ? L"订单尚未通过财务审核 "
                         : status == 8 || status == 11 ? L"订单已发货 "
                                                      : L"订单状态有误 ";
    return ShowScanResult(why + text, false);
  }
  if (weighOnce_ && weighed != 0) return ShowScanResult(L"订单已称重 ", false);

  // From here the order is on the desk. A scan refused above leaves these members as they were.
  // tradeId_ must be set before ShowEstimate below, as the postage calculation returns at once
  // while it is 0.
  tradeId_ = tradeId;
  scanned_ = text;
  stockedOut_ = stockedOut;
  logisticLimit_ = limit;
  // 0 stands for no reading yet, so the delay before an automatic send starts with this order's
  // first reading.
  firstReading_ = 0;
  decimal packageWeight, packageCost;
  int packageId = 0;
  try {
    goodsEstimate_ = decimal(0);
    ForEachServerRow(kGoodsWeight, [&](const soci::row& r) {
      goodsEstimate_ = DecimalText(qv::Utf8ToWide(db::CellText(r, 0)));
      return false;
    }, {tradeId});
    bool automatic = false;
    ForEachServerRow(kAutoPackage, [&](const soci::row& r) {
      automatic = true;
      packageId = static_cast<int>(db::CellInt(r, 0));
      packageWeight = DecimalText(qv::Utf8ToWide(db::CellText(r, 1)));
      packageCost = DecimalText(qv::Utf8ToWide(db::CellText(r, 2)));
      return false;
    });
    // A package marked for automatic use wins. Without one, the package last chosen or scanned is
    // taken from the three edit fields, so it stays in use for the following orders.
    if (!automatic) {
      const int chosen = std::atoi(qv::WideToUtf8(GetCtrlText(this, "#edt_packageid")).c_str());
      if (chosen != 0) {
        packageId = chosen;
        packageWeight = DecimalText(GetCtrlText(this, "#edt_packageweight"));
        packageCost = DecimalText(GetCtrlText(this, "#edt_packagecost"));
      }
    }
  } catch (const std::exception& e) {
    return Fail(db::ErrorMessageW(e));
  }
  ShowPackage(packageId);
  SetCtrlText(this, "[field=PackageCost]", Needed(packageCost));
  ShowEstimate(packageWeight);
  for (int i = 0; i < 7; ++i) SetCtrlText(this, std::string("[field=") + kOrderFields[i] + "]", shown[i]);
  SetCtrlText(this, "[field=Weight]", L"0");
  SetCtrlText(this, "[field=PostCost]", L"0");
  // OnScaleReading ignores a value equal to the last one. Without this reset a second parcel of
  // 500 g right after one of 500 g would never be entered.
  lastScaleGrams_ = 0;
  lastPricedGrams_ = 0;
  ShowWeightDifference();
  ShowScanResult(L"", true);
  SetCtrlText(this, "#txt_tradecount", std::to_wstring(++scannedOrders_));
  if (weightEditFocus_) {
    if (const element e = FindCtrl(this, "[field='Weight']")) {
      e.set_focus();
      e.xcall("selectAll", {});
    }
  } else if (const element e = FindCtrl(this, packageBarcode_ ? "#edt_barcode" : "#edt_tradeno")) {
    e.set_focus();
  }
  // Only a notice: the order is already loaded and can be sent as usual.
  if (checkProvinces_.count(shown[3])) ShowMessage(false, L"订单中的省与设置的校验省份相同！", hwnd());
}

// Package 0.12 and goods 1.1 show 1.22, or 1.2200 with four decimals. CalcEstimatedPostage reads
// the shown text back, so the estimated postage rests on the rounded weight.
void CTradeSendWindow::ShowEstimate(const decimal& packageWeight) {
  SetCtrlText(this, "#edt_esti_weight", (packageWeight + goodsEstimate_).ToWString(fourDecimals_ ? 4 : 2));
  CalcEstimatedPostage();
}

// Accepts only users marked as packagers. The id and number are kept in packagerId_ and
// packagerNo_, from which ScanTrade fills in later orders.
void CTradeSendWindow::ScanPackager() {
  const std::wstring no = GetCtrlText(this, "#edt_packagerno");
  if (no.empty()) {
    fail_.Play();
    ShowMessage(false, L"打包员不能为空", hwnd());
    if (const element e = FindCtrl(this, "#edt_packagerno")) e.set_focus();
    return;
  }
  long long uid = 0;
  try {
    ForEachServerRow(
        "select Uid from g_sys_userlist where UserNO=:UserNO AND bPackager=1",
        [&](const soci::row& r) {
          uid = db::CellInt(r, 0);
          return false;
        },
        {qv::WideToUtf8(no)});
  } catch (const std::exception& e) {
    fail_.Play();
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
    return;
  }
  if (uid <= 0) {
    ShowScanResult(L"该员工不为打包员或工号不存在 " + no, false);
    // Comes after ShowScanResult, which moves the focus away; the packager's box takes it back for
    // another try.
    SetCtrlText(this, "#edt_packagerno", L"");
    if (const element e = FindCtrl(this, "#edt_packagerno")) e.set_focus();
    return;
  }
  packagerId_ = static_cast<int>(uid);
  packagerNo_ = no;
  ShowPackager(packagerId_);
  SetCtrlText(this, "#span_userno_packager", L"工号:" + no);
  if (const element e = FindCtrl(this, "#edt_tradeno")) e.set_focus();
}

void CTradeSendWindow::OnPackagerChosen() {
  const int id = GetCtrlValue(this, "#sel_packagerlist").get(0);
  // Set before the lookup: ConfirmSend works with the id, so the choice holds even if reading the
  // number fails.
  shownPackager_ = id;
  if (id <= 0) return SetCtrlText(this, "#span_userno_packager", L"");
  try {
    std::wstring no;
    ForEachServerRow(
        "select UserNO from g_sys_userlist where Uid=:Uid",
        [&](const soci::row& r) {
          no = qv::Utf8ToWide(db::CellText(r, 0));
          return false;
        },
        {id});
    packagerId_ = id;
    packagerNo_ = no;
    SetCtrlText(this, "#span_userno_packager", L"工号:" + no);
  } catch (const std::exception&) {
    Fail(L"网络错误，请重试");
  }
}

// Choosing no package (0) counts as weight 0 and cost 0. A failed read returns before the edit
// fields change, so ScanTrade goes on using the earlier package for new orders.
void CTradeSendWindow::OnPackageChosen() {
  const int id = GetCtrlValue(this, "[field=PackageID]").get(0);
  shownPackage_ = id;
  decimal weight, cost;
  if (id != 0) {
    try {
      ForEachServerRow(
          "select Weight,PackageCost from g_goods_package where PackageID=:PackageID",
          [&](const soci::row& r) {
            weight = DecimalText(qv::Utf8ToWide(db::CellText(r, 0)));
            cost = DecimalText(qv::Utf8ToWide(db::CellText(r, 1)));
            return false;
          },
          {id});
    } catch (const std::exception& e) {
      return Fail(db::ErrorMessageW(e));
    }
    SetCtrlText(this, "[field=PackageCost]", Needed(cost));
  } else {
    SetCtrlText(this, "[field=PackageCost]", L"0");
  }
  // These three fields carry the choice over to the next order, where ScanTrade reads them if no
  // package is marked for automatic use.
  SetCtrlText(this, "#edt_packageid", std::to_wstring(id));
  SetCtrlText(this, "#edt_packageweight", weight.ToWString(2));
  SetCtrlText(this, "#edt_packagecost", Needed(cost));
  ShowEstimate(weight);
  ShowWeightDifference();
}

void CTradeSendWindow::ScanPackageBarcode() {
  if (!packageBarcode_) return;
  const std::wstring code = GetCtrlText(this, "#edt_barcode");
  if (code.empty()) return Fail(L"请扫描包装条码");
  bool found = false;
  int id = 0;
  decimal weight, cost;
  try {
    ForEachServerRow(
        "select PackageID,PackageCost,Weight from g_goods_package where Barcode=:Barcode",
        [&](const soci::row& r) {
          found = true;
          id = static_cast<int>(db::CellInt(r, 0));
          cost = DecimalText(qv::Utf8ToWide(db::CellText(r, 1)));
          weight = DecimalText(qv::Utf8ToWide(db::CellText(r, 2)));
          return false;
        },
        {qv::WideToUtf8(code)});
  } catch (const std::exception& e) {
    return Fail(db::ErrorMessageW(e));
  }
  if (!found) return Fail(L"无效的包装!");
  SetCtrlText(this, "#edt_packageid", std::to_wstring(id));
  SetCtrlText(this, "#edt_packagecost", Needed(cost));
  SetCtrlText(this, "[field=PackageCost]", Needed(cost));
  SetCtrlText(this, "#edt_packageweight", Needed(weight));
  ShowPackage(id);
  ShowEstimate(weight);
  if (const element e = FindCtrl(this, "#edt_tradeno")) e.set_focus();
  ShowWeightDifference();
  // Scanning the package is the last step at the desk, so it confirms at once. The estimate must
  // be refreshed before, as the tolerance check in ConfirmSend reads it.
  ConfirmSend();
}

// Takes a reading only if it differs from the last one, automatic weighing is ticked and an order
// is on the desk. A negative value is reported and not entered as the weight.
void CTradeSendWindow::OnScaleReading(int grams) {
  if (grams == lastScaleGrams_ || !autoWeighting_ || tradeId_ == 0) return;
  if (grams < 0) {
    fail_.Play();
    SetCtrlText(this, "#txt_tradeerror", L"电子秤重量有负数");
    if (const element e = FindCtrl(this, "#txt_tradeerror")) e.set_style_attribute(L"color", L"red");
  } else {
    lastScaleGrams_ = grams;
    // 0 means no reading yet, so a clock that happens to stand at 0 is stored as 1.
    if (firstReading_ == 0) firstReading_ = Now() ? Now() : 1;
    SetCtrlText(this, "[field=Weight]", Needed(decimal(grams) / 1000));
    ShowWeightDifference();
  }
  // Equal readings have returned above, so this marks the last movement of the scale. A negative
  // reading counts as movement too and restarts the waiting times in OnWeighTick.
  lastChange_ = Now() ? Now() : 1;
}

void CTradeSendWindow::OnWeighTick() {
  if (tradeId_ == 0) return;
  // One time for all comparisons of this tick. With sendDelay_ 1000, a first reading at 5000 and
  // the last change at 5600, the first tick from 6600 on sends.
  const std::uint32_t now = Now();
  // Sends once the delay since the first reading has passed and the weight has been
  // still for a second: a parcel still being put down is not sent at a passing weight.
  if (firstReading_ != 0 && scanOnce_ && autoSendArmed_ &&
      decimal(static_cast<unsigned>(now - firstReading_)) >= sendDelay_ && lastChange_ != 0 &&
      now - lastChange_ >= 1000) {
    // Disarmed before the call, as ConfirmSend may stay open on a question while the timer goes
    // on. If the send is refused or declined, no later tick repeats it.
    autoSendArmed_ = false;
    ConfirmSend();
    return;
  }
  // Waits for two still seconds and a weight not priced yet, so the database is not asked for each
  // passing value.
  if (lastChange_ != 0 && now - lastChange_ >= 2000 && lastPricedGrams_ != lastScaleGrams_) CalcPostage();
}

void CTradeSendWindow::OnWeightFocus() {
  if (tradeId_ == 0 || !GetCtrlBool(this, "#auto_calc_fee")) return;
  const std::wstring text = Trim(GetCtrlText(this, "[field=Weight]"));
  if (text.empty()) return;
  // A field that differs from the scale's last value was typed, and the timer's comparison of
  // scale values does not notice that; so it is priced here.
  if (Grams(DecimalText(text)) != lastScaleGrams_) CalcPostage();
}

// Has the database function price the weight for the order on the desk, by shop for match type 1
// and by warehouse otherwise. No row, or a NULL price, gives 0. Database errors are thrown on, so
// callers have to catch them.
decimal CTradeSendWindow::PostageFor(const decimal& weightKg) {
  const char* sql = matchType_ == 1
                        ? "SELECT FN_CALC_POST_COST(TradeID, ShopID, :Weight) FROM g_trade_tradelist WHERE TradeID=:TradeID"
                        : "SELECT FN_CALC_POST_COST(TradeID, WarehouseID, :Weight) FROM g_trade_tradelist WHERE "
                          "TradeID=:TradeID";
  decimal postage(0);
  ForEachServerRow(sql, [&](const soci::row& r) {
    postage = DecimalText(qv::Utf8ToWide(db::CellText(r, 0)));
    return false;
  }, {weightKg.ToString(4), tradeId_});
  return postage;
}

// Does nothing unless automatic calculation is ticked, which leaves a postage typed by hand in
// place.
void CTradeSendWindow::CalcPostage() {
  if (tradeId_ == 0 || !GetCtrlBool(this, "#auto_calc_fee")) return;
  const decimal weight = DecimalText(GetCtrlText(this, "[field=Weight]", L"0.0000"));
  // Noted before the query, so that a failing one is not repeated, with its message box, on the
  // next tick for the same weight.
  lastPricedGrams_ = Grams(weight);
  try {
    SetCtrlText(this, "[field=PostCost]", PostageFor(weight).ToWString(4));
  } catch (const std::exception&) {
    Fail(L"操作失败");
  }
}

// Fills only the estimate's own field and therefore runs without the automatic calculation being
// ticked; PostCost is not touched.
void CTradeSendWindow::CalcEstimatedPostage() {
  if (tradeId_ == 0) return;
  try {
    SetCtrlText(this, "#edt_esti_postcost", Needed(PostageFor(DecimalText(GetCtrlText(this, "#edt_esti_weight", L"0.0000")))));
  } catch (const std::exception&) {
    Fail(L"操作失败");
  }
}

// Actual minus estimated: 1.20 against 1.25 shows -0.05 in red, while zero and above are green.
void CTradeSendWindow::ShowWeightDifference() {
  const decimal diff = DecimalText(GetCtrlText(this, "[field=Weight]", L"0.00")) -
                       DecimalText(GetCtrlText(this, "#edt_esti_weight", L"0.00"));
  SetCtrlText(this, "#edt_esti_weightdifference", Needed(diff));
  if (const element e = FindCtrl(this, "#edt_esti_weightdifference"))
    e.set_style_attribute(L"color", diff < decimal(0) ? L"red" : L"green");
}

void CTradeSendWindow::OnWeightEnter() {
  // When the weight box gets the focus after a scan, Enter there only moves on to the package
  // barcode or the save button; otherwise it confirms at once.
  if (weightEditFocus_) {
    if (const element e = FindCtrl(this, packageBarcode_ ? "#edt_barcode" : ".btn_save")) e.set_focus();
    return;
  }
  ConfirmSend();
}

void CTradeSendWindow::OnScaleSettings() {
  // Any result but 1 leaves the running connection as it is. After 1 the scale is stopped before
  // connecting again.
  if (RunWindowModalByName("EScaleSettingWindow", hwnd(), nullptr, nullptr) != 1) return;
  StopScale(true);
  if (ConnectScale(hwnd()))
    ShowScanResult(L"连接电子秤成功", true);
  else
    ShowScanResult(L"连接电子秤失败", false);
}

// Asks about doubtful weights, stores the weighing in one transaction, then stocks out and sends
// if the settings say so. Each early return leaves tradeId_ set, so the order stays on the desk
// and can be confirmed again; only the full run reaches ClearOrder.
void CTradeSendWindow::ConfirmSend() {
  if (tradeId_ == 0) {
    ShowScanResult(L"请先扫描订单", false);
    if (const element e = FindCtrl(this, "#edt_tradeno")) e.set_focus();
    return;
  }
  const bool voice = GetCtrlBool(this, "#chk_weighting_voice");
  // Read once: the checks, the stored row and the spoken weight all use this value, even if the
  // scale changes the field while a question is open.
  const decimal weight = DecimalText(GetCtrlText(this, "[field=Weight]", L"0.00"));
  try {
    if (toleranceAlarm_ &&
        TradeSend::IsWeightOutOfRange(DecimalText(GetCtrlText(this, "#edt_esti_weight", L"0.00")), weight)) {
      fail_.Play();
      if (!AskYesNo(kCaption, hwnd(), L"重量与估算重量之差超出范围,是否继续？")) return;
    }
  } catch (const std::exception&) {
    return Fail(L"操作失败");
  }
  // Brings PostCost up to the present weight before it is read for the update below; the timer may
  // not have priced it yet.
  CalcPostage();
  // A limit of 0 means that none is set, so the question is skipped.
  if (logisticLimit_ > decimal(0) && weight > logisticLimit_ &&
      !AskYesNo(kCaption, hwnd(), L"重量超过物流设定上限 " + Needed(logisticLimit_) + L" KG,是否继续？"))
    return;

  // Order, freight bill and log line stand or fall together.
  const int packager = shownPackager_;
  const std::string packageId = std::to_string(shownPackage_);
  const std::string packageCost = DecimalText(GetCtrlText(this, "[field=PackageCost]")).ToString(4);
  const std::string postText = qv::WideToUtf8(GetCtrlText(this, "[field=PostCost]"));
  const std::string postCost = DecimalText(qv::Utf8ToWide(postText)).ToString(4);
  const std::string weightText = weight.ToString(4);
  try {
    soci::session& s = *CreateDbConnection();
    CTransactionGuard guard(&s);
    if (packager > 0) {
      // The name as the user list holds it: the dropdown may not have its options yet.
      std::string name;
      ForEachRow("select UserName from g_sys_userlist where Uid=:Uid", s, [&](const soci::row& r) {
        name = db::CellText(r, 0);
        return false;
      }, {packager});
      ExecuteWithValues(s, kUpdateWithPackager,
                        {packager, name, packageId, packageCost, postCost, weightText, tradeId_});
    } else {
      ExecuteWithValues(s, kUpdateWithoutPackager, {packageId, packageCost, postCost, weightText, tradeId_});
    }
    // Only a desk that does not send updates the bill here.
    if (!sendRequired_) ExecuteWithValues(s, kFreightBill, {weightText, postCost, tradeId_});
    TradeUtils::WriteTradeLog(tradeId_, L"打包称重");
    // Must stay the last step: an exception before it leaves the block uncommitted, and the order
    // remains on the desk.
    guard.Commit();
  } catch (const std::exception&) {
    fail_.Play();
    ShowMessage(false, L"操作失败", hwnd());
    if (const element e = FindCtrl(this, "#edt_tradeno")) e.set_focus();
    return;
  }
  const int user = BasicTools::GetCurrentUserId();
  // Runs after the commit, so a stockout that fails does not undo the stored weight. Confirming
  // again then repeats the update and tries the stockout once more.
  if (autoStockout_ && stockedOut_ == 0) {
    ShippingDesk::StockoutRequest q;
    q.tradeId = tradeId_;
    q.pickerId = 0;
    q.scannerId = user;
    q.statusReport = false;
    const ShippingDesk::StockoutResult r = ShippingDesk::StockoutTrade(q);
    // A refusal goes to the text line, with a box only if alerts are on; any other failure always
    // opens one.
    if (r.outcome == ShippingDesk::StockoutOutcome::kRefused) return ShowScanResult(r.message, false);
    if (r.outcome != ShippingDesk::StockoutOutcome::kDone) return Fail(r.message);
    stockedOut_ = 1;  // confirming again must not stock out twice
  }
  if (sendRequired_) {
    // A failure here also leaves the order on the desk; with stockedOut_ now 1, the next try goes
    // straight to sending.
    const ShippingDesk::StockoutResult r = ShippingDesk::SendTrade(tradeId_, user);
    if (r.outcome == ShippingDesk::StockoutOutcome::kRefused) return ShowScanResult(r.message, false);
    if (r.outcome != ShippingDesk::StockoutOutcome::kDone) return Fail(r.message);
  }
  ClearOrder();
  SetCtrlText(this, "#edt_esti_weightdifference", L"");
  // With the voice on, the spoken weight takes the place of the success text and sound.
  if (!voice) ShowScanResult(sendRequired_ ? L"发货成功" : L"称重成功", true);
  if (const element e = FindCtrl(this, "#edt_tradeno")) e.set_focus();
  // The weight stored, not the scale's last word: a typed weight is spoken too.
  if (voice && speaker_) speaker_->Speak(Grams(weight));
  // Makes the desk ask for a packager before each parcel instead of once for many.
  if (GetCtrlBool(this, "#qvx_scanpackageraftersend")) ResetPackagerControls();
}

QV_REGISTER_WINDOW(CTradeSendWindow);
