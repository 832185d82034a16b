#include "aftersales/new_servicecase/new_servicecase_window.h"

#include <soci/soci.h>

#include <cwctype>
#include <exception>
#include <map>
#include <stdexcept>
#include <vector>

#include "aftersales/casetype/casetype_window.h"
#include "aftersales/common/case_pictures.h"
#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/decimal.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/stored_check.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/bound_insert.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/pickers.h"
#include "services/sales_service_utils/aftersales_openers.h"
#include "services/sales_service_utils/service_case_types.h"
#include "services/sales_service_utils/sellback_types.h"
#include "services/trade_utils/trade_dialogs.h"
#include "services/message_utils/message_utils.h"

using htmlayout::dom::element;

namespace {

constexpr wchar_t kNewCaseCaption[] = L"雀洛管理系统";
constexpr wchar_t kNewCaseNetworkError[] = L"网络错误，请重试";
constexpr char kCaseTypeTreeKey[] = "services_casetype_all_tree";
constexpr int kNewCaseMessageType = 302;

// A result row by its column names (upper case, as the server session gives them).
using NewCaseRow = std::map<std::string, std::wstring>;

bool ReadNewCaseRow(const char* key, int id, NewCaseRow& out) {
  bool found = false;
  ForEachServerRow(key, [&](const soci::row& r) {
    found = true;
    for (std::size_t i = 0; i < r.size(); ++i) {
      std::string name = r.get_properties(i).get_name();
      for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      out[name] = qv::Utf8ToWide(db::CellText(r, i));
    }
    return false;
  }, {id});
  return found;
}

std::wstring NewCaseRowText(const NewCaseRow& row, const char* name) {
  std::string key(name);
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const auto it = row.find(key);
  return it == row.end() ? std::wstring() : it->second;
}

int NewCaseRowInt(const NewCaseRow& row, const char* name) {
  return static_cast<int>(std::wcstol(NewCaseRowText(row, name).c_str(), nullptr, 10));
}

// A parameter of another type counts as none.
int NewCaseParamInt(const json::value& map, const char* name) {
  if (!map.is_map()) return 0;
  const json::value v = map.get_item(name);
  return v.is_int() ? v.get(0) : 0;
}

std::wstring NewCaseParamText(const json::value& map, const char* name) {
  if (!map.is_map()) return {};
  const json::value v = map.get_item(name);
  return v.is_string() ? std::wstring(v.get_chars()) : std::wstring();
}

bool CaseRowExists(const char* sql, int id) {
  bool found = false;
  ForEachServerRow(sql, [&](const soci::row&) { return found = true, false; }, {id});
  return found;
}

// "label:value｜" for every non-empty value, in the order staff worked on the order.
std::wstring NewCaseTradeOtherInfo(const NewCaseRow& row) {
  static const std::pair<const wchar_t*, const char*> pieces[] = {
      {L"支付账号", "PayAccount"},      {L"建单", "RegOperatorName"},  {L"审单", "ChkOperatorName"},
      {L"发货", "SndOperatorName"},     {L"打物流单", "PrinterName"}, {L"拣货", "PickerName"},
      {L"检视", "WatcherName"},         {L"打包", "PackagerName"},    {L"业务员", "SalesManName"},
      {L"扫描", "ScannerName"},         {L"打发货单", "PrintSendName"},
  };
  std::wstring out;
  for (const auto& [label, column] : pieces) {
    const std::wstring value = NewCaseRowText(row, column);
    if (!value.empty()) out += std::wstring(label) + L":" + value + L"\uFF5C";
  }
  return out;
}

// A typed number, or nothing for text that is none.
bool ParseNewCaseNumber(const std::wstring& typed, const wchar_t* whenEmpty, decimal& out) {
  std::wstring text = Trim(typed);
  if (text.empty()) text = whenEmpty;
  for (wchar_t c : text)
    if (c > 0x7f) return false;
  try {
    out = decimal::Parse(qv::WideToUtf8(text));
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

}  // namespace

const WindowClassRegistration& CNewServiceCaseWindow::Registration() {
  static const WindowClassRegistration r{"NewServiceCaseWindow", "CNewServiceCaseWindow",
                                         L"sales_service/servicescase/new_servicecase.html", L"新建事务", 800, 600,
                                         0x12CC0000, 0x52CC0000, 0};
  return r;
}

void CNewServiceCaseWindow::Say(const std::wstring& text) { ShowMessage(false, text, hwnd()); }

void CNewServiceCaseWindow::OnCreate(void* param) {
  LoadCaseTypes();
  // Nobody is responsible until someone is chosen, and no courier shows before an order
  // names one (the lists would show their first entries).
  if (element staff = FindCtrl(this, "#sel_assigned")) staff.set_value(json::value(0));
  if (element logistic = FindCtrl(this, "#sel_logistic")) logistic.set_value(json::value(0));
  const auto* map = static_cast<const json::value*>(param);
  closeAfterSave_ = map != nullptr;
  if (!map) return;
  params_ = *map;
  win::SetForegroundWindow(hwnd());
  SetCtrlText(this, "#edt_caseinfo", NewCaseParamText(params_, "caseinfo"));
  const int tradeId = NewCaseParamInt(params_, "tradeid");
  const int customerId = NewCaseParamInt(params_, "customerid");
  try {
    if (tradeId > 0) {
      FillFromTrade(tradeId);
    } else if (customerId > 0 && FillFromCustomer(customerId)) {
      SetCtrlInt(this, "#sp_tradeid", tradeId);
    }
  } catch (const std::exception&) {
    Say(kNewCaseNetworkError);
  }
}

void CNewServiceCaseWindow::LoadCaseTypes() {
  element sel = FindCtrl(this, "#sel_thecause");
  if (!sel) return;
  const int keep = GetCtrlAttrOr(this, "#sel_thecause > caption", L"value", 0);
  if (element group = sel.find_first(L":root > popup > optgroup")) group.clear_children();
  sel.xcall("bind_tree", {json::value(qv::Utf8ToWide(kCaseTypeTreeKey))});
  if (keep) ShowCaseType(keep);
}

// The caption shows the chosen node's own name (a node's text holds its children's)
// and carries its id.
void CNewServiceCaseWindow::ShowCaseType(int typeId) {
  element sel = FindCtrl(this, "#sel_thecause");
  element caption = sel ? sel.find_first(L":root > caption") : element();
  if (!caption) return;
  const element option = sel.find_first(L"option[value='" + std::to_wstring(typeId) + L"']");
  if (!option) return;
  sel.set_value(json::value(typeId));
  caption.set_text(casetype::NodeName(option));
  caption.set_attribute(L"value", std::to_wstring(typeId));
}

bool CNewServiceCaseWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CNewServiceCaseWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_sel_tradeno", BUTTON_CLICK, &W::OnSelectTrade),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_sel_customername", BUTTON_CLICK, &W::OnSelectCustomer),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select_type", BUTTON_CLICK, &W::OnSelectType),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_thecause", SELECT_SELECTION_CHANGED, &W::OnTypeChosen),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_pic", BUTTON_CLICK, &W::OnAddPicture),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_update_pic", BUTTON_CLICK, &W::OnUploadPicture),
      QV_CLICK("[picture_delete]", &W::OnPictureDelete),
      QV_CLICK("span[picture]", &W::OnPictureClick),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

