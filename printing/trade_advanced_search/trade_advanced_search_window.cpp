/*
 * Edits a search pattern as a list of rows, where each row is either a wildcard or a keyword. The
 * rows shown in #search_list are the real state: RebuildText derives the pattern text, the
 * wildcard count and the two keyword flags from them, and it has to run after each change of the
 * rows. OnSave stores the pattern as Statement and the rows as JSON in Data, and LoadCondition
 * turns that JSON back into rows. type_ decides whether saving updates the condition typeId_ or
 * inserts a new one into the group typeId_.
 */
#include "printing/trade_advanced_search/trade_advanced_search_window.h"

#include <soci/soci.h>

#include <exception>
#include <vector>

#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/catalog_helpers.h"

using htmlayout::dom::element;

namespace {

// The source_btn attribute of a row equals the id of the button that adds it, so this one string
// identifies both the button and its rows.
constexpr wchar_t kPercent[] = L"btn_add_percent";
constexpr int kMaxKeyword = 50;
constexpr int kMaxName = 20;

std::wstring SourceOf(const element& row) { return row.get_attribute(L"source_btn", L""); }
// Whatever is not the wildcard counts as a keyword, including a source name the code does not
// know.
bool IsKeyword(const std::wstring& source) { return source != kPercent; }

// The text is read from the input of the row each time, so typing straight into the field is
// picked up at the next RebuildText.
std::wstring KeywordOf(const element& row) {
  const element edit = row.find_first(L"input");
  return edit ? ElementValueText(edit, L"") : L"";
}

// Lets database exceptions through; both callers catch them and show the network message.
int NameCount(const std::wstring& name) {
  long long n = 0;
  ForEachServerRow("select count(*) from g_cfg_simplegoodstype where TypeName=:p1;",
                   [&](const soci::row& r) { return n = db::CellInt(r, 0), false; }, {qv::WideToUtf8(name)});
  return static_cast<int>(n);
}

}  // namespace

