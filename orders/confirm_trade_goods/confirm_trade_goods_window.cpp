/*
 * Runs the desk window where a worker scans an order before it leaves stock: it checks that the
 * order may go out, shows its header and goods lines, and keeps the desk's options. OnCreate has
 * to come first, since it finds the elements and reads the server settings that the handlers rely
 * on. After that HandleEvent routes page events, and the main path is ScanTrade, which goes from
 * lookup through a chain of refusals to FillOrder and LoadGoodsLines. Those two reset the page for
 * the new order and build the rows that LineOf and the list helpers read. Desk settings come from
 * the server, while the option checkboxes live in the local config database.
 */
#include "orders/confirm_trade_goods/confirm_trade_goods_window.h"

#include <soci/soci.h>

#include <cstdlib>
#include <exception>
#include <set>
#include <string>

#include "app/binding/record_binding.h"
#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "app/core/thread_timers.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/localconfig/local_config.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "orders/common/scan_desk.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "platform/win/dialogs.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/goods_count.h"
#include "services/basic_tools/sys_config.h"
#include "services/basic_tools/text_tools.h"
#include "services/pictures/goods_pictures.h"
#include "services/shipping_desk/scan_result.h"

using htmlayout::dom::element;

namespace {

// The same key names the statement to run and the column binding of its rows, so ForEachServerRow
// gets it where other calls pass SQL text.
const char kGoodsKey[] = "trade_common__goodslist_and_stock";
const char kLayoutKey[] = "trade_confirm_tab_header_cfg";
const wchar_t kNetworkError[] = L"网络错误，请重试";

// Option checkboxes: their local key and the body attribute they switch (null none).
struct DeskOption {
  const char* box;
  const char* key;
  // Works in reverse: the attribute is on the body while the box is unticked and is removed when
  // it is ticked.
  const wchar_t* bodyAttr;
};
// ApplyOptions and OnOption both walk this table. The event map in HandleEvent lists the box ids
// separately, so a new row here also needs its id there to be saved on a click.
const DeskOption kOptions[] = {
    {"#goods_pic_show", "stockout_goodspic_show", L"nopic"},
    {"#open_customer_remark", "stockout_opencustomer_remark", L"nocustomerremark"},
    {"#open_remark", "stockout_open_remark", L"noremark"},
    {"#open_append_remark", "stockout_openappend_remark", L"noappendremark"},
    {"#goods_clear", "stockout_opengoods_clear", nullptr},
    {"#qvx_scanpickerafterstockout", "ScanPickerAfterStockout", nullptr},
    {"#print_sndbill", "PrintSndBillAfterStockout", nullptr},
    {"#trade_goodsid", "stockout_trade_goodsid", L"notradegoodid"},
};

// A missing key and a text without leading digits both give 0, so an unset setting counts as off.
// "12abc" gives 12.
int Number(const std::map<std::string, std::string>& values, const char* key) {
  auto it = values.find(key);
  if (it == values.end()) return 0;
  const char* p = it->second.c_str();
  char* end = nullptr;
  const long v = std::strtol(p, &end, 10);
  // strtol leaves end at the start when it found no digits, which is the one way to tell "no
  // number" here.
  return end == p ? 0 : static_cast<int>(v);
}

// The batch values are UTF-8, unlike the single values in ReadServerSettings, which go through
// AnsiToWide.
std::wstring Text(const std::map<std::string, std::string>& values, const char* key) {
  auto it = values.find(key);
  return it == values.end() ? std::wstring() : qv::Utf8ToWide(it->second);
}

// set_state takes the bits to set first and the bits to clear second. An empty element is ignored,
// so callers can pass a FindCtrl result straight in.
void Enable(const element& e, bool on) {
  const unsigned disabled = htmlayout::STATE_DISABLED;
  if (e) e.set_state(on ? 0u : disabled, on ? disabled : 0u);
}

// Takes direct child rows only, so rows of a table nested in a cell are not counted as lines. The
// result is a snapshot: rows appended later are not in it.
std::vector<element> ListLines(const element& list) {
  std::vector<element> lines;
  if (!list) return lines;
  for (const element& row : list.select_all(L":root > tr"))
    if (!row.test(L".header")) lines.push_back(row);
  return lines;
}

}  // namespace

// Fills a single field of settings_; the others follow in ReadServerSettings, once the window is
// created.
CConfirmTradeGoodsWindow::CConfirmTradeGoodsWindow() {
  // Read at construction: the verification refuses orders without waybill number
  // unless this is exactly 1.
  try {
    std::string value;
    // IFNULL covers a row whose value is NULL. With no row at all the callback never runs, value
    // stays empty and the flag ends up false.
    ForEachServerRow(
        "SELECT IFNULL(CfgValue, 0) FROM g_cfg_sys WHERE CfgKey='trade_send_allow_zeroexpress_checkout'",
        [&](const soci::row& r) {
          value = db::CellText(r, 0);
          // False ends the walk after the first row; LoadGoodsLines returns true to go on.
          return false;
        });
    settings_.allowZeroExpress = value == "1";
  } catch (const std::exception&) {
    ShowMessage(false, L"获取是否允许物流单号为空进行出库验货配置失败!", nullptr);
  }
}

