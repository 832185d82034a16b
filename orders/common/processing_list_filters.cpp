// Filters shared by the finance check and the pre-order list.
#include "orders/common/processing_list_filters.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_classes.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "widgets/fields/order_filter_text.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/bound_insert.h"
#include "services/trade_utils/invalid_list.h"

using htmlayout::dom::element;

namespace processing_filters {

const char* TreeNodeKey(const TreeNode* table, std::size_t size, int value) {
  for (std::size_t i = 0; i < size; ++i)
    if (table[i].value == value) return table[i].key;
  return nullptr;
}

int SelectedNodeValue(void* prm) {
  if (!prm) return 0;
  const element node = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  if (!node) return 0;
  return node.get_attribute_int(L"value", 0);
}

void BindListAndReset(const element& list, const char* key, const std::vector<json::value>& values,
                      const std::function<void()>& resetDetails) {
  if (key && list) {
    std::vector<json::value> args{json::value(key)};
    args.insert(args.end(), values.begin(), values.end());
    list.xcall("page_bind", args);
  }
  if (resetDetails) resetDetails();
}

bool BindSearchPage(win::HWND owner, const element& list, const char* key, const std::vector<json::value>& values) {
  if (!key || !list) return true;
  try {
    std::vector<json::value> args{json::value(key)};
    args.insert(args.end(), values.begin(), values.end());
    json::value r;
    list.xcall("page_bind", args, &r);
    if (r.is_map() && !r.get_item("code").is_undefined()) throw std::runtime_error("bind");
  } catch (const std::exception&) {
    ShowMessage(false, L"搜索出错！", owner);
    return false;
  }
  return true;
}

order_search::KeywordSearch BuildSearch(const order_search::KeywordSearchRow* table, std::size_t size, int type,
                                        const std::wstring& keyword) {
  return order_search::BuildKeywordSearch(table, size, type, keyword);
}

void ApplyRemarkChoice(CBaseWindow* w, int v) {
  struct Box {
    const char* selector;
    bool on;
  };
  const bool all = v != 0 && v != 1 && v != 2 && v != 5;
  const Box boxes[] = {
      {"#edit_customer_remark", all || v == 1},
      {"#edit_remark", all || v == 2},
      {"#edit_append_remark", all || v == 5},
  };
  for (const Box& b : boxes) {
    const element box = FindCtrl(w, b.selector);
    if (!box) continue;
    if (b.on) {
      box.set_state(0, htmlayout::STATE_DISABLED);
    } else {
      box.set_state(htmlayout::STATE_DISABLED, 0);
      SetCtrlText(w, b.selector, L"");
    }
  }
}

void ResetFilterPanel(CBaseWindow* w) {
  ResetOrderFilterPanel(FindCtrl(w, "#tradesort"));
  SetCtrlInt(w, "#sel_filter_cod", 0);
}

std::vector<std::wstring> ImportEntries(const std::wstring& text) {
  std::wstring joined = text;
  ReplaceAll(L"\n", L"", joined);
  ReplaceAll(L"\r", L"", joined);
  std::vector<std::wstring> pieces, out;
  Split(L",", joined, pieces, true);
  for (const std::wstring& p : pieces)
    if (!p.empty() && std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
  return out;
}

ImportSplit SplitImport(const ImportList& list, const std::wstring& text) {
  ImportSplit s;
  for (std::wstring& e : ImportEntries(text)) (e.size() > list.width ? s.tooLong : s.stored).push_back(std::move(e));
  return s;
}

void RunImport(const ImportList& f, std::wstring& kept, win::HWND owner, const element& list,
               const std::function<void()>& resetDetails) {
  std::wstring text = kept;
  if (!ShowExpandEdit(text, owner, false)) return;
  ReplaceAll(L"\n", L"", text);
  ReplaceAll(L"\r", L"", text);
  kept = text;
  const ImportSplit entries = SplitImport(f, text);
  if (entries.stored.empty() && entries.tooLong.empty()) {
    kept.clear();
    ShowMessage(false, f.noEntries, owner);
    return;
  }
  try {
    ExecuteSql(f.create);
    ExecuteSql(f.truncate);
    if (!entries.stored.empty()) {
      std::vector<db::SqlValues> rows;
      for (const std::wstring& v : entries.stored) rows.push_back({db::SqlValue(qv::WideToUtf8(v))});
      BasicTools::InsertForm form;
      form.ignore = true;
      BasicTools::InsertRowsBound(*CreateDbConnection(), f.table, {f.column}, rows, 100, form);
    }
    BindListAndReset(list, f.listKey, {}, resetDetails);
    ExecuteSql(f.unmatchedCreate);
    ExecuteSql(f.unmatchedTruncate);
    TradeErrorRows unmatched;
    if (!entries.stored.empty()) {
      ExecuteSql(f.unmatchedInsert);
      ForEachServerRow(f.unmatchedSelect, [&](const soci::row& r) {
        unmatched.push_back({qv::Utf8ToWide(db::CellText(r, 0))});
        return true;
      });
    }
    // An entry longer than the column could only match cut, so it matches nothing.
    for (const std::wstring& e : entries.tooLong) unmatched.push_back({e});
    if (!unmatched.empty()) ShowInvalidList(f.unmatchedTitle, {f.unmatchedCaption}, unmatched);
  } catch (const std::exception& e) {
    ShowMessage(false, L"筛选出现异常!" + db::ErrorMessageW(e), owner);
  }
}

}  // namespace processing_filters