const WindowClassRegistration& CTradeAdvancedSearchWindow::Registration() {
  static const WindowClassRegistration r{"TradeAdvancedSearchWindow", "CTradeAdvancedSearchWindow",
                                         L"trade/trade_print/trade_advanced_search.html", L"自定义搜索", 500, 400,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

void CTradeAdvancedSearchWindow::OnCreate(void* param) {
  rows_ = FindCtrl(this, "#search_list");
  templates_ = FindCtrl(this, "#temp_search_list");
  const auto* p = static_cast<const json::value*>(param);
  // Without the parameter map it is unknown what to edit, so saving is disabled and type_ stays 0,
  // a value for which OnSave writes nothing.
  if (!p || !p->is_map()) {
    ShowMessage(false, L"界面交互失败,请重新打开该界面!", hwnd());
    SetCtrlState(this, "#btn_save", htmlayout::STATE_DISABLED, 0);
    return;
  }
  type_ = ValueToInt(p->get_item("type"), 0);
  typeId_ = ValueToInt(p->get_item("TypeID"), 0);
  if (type_ == 3) {
    SetTitle(L"新建筛选条件");
    SetCtrlCaption(this, "#btn_save", L"保存");
  } else if (type_ == 2) {
    SetTitle(L"修改筛选条件");
    SetCtrlCaption(this, "#btn_save", L"保存");
    LoadCondition();
  }
}

// Shows the stored statement first and then rebuilds the rows from Data. A condition without Data
// keeps its statement on display but gets no rows and no rename button.
void CTradeAdvancedSearchWindow::LoadCondition() {
  std::string data, statement;
  try {
    ForEachServerRow(
        "select Data,Statement from g_cfg_simplegoodstype where TypeID=:p1;",
        [&](const soci::row& r) { return data = db::CellText(r, 0), statement = db::CellText(r, 1), false; },
        {typeId_});
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
    return;
  }
  text_ = qv::Utf8ToWide(statement);
  SetCtrlText(this, "#text_search", text_);
  if (data.empty()) return;
  if (typeId_ <= 0) {
    ShowMessage(false, L"获得信息失败,请重新打开该界面!", hwnd());
    SetCtrlState(this, "#btn_save", htmlayout::STATE_DISABLED, 0);
    return;
  }
  // The rename button is hidden by its style attribute in the page; dropping the attribute shows
  // it once there is a stored condition to rename.
  RemoveCtrlAttr(this, "#btn_modify_name", L"style");
  const json::value all = json::value::parse_json(data);
  // OnSave writes the row count under "max" next to the numbered rows. Two rows give the keys "0",
  // "1" and "max", so the map has 3 items and the loop stops at 2.
  const int max = ValueToInt(all.get_item("max"), 0);
  // The stored count is read, not trusted: a saved search holds its conditions
  // numbered from 0, so past the map's own size no further one can be found.
  for (int i = 0; i < max && i < all.length(); ++i) {
    // Each row is stored as JSON text inside the outer map and has to be parsed a second time. A
    // missing number yields an empty text and is skipped.
    const std::wstring entry = ValueToText(all.get_item(std::to_string(i).c_str()), L"", false);
    if (entry.empty()) continue;
    const json::value row = json::value::parse_json(qv::WideToUtf8(entry));
    const std::wstring source = ValueToText(row.get_item("source_btn"), L"", false);
    // A source without a template gives an empty element, and that row is left out.
    const element added = AppendRow(source);
    if (added && IsKeyword(source))
      if (element edit = added.find_first(L"input")) edit.set_value(json::value(ValueToText(row.get_item("value"), L"0", false)));
  }
  // Replaces the stored statement by the text of the rows just built and sets the counters to
  // match them.
  RebuildText();
}

// Clones the template whose source_btn matches and leaves the template in place for the next use.
// Callers run RebuildText themselves, so that loading many rows rebuilds the text once.
element CTradeAdvancedSearchWindow::AppendRow(const std::wstring& source) {
  if (!templates_ || !rows_ || source.empty()) return {};
  const element tpl = templates_.find_first((L"[source_btn='" + source + L"']").c_str());
  if (!tpl) return {};
  element row = tpl.clone();
  rows_.append(row);
  return row;
}

// Starts from zero and reads the rows in display order, so the result never depends on earlier
// counts. The rows keyword "red", wildcard, keyword "box" give "red%box", a count of 1 and both
// flags set.
void CTradeAdvancedSearchWindow::RebuildText() {
  percentCount_ = 0;
  keyword1_ = keyword2_ = false;
  text_.clear();
  if (rows_)
    for (const element& row : rows_.select_all(L"[source_btn]")) {
      const std::wstring source = SourceOf(row);
      if (source == kPercent) {
        ++percentCount_;
        text_ += L"%";
        continue;
      }
      if (source == L"btn_add_keyword1") keyword1_ = true;
      if (source == L"btn_add_keyword2") keyword2_ = true;
      // Stored as typed: whoever runs the pattern binds it as a value.
      text_ += KeywordOf(row);
    }
  SetCtrlText(this, "#text_search", text_);
}

bool CTradeAdvancedSearchWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CTradeAdvancedSearchWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#source_list > button", BUTTON_CLICK, &W::OnAddRow),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "button[action='del']", BUTTON_CLICK, &W::OnDeleteRow),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &W::OnCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_keyword1, #btn_keyword2", BUTTON_CLICK, &W::OnEditKeyword),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_clear", BUTTON_CLICK, &W::OnClear),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_modify_name", BUTTON_CLICK, &W::OnRename),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// The clicked button is taken from the event parameters. Its id is checked against the limits and
// then serves as the source name of the new row.
bool CTradeAdvancedSearchWindow::OnAddRow(const element&, void* prm) {
  const element button = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  const std::wstring id = button.get_attribute(L"id", L"");
  // The counts come from the rows shown, which a loaded condition filled too.
  RebuildText();
  // Two keywords with no neighbouring wildcards leave room for three at most, as in "%red%box%".
  if (id == kPercent && percentCount_ >= 3) {
    ShowMessage(false, L"“%”不能超过3个!", hwnd());
    return true;
  }
  if (id == L"btn_add_keyword1" && keyword1_) {
    ShowMessage(false, L"关键字1只能使用一次!", hwnd());
    return true;
  }
  if (id == L"btn_add_keyword2" && keyword2_) {
    ShowMessage(false, L"关键字2只能使用一次!", hwnd());
    return true;
  }
  AppendRow(id);
  RebuildText();
  return true;
}

bool CTradeAdvancedSearchWindow::OnDeleteRow(const element&, void* prm) {
  const element button = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  const element row = button.find_nearest_parent(L"[source_btn]");
  // The row templates carry source_btn too. Accepting only direct children of rows_ keeps a click
  // from destroying a template, which AppendRow would then no longer find.
  if (!row || !rows_ || row.parent() != rows_) return false;
  row.destroy();
  RebuildText();
  return true;
}

bool CTradeAdvancedSearchWindow::OnEditKeyword(const element&, void* prm) {
  const element button = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  const element row = button.find_nearest_parent(L"[source_btn]");
  if (!row || !rows_ || row.parent() != rows_) return false;
  const bool first = button.get_attribute(L"id", L"") == L"btn_keyword1";
  std::wstring keyword;
  // The prompt starts with the present keyword, and cancelling leaves the row as it was.
  if (!PromptText(keyword, first ? L"关键字1：" : L"关键字2：", hwnd(), first ? L"关键字1" : L"关键字2",
                  KeywordOf(row).c_str(), 0, L""))
    return true;
  // Exactly 50 characters are accepted, 51 are refused. An empty keyword passes here and is
  // refused by OnSave.
  if (keyword.size() > kMaxKeyword) {
    ShowMessage(false, L"关键字过长", hwnd());
    return true;
  }
  if (element edit = row.find_first(L"input")) edit.set_value(json::value(keyword));
  RebuildText();
  return true;
}

void CTradeAdvancedSearchWindow::OnClear() {
  if (rows_)
    for (const element& row : rows_.select_all(L"[source_btn]")) row.destroy();
  RebuildText();
}

// Checks the rows and builds their JSON in one pass, and writes to the server only when all of
// them passed. For "red", wildcard, "box" the statement is "red%box" and the data holds the keys
// "0" to "2" and "max" = 3.
void CTradeAdvancedSearchWindow::OnSave() {
  const std::vector<element> rows = rows_ ? rows_.select_all(L"[source_btn]") : std::vector<element>();
  if (rows.empty()) {
    ShowMessage(false, L"条件为空!", hwnd());
    return;
  }
  // Picks up keywords typed since the last rebuild, so that the statement and the row data
  // describe the same input.
  RebuildText();
  const std::wstring statement = text_;
  json::value data = json::value::make_map();
  // Both start false, so the first row may be of either sort; after that wildcards and keywords
  // have to alternate.
  bool lastPercent = false, lastKeyword = false;
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::wstring source = SourceOf(rows[i]);
    json::value entry = json::value::make_map();
    entry.set_item("source_btn", json::value(source));
    if (!IsKeyword(source)) {
      if (lastPercent) {
        ShowMessage(false, L"两个“模糊部分”不能相邻", hwnd());
        return;
      }
    } else {
      const std::wstring keyword = KeywordOf(rows[i]);
      if (keyword.empty()) {
        ShowMessage(false, L"关键字不能为空!", hwnd());
        return;
      }
      if (lastKeyword) {
        ShowMessage(false, L"两个“关键字”不能相邻", hwnd());
        return;
      }
      entry.set_item("value", json::value(keyword));
    }
    lastPercent = !IsKeyword(source);
    lastKeyword = IsKeyword(source);
    // The keys count up from 0 without gaps, which is what LoadCondition expects when it looks the
    // rows up by number.
    data.set_item(std::to_string(i).c_str(), json::value(entry.to_string(json::CVT_JSON_LITERAL)));
  }
  // Only a single row needs this test: with two or more, the rule against neighbouring wildcards
  // already guarantees a keyword.
  if (rows.size() == 1 && !IsKeyword(SourceOf(rows[0]))) {
    ShowMessage(false, L"不能只添加“%”,请添加关键字!", hwnd());
    return;
  }
  data.set_item("max", json::value(static_cast<int>(rows.size())));
  const std::string dataText = qv::WideToUtf8(data.to_string(json::CVT_JSON_LITERAL));
  bool saved = false;
  if (type_ == 2) {
    saved = settings::RunChange(hwnd(), "update g_cfg_simplegoodstype set statement=:p1, data=:p2 where TypeID=:p3;",
                                {qv::WideToUtf8(statement), dataText, typeId_});
  } else if (type_ == 3) {
    std::wstring name;
    // A new condition is named only after its rows have passed. Cancelling the prompt or a refused
    // name returns to the editor with the rows untouched.
    if (!PromptText(name, L"筛选条件名：", hwnd(), L"筛选条件名", L"", 0, L"")) return;
    if (!NameAllowed(name)) return;
    saved = settings::RunChange(
        hwnd(), "insert into g_cfg_simplegoodstype set TypeName=:p1,ClassID=:p2, Statement=:p3, Data=:p4;",
        {qv::WideToUtf8(name), typeId_, qv::WideToUtf8(statement), dataText});
  }
  // Also reached with false when type_ is neither 2 nor 3, so no success is reported without a
  // write.
  if (!saved) return;
  ShowMessage(false, L"保存成功", hwnd());
  CloseWithResult(this, 1);
}

// The cheap checks come first, and the server is asked only for a name of 1 to 20 characters. A
// failed query counts as not allowed, since the name could be taken.
bool CTradeAdvancedSearchWindow::NameAllowed(const std::wstring& name) {
  int taken = 0;
  if (name.empty()) {
    ShowMessage(false, L"筛选条件名不能为空!", hwnd());
    return false;
  }
  if (name.size() > kMaxName) {
    ShowMessage(false, L"名称长度不能超过20!", hwnd());
    return false;
  }
  try {
    taken = NameCount(name);
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
    return false;
  }
  if (taken > 0) {
    ShowMessage(false, L"该名称已存在!", hwnd());
    return false;
  }
  return true;
}

// Stores the new name at once, apart from the save button, and leaves the rows and the window as
// they are.
void CTradeAdvancedSearchWindow::OnRename() {
  if (typeId_ <= 0) {
    ShowMessage(false, L"无效的筛选条件名!", hwnd());
    return;
  }
  std::wstring name;
  try {
    std::string current;
    ForEachServerRow("select TypeName from g_cfg_simplegoodstype where TypeID=:p1;",
                     [&](const soci::row& r) { return current = db::CellText(r, 0), false; }, {typeId_});
    if (!PromptText(name, L"筛选条件名：", hwnd(), L"筛选条件名", qv::Utf8ToWide(current).c_str(), 0, L""))
      return;
    if (name.empty()) {
      ShowMessage(false, L"名称不能为空!", hwnd());
      return;
    }
    // An unchanged name has to leave before NameCount, which would find this very condition and
    // report the name as taken.
    if (name == qv::Utf8ToWide(current)) return;
    if (name.size() > kMaxName) {
      ShowMessage(false, L"名称长度不能超过20!", hwnd());
      return;
    }
    if (NameCount(name) > 0) {
      ShowMessage(false, L"该名称已存在!", hwnd());
      return;
    }
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
    return;
  }
  settings::RunChange(hwnd(), "update g_cfg_simplegoodstype set TypeName=:p1 where TypeID=:p2",
                      {qv::WideToUtf8(name), typeId_});
}

void CTradeAdvancedSearchWindow::OnCancel() { CloseWithResult(this, 2); }

QV_REGISTER_WINDOW(CTradeAdvancedSearchWindow);