// Lets go of the element handles before the base destructor runs. results_ is replaced by an empty
// object because it was built from this window.
CConfirmTradeGoodsWindow::~CConfirmTradeGoodsWindow() {
  goodsList_ = barcodeList_ = addInfoList_ = element();
  scanField_ = tradeIdField_ = scannedField_ = lineNumberBox_ = element();
  results_ = ShippingDesk::ScanResultLines();
}

const WindowClassRegistration& CConfirmTradeGoodsWindow::Registration() {
  // Built on the first call and shared afterwards, so the returned reference stays valid until the
  // program ends.
  static const WindowClassRegistration r{"ConfirmTradeGoodsWindow",
                                         "CConfirmTradeGoodsWindow",
                                         L"trade/trade_stockout/confirm_trade_goods.html",
                                         L"出库验货",
                                         500,
                                         300,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

// Takes the switches in one batch, then reads the code texts singly and only when the switch that
// uses them is on.
void CConfirmTradeGoodsWindow::ReadServerSettings() {
  static const std::vector<std::string> kBatch = {
      "trade_bScanPicker",        "trade_bOutWarehouseAfterScanningGun",    "trade_bUseBarcode",
      "trade_comfirm_bUseBarcodeGoodsNum", "trade_bconfirmgoods_clear_tradeinfo", "trade_confirmgoods_clear_tradeinfo_code",
      "trade_bUseSNcodeOut",      "trade_bconfirmgoods_analysis_barcode",   "trade_InspectionLog",
      "trade_not_rcv_total",      "trade_bShowBarcodeInfo",                 "trade_confirm_bRecordAddinfo",
      "trade_confirm_can_changegoodsremark"};
  const std::map<std::string, std::string> v = BasicTools::GetSysConfigs(kBatch);
  Settings& s = settings_;
  s.scanPicker = Number(v, "trade_bScanPicker");
  s.outAfterScanningGun = Number(v, "trade_bOutWarehouseAfterScanningGun");
  s.useBarcode = Number(v, "trade_bUseBarcode");
  s.useBarcodeGoodsNum = Number(v, "trade_comfirm_bUseBarcodeGoodsNum");
  // Only the value 1 turns this on, whereas useBarcode or scanPicker count as on for any value but
  // 0. The code is read just for the active case, so otherwise clearCode keeps its former content.
  s.clearActive = Number(v, "trade_bconfirmgoods_clear_tradeinfo") == 1;
  if (s.clearActive) s.clearCode = Text(v, "trade_confirmgoods_clear_tradeinfo_code");
  s.useSnCode = Number(v, "trade_bUseSNcodeOut");
  s.analysisMode = Number(v, "trade_bconfirmgoods_analysis_barcode");
  s.inspectionLog = Number(v, "trade_InspectionLog");
  s.notRcvTotal = Number(v, "trade_not_rcv_total");
  s.showBarcodeInfo = Number(v, "trade_bShowBarcodeInfo");
  s.recordAddInfo = Number(v, "trade_confirm_bRecordAddinfo");
  s.canChangeGoodsRemark = Number(v, "trade_confirm_can_changegoodsremark");
  auto text = [](const char* key) { return qv::AnsiToWide(BasicTools::GetSysConfig(key)); };
  if (s.useBarcode) {
    s.orderCode = text("trade_Stockout_Barcode");
    s.goodsCode = text("trade_Stockout_Barcode_Goods");
  }
  // Both modes use the same pair of texts. Mode 1 takes them as they are; mode 2 cuts by number of
  // characters, so there they must be numbers.
  if (s.analysisMode == 1 || s.analysisMode == 2) {
    s.prefix = text("trade_confirmgoods_get_barcode_prefix");
    s.postfix = text("trade_confirmgoods_get_barcode_postfix");
    // One bad side is enough to switch the analysis off: in mode 2 with prefix "3" and postfix "x"
    // the worker gets the message and analysisMode becomes 0.
    if (s.analysisMode == 2 && (!BasicTools::IsDecimalText(s.prefix) || !BasicTools::IsDecimalText(s.postfix))) {
      ShowMessage(false, L"条码按照字数提取,设置的提取前后字数不是数字,本设置失效!", hwnd());
      s.analysisMode = 0;
    }
  }
}

// Any failure reads as 0: no row, a NULL value, text without a number or a database error.
// ApplyOptions then shows the option as off instead of stopping the window from opening.
int CConfirmTradeGoodsWindow::LocalOption(const char* key) const {
  const std::string sql = std::string("select value from config where key='") + key + "'";
  std::string value;
  // With an indicator SOCI reports a NULL column through it; without one the fetch would throw.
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

void CConfirmTradeGoodsWindow::OnCreate(void*) {
  goodsList_ = FindCtrl(this, "#tab_goods_list");
  // Found once: every scan reads or writes them, and each search would walk the lines.
  results_ = ShippingDesk::ScanResultLines(this);
  scanField_ = FindCtrl(this, "#edt_scanno");
  tradeIdField_ = FindCtrl(this, "#txt_tradeid");
  scannedField_ = FindCtrl(this, "#txt_scan_goodscount");
  lineNumberBox_ = FindCtrl(this, "#trade_goodsid");
  try {
    // If this throws, the rest of the block is skipped: the optional lists stay empty, the options
    // are not applied and no field gets the focus.
    ReadServerSettings();
    const Settings& s = settings_;
    const element body = root().find_first(L"body");
    if (s.notRcvTotal) SetCtrlAttr(this, "#span_rcv_total", L"style", L"display:none");
    if (s.showBarcodeInfo) {
      if (body) body.remove_attribute(L"nobarcode");
      // Looked up only when the setting is on, so an empty handle doubles as the "no barcode list"
      // flag in the other methods. addInfoList_ below works the same way.
      barcodeList_ = FindCtrl(this, "#tab_goodsbarcode_list");
    } else if (body) {
      body.set_attribute(L"nobarcode", L"true");
    }
    if (s.recordAddInfo) {
      if (body) body.remove_attribute(L"noaddinfo");
      addInfoList_ = FindCtrl(this, "#tab_trade_goods_addinfo");
    } else if (body) {
      body.set_attribute(L"noaddinfo", L"true");
    }
    // With picker scanning on, work starts at the picker number; otherwise it starts at the order
    // number and the picker controls are locked.
    if (s.scanPicker) {
      FocusLater("#edt_pickerno");
    } else {
      FocusLater("#edt_tradeno");
      Enable(FindCtrl(this, "#edt_pickerno"), false);
      Enable(FindCtrl(this, "#sel_pickerlist"), false);
    }
    if (goodsList_) goodsList_.xcall("attach", {json::value(kLayoutKey)});
    // Must be read before ApplyOptions, which hides the line number box when this is 0.
    settings_.tgpDialogShow = BasicTools::GetSysConfigInt("tgp_dialog_show");
    ApplyOptions();
    // With the barcode list, counts change only by scanning.
    if (barcodeList_) Enable(FindCtrl(this, "#trade_stockout_menu"), false);
    scannedOrders_ = 0;
    SetCtrlText(this, "#txt_tradecount", L"0");
    // Calls the handler once by hand, so that the panels match the initial state of their switches
    // without waiting for a click.
    for (const char* sw : {"#psw_tab_tradecount", "#psw_tab_local_configuration"})
      if (const element e = FindCtrl(this, sw)) OnPanelSwitch(e);
  } catch (const std::exception&) {
    ShowMessage(false, kNetworkError, hwnd());
  }
}

void CConfirmTradeGoodsWindow::ApplyOptions() {
  const element body = root().find_first(L"body");
  for (const DeskOption& o : kOptions) {
    int value = LocalOption(o.key);
    // Overrides the saved choice. LineNumberMode reads the box itself, so a hidden box left ticked
    // would send order scans down the goods line path.
    if (std::string(o.key) == "stockout_trade_goodsid" && settings_.tgpDialogShow == 0) {
      value = 0;
      SetCtrlAttr(this, o.box, L"style", L"display:none");
      // The caption beside the box goes with it.
      SetCtrlAttr(this, "#lbl_trade_goodsid", L"style", L"display:none");
    }
    SetCtrlBool(this, o.box, value != 0);
    if (o.bodyAttr && body) {
      if (value != 0)
        body.remove_attribute(o.bodyAttr);
      else
        body.set_attribute(o.bodyAttr, L"true");
    }
  }
}

void CConfirmTradeGoodsWindow::FocusLater(const char* selector) { scan_desk::FocusLater(this, selector); }

bool CConfirmTradeGoodsWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CConfirmTradeGoodsWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_save", BUTTON_CLICK, &W::OnConfirm),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_input_tradeno", BUTTON_CLICK, &W::ScanTrade),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_input_scanno", BUTTON_CLICK, &W::ScanGoods),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_input_goodscount", BUTTON_CLICK, &W::AppendGoodsCount),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_input_pickerno", BUTTON_CLICK, &W::ScanPicker),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_empty", BUTTON_CLICK, &W::OnResetCount),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_pick_error", BUTTON_CLICK, &W::OnPickError),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "input[field='CheckCount']", EDIT_VALUE_CHANGED, &W::OnCountChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT,
               "#goods_pic_show, #open_customer_remark, #open_remark, #open_append_remark, #goods_clear, "
               "#trade_goodsid",
               BUTTON_STATE_CHANGED, &W::OnOption),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_pickerlist", SELECT_SELECTION_CHANGED, &W::OnPickerChosen),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_goods_modify", MENU_ITEM_CLICK, &W::OnForceEdit),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#qvx_scanpickerafterstockout, #print_sndbill", BUTTON_STATE_CHANGED,
               &W::OnOption),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_barcodecountclear", MENU_ITEM_CLICK, &W::OnClearBarcodeCount),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_need_confirm", BUTTON_CLICK, &W::ShowUnverifiedGoods),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_add_goods_info", MENU_ITEM_CLICK, &W::OnAddInfo),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_delete", MENU_ITEM_CLICK, &W::OnDeleteAddInfo),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#psw_tab_tradecount, #psw_tab_local_configuration", BUTTON_STATE_CHANGED,
               &W::OnPanelSwitch),
      {},
  };
  // The base class sees an event only when the table did not handle it.
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CConfirmTradeGoodsWindow::OnPanelSwitch(const element& sw) {
  // A switch that is on folds its panel away.
  const std::wstring id = sw.get_attribute(L"id", L"");
  // Any id other than the first means the second panel, so a third switch would need a case of its
  // own.
  const char* panel = id == L"psw_tab_tradecount" ? "#tab_tradecount" : "#tab_local_configuration";
  SetCtrlAttr(this, panel, L"style", GetCtrlBool(this, ("#" + qv::WideToUtf8(id)).c_str()) ? L"display:none" : L"");
}

