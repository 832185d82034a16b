#include "settings/logistic_authorize/logistic_authorize_window.h"

#include <exception>
#include <string_view>

#include <soci/soci.h>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "platform/win/dialogs.h"
#include "services/basic_tools/catalog_helpers.h"
#include "settings/common/loaded_save.h"

using htmlayout::dom::element;

namespace logistic_authorize {

// One form per interface code: the table shown, its extra rows, the statement that
// loads it and the one its save runs (both bound to :LogisticID). The masked password
// fields are not loaded, and their save keeps the stored password when left empty.
struct Variant {
  std::wstring_view codes;  // '|'-separated; empty: every other code
  const char* table;
  const char* rows;
  const char* load;
  const char* save;
};

namespace {

constexpr char kLoadType1[] =
    "select CustomerCode,ShopID,TransmitGoods,CustomerID,PayType,CustomerPwd,InsureAmount,MonthCard from "
    "g_cfg_logisticlist where LogisticID=:LogisticID";
constexpr char kSaveJbd[] =
    "update g_cfg_logisticlist set CustomerCode=:CustomerCode,ShopID=:ShopID,TransmitGoods=:TransmitGoods,"
    "CustomerID=:CustomerID,PayType=:PayType,CustomerPwd=:CustomerPwd,InsureAmount=:InsureAmount,"
    "MonthCard=:MonthCard where LogisticID=:LogisticID";
constexpr char kLoadType5[] =
    "select CustomerID,MonthCard,CustomerCode from g_cfg_logisticlist where LogisticID=:LogisticID";
constexpr char kSaveType5[] =
    "update g_cfg_logisticlist set "
    "CustomerID=:CustomerID,CustomerPwd=IF(:CustomerPwd='',CustomerPwd,:CustomerPwd),"
    "MonthCard=:MonthCard,CustomerCode=:CustomerCode where LogisticID=:LogisticID;";
constexpr char kLoadType2[] =
    "select CustomerID,MonthCard,PayType,TransmitGoods,CustomerCode,InsureAmount from g_cfg_logisticlist "
    "where "
    "LogisticID=:LogisticID";
constexpr char kSaveType2[] =
    "update g_cfg_logisticlist set "
    "CustomerID=:CustomerID,CustomerPwd=IF(:CustomerPwd='',CustomerPwd,:CustomerPwd),"
    "MonthCard=:MonthCard,PayType=:PayType,TransmitGoods=:TransmitGoods,CustomerCode=:CustomerCode,"
    "InsureAmount=:InsureAmount where LogisticID=:LogisticID;";

constexpr Variant kVariants[] = {
    {L"JBD", "#table_authorize_type1", "#tr_shopid,#tr_warehouseno,#tr_markword,#change_logistic", kLoadType1,
     kSaveJbd},
    {L"JBD-RM", "#table_authorize_type1", "#tr_shopid,#tr_warehouseno,#tr_receiveflag", kLoadType1, kSaveJbd},
    {L"AN-RM", "#table_authorize_type1",
     "#tr_receiveflag,#tr_paytype_ankd,#tr_customerid,#tr_insureamount_styles", kLoadType1,
     "update g_cfg_logisticlist set CustomerCode=:CustomerCode,ShopID=:ShopID,TransmitGoods=:TransmitGoods,"
     "CustomerID=:CustomerID,PayType=:PayType,CustomerPwd=:CustomerPwd,InsureAmount=:InsureAmount where "
     "LogisticID=:LogisticID"},
    {L"TOP", "#table_authorize_type3", "",
     "select "
     "CustomerPwd,ShopID,LogisticType,PayType,CustomerCode,InsureAmount,TransmitGoods,CustomerID,bSendStyle "
     "from g_cfg_logisticlist where LogisticID=:LogisticID",
     "update g_cfg_logisticlist set CustomerPwd=:CustomerPwd,ShopID=:ShopID,LogisticType=:LogisticType,"
     "PayType=:PayType,CustomerCode=:CustomerCode,InsureAmount=:InsureAmount,TransmitGoods=:TransmitGoods,"
     "CustomerID=:CustomerID,bSendStyle=:bSendStyle where LogisticID=:LogisticID;"},
    {L"WX-RM", "#table_authorize_type6", "",
     "select ShopID,CustomerID,CustomerCode from g_cfg_logisticlist where LogisticID=:LogisticID",
     "update g_cfg_logisticlist set ShopID=:ShopID, CustomerID=:CustomerID,CustomerCode=:CustomerCode where "
     "LogisticID=:LogisticID;"},
    {L"YTO-RM", "#table_authorize_type4", "",
     "select CustomerID,CustomerCode,TransmitGoods from g_cfg_logisticlist where LogisticID=:LogisticID",
     "update g_cfg_logisticlist set "
     "CustomerID=:CustomerID,CustomerPwd=IF(:CustomerPwd='',CustomerPwd,:CustomerPwd),"
     "CustomerCode=:CustomerCode,TransmitGoods=:TransmitGoods where LogisticID=:LogisticID;"},
    {L"STO-RM-DJ", "#table_authorize_type5", "", kLoadType5, kSaveType5},
    {L"JY-RM", "#table_authorize_type5", "#tr_monthcard_jy", kLoadType5, kSaveType5},
    {L"JD", "#table_authorize_type7", "",
     "select CustomerID,CustomerCode,CustomerPwd,LogisticType,ShopID,PayType from g_cfg_logisticlist where "
     "LogisticID=:LogisticID",
     "update g_cfg_logisticlist set "
     "CustomerID=:CustomerID,CustomerCode=:CustomerCode,CustomerPwd=:CustomerPwd,"
     "LogisticType=:LogisticType,ShopID=:ShopID,PayType=:PayType where LogisticID=:LogisticID;"},
    {L"PDD", "#table_authorize_type8", "",
     "select CustomerPwd,ShopID,bSendStyle,CustomerCode from g_cfg_logisticlist where LogisticID=:LogisticID",
     "update g_cfg_logisticlist set CustomerPwd=:CustomerPwd,ShopID=:ShopID,bSendStyle=:bSendStyle,"
     "CustomerCode=:CustomerCode where LogisticID=:LogisticID;"},
    {L"SF-RM", "#table_authorize_type2",
     "#tr_monthcard,#tr_paytype,#tr_transmitgoods,#tr_insureamount_styles_sf", kLoadType2, kSaveType2},
    {L"YTO-RM-TS|ZT-RM-TS|ZT-RM", "#table_authorize_type2", "#tr_transmitgoods", kLoadType2, kSaveType2},
    {L"", "#table_authorize_type2", "", kLoadType2, kSaveType2},
};

constexpr const char* kFormTables[] = {
    "#table_authorize_type1", "#table_authorize_type2", "#table_authorize_type3", "#table_authorize_type4",
    "#table_authorize_type5", "#table_authorize_type6", "#table_authorize_type7", "#table_authorize_type8"};

bool Lists(std::wstring_view codes, std::wstring_view code) {
  while (!codes.empty()) {
    const std::size_t bar = codes.find(L'|');
    if (codes.substr(0, bar) == code) return true;
    if (bar == std::wstring_view::npos) break;
    codes.remove_prefix(bar + 1);
  }
  return false;
}

const Variant& VariantOf(const std::wstring& code) {
  for (const Variant& v : kVariants)
    if (v.codes.empty() || Lists(v.codes, code)) return v;
  return kVariants[std::size(kVariants) - 1];
}

// Carriers whose JD waybill is settled on a card number; the others name a sending branch.
bool SettlesOnCard(const std::wstring& carrier) {
  return Lists(L"EMS|EMSBZ|ZJS|ZGYZZHDD|KYE|SF|DBKD", carrier);
}
bool InsuredOnTop(const std::wstring& carrier) {
  return Lists(L"SF|STO|HTKY|UC", carrier);
}

// The reference row whose platform codes a TOP save copies: Taobao names EMS's economy
// service and Best's express as carriers of their own.
std::wstring ReferenceCode(const std::wstring& carrier) {
  if (carrier == L"EMS" || carrier == L"EYB") return L"EMS";
  if (carrier == L"BESTQJT") return L"BEST";
  return carrier;
}

constexpr char kPlatformColumns[] =
    "LogisticCode,JosLogisticID,PPLogisticsCode,ALogisticsCode,YhdLogisticsCode,DDLogisticsCode,"
    "Coo8LogisticsCode,"
    "AliLogisticsCode,EcshopLogisticsCode,VipshopLogisticsCode,VjiaLogisticsCode,SosLogisticsCode,"
    "MklLogisticsCode,"
    "JumeiLogisticsCode,JdLogisticsCode,RegMailNO";

// Copies the reference row's platform codes into the company's row; a code without a
// reference row changes nothing.
void CopyPlatformCodes(int logisticId, const std::wstring& code) {
  soci::session& s = *CreateDbConnection();
  db::SqlValues values;
  bool found = false;
  ForEachRow(
      std::string("select ") + kPlatformColumns +
          " from g_cfg_logisticlist where ErpLogisticCode=:ErpLogisticCode and LogisticID<>:LogisticID "
          "order by LogisticID limit 1",
      s,
      [&](const soci::row& r) {
        for (std::size_t i = 0; i < r.size(); ++i) values.emplace_back(db::CellText(r, i));
        found = true;
        return false;
      },
      {qv::WideToUtf8(code), logisticId});
  if (!found) return;
  values.emplace_back(logisticId);
  ExecuteWithValues(
      s,
      "update g_cfg_logisticlist set LogisticCode=:LogisticCode,JosLogisticID=:JosLogisticID,"
      "PPLogisticsCode=:PPLogisticsCode,ALogisticsCode=:ALogisticsCode,YhdLogisticsCode=:YhdLogisticsCode,"
      "DDLogisticsCode=:DDLogisticsCode,Coo8LogisticsCode=:Coo8LogisticsCode,"
      "AliLogisticsCode=:AliLogisticsCode,EcshopLogisticsCode=:EcshopLogisticsCode,"
      "VipshopLogisticsCode=:VipshopLogisticsCode,VjiaLogisticsCode=:VjiaLogisticsCode,"
      "SosLogisticsCode=:SosLogisticsCode,MklLogisticsCode=:MklLogisticsCode,"
      "JumeiLogisticsCode=:JumeiLogisticsCode,JdLogisticsCode=:JdLogisticsCode,RegMailNO=:RegMailNO "
      "where LogisticID=:LogisticID",
      values);
}

// A form method's failure as the database error it stands for.
void FormCall(const element& form, const char* method, const char* sql, int id) {
  json::value r;
  form.xcall(method, {json::value(sql), json::value(id)}, &r);
  if (r.is_map() && db::IsConnectionLost(ValueToInt(r.get_item("code"), 0)))
    change_outcome::RaiseOnFormFailure(r);
  if (r.is_map() && ValueToInt(r.get_item("code"), 0) != 0)
    throw db::DbError(qv::WideToUtf8(ValueToText(r.get_item("error"), L"", false)),
                      ValueToInt(r.get_item("code"), 0));
}

}  // namespace
}  // namespace logistic_authorize