bool CNewServiceCaseWindow::FillFromTrade(int tradeId) {
  NewCaseRow row;
  if (!ReadNewCaseRow("services_get_customerinfo_tradeid", tradeId, row)) return false;
  SetCtrlText(this, "#edt_tradeno", NewCaseRowText(row, "TradeNO"));
  SetCtrlText(this, "#edt_customername", NewCaseRowText(row, "CustomerName"));
  SetCtrlText(this, "#edt_customertel", NewCaseRowText(row, "Tel"));
  SetCtrlText(this, "#edt_adr", NewCaseRowText(row, "Adr"));
  SetCtrlText(this, "#edt_postid", NewCaseRowText(row, "PostID"));
  if (element e = FindCtrl(this, "#sel_logistic")) e.set_value(json::value(NewCaseRowInt(row, "LogisticID")));
  if (element e = FindCtrl(this, "#sel_shop")) e.set_value(json::value(NewCaseRowInt(row, "ShopID")));
  SetCtrlText(this, "#edt_nickname", NewCaseRowText(row, "NickName"));
  SetCtrlInt(this, "#histradecount", NewCaseRowInt(row, "TradeCount"));
  SetCtrlText(this, "#edt_email", NewCaseRowText(row, "Email"));
  const int customerId = NewCaseRowInt(row, "CustomerID");
  SetCtrlInt(this, "#sp_customerid", customerId);
  SetCtrlInt(this, "#sp_tradeid", tradeId);
  SetCtrlText(this, "#edt_trade_otherinfo", NewCaseTradeOtherInfo(row));
  ShowCaseHint(tradeId, customerId);
  // The case belongs to the order's shop.
  SetCtrlState(this, "#sel_shop", htmlayout::STATE_DISABLED, 0);
  return true;
}