// Plays the failure sound and puts the text in the goods or the scan result line. It returns
// nothing, which lets the void handlers end with "return Fail(...)".
void CConfirmTradeGoodsWindow::Fail(const std::wstring& text, bool goods) {
  sounds_.fail.Play();
  if (goods)
    results_.ShowGoods(text, false);
  else
    results_.ShowScan(text, false);
}

// Asks the box on the page rather than the stored option, so a click takes effect with the next
// scan.
bool CConfirmTradeGoodsWindow::LineNumberMode() const {
  return lineNumberBox_ && ValueToBool(GetElementValue(lineNumberBox_), false);
}

// Reads the id back from the page, where ScanTrade writes it only after the refusals are passed.
// loadedOrder_ is set earlier: if order 10 is accepted and order 11 is then refused as frozen,
// this gives 10 while loadedOrder_ is 11.
int CConfirmTradeGoodsWindow::LoadedTradeId() const {
  return tradeIdField_ ? ValueToInt(GetElementValue(tradeIdField_), 0) : 0;
}

std::vector<element> CConfirmTradeGoodsWindow::GoodsLines() const { return ListLines(goodsList_); }
std::vector<element> CConfirmTradeGoodsWindow::BarcodeLines() const { return ListLines(barcodeList_); }
std::vector<element> CConfirmTradeGoodsWindow::AddInfoLines() const { return ListLines(addInfoList_); }

