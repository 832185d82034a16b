// The futures verification desk: frame, local switches, order scan with its checks,
// code scan and the unscanned list. The finish and the split are in
// trade_qh_order_confirm_finish.cpp.
#include "orders/trade_qh_order_confirm/trade_qh_order_confirm_window.h"

#include <soci/soci.h>

#include <cstdlib>
#include <exception>
#include <set>
#include <string>

#include "app/binding/record_binding.h"
#include "app/common/dialogs.h"
#include "app/common/error_list.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/localconfig/local_config.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/goods_count.h"
#include "services/money_utils/money_lists.h"
#include "services/pictures/goods_pictures.h"
#include "services/shipping_desk/scan_result.h"
#include "services/trade_utils/futures_orders.h"

using htmlayout::dom::element;
using ShippingDesk::ShowGoodsScanResult;
using ShippingDesk::ShowScanResult;

namespace {

// One key serves both the goods statement and the binding of its columns. LoadGoods also reads
// columns 0, 10 and 12 by position, so reordering the statement's columns affects it.
const char kQhGoodsKey[] = "trade_qh_confirm_goodslist";
const char kQhLayoutKey[] = "trade_qh_confirm_tab_header_cfg";
const char kQhChooseKey[] = "trade_qh_choose_tradeno";
// These two texts are the scan state itself, not only its display: counting, the repeat check, the
// unscanned list and the split compare the cell with them. The finish file has its own copy of
// this one.
const wchar_t kQhUnscanned[] = L"未扫描";
const wchar_t kQhScanned[] = L"已扫描";

// Switches stored in the workstation's config; a null key is kept for this opening only.
struct QhSwitch {
  // Selector with the leading "#"; OnSwitchChanged puts the same sign before the element's id to
  // compare.
  const char* box;
  const char* key;
  const wchar_t* bodyAttr;  // hidden while off
};
// A new switch also needs its id in the selector of HandleEvent, or its changes are not handled.
const QhSwitch kQhSwitches[] = {
    {"#open_customer_remark", "qh_tradegoodscheck_opencustomer_remark", L"nocustomerremark"},
    {"#open_remark", "qh_tradegoodscheck_open_remark", L"noremark"},
    {"#open_append_remark", "qh_tradegoodscheck_openappend_remark", L"noappendremark"},
    {"#goods_pic_show", "qh_tradegoodscheck_goodspic_show", L"nopic"},
    {"#goods_clear", "qh_tradegoodscheck_opengoods_clear", nullptr},
    {"#auto_print_express", "qh_tradegoodscheck_printexpress_auto", nullptr},
    {"#auto_checkover_after_split", "qh_tradegoodscheck_auto_checkover_after_split", nullptr},
    {"#print_express_batch", nullptr, L"noprintnum"},
};

// LoadScannedTrade reads columns 0 to 21 by position, so a new column belongs at the end. IFNULL
// turns missing values into 0 or empty text, and the LEFT JOINs keep an order whose shop,
// customer, warehouse or company is gone.
const char kQhOrderRead[] =
    "SELECT IFNULL(tl.TradeNO,''), IFNULL(tl.LogisticID,0), IFNULL(cl.LogisticName,''), IFNULL(tl.TradeStatus,0), "
    "IFNULL(tl.bFreezed,0), IFNULL(tl.FreezeReason,''), IFNULL(tl.SndTo,''), IFNULL(tl.Province,''), "
    "IFNULL(tl.City,''), IFNULL(tl.Town,''), IFNULL(tl.Adr,''), IFNULL(tl.CustomerRemark,''), IFNULL(tl.Remark,''), "
    "IFNULL(tl.AppendRemark,''), IFNULL(tl.RefundStatus,0), IFNULL(tl.bInvoice,0), IFNULL(cc.NickName,''), "
    "IFNULL(cs.ShopName,''), IFNULL(cw.WarehouseName,''), IFNULL(tl.EstimateWeight,0), IFNULL(tl.SellSkuCount,0), "
    "IFNULL(tl.OuterTradeStatus,0) FROM g_trade_tradelist tl LEFT JOIN g_cfg_shoplist cs ON cs.ShopID=tl.ShopID "
    "LEFT JOIN g_customer_customerlist cc ON cc.CustomerID=tl.CustomerID LEFT JOIN g_cfg_warehouselist cw ON "
    "cw.WarehouseID=tl.WarehouseID LEFT JOIN g_cfg_logisticlist cl ON cl.LogisticID=tl.LogisticID WHERE "
    "tl.TradeID=:TradeID";

// set_state takes the bits to set and then the bits to clear, so disabling and enabling swap the
// two. An element that was not found is ignored.
void QhEnable(const element& e, bool on) {
  const unsigned disabled = htmlayout::STATE_DISABLED;
  if (e) e.set_state(on ? 0u : disabled, on ? disabled : 0u);
}

// First column of the first row, 0 when there is none. An order id and a count can both be read
// this way, as 0 means "nothing" for either.
long long QhFirstInt(const char* sql, const db::SqlValues& values) {
  long long v = 0;
  ForEachServerRow(
      sql,
      [&](const soci::row& r) {
        v = db::CellInt(r, 0);
        return false;
      },
      values);
  return v;
}

// 0 when the key is missing or the store cannot be read.
int QhLocalSwitch(const char* key) {
  try {
    std::string value;
    soci::indicator ind = soci::i_null;
    // SOCI binds by reference, so the key is held in a named string that lives until the statement
    // has run.
    const std::string k = key;
    soci::session& s = LocalConfigSession();
    s << "select value from config where key=?", soci::use(k), soci::into(value, ind);
    if (!s.got_data() || ind != soci::i_ok) return 0;
    // Text that does not start with a number gives 0, which counts as off.
    return std::atoi(value.c_str());
  } catch (const std::exception&) {
    return 0;
  }
}

// To show the part again the attribute is removed, not set to "false", so its mere presence can
// serve as the mark. A switch without a body attribute changes nothing here.
void QhSetBodyAttr(const element& body, const wchar_t* attr, bool hidden) {
  if (!body || !attr) return;
  if (hidden)
    body.set_attribute(attr, L"true");
  else
    body.remove_attribute(attr);
}

}  // namespace