bool CNewServiceCaseWindow::FillFromCustomer(int customerId) {
  NewCaseRow row;
  if (!ReadNewCaseRow("services_get_customerinfo_customerid", customerId, row)) return false;
  SetCtrlText(this, "#edt_nickname", NewCaseRowText(row, "NickName"));
  SetCtrlInt(this, "#histradecount", NewCaseRowInt(row, "TradeCount"));
  SetCtrlText(this, "#edt_email", NewCaseRowText(row, "Email"));
  SetCtrlText(this, "#edt_customername", NewCaseRowText(row, "CustomerName"));
  SetCtrlText(this, "#edt_customertel", NewCaseRowText(row, "Tel"));
  SetCtrlText(this, "#edt_adr", NewCaseRowText(row, "Adr"));
  SetCtrlInt(this, "#sp_customerid", customerId);
  return true;
}

void CNewServiceCaseWindow::ShowCaseHint(int tradeId, int customerId) {
  SetCtrlText(this, "#sp_tipinfo", L"");
  constexpr char byTrade[] = "SELECT CaseID FROM g_services_caselist WHERE TradeID=:TradeID ";
  constexpr char byCustomer[] = "SELECT CaseID FROM g_services_caselist WHERE CustomerID=:CustomerID ";
  std::wstring hint;
  if (tradeId > 0) {
    if (CaseRowExists(byTrade, tradeId))
      hint = L"该订单下已存在事务!";
    else if (customerId > 0 && CaseRowExists(byCustomer, customerId))
      hint = std::wstring(L"该订单下不存在事务") + L"，但是该客户已存在事务!";
  } else if (customerId > 0 && CaseRowExists(byCustomer, customerId)) {
    hint = L"该客户已存在事务!";
  }
  SetCtrlText(this, "#sp_tipinfo", hint);
}

void CNewServiceCaseWindow::OnSelectTrade() {
  int tradeId = 0, specId = 0;
  if (!TradeUtils::SelectTrade(hwnd(), tradeId, specId)) return;
  if (tradeId < 0) return Say(L"选择的订单ID异常!");
  try {
    FillFromTrade(tradeId);
  } catch (const std::exception&) {
    Say(kNewCaseNetworkError);
  }
}

void CNewServiceCaseWindow::OnSelectCustomer() {
  BasicTools::CustomerPickParams pick;
  if (RunWindowModalByName("CrmCustomerListWindow", hwnd(), &pick, nullptr) != 1) return;
  const int customerId = pick.CustomerID;
  if (customerId <= 0) return;
  try {
    if (FillFromCustomer(customerId)) ShowCaseHint(0, customerId);
  } catch (const std::exception&) {
    Say(kNewCaseNetworkError);
  }
}

void CNewServiceCaseWindow::OnSelectType() {
  int picked = 0;
  if (RunWindowModalByName("CaseTypeWindows", hwnd(), &picked, nullptr) != 1) return;
  // Types made or renamed in the picker show up here too.
  LoadCaseTypes();
  if (picked != 0) ShowCaseType(picked);
}

bool CNewServiceCaseWindow::OnTypeChosen(const element&, void*) {
  const int id = GetCtrlInt(this, "#sel_thecause", 0);
  if (id != 0) {
    ShowCaseType(id);
  } else if (element caption = FindCtrl(this, "#sel_thecause > caption")) {
    caption.remove_attribute(L"value");  // 无: no type
  }
  return true;
}

void CNewServiceCaseWindow::OnSave() {
  element button = FindCtrl(this, "#btn_save");
  if (!button) return;
  if (button.get_attribute_int(L"bnew", 0) == 1) {
    button.set_text(L"保存");
    button.set_attribute(L"bnew", L"0");
    OnReset();
    return;
  }
  button.set_state(htmlayout::STATE_DISABLED, 0);
  const bool saved = Save();
  if (element b = FindCtrl(this, "#btn_save")) b.set_state(0, htmlayout::STATE_DISABLED);
  if (saved && closeAfterSave_) CloseWithResult(this, 1);
}