// lineBySpec_ holds an index into lines_ for a spec that has one line, which avoids a search of
// the page. A spec on several lines is marked kSeveralLines, and then the first matching row in
// page order is returned. An unknown spec gives an empty element.
element CConfirmTradeGoodsWindow::LineOf(int specId) const {
  if (!goodsList_) return element();
  const auto it = lineBySpec_.find(specId);
  if (it == lineBySpec_.end()) return element();
  if (it->second != kSeveralLines) return lines_[it->second].line;
  return goodsList_.find_first(L":root > tr[data-SpecID=\"" + std::to_wstring(specId) + L"\"]");
}

// ---- order scan ----

void CConfirmTradeGoodsWindow::ScanTrade() {
  // Kept in a member because the field is cleared just below, while the messages and the log entry
  // still quote the scanned text.
  orderText_ = Trim(GetCtrlText(this, "#edt_tradeno"));
  if (orderText_.empty()) return Fail(L"输入不能为空", false);
  SetCtrlText(this, "#edt_tradeno", L"");
  const bool byLine = LineNumberMode();
  ShippingDesk::DeskOrder order;
  try {
    if (byLine) {
      // A goods line number is first turned into the id of its order, where 0 means no order has
      // that line; the lookup then goes by id.
      const int tradeId = ShippingDesk::TradeIdOfGoodsLine(orderText_);
      if (tradeId == 0) return Fail(L"不存在包含该货号订单 " + orderText_, false);
      order = ShippingDesk::LookupOrderById(tradeId);
    } else {
      order = ShippingDesk::LookupOrderByNumber(orderText_);
    }
  } catch (const std::exception& e) {
    // A failed lookup leaves here before printedFlag_ or loadedOrder_ change, so the previous
    // order stays in place.
    ShowMessage(false, kNetworkError, hwnd());
    return;
  }
  printedFlag_ = order.bPrintSndBill;
  const std::wstring& t = orderText_;
  // The refusals run in a fixed order and the first that applies gives the message: an order both
  // stocked out and refunded is reported as stocked out. Ambiguity comes first, since with several
  // matches no single order can be judged.
  if (order.count > 1) return Fail(L"物流单号对应系统内两个或\n以上订单,请扫描系统内订单编号\n " + t, false);
  if (order.tradeId < 1) return Fail((byLine ? L"不存在包含该货品行号的订单 " : L"订单不存在 ") + t, false);
  // Set ahead of the state checks, so OnPickError can count a pick error for an order that is
  // refused below.
  loadedOrder_ = order.tradeId;
  if (order.bStockout > 0) return Fail(L"订单已出库 " + t, false);
  if (order.bFreezed > 0) return Fail(L"订单已被冻结, 冻结原因: " + order.freezeReason, false);
  if (order.refundStatus > 0) return Fail(L"订单已退款或用户已申请退款 " + t, false);
  if (order.postId.empty() && !settings_.allowZeroExpress) return Fail(L"订单物流单号为空 " + t, false);
  if (order.tradeStatus == 2) return Fail(L"订单尚未通过审核 " + t, false);
  if (order.tradeStatus == 4) return Fail(L"订单尚未通过财务审核 " + t, false);
  if (order.tradeStatus == 8 || order.tradeStatus == 11) return Fail(L"订单已发货 " + t, false);
  // Only status 5 gets through. The statuses tested above have their own message; another one,
  // such as 3, ends here with the general text.
  if (order.tradeStatus != 5) return Fail(L"订单状态有误 " + t, false);

  // A new order starts from a clean flag: a failed attempt on the last one must not
  // label this one.
  universalCode_ = false;
  // From here the page belongs to the new order, and LoadedTradeId returns this id.
  SetCtrlText(this, "#txt_tradeid", std::to_wstring(order.tradeId));
  results_.ShowGoods(L"", true);
  results_.ShowScan(t + (order.bInvoice > 0 ? L" 有发票" : L""), true);
  try {
    FillOrder(order);
    LoadGoodsLines(order.tradeId);
    sounds_.normal.Play();
    if (settings_.inspectionLog == 1)
      ExecuteSql("INSERT INTO g_trade_log (TradeID, OperatorID, LogDetail) VALUES (:TradeID, :OperatorID, :Log)",
                 {order.tradeId, BasicTools::GetCurrentUserId(),
                  qv::WideToUtf8(L"出库验货使用: " + t + L" 扫描订单")});
  } catch (const std::exception&) {
    ShowMessage(false, kNetworkError, hwnd());
    return;
  }
  // Reached only when the order and its lines were loaded and, with inspectionLog at 1, the log
  // row was written. Refused and failed scans are therefore not counted.
  ++scannedOrders_;
  SetCtrlText(this, "#txt_tradecount", std::to_wstring(scannedOrders_));
}