using namespace logistic_authorize;

namespace {

void Show(const element& root, const char* selectors, bool on) {
  if (!root || !selectors || !*selectors) return;
  for (const element& e : root.select_all(qv::Utf8ToWide(selectors))) {
    const std::wstring tag = e.tag();
    const wchar_t* shown = tag == L"tr" ? L"table-row" : tag == L"table" ? L"table" : L"block";
    e.set_style_attribute(L"display", on ? shown : L"none");
  }
}

}  // namespace

const WindowClassRegistration& CLogisticAuthorizeWindow::Registration() {
  // Taller than the classic 200 px so the longest form keeps its buttons in view.
  static const WindowClassRegistration r{"LogisticAuthorizeWindow",
                                         "CLogisticAuthorizeWindow",
                                         L"setting/logistic_setting/logistic_authorize.html",
                                         L"物流公司授权",
                                         420,
                                         420,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

void CLogisticAuthorizeWindow::OnCreate(void* param) {
  CBaseWindow::OnCreate(param);
  LogisticID = param ? *static_cast<int*>(param) : 0;
  int pooled = 0;
  try {
    bool found = false;
    ForEachServerRow(
        "SELECT ErpLogisticCode,LogisticCode,CustomerPwd,MonthCard FROM g_cfg_logisticlist WHERE "
        "LogisticID=:LogisticID",
        [&](const soci::row& r) {
          ErpLogisticCode = qv::Utf8ToWide(db::CellText(r, 0));
          // CustomerPwd names the carrier only for TOP and JD; elsewhere it may be a password.
          if (ErpLogisticCode == L"TOP" || ErpLogisticCode == L"JD")
            loadedCarrier_ = qv::Utf8ToWide(db::CellText(r, 2));
          loadedMonthCard_ = qv::Utf8ToWide(db::CellText(r, 3));
          return found = true, false;
        },
        {LogisticID});
    ForEachServerRow("select count(*) from g_logistic_postlist where logisticid=:logisticid",
                     [&](const soci::row& r) { return pooled = static_cast<int>(db::CellInt(r, 0)), false; },
                     {LogisticID});
    variant_ = &VariantOf(ErpLogisticCode);
    LayOut();
    if (!found) {
      // A company that is gone is not written back as an empty form.
      SetCtrlState(this, "#btn_save", htmlayout::STATE_DISABLED, 0);
      return;
    }
    const element form = FindCtrl(this, variant_->table);
    if (pooled != 0) form.set_state(htmlayout::STATE_DISABLED, 0);
    FormCall(form, "bind", variant_->load, LogisticID);
    AfterLoad();
    // What the form shows and the JD columns the save writes besides it.
    const std::string load = variant_->load;
    loaded_ = change_outcome::LoadedRecord(
        "select LogisticCode, MonthCard, " + load.substr(load.find(' ') + 1), {LogisticID});
    loaded_.Load();
  } catch (const std::exception& e) {
    // What could not be loaded must not be saved over the stored account.
    SetCtrlState(this, "#btn_save", htmlayout::STATE_DISABLED, 0);
    win::MessageBoxW(hwnd(), db::ErrorMessageW(e).c_str(), settings::kBoxCaption, win::MB_OK);
  }
}

void CLogisticAuthorizeWindow::LayOut() {
  const element root = FindCtrl(this, "body");
  for (const char* table : kFormTables) Show(root, table, table == std::string_view(variant_->table));
  Show(root, variant_->rows, true);
  if (ErpLogisticCode == L"JBD-RM") {
    Show(root, "#tr_markword", false);
    SetCtrlText(this, "#trans_type", L"运输类型:");
    const element select = FindCtrl(this, "#opt_select");
    const element popup = select ? select.find_first(L"popup") : element();
    if (popup) {
      if (element o = popup.find_first(L"option[value='0']")) o.set_text(L"特惠送（陆运）");
      if (element o = popup.find_first(L"option[value='1']")) o.set_text(L"特快送（空运）");
      static const wchar_t* const kMore[] = {L"同城配", L"城际闪送", L"同城当日达", L"次晨达",
                                             L"微小件", L"生鲜速达", L"生鲜惠达",   L"生鲜专送"};
      int value = 2;
      for (const wchar_t* caption : kMore) {
        element o = element::create(*popup.document(), L"option", caption);
        popup.append(o);
        o.set_attribute(L"value", std::to_wstring(value++));
      }
    }
  } else if (ErpLogisticCode == L"TOP") {
    Show(root, "#tr_logistic_type_sf_top,#tr_pay_type_sf_top", loadedCarrier_ == L"SF");
    Show(root, "#tr_prior_delivery_zt_top,#tr_vip_zt_top", loadedCarrier_ == L"ZTO");
    Show(root, "#tr_insureamount_styles_top", InsuredOnTop(loadedCarrier_));
  } else if (ErpLogisticCode == L"JD") {
    Show(root, "#tr_logistic_type_jd", loadedCarrier_ == L"SF");
    const bool card = SettlesOnCard(loadedCarrier_);
    Show(root, "#tr_monthcard_jd", card);
    Show(root, "#tr_sender_adr_jd", !card);
    SetCtrlText(this, card ? "#monthcard" : "#senderadr", loadedMonthCard_);
  }
}

void CLogisticAuthorizeWindow::AfterLoad() {
  if (ErpLogisticCode == L"TOP") {
    ShowInsuranceRows();
    ForEachServerRow("select bSendStyle from g_cfg_logisticlist where LogisticID=:LogisticID",
                     [&](const soci::row& r) {
                       return SetCtrlInt(this, "#send_adr_top", static_cast<int>(db::CellInt(r, 0))), false;
                     },
                     {LogisticID});
    ShowAddressButton();
  } else if (ErpLogisticCode == L"AN-RM" || ErpLogisticCode == L"SF-RM") {
    ShowInsuranceRows();
  } else if (ErpLogisticCode == L"PDD") {
    std::wstring transport;
    ForEachServerRow("select bSendStyle,CustomerCode from g_cfg_logisticlist where LogisticID=:LogisticID",
                     [&](const soci::row& r) {
                       SetCtrlInt(this, "#send_adr_pdd", static_cast<int>(db::CellInt(r, 0)));
                       transport = qv::Utf8ToWide(db::CellText(r, 1));
                       return false;
                     },
                     {LogisticID});
    ShowAddressButton();
    ShowInsuranceRows();
    if (GetCtrlText(this, "#logistic_list_pdd") == L"SF") SetCtrlText(this, "#opt_select_tran", transport);
  }
}

bool CLogisticAuthorizeWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CLogisticAuthorizeWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_pdd", BUTTON_CLICK, &W::OnAddress),
      QV_EVENT(
          HANDLE_BEHAVIOR_EVENT,
          "#tr_insureamount_style,#tr_insureamount_style_sf,#tr_insureamount_style_top,#logistic_list_pdd,"
          "#logistic_list,#logistic_list_top,#send_adr_pdd,#send_adr_top",
          SELECT_SELECTION_CHANGED, &W::OnSelectionChanged),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CLogisticAuthorizeWindow::OnSelectionChanged() {
  ShowCarrierRows();
  ShowInsuranceRows();
  ShowAddressButton();
}

void CLogisticAuthorizeWindow::ShowInsuranceRows() {
  const element root = FindCtrl(this, "body");
  if (ErpLogisticCode == L"TOP")
    Show(root, "#tr_insureamount_top",
         InsuredOnTop(GetCtrlText(this, "#logistic_list_top")) &&
             GetCtrlText(this, "#tr_insureamount_style_top") == L"1");
  else if (ErpLogisticCode == L"AN-RM")
    Show(root, "#tr_insureamount_an", GetCtrlText(this, "#tr_insureamount_style") == L"1");
  else if (ErpLogisticCode == L"SF-RM")
    Show(root, "#tr_insureamount", GetCtrlText(this, "#tr_insureamount_style_sf") == L"1");
  else if (ErpLogisticCode == L"PDD")
    Show(root, "#tr_transport_type", GetCtrlText(this, "#logistic_list_pdd") == L"SF");
}

void CLogisticAuthorizeWindow::ShowCarrierRows() {
  const element root = FindCtrl(this, "body");
  if (ErpLogisticCode == L"JD") {
    const std::wstring carrier = GetCtrlText(this, "#logistic_list");
    Show(root, "#tr_logistic_type_jd", carrier == L"SF");
    const bool card = SettlesOnCard(carrier);
    Show(root, "#tr_sender_adr_jd", !card);
    Show(root, "#tr_monthcard_jd", card);
  } else if (ErpLogisticCode == L"TOP") {
    const std::wstring carrier = GetCtrlText(this, "#logistic_list_top");
    Show(root, "#tr_logistic_type_sf_top,#tr_pay_type_sf_top", carrier == L"SF");
    Show(root, "#tr_prior_delivery_zt_top,#tr_vip_zt_top", carrier == L"ZTO");
    Show(root, "#tr_insureamount_styles_top", InsuredOnTop(carrier));
  }
}

void CLogisticAuthorizeWindow::ShowAddressButton() {
  const bool on = (ErpLogisticCode == L"PDD" && GetCtrlInt(this, "#send_adr_pdd", 0) == 1) ||
                  (ErpLogisticCode == L"TOP" && GetCtrlInt(this, "#send_adr_top", 0) == 1);
  Show(FindCtrl(this, "body"), "#btn_pdd", on);
}

void CLogisticAuthorizeWindow::OnAddress() {
  int id = LogisticID;
  RunWindowModalByName("LogisticAddressWindow", hwnd(), &id, nullptr);
}

// The insured value goes into a decimal column: digits with at most one point, empty
// meaning none.
bool CLogisticAuthorizeWindow::InsuredValueValid() {
  const element edit = FindCtrl(this, std::string(variant_->table) + " [field=InsureAmount]");
  if (!edit) return true;
  const std::wstring text = settings::Trimmed(ElementValueText(edit, L""));
  int points = 0, digits = 0;
  for (wchar_t c : text) {
    if (c == L'.')
      ++points;
    else if (c >= L'0' && c <= L'9')
      ++digits;
    else
      return false;
  }
  if (points > 1 || (!text.empty() && digits == 0)) return false;
  edit.set_value(json::value(text.empty() ? std::wstring(L"0") : text));
  return true;
}

void CLogisticAuthorizeWindow::OnSave() {
  if (!variant_) return;
  if (ErpLogisticCode == L"JD") {
    const std::wstring carrier = GetCtrlText(this, "#logistic_list");
    if (carrier == L"SF" && GetCtrlInt(this, "#logistic_type_list", 0) == 0) {
      win::MessageBoxW(hwnd(), L"请选择物流类型！", settings::kBoxCaption, win::MB_OK);
      return;
    }
    if (carrier != L"SF") SetCtrlInt(this, "#logistic_type_list", 0);
  }
  if (!InsuredValueValid()) {
    win::MessageBoxW(hwnd(), L"保价声明价值只能填写数字", settings::kBoxCaption, win::MB_OK);
    return;
  }
  settings::LoadedSave save;
  save.what = "logistic authorisation save";
  save.loaded = &loaded_;
  save.changedText = L"物流公司授权已经被系统或者其它人员修改，请重新打开后再修改！";
  save.write = [&] {
    Write();
    return std::wstring();
  };
  save.texts = {L"保存成功", L"网络中断，物流公司授权未保存，已重新连接，请重新保存", L"", false};
  if (settings::SaveLoaded(hwnd(), save) == change_outcome::Told::kNotDone) return;
  CloseWithResult(this, 1);
}

// The platform codes, the JD settlement text and the form are one change (the save's
// transaction): a refused form leaves none of them behind.
void CLogisticAuthorizeWindow::Write() {
  if (ErpLogisticCode == L"TOP") {
    CopyPlatformCodes(LogisticID, ReferenceCode(GetCtrlText(this, "#logistic_list_top")));
  } else if (ErpLogisticCode == L"WX-RM") {
    CopyPlatformCodes(LogisticID, ErpLogisticCode);
  } else if (ErpLogisticCode == L"JD") {
    const std::wstring carrier = GetCtrlText(this, "#logistic_list");
    const std::wstring settlement = GetCtrlText(this, SettlesOnCard(carrier) ? "#monthcard" : "#senderadr");
    ExecuteSql(
        "UPDATE g_cfg_logisticlist SET LogisticCode=:LogisticCode,MonthCard=:MonthCard where "
        "LogisticID=:LogisticID",
        {qv::WideToUtf8(carrier), qv::WideToUtf8(settlement), LogisticID});
  }
  FormCall(FindCtrl(this, variant_->table), "update", variant_->save, LogisticID);
}

QV_REGISTER_WINDOW(CLogisticAuthorizeWindow);