bool CNewServiceCaseWindow::Save() {
  const std::wstring summary = GetCtrlText(this, "#edt_summary");
  const std::wstring content = GetCtrlText(this, "#edt_caseinfo");
  if (summary.empty()) {
    if (!AskYesNo(kNewCaseCaption, hwnd(), L"该事物主题为空，确定是否继续？")) return false;
    if (content.empty()) return Say(L"该事物内容为空！"), false;
  }
  ServiceCaseRecord c;
  c.Summary = summary;
  c.CaseInfo = content;
  // Text that is no number is refused rather than stored as 0.
  if (!ParseNewCaseNumber(GetCtrlText(this, "#edt_deadline"), L"0", c.DeadLineHours))
    return Say(L"处理时限格式不正确"), false;
  if (c.DeadLineHours.IsZero()) c.DeadLineHours = decimal(kCaseNoDeadLineHours);
  if (!ParseNewCaseNumber(GetCtrlText(this, "#edt_casemoney"), L"0.0", c.CaseMoney))
    return Say(L"事务金额格式不正确"), false;
  c.CustomerID = GetCtrlInt(this, "#sp_customerid", 0);
  c.TradeID = GetCtrlInt(this, "#sp_tradeid", 0);
  c.CaseType = GetCtrlAttrOr(this, "#sel_thecause > caption", L"value", 0);
  c.RegOperator = BasicTools::GetCurrentUserId();
  c.NickName = GetCtrlText(this, "#edt_nickname");
  c.Adr = GetCtrlText(this, "#edt_adr");
  c.Tel = GetCtrlText(this, "#edt_customertel");
  c.CustomerName = GetCtrlText(this, "#edt_customername");
  c.Email = GetCtrlText(this, "#edt_email");
  c.AssignedStaff = GetCtrlInt(this, "#sel_assigned", 0);
  c.ShopID = GetCtrlInt(this, "#sel_shop", 0);
  c.FlagID = GetCtrlInt(this, "#sel_flag", kUrgencyNormal);
  const std::vector<case_pictures::CasePicture> pictures =
      case_pictures::PicturesOnPage(FindCtrl(this, "#div_picture"));
  bool readBack = false;
  try {
    c.CaseNO = SalesServiceUtils::GenerateCaseNo();
    if (c.CaseNO.empty()) return Say(kNewCaseNetworkError), false;
    soci::session& s = *CreateDbConnection();
    // The case is stored whole or not at all.
    CTransactionGuard guard(&s);
    ExecuteSql("services_insert_new",
               {c.CaseNO, c.CaseType, c.CaseMoney.ToString(4), c.RegOperator, c.Summary, c.CustomerID, c.NickName,
                c.Adr, c.Tel, c.CustomerName, c.Email, c.CaseInfo, c.AssignedStaff, c.DeadLineHours.ToString(4),
                c.ShopID, c.FlagID, c.TradeID});
    ForEachRow("SELECT LAST_INSERT_ID() ;", s, [&](const soci::row& r) {
      c.CaseID = static_cast<int>(db::CellInt(r, 0));
      return false;
    });
    if (c.CaseID <= 0) throw std::runtime_error("no case id");
    if (c.CustomerID >= 1) {
      std::wstring qq;
      ForEachRow("SELECT QQ FROM g_customer_customerlist WHERE CustomerID=:p1", s, [&](const soci::row& r) {
        qq = qv::Utf8ToWide(db::CellText(r, 0));
        return false;
      }, {c.CustomerID});
      ExecuteWithValues(s, "UPDATE g_services_caselist SET QQ=:QQ WHERE CaseID=:CaseID", {qq, c.CaseID});
    }
    if (!pictures.empty()) {
      std::vector<db::SqlValues> rows;
      for (const auto& p : pictures) rows.push_back({1, std::to_wstring(c.CaseID), p.url, p.name});
      BasicTools::InsertRowsBound(s, "g_cfg_maplist", {"MapType", "MapKey", "MapValue", "MapValue2"}, rows,
                                  pictures.size());
    }
    if (!SalesServiceUtils::InsertServiceCaseLog(c.CaseID, L"新建事务")) throw std::runtime_error("case log");
    guard.Commit();
  } catch (const std::exception& e) {
    if (!db::IsLostReply(e)) {
      Say(kNewCaseNetworkError);
      return false;
    }
    // The commit may have arrived: the case number tells, so a case is never registered twice.
    int storedId = 0;
    const db::StoredCheck stored = db::CheckStoredAfterLoss([&] {
      storedId = 0;
      if (c.CaseNO.empty()) return false;
      ForEachServerRow("SELECT CaseID FROM g_services_caselist WHERE CaseNO=:CaseNO", [&](const soci::row& r) {
        storedId = static_cast<int>(db::CellInt(r, 0));
        return false;
      }, {c.CaseNO});
      return storedId > 0;
    });
    if (stored != db::StoredCheck::kStored) {
      Say(stored == db::StoredCheck::kNotStored ? L"网络中断，事务未保存，已重新连接，请重新保存"
                                                : L"网络中断，无法确认事务是否已保存，请在连接恢复后核对事务");
      return false;
    }
    c.CaseID = storedId;
    readBack = true;
  }
  SetCtrlState(this, "#fd_caseinfo", htmlayout::STATE_DISABLED, 0);
  SetCtrlState(this, "#fd_dispatch", htmlayout::STATE_DISABLED, 0);
  if (element b = FindCtrl(this, "#btn_save")) {
    b.set_text(L"新建");
    b.set_attribute(L"bnew", L"1");
  }
  // Nobody assigned is nobody told: an empty receiver list would reach every user.
  if (c.AssignedStaff != 0 && c.AssignedStaff != c.RegOperator) {
    try {
      const json::value r = MessageUtils::WriteAnnouncement(L"新事务：" + c.CaseNO, L"您有新的事务需要处理：" + c.Summary,
                                                            kNewCaseMessageType, c.AssignedStaff, true);
      const json::value code = r.get_item("code");
      if (!code.is_int() || code.get(0) != 0) Say(ServiceOpMsg(r));
    } catch (const std::exception&) {
      Say(kNewCaseNetworkError);
    }
  }
  Say(readBack ? L"网络中断，已重新连接并核对：保存成功!" : L"保存成功!");
  return true;
}