void CConfirmTradeGoodsWindow::FillOrder(const ShippingDesk::DeskOrder& o) {
  SetCtrlText(this, "#edt_sndto", o.sndTo);
  SetCtrlText(this, "#edt_customer_nickname", o.nickName);
  SetCtrlText(this, "#edt_shop_shoplist", o.shopName);
  SetCtrlText(this, "#edt_estimateweight", o.estimateWeight.ToWString(4));
  SetCtrlText(this, "#edt_warehousename", o.warehouseName);
  SetCtrlText(this, "#edt_province", o.province);
  SetCtrlText(this, "#edt_city", o.city);
  SetCtrlText(this, "#edt_town", o.town);
  SetCtrlText(this, "#edt_adr", o.adr);
  SetCtrlText(this, "#edt_customerremark", o.customerRemark);
  SetCtrlText(this, "#edt_remark", o.remark);
  SetCtrlText(this, "#edt_appendremark", o.appendRemark);
  // The scanned count starts over here, as do the entries of scannedSn_ below, so that nothing
  // scanned for the previous order counts for this one.
  SetCtrlText(this, "#txt_scan_goodscount", L"0");
  SetCtrlText(this, "#rcv_total", o.rcvTotal.ToWString(4));
  SetCtrlText(this, "#customer_trade_count", BasicTools::FormatGoodsCount(o.customerTradeCount));
  scannedSn_.clear();

  const element picker = FindCtrl(this, "#sel_pickerlist");
  const element pickerNo = FindCtrl(this, "#edt_pickerno");
  // An order that already has a picker shows that one and locks both controls. rememberedPicker_
  // is left alone, so with picker scanning on, a later order without a picker gets the remembered
  // one again.
  if (o.pickerId > 0) {
    std::wstring userNo;
    ForEachServerRow(
        "SELECT UserNO FROM g_sys_userlist WHERE Uid=:Uid ",
        [&](const soci::row& r) {
          userNo = qv::Utf8ToWide(db::CellText(r, 0));
          return false;
        },
        {o.pickerId});
    if (picker) picker.set_value(json::value(o.pickerId));
    SetCtrlText(this, "#span_userno_picker", L"工号:" + userNo);
    Enable(pickerNo, false);
    Enable(picker, false);
    return;
  }
  // Without picker scanning the choice is cleared for each order that has no picker. With it, the
  // remembered picker is put back; if none is remembered yet, the controls keep what they show.
  if (!settings_.scanPicker) {
    if (picker) picker.set_value(json::value(0));
    SetCtrlText(this, "#span_userno_picker", L"");
  } else if (rememberedPicker_ > 0) {
    if (picker) picker.set_value(json::value(rememberedPicker_));
    SetCtrlText(this, "#span_userno_picker", rememberedPickerNo_);
  }
  // Undoes the lock that a previous order with its own picker may have left.
  Enable(pickerNo, true);
  Enable(picker, true);
}

