#include "settings/auto_pretrade_detail/auto_pretrade_detail_window.h"

#include <soci/soci.h>

#include <exception>
#include <optional>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/decimal.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/text_tools.h"
#include "settings/common/loaded_save.h"

using htmlayout::dom::element;

namespace {

constexpr wchar_t kRuleNetworkError[] = L"网络错误，请重试";
constexpr int kRuleSpecKeyword = 5;

bool RuleExists(const char* sql, const db::SqlValues& values) {
  bool found = false;
  ForEachServerRow(sql, [&](const soci::row&) { return found = true, false; }, values);
  return found;
}

// The threshold as a decimal, or nothing when the text is no number.
std::optional<decimal> RuleThreshold(const std::wstring& text) {
  if (!BasicTools::IsDecimalText(text, true)) return std::nullopt;
  try {
    return decimal::Parse(qv::WideToUtf8(text));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

const WindowClassRegistration& CAutoPreTradeDetailWindow::Registration() {
  static const WindowClassRegistration r{"AutoPreTradeDetailWindow",
                                         "CAutoPreTradeDetailWindow",
                                         L"setting/config/auto_pretrade_detail.html",
                                         L"新建自动转预订单",
                                         550,
                                         300,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

void CAutoPreTradeDetailWindow::OnCreate(void* param) {
  if (!param) return;
  recId_ = *static_cast<const int*>(param);
  try {
    bool found = false;
    int listNo = 0;
    std::wstring value;
    ForEachServerRow(
        "SELECT ListNO, ListValue FROM g_cfg_otherlist WHERE RecID=:RecID",
        [&](const soci::row& r) {
          found = true;
          listNo = static_cast<int>(db::CellInt(r, 0));
          value = qv::Utf8ToWide(db::CellText(r, 1));
          return false;
        },
        {recId_});
    if (!found) return ShowMessage(false, L"无效的规则ID!", hwnd());
    loaded_ = change_outcome::LoadedRecord("SELECT ListNO, ListValue FROM g_cfg_otherlist WHERE RecID=:RecID",
                                           {recId_});
    loaded_.Load();
    const element info = FindCtrl(this, "#tb_info");
    info.set_attribute(L"orig_type", std::to_wstring(listNo));
    info.set_attribute(L"orig_value", value);
    if (listNo <= 0) {
      SetCtrlText(this, "#edt_keyword", value);
      SetCtrlBool(this, "#rd_keyword", true);
    } else if (listNo <= 4) {
      SetCtrlInt(this, "#sel_stock_type", listNo);
      SetCtrlText(this, "#edt_stock_below", value);
      SetCtrlBool(this, "#rd_stock", true);
      SetCtrlBool(this, "#rd_keyword", false);
    } else if (listNo == kRuleSpecKeyword) {
      SetCtrlText(this, "#edt_keyword_spec", value);
      SetCtrlBool(this, "#rd_keyword_spec", true);
      SetCtrlBool(this, "#rd_keyword", false);
    }
  } catch (const std::exception&) {
    ShowMessage(false, kRuleNetworkError, hwnd());
  }
}

bool CAutoPreTradeDetailWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &CAutoPreTradeDetailWindow::OnSave),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CAutoPreTradeDetailWindow::OnSave() {
  const bool byKeyword = GetCtrlBool(this, "#rd_keyword");
  const bool bySpec = GetCtrlBool(this, "#rd_keyword_spec");
  const bool byStock = GetCtrlBool(this, "#rd_stock");
  const std::wstring keyword = GetCtrlText(this, "#edt_keyword");
  const std::wstring specKeyword = GetCtrlText(this, "#edt_keyword_spec");
  const int stockType = GetCtrlInt(this, "#sel_stock_type");
  const std::wstring below = Trim(GetCtrlText(this, "#edt_stock_below"));
  if (!byKeyword && !bySpec && !byStock) return ShowMessage(false, L"请选择一种处理方式!", hwnd());

  int listNo = 0;
  std::wstring value;
  if (byKeyword || bySpec) {
    value = byKeyword ? keyword : specKeyword;
    listNo = byKeyword ? 0 : kRuleSpecKeyword;
    if (Trim(value).empty()) return ShowMessage(false, L"请输入有效的关键字!", hwnd());
  } else {
    if (stockType <= 0) return ShowMessage(false, L"请选择库存类型!", hwnd());
    if (below.empty()) return ShowMessage(false, L"请输入要转预订单的库存数!", hwnd());
    const std::optional<decimal> threshold = RuleThreshold(below);
    if (!threshold) return ShowMessage(false, L"无效的数值!", hwnd());
    listNo = stockType;
    value = threshold->ToWString(0);
  }
  try {
    if (recId_ == 0) return Insert(listNo, value);
    Update(listNo, value);
  } catch (const std::exception&) {
    ShowMessage(false, kRuleNetworkError, hwnd());
  }
}

void CAutoPreTradeDetailWindow::Insert(int listNo, const std::wstring& value) {
  if (listNo == 0) {
    if (RuleExists("SELECT RecID FROM g_cfg_otherlist WHERE ListType=5 AND ListValue=:p1 AND NOT ListNO>0", {value}))
      return ShowMessage(false, L"该关键字已存在!", hwnd());
  } else if (listNo == kRuleSpecKeyword) {
    if (RuleExists("SELECT RecID FROM g_cfg_otherlist WHERE ListType=5 AND ListValue=:p1 AND ListNO=5", {value}))
      return ShowMessage(false, L"该关键字已存在!", hwnd());
  } else {
    if (RuleExists("SELECT RecID FROM g_cfg_otherlist WHERE ListType=5 AND ListNO=:NO AND ListValue=:Value ",
               {listNo, value}))
      return ShowMessage(false, L"已存在相同的规则!", hwnd());
  }
  settings::LoadedSave save;
  save.what = "auto pre-order rule insert";
  save.oneStatement = true;
  save.write = [&] {
    if (listNo == 0)
      ExecuteSql("INSERT INTO g_cfg_otherlist SET ListType=5, ListValue=:p1", {value});
    else if (listNo == kRuleSpecKeyword)
      ExecuteSql("INSERT INTO g_cfg_otherlist SET ListType=5, ListNO=5, ListValue=:p1", {value});
    else
      ExecuteSql("INSERT INTO g_cfg_otherlist SET ListType=5, ListNO=:ListNO, ListValue=:p1",
                 {listNo, value});
    return std::wstring();
  };
  // No such rule before the insert (checked above): one found is the one sent.
  save.stored = [&] { return StoredRule(listNo, value, 0); };
  save.texts = {L"添加成功!", L"网络中断，规则未保存，已重新连接，请重新保存", kRuleNetworkError, true};
  if (settings::SaveLoaded(hwnd(), save) == change_outcome::Told::kNotDone) return;
  CloseWithResult(this, 1);
}

// A rule of type 5 holding `listNo` (a keyword: none above 0) and `value`; with `recId`
// that very row.
bool CAutoPreTradeDetailWindow::StoredRule(int listNo, const std::wstring& value, int recId) {
  if (listNo == 0)
    return recId ? RuleExists(
                       "SELECT RecID FROM g_cfg_otherlist WHERE RecID=:RecID AND ListType=5 AND NOT ListNO>0 "
                       "AND ListValue=:Value",
                       {recId, value})
                 : RuleExists(
                       "SELECT RecID FROM g_cfg_otherlist WHERE ListType=5 AND NOT ListNO>0 AND "
                       "ListValue=:Value",
                       {value});
  return recId ? RuleExists(
                     "SELECT RecID FROM g_cfg_otherlist WHERE RecID=:RecID AND ListType=5 AND ListNO=:NO AND "
                     "ListValue=:Value",
                     {recId, listNo, value})
               : RuleExists(
                     "SELECT RecID FROM g_cfg_otherlist WHERE ListType=5 AND ListNO=:NO AND ListValue=:Value",
                     {listNo, value});
}

void CAutoPreTradeDetailWindow::Update(int listNo, const std::wstring& value) {
  const element info = FindCtrl(this, "#tb_info");
  const std::wstring origType = info.get_attribute(L"orig_type", L"");
  const std::wstring origValue = info.get_attribute(L"orig_value", L"");
  if (!origType.empty() && origType == std::to_wstring(listNo)) {
    bool same = origValue == value;
    if (listNo >= 1 && listNo <= 4) {
      const std::optional<decimal> before = RuleThreshold(origValue);
      same = before && *before == *RuleThreshold(value);
    }
    if (same) {
      ShowMessage(false, L"保存成功!", hwnd());
      return CloseWithResult(this, 1);
    }
  }
  if (listNo == 0) {
    if (RuleExists("SELECT RecID FROM g_cfg_otherlist WHERE ListType=5 AND NOT ListNO>0 AND ListValue=:Value ", {value}))
      return ShowMessage(false, L"已存在该关键字!", hwnd());
  } else if (listNo == kRuleSpecKeyword) {
    if (RuleExists("SELECT RecID FROM g_cfg_otherlist WHERE ListType=5 AND ListNO=5 AND ListValue=:Value ", {value}))
      return ShowMessage(false, L"已存在该关键字!", hwnd());
  } else {
    if (RuleExists("SELECT RecID FROM g_cfg_otherlist WHERE ListType=5 AND ListNO=:NO AND ListValue=:Value ",
               {listNo, value}))
      return ShowMessage(false, L"已存在相同的规则!", hwnd());
  }
  settings::LoadedSave save;
  save.what = "auto pre-order rule update";
  save.loaded = &loaded_;
  save.changedText = L"规则已经被系统或者其它人员修改，请重新打开后再修改！";
  save.goneText = L"无效的规则ID!";
  save.write = [&]() -> std::wstring {
    soci::session& s = *CreateDbConnection();
    long long changed = 0;
    if (listNo == 0)
      changed = ExecuteCountingRows(s, "UPDATE g_cfg_otherlist SET ListValue=:p1, ListNO=0 WHERE RecID=:p2 ",
                                    {value, recId_});
    else if (listNo == kRuleSpecKeyword)
      changed = ExecuteCountingRows(s, "UPDATE g_cfg_otherlist SET ListValue=:p1, ListNO=5 WHERE RecID=:p2 ",
                                    {value, recId_});
    else
      changed = ExecuteCountingRows(
          s, "UPDATE g_cfg_otherlist SET ListNO=:NO, ListValue=:Value WHERE RecID=:RecID ",
          {listNo, value, recId_});
    // A rule deleted meanwhile (or never there) updates nothing: no success to report.
    if (changed == 0 && !RuleExists("SELECT RecID FROM g_cfg_otherlist WHERE RecID=:RecID", {recId_}))
      return L"无效的规则ID!";
    return L"";
  };
  save.stored = [&] { return StoredRule(listNo, value, recId_); };
  save.texts = {L"保存成功!", L"网络中断，规则未保存，已重新连接，请重新保存", kRuleNetworkError, true};
  if (settings::SaveLoaded(hwnd(), save) == change_outcome::Told::kNotDone) return;
  CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CAutoPreTradeDetailWindow);