void CNewServiceCaseWindow::OnReset() {
  SetCtrlState(this, "#fd_caseinfo", 0, htmlayout::STATE_DISABLED);
  SetCtrlState(this, "#fd_dispatch", 0, htmlayout::STATE_DISABLED);
  for (element e : root().select_all(L"input[type=text]")) e.set_value(json::value(std::wstring()));
  SetCtrlText(this, "#edt_caseinfo", L"");
  SetCtrlText(this, "#sp_tipinfo", L"");
  if (element flag = FindCtrl(this, "#sel_flag")) flag.set_value(json::value(kUrgencyNormal));
  SetCtrlInt(this, "#sp_customerid", 0);
  SetCtrlInt(this, "#sp_tradeid", 0);
  SetCtrlInt(this, "#histradecount", 0);
  case_pictures::ClearPictureItems(FindCtrl(this, "#div_picture"));
}

void CNewServiceCaseWindow::OnAddPicture() {
  std::wstring url, name;
  if (!case_pictures::PromptPicture(hwnd(), url, name)) return;
  SalesServiceUtils::AddCasePictureTag(url, name, FindCtrl(this, "#div_picture"), true);
}

void CNewServiceCaseWindow::OnUploadPicture() {
  std::wstring url = case_pictures::UploadedPictureUrl(hwnd()), name;
  if (url.empty() || !case_pictures::PromptPicture(hwnd(), url, name)) return;
  SalesServiceUtils::AddCasePictureTag(url, name, FindCtrl(this, "#div_picture"), true);
}

bool CNewServiceCaseWindow::OnPictureClick(const element& he, void*) {
  case_pictures::OpenPicture(hwnd(), he);
  return true;
}

bool CNewServiceCaseWindow::OnPictureDelete(const element& he, void*) {
  if (element item = he.parent(); item && item.has_attribute(L"pic_url")) item.destroy();
  return true;
}

QV_REGISTER_WINDOW(CNewServiceCaseWindow);