void CConfirmTradeGoodsWindow::EmptyLists() {
  // The line index goes first, because it refers to rows that the calls below take off the page.
  ForgetLines();
  ClearListElement(goodsList_, true);
  if (barcodeList_) ClearListElement(barcodeList_, true);
  if (addInfoList_) ClearListElement(addInfoList_, true);
}

// Clones one template row per result row, turns some cells into editors, and presets and locks the
// counts according to the line's flags. Errors go up to ScanTrade, which shows the message.
void CConfirmTradeGoodsWindow::LoadGoodsLines(int tradeId) {
  EmptyLists();
  if (!goodsList_) return;
  const element goodsTemplate = root().find_first(L".goodslisttmp > tr");
  const element barcodeTemplate = root().find_first(L".barcodetmp > tr");
  decimal total;
  std::set<std::string> dataColumns;
  CollectDataColumns(kGoodsKey, dataColumns);
  ForEachServerRow(
      kGoodsKey,
      [&](const soci::row& r) {
        // Without a template nothing can be shown, so the walk stops at the first row and the
        // total stays 0.
        if (!goodsTemplate) return false;
        element line = goodsTemplate.clone();
        // Appended before it is filled, so that its cells belong to the page when cell.document()
        // is asked for below.
        goodsList_.append(line);
        element picture;
        if (const element cell = line.find_first(L"[field=picture]")) {
          // Done before BindRowFields, so the binding finds no picture field in the row and leaves
          // the cell to GetLocalPicturePath.
          cell.remove_attribute(L"field");
          picture = cell.find_first(L"picture");
        }
        std::vector<std::string> fields;
        BindRowFields(fields, kGoodsKey, r, line, dataColumns);
        // These columns are read by position, as are 2, 7, 13 and 14 elsewhere in this callback,
        // so a change to the statement's column order has to be matched here.
        const int specId = static_cast<int>(db::CellInt(r, 1));
        const std::wstring sellCount = qv::Utf8ToWide(db::CellText(r, 13));
        const int noCheck = static_cast<int>(db::CellInt(r, 5));
        const int noScan = static_cast<int>(db::CellInt(r, 6));
        // The check count is an editor of its own in the cell.
        element editor;
        if (const element cell = line.find_first(L"[field=CheckCount]")) {
          // The field name moves from the cell to the editor. If both had it, [field=CheckCount]
          // would find the cell first, and the event map expects an input with that name.
          cell.remove_attribute(L"field");
          cell.clear_children();
          editor = element::create(*cell.document(), L"input");
          editor.set_attribute(L"type", L"text");
          editor.set_attribute(L"value", L"0");
          // Lets only digits and the dot be typed, so a minus sign cannot be entered.
          editor.set_attribute(L"filter", L".0~9");
          editor.set_attribute(L"focus_move_down", L"");
          editor.set_attribute(L"field", L"CheckCount");
          cell.append(editor);
        }
        const std::wstring picName = qv::Utf8ToWide(db::CellText(r, 7));
        if (picture && !picName.empty()) GetLocalPicturePath(picName, picture, true, true, true);
        // The remark becomes an edit with the expand editor's button beside it.
        if (const element cell = line.find_first(L"[field=Remark]")) {
          const std::wstring remarkText = qv::Utf8ToWide(db::CellText(r, 14));
          cell.remove_attribute(L"field");
          cell.clear_children();
          cell.set_attribute(L"expand_edit", L"");
          cell.set_attribute(L"class", L"edit_with_btn");
          element remark = element::create(*cell.document(), L"input");
          remark.set_attribute(L"type", L"text");
          remark.set_attribute(L"field", L"Remark");
          remark.set_attribute(L"value", remarkText.c_str());
          // Keeps the loaded text beside the editable value, so that a changed remark can be told
          // from an untouched one.
          remark.set_attribute(L"old_remark", remarkText.c_str());
          cell.append(remark);
          element more = element::create(*cell.document(), L"btn", L"…");
          cell.append(more);
          if (settings_.canChangeGoodsRemark != 1) {
            Enable(remark, false);
            Enable(more, false);
          }
        }
        // LineOf searches by this attribute when a spec is on several lines.
        line.set_attribute(L"data-SpecID", std::to_wstring(specId));
        line.set_attribute(L"bNOScan", std::to_wstring(noScan));
        total += decimal(sellCount);
        // With this setting on, a line that has to be scanned cannot be counted by hand; a line
        // with a non-zero bNOScan keeps its editor open.
        if (settings_.outAfterScanningGun > 0 && noScan == 0) Enable(editor, false);
        // Goods that need no check start out complete: with a sell count of 3 the line opens with
        // a check count of 3 and a locked editor.
        if (noCheck > 0) {
          Enable(editor, false);
          BasicTools::SetGoodsCountValue(L"[field=CheckCount]", decimal(sellCount), line);
        }
        // Each goods line gets a twin in the barcode list, tied to it by data-SpecID. A preset
        // count has to be written to both rows, or the two lists would disagree from the start.
        if (barcodeList_ && barcodeTemplate) {
          element b = barcodeTemplate.clone();
          barcodeList_.append(b);
          std::vector<std::string> bfields;
          std::set<std::string> none;
          BindRowFields(bfields, kGoodsKey, r, b, none);
          b.set_attribute(L"data-SpecID", std::to_wstring(specId));
          b.set_attribute(L"rec_id", std::to_wstring(specId));
          b.set_attribute(L"data-TradeID", std::to_wstring(tradeId));
          // The hash is plain hex digits whatever characters the barcode holds, so it fits into an
          // attribute selector. A scanned code must be hashed the same way to match.
          b.set_attribute(L"data-BarCode", BasicTools::Md5Hex(qv::Utf8ToWide(db::CellText(r, 2))));
          Enable(editor, false);
          if (noCheck > 0) BasicTools::SetGoodsCountValue(L"[field=CheckCount]", decimal(sellCount), b);
        }
        // Comes last, when the row has its ids, its preset count and its locks.
        AddLineCounts(line, specId);
        return true;
      },
      {tradeId});
  // The total also includes lines that need no check.
  BasicTools::SetGoodsCountValue("#txt_goodscount", total, this);
  if (const element e = FindCtrl(this, "#edt_scanno")) e.set_focus();
}