// The row lookup, the cached fields and the result lines hold element handles; they are released
// here, before the base class is destroyed.
CTradeQhOrderConfirmWindow::~CTradeQhOrderConfirmWindow() {
  ForgetRows();
  goodsList_ = scanField_ = scannedField_ = tradeIdField_ = element();
  results_ = ShippingDesk::ScanResultLines();
}

const WindowClassRegistration& CTradeQhOrderConfirmWindow::Registration() {
  static const WindowClassRegistration r{"TradeQhOrderConfirmWindow",
                                         "CTradeQhOrderConfirmWindow",
                                         L"trade/trade_qh/trade_qh_order_confirm.html",
                                         L"期货订单验货",
                                         500,
                                         300,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

// Restores the stored switches, then looks up the elements that later scans use. An error is shown
// and the window stays open.
void CTradeQhOrderConfirmWindow::OnCreate(void*) {
  try {
    const element body = root().find_first(L"body");
    for (const QhSwitch& s : kQhSwitches) {
      // The batch switch has no stored value, so its box is left as the page has it.
      if (!s.key) continue;
      const bool on = QhLocalSwitch(s.key) != 0;
      SetCtrlBool(this, s.box, on);
      QhSetBodyAttr(body, s.bodyAttr, !on);
    }
    // There is nothing to split until an order has been loaded; OnScanTradeNo enables the button.
    QhEnable(FindCtrl(this, "#btn_splite"), false);
    // The loop skips the batch switch, so its number field is hidden here.
    QhSetBodyAttr(body, L"noprintnum", true);
    goodsList_ = FindCtrl(this, "#tab_goods_list");
    // Found once: every code scan reads or writes them, and each search would walk the rows.
    results_ = ShippingDesk::ScanResultLines(this);
    scanField_ = FindCtrl(this, "#edt_scanno");
    scannedField_ = FindCtrl(this, "#txt_scan_goodscount");
    tradeIdField_ = FindCtrl(this, "#txt_tradeid");
    if (goodsList_) goodsList_.xcall("attach", {json::value(kQhLayoutKey)});
    if (const element e = FindCtrl(this, "#edt_tradeno")) e.set_focus();
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

bool CTradeQhOrderConfirmWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CTradeQhOrderConfirmWindow;
  // Static, so the table is built once for all windows of this class. The save button is matched
  // by class and the others by id, so several buttons may confirm.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_input_tradeno", BUTTON_CLICK, &W::OnScanTradeNo),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_input_scanno", BUTTON_CLICK, &W::OnScanUcode),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_need_confirm", BUTTON_CLICK, &W::OnShowUnscanned),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_save", BUTTON_CLICK, &W::OnConfirm),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_splite", BUTTON_CLICK, &W::OnSplit),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT,
               "#open_customer_remark, #open_remark, #open_append_remark, #goods_clear, #auto_print_express, "
               "#auto_checkover_after_split, #goods_pic_show, #print_express_batch",
               BUTTON_STATE_CHANGED, &W::OnSwitchChanged),
      {},
  };
  // The base class gets the event only if no entry here handled it.
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// Applies the change to the page first and stores it afterwards, so it takes effect even when
// storing fails.
void CTradeQhOrderConfirmWindow::OnSwitchChanged(const element& box) {
  const std::wstring id = L"#" + box.get_attribute(L"id", L"");
  for (const QhSwitch& s : kQhSwitches) {
    if (qv::Utf8ToWide(s.box) != id) continue;
    const bool on = GetCtrlBool(this, s.box);
    QhSetBodyAttr(root().find_first(L"body"), s.bodyAttr, !on);
    // The batch switch ends here and is forgotten with the window.
    if (!s.key) return;
    // A failed write is ignored. The finish reads the printing switch from its box but the
    // clearing switch from the store, so for clearing the stored value counts.
    try {
      const std::string k = s.key, v = on ? "1" : "0";
      LocalConfigSession() << "insert or replace into config(key, value) values(?, ?)", soci::use(k), soci::use(v);
    } catch (const std::exception&) {
    }
    return;
  }
}

// Refusals of the order scan go to the scan line and those of the code scan to the goods line. The
// sound is left out for a cancelled choice and for an order without a logistics company.
void CTradeQhOrderConfirmWindow::FailOrder(const std::wstring& text, bool sound) {
  if (sound) sounds_.fail.Play();
  results_.ShowScan(text, false);
}

void CTradeQhOrderConfirmWindow::FailGoods(const std::wstring& text) {
  sounds_.fail.Play();
  results_.ShowGoods(text, false);
}

// Takes only direct child rows that carry a code, so header rows and nested tables are left out.
// The result is a separate list of handles, which lets the split destroy rows while walking it.
std::vector<element> CTradeQhOrderConfirmWindow::GoodsRows() const {
  std::vector<element> rows;
  if (goodsList_)
    for (const element& r : goodsList_.select_all(L":root > tr[data-Ucode]")) rows.push_back(r);
  return rows;
}

// The parent check rejects a row that has left the list while the lookup still holds it. The
// result is then an empty element, as for an unknown code.
element CTradeQhOrderConfirmWindow::RowOf(const std::wstring& code) const {
  const auto it = rowByCode_.find(code);
  if (it == rowByCode_.end() || !goodsList_ || it->second.parent() != goodsList_) return element();
  return it->second;
}

// Resets only the lookup and the counters. The rows on the page are removed separately, with
// ClearListElement.
void CTradeQhOrderConfirmWindow::ForgetRows() {
  rowByCode_.clear();
  rowCount_ = scannedRows_ = 0;
}

// Counts from the cells on the page, not from the counters. The comparison adds 1 for each match.
int CTradeQhOrderConfirmWindow::CountRows(const wchar_t* status) const {
  int n = 0;
  for (const element& r : GoodsRows()) n += GetElemText(r, "[field=CheckStatus]") == status;
  return n;
}

// ---- order scan ----

void CTradeQhOrderConfirmWindow::OnScanTradeNo() {
  // Kept as a member because the lookup, the messages and the log line all use the trimmed text.
  scanned_ = Trim(GetCtrlText(this, "#edt_tradeno"));
  if (scanned_.empty()) return FailOrder(L"输入不能为空");
  try {
    SetCtrlText(this, "#edt_tradeno", L"");
    // Hides the print count that the last finish may have left.
    SetCtrlAttr(this, "#trade_num", L"style", L"display:none");
    // A refused scan must not leave the previous order here: the code scan compares owners with
    // this value and the split sends it.
    tradeId_ = 0;
    if (!LoadScannedTrade()) return;
    LoadGoods(tradeId_);
    if (const element e = FindCtrl(this, "#edt_scanno")) e.set_focus();
    sounds_.normal.Play();
    // Written only after the checks have passed and the goods are loaded, so a refused scan leaves
    // no such line.
    ExecuteSql("INSERT INTO g_trade_log (TradeID, OperatorID, LogDetail) VALUES (:TradeID, :OperatorID, :Log)",
               {tradeId_, BasicTools::GetCurrentUserId(), qv::WideToUtf8(L"验货使用: " + scanned_ + L" 扫描订单")});
    QhEnable(FindCtrl(this, "#btn_splite"), true);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

// Tries the text both as an order number and as a goods code. Returns the order id, 0 when neither
// matches, or -1 when the user cancelled the choice. byCode tells the caller to show the order
// number beside the scanned text.
int CTradeQhOrderConfirmWindow::FindScannedTrade(bool& byCode) {
  const std::string text = qv::WideToUtf8(scanned_);
  const long long byNumber =
      QhFirstInt(" SELECT TradeID FROM g_trade_tradelist WHERE tradeno = :tradeno  AND TradeStatus<>0 ", {text});
  const long long byUcode =
      QhFirstInt(" SELECT DISTINCT TradeID FROM g_goods_ucode WHERE Ucode = :Ucode AND `Status` <>0 ", {text});
  byCode = byUcode > 0;
  // The user is asked only when the two readings lead to different orders: number to 12 and code
  // to 40 asks, both to 12 does not.
  if (byNumber > 0 && byUcode > 0 && byNumber != byUcode) {
    // The pick comes back through the callback itself: a value left on the session
    // by an earlier pick must never stand in for "nothing chosen".
    int chosen = 0;
    // One bound value: the list binds its filter as the statement's single value.
    const json::value filter(scanned_);
    MoneyUtils::OpenCommonDetailWindow(
        L"请选择订单",
        [&chosen](int recordId, win::HWND) {
          chosen = recordId;
          return 1;
        },
        hwnd(), kQhChooseKey, filter);
    if (chosen <= 0) {
      FailOrder(L"已取消选择订单", false);
      return -1;
    }
    // Set whichever order was picked, so the result line names it.
    byCode = true;
    return chosen;
  }
  // At most one order is left here: if both readings matched, they are the same.
  return static_cast<int>(byNumber > 0 ? byNumber : byUcode);
}

// Runs the checks one after another and shows the first refusal. tradeId_ and the order's fields
// on the page are written only after the last check has passed.
bool CTradeQhOrderConfirmWindow::LoadScannedTrade() {
  bool byCode = false;
  const int found = FindScannedTrade(byCode);
  // The cancelled choice has already shown its message.
  if (found < 0) return false;
  const std::wstring& t = scanned_;
  if (found == 0) {
    FailOrder(L"订单不存在 " + t);
    return false;
  }
  struct {
    std::wstring tradeNo, logisticName, freezeReason, shop, warehouse, fields[9];
    long long logisticId = 0, status = 0, frozen = 0, refund = 0, invoice = 0, outer = 0;
    decimal weight, pieces;
  } o;
  bool got = false;
  ForEachServerRow(
      kQhOrderRead,
      [&](const soci::row& r) {
        auto text = [&](std::size_t i) { return qv::Utf8ToWide(db::CellText(r, i)); };
        o.tradeNo = text(0);
        o.logisticId = db::CellInt(r, 1);
        o.logisticName = text(2);
        o.status = db::CellInt(r, 3);
        o.frozen = db::CellInt(r, 4);
        o.freezeReason = text(5);
        // Columns 6 to 13 fill entries 0 to 7, and the nickname from column 16 takes entry 8. The
        // list of page fields further down follows the same order.
        for (std::size_t i = 0; i < 8; ++i) o.fields[i] = text(6 + i);  // SndTo .. AppendRemark
        o.refund = db::CellInt(r, 14);
        o.invoice = db::CellInt(r, 15);
        o.fields[8] = text(16);  // NickName
        o.shop = text(17);
        o.warehouse = text(18);
        // Text that is no number becomes 0. For the pieces this leads to the refusal of a zero
        // count below.
        o.weight = decimal::IsDecimal(text(19)) ? decimal(text(19)) : decimal(0);
        o.pieces = decimal::IsDecimal(text(20)) ? decimal(text(20)) : decimal(0);
        o.outer = db::CellInt(r, 21);
        got = true;
        return false;
      },
      {found});
  // The order was found a moment ago but can be gone by the time of this read.
  if (!got) {
    FailOrder(L"订单不存在 " + t);
    return false;
  }
  pieces_ = o.pieces;
  // Only status 10 can be verified here; the other statuses merely choose the text, with 8 and 11
  // both shown as shipped.
  if (o.status != 10) {
    const wchar_t* why = o.status == 2                      ? L"订单尚未通过审核 "
                         : o.status == 4                    ? L"订单尚未通过财务审核 "
                         : o.status == 8 || o.status == 11 ? L"订单已发货"
                                                            : L"订单状态有误 ";
    FailOrder(why + t);
    return false;
  }
  if (o.logisticId == 0) {
    FailOrder(L"订单未设置物流物流公司 " + t, false);
    return false;
  }
  // An order can be verified and still have status 10, so the outer status is checked separately.
  if (o.outer > 0) {
    FailOrder(L"订单已验货 " + t);
    return false;
  }
  if (o.frozen > 0) {
    FailOrder(L"订单已被冻结, 冻结原因: " + o.freezeReason);
    return false;
  }
  const TradeOpResult lock = TradeUtils::CheckQhTradeCheckout(found);
  // A code of 1 or more is a refusal, and its message is passed on to the user.
  if (lock.get_item("code").get(0) >= 1) {
    FailOrder(L"订单签出状态有误：" + lock.get_item("msg").get(L"") + t);
    return false;
  }
  if (o.refund > 0) {
    FailOrder(L"订单已退款或用户已申请退款 " + t);
    return false;
  }
  const long long codes =
      QhFirstInt(" SELECT COUNT(1) FROM g_goods_ucode WHERE TradeID=:P1 and `Status`=2 ", {found});
  // Both zero cases come before the comparison, so they get their own message instead of the one
  // about a mismatch.
  if (codes == 0) {
    FailOrder(L"订单待验货唯一码数目为零，请检查后重试！");
    return false;
  }
  if (o.pieces.IsZero()) {
    FailOrder(L"订单货品数目为零，请检查后重试！");
    return false;
  }
  // Each piece needs exactly one waiting code: 3 pieces with 3 codes pass, 3 with 2 are refused.
  // The split relies on this when it compares unscanned rows with pieces.
  if (static_cast<long long>(o.pieces.Floor().ToDouble()) != codes) {
    FailOrder(L"订单待验货唯一码数目与订单货品数目不符，请检查后重试！");
    return false;
  }
  tradeId_ = found;
  // The finish takes the order from this field, while the code scan and the split use tradeId_, so
  // both are set together.
  SetCtrlText(this, "#txt_tradeid", std::to_wstring(found));
  ShowGoodsScanResult(this, L"", true);
  std::wstring line = t + (o.invoice > 0 ? L" 有发票" : L"");
  // For code A1 of order T7 the line reads "唯一码：A1 订单编号：T7", followed by the company. A scan by
  // number shows just the number and the company.
  if (byCode) line = L"唯一码：" + line + L" 订单编号：" + o.tradeNo;
  line += L" 物流公司：" + o.logisticName;
  ShowScanResult(this, line, true);
  SetCtrlText(this, "#edt_shop_shoplist", o.shop);
  SetCtrlText(this, "#edt_warehousename", o.warehouse);
  SetCtrlText(this, "#edt_estimateweight", o.weight.ToWString(4));
  static const char* const kFields[] = {"#edt_sndto",          "#edt_province", "#edt_city",
                                        "#edt_town",           "#edt_adr",      "#edt_customerremark",
                                        "#edt_remark",         "#edt_appendremark", "#edt_customer_nickname"};
  for (std::size_t i = 0; i < 9; ++i) SetCtrlText(this, kFields[i], o.fields[i]);
  SetCtrlText(this, "#txt_scan_goodscount", L"0");
  BasicTools::SetGoodsCountValue("#txt_goodscount", o.pieces, this);
  return true;
}

void CTradeQhOrderConfirmWindow::LoadGoods(int tradeId) {
  if (!goodsList_) return;
  // The old handles and counts go first, so no code of the previous order can be found any more.
  ForgetRows();
  ClearListElement(goodsList_, true);
  const element rowTemplate = root().find_first(L".goodslisttmp > tr");
  std::set<std::string> dataColumns;
  CollectDataColumns(kQhGoodsKey, dataColumns);
  ForEachServerRow(
      kQhGoodsKey,
      [&](const soci::row& r) {
        // Without a template in the page no row can be built, so reading stops at the first
        // record.
        if (!rowTemplate) return false;
        element row = rowTemplate.clone();
        goodsList_.append(row);
        element picture;
        if (const element cell = row.find_first(L"[field=picture]")) {
          // Without its field attribute the cell is no target for the binding by field name below;
          // the picture is set separately at the end.
          cell.remove_attribute(L"field");
          picture = cell.find_first(L"picture");
        }
        std::vector<std::string> fields;
        BindRowFields(fields, kQhGoodsKey, r, row, dataColumns);
        // Set after the binding, so a bound value cannot replace it.
        SetElemText(row, "[field=CheckStatus]", kQhUnscanned);
        // Not scanned yet; the finish stores this flag on the goods line.
        row.set_attribute(L"data-bScan", L"0");
        row.set_attribute(L"data-SpecID", qv::Utf8ToWide(db::CellText(r, 10)).c_str());
        const std::wstring code = qv::Utf8ToWide(db::CellText(r, 0));
        // GoodsRows selects rows by this attribute; a row without it would be missing from the
        // counts and the split.
        row.set_attribute(L"data-Ucode", code.c_str());
        rowByCode_.emplace(code, row);
        // The code scan compares this total with the scanned rows to notice the last one.
        ++rowCount_;
        const std::wstring picName = qv::Utf8ToWide(db::CellText(r, 12));
        if (picture && !picName.empty()) GetLocalPicturePath(picName, picture, true, true, true);
        return true;
      },
      {tradeId});
}

// ---- code scan ----

void CTradeQhOrderConfirmWindow::OnScanUcode() {
  // Clears the message of the previous scan.
  results_.ShowGoods(L"", true);
  const std::wstring code = Trim(ValueToText(GetElementValue(scanField_), L"", false));
  if (code.empty()) return FailGoods(L"输入不能为空");
  // Emptied before the checks, so that after a refusal the next code does not run on from this
  // one.
  if (scanField_) scanField_.set_value(json::value(std::wstring()));
  // The finish empties this field, so codes scanned afterwards are refused until another order is
  // scanned.
  if (!tradeIdField_ || ValueToInt(GetElementValue(tradeIdField_), 0) <= 0) return FailGoods(L"请先扫描订单");
  try {
    if (scanField_) scanField_.set_focus();
    bool found = false;
    long long status = 0, owner = 0;
    // Read from the server at every scan, because the code's status or order may have changed
    // since the goods were loaded.
    ForEachServerRow(
        "SELECT Ucode, `Status`, TradeID  FROM g_goods_ucode WHERE Ucode=:p1",
        [&](const soci::row& r) {
          found = true;
          status = db::CellInt(r, 1);
          owner = db::CellInt(r, 2);
          return false;
        },
        {qv::WideToUtf8(code)});
    if (!found) return FailGoods(L"该唯一码不存在:" + code);
    if (status != kUcodeToInspect) return FailGoods(L"该唯一码状态不是待验货:" + code);
    if (owner != tradeId_) return FailGoods(L"该唯一码不属于当前订单:" + code);
    // Looked up in code, not through a selector: the code is outside text.
    const element row = RowOf(code);
    if (!row) return FailGoods(L"不包含该唯一码:" + code);
    // A second scan of the same code is reported but not counted. Counting it would let
    // scannedRows_ reach rowCount_ with a row still unscanned.
    if (GetElemText(row, "[field=CheckStatus]") == kQhScanned) {
      ShowMessage(false, L"该唯一码已扫描", nullptr);
      return;
    }
    SetElemText(row, "[field=CheckStatus]", kQhScanned);
    // The cell text serves the counts on the page, while this flag is what the finish stores on
    // the goods line.
    row.set_attribute(L"data-bScan", L"1");
    ++scannedRows_;
    if (scannedField_) scannedField_.set_value(json::value(std::to_wstring(scannedRows_)));
    row.scroll_to_view();
    // The last code starts the finish without a click: with 3 rows, the third new code does it.
    // This stays the last step because the finish may clear the list, and with it this row.
    if (scannedRows_ == rowCount_) FinishConfirm();
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

// Shows the barcode and the code of each row still open. When everything is scanned, no window
// appears.
void CTradeQhOrderConfirmWindow::OnShowUnscanned() {
  CErrorList list(L"未扫描货品列表");
  list.SetHeader(L"商家编码", L"唯一码");
  for (const element& r : GoodsRows())
    if (GetElemText(r, "[field=CheckStatus]") == kQhUnscanned)
      list.AddRow(GetElemText(r, "[field=SpecBarCode]"), r.get_attribute(L"data-Ucode", L""));
  if (!list.Rows.empty()) ShowErrorList(list, hwnd());
}

// With open rows it only shows the message and does not finish. An empty list counts as fully
// scanned, and FinishConfirm then refuses if no order is set.
void CTradeQhOrderConfirmWindow::OnConfirm() {
  if (CountRows(kQhUnscanned) == 0) return FinishConfirm();
  ShowMessage(false, L"请确认是否校验完毕!", hwnd());
}

// Enters the class in the window registry, using the data from Registration().
QV_REGISTER_WINDOW(CTradeQhOrderConfirmWindow);