// ---- picker, pick error, options, extra texts ----

void CConfirmTradeGoodsWindow::ScanPicker() {
  const std::wstring no = Trim(GetCtrlText(this, "#edt_pickerno"));
  // Both refusals end alike: the field is emptied and focused again, so the next scan goes
  // straight into it.
  const auto refuse = [&](const std::wstring& text) {
    sounds_.fail.Play();
    results_.ShowScan(text, false);
    SetCtrlText(this, "#edt_pickerno", L"");
    if (const element e = FindCtrl(this, "#edt_pickerno")) e.set_focus();
  };
  if (no.empty()) return refuse(L"工号不能为空");
  SetCtrlText(this, "#edt_pickerno", L"");
  const long long uid = scan_desk::FindPickerUid(hwnd(), no);
  // A negative result ends the scan without a message from here; 0 means that no picker has this
  // number.
  if (uid < 0) return;
  if (uid == 0) return refuse(L"该员工不为拣货员或工号不存在 " + no);
  // Remembered beyond the current order: FillOrder puts this picker back for each following order
  // without one, so the worker scans the number once.
  rememberedPicker_ = static_cast<int>(uid);
  rememberedPickerNo_ = no;
  if (const element picker = FindCtrl(this, "#sel_pickerlist")) picker.set_value(json::value(rememberedPicker_));
  SetCtrlText(this, "#span_userno_picker", L"工号:" + no);
  if (const element e = FindCtrl(this, "#edt_tradeno")) e.set_focus();
  sounds_.normal.Play();
}

// Updates only the number shown beside the list. rememberedPicker_ stays as it was, so with picker
// scanning on, the next order without a picker goes back to the scanned one.
void CConfirmTradeGoodsWindow::OnPickerChosen() {
  const int uid = GetCtrlInt(this, "#sel_pickerlist", 0);
  if (uid < 1) return SetCtrlText(this, "#span_userno_picker", L"");
  try {
    std::wstring userNo;
    ForEachServerRow(
        "select UserNO from g_sys_userlist where Uid=:Uid",
        [&](const soci::row& r) {
          userNo = qv::Utf8ToWide(db::CellText(r, 0));
          return false;
        },
        {uid});
    SetCtrlText(this, "#span_userno_picker", L"工号:" + userNo);
  } catch (const std::exception&) {
    ShowMessage(false, kNetworkError, hwnd());
  }
}

void CConfirmTradeGoodsWindow::OnResetCount() {
  scannedOrders_ = 0;
  SetCtrlText(this, "#txt_tradecount", L"0");
}

void CConfirmTradeGoodsWindow::CountPickError(int tradeId) {
  try {
    // The database does the addition, so two desks reporting the same order at once do not
    // overwrite each other's count.
    ExecuteSql("update g_trade_tradelist set PickErrorCount = PickErrorCount + 1 where TradeID=:TradeID", {tradeId});
  } catch (const std::exception&) {
    ShowMessage(false, kNetworkError, hwnd());
  }
}

void CConfirmTradeGoodsWindow::OnPickError() {
  // Tests loadedOrder_, not the id on the page, so an order found but refused by ScanTrade can
  // still be reported.
  if (loadedOrder_ == 0) return results_.ShowGoods(L"请选择订单", false);
  if (!AskYesNo(nullptr, hwnd(), L"确定该订单拣错货？")) return;
  CountPickError(loadedOrder_);
}

void CConfirmTradeGoodsWindow::OnOption(const element& box) {
  const std::wstring id = L"#" + box.get_attribute(L"id", L"");
  for (const DeskOption& o : kOptions) {
    if (qv::Utf8ToWide(o.box) != id) continue;
    const bool on = GetCtrlBool(this, o.box);
    // Keeps one row per option as long as key is unique in the table; LocalOption reads the same
    // row at the next opening.
    const std::string sql = std::string("insert or replace into config(key, value) values('") + o.key + "', ?)";
    try {
      // Needs a named variable, because soci::use keeps a reference that must still be valid when
      // the statement runs.
      const std::string value = on ? "1" : "0";
      LocalConfigSession() << sql, soci::use(value);
    } catch (const std::exception&) {
      // The last two decide what a stock-out does: the worker must know they were not kept.
      if (std::string(o.key) == "ScanPickerAfterStockout" || std::string(o.key) == "PrintSndBillAfterStockout")
        ShowMessage(false, kNetworkError, hwnd());
    }
    // Runs even if the save failed, so the page follows the box for now, and the next opening
    // falls back to the stored value.
    if (o.bodyAttr)
      if (const element body = root().find_first(L"body")) {
        if (on)
          body.remove_attribute(o.bodyAttr);
        else
          body.set_attribute(o.bodyAttr, L"true");
      }
    return;
  }
}

void CConfirmTradeGoodsWindow::OnAddInfo() {
  // The list is empty when recordAddInfo is off, which is why the message points to the system
  // setting.
  if (!addInfoList_) return ShowMessage(false, L"请开启系统配置再使用该功能", hwnd());
  const element line = goodsList_ ? goodsList_.find_first(L":root > tr:current") : element();
  if (!line) return ShowMessage(false, L"请选择需要添加附加信息的单品", hwnd());
  std::wstring text;
  if (!PromptText(text, L"输入附加信息", hwnd(), L"订单货品附加信息", L"", 1, nullptr)) return;
  text = Trim(text);
  const element templ = root().find_first(L".addinfotmp > tr");
  if (!templ) return;
  // The new row exists only on the page; nothing is written to the database here.
  element row = templ.clone();
  addInfoList_.append(row);
  // Ties the text to its goods by spec id, with "0" when the line carries none.
  row.set_attribute(L"data-SpecID", line.get_attribute(L"data-SpecID", L"0"));
  SetElemText(row, "[field=SpecBarCode]", GetElemText(line, "[field=SpecBarCode]"));
  SetElemText(row, "[field=AddInfo]", text);
  row.scroll_to_view();
}

void CConfirmTradeGoodsWindow::OnDeleteAddInfo() {
  if (!addInfoList_) return;
  const element line = addInfoList_.find_first(L":root > tr:current");
  // The header is a row of the same table and can be the current one, so it is excluded to keep it
  // from being deleted.
  if (!line || line.test(L".header")) return ShowMessage(false, L"请选择需要删除的附加信息", hwnd());
  if (!AskYesNo(nullptr, hwnd(), L"确定删除该记录？")) return;
  // Removes the row from the page only, like the adding in OnAddInfo.
  line.destroy();
}

QV_REGISTER_WINDOW(CConfirmTradeGoodsWindow);
