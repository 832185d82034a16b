#include "crm/common/customer_labels.h"

#include <soci/soci.h>

#include <exception>

#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"

namespace customer_labels {
namespace {

bool Exists(const Kind& kind, const std::wstring& name) {
  bool found = false;
  ForEachServerRow("select ClassID from g_cfg_customerclass where TreeFlag=:TreeFlag AND ClassName=:Name ",
                   [&](const soci::row&) { return found = true, false; },
                   {db::SqlValue(kind.treeFlag), db::SqlValue(name)});
  return found;
}

}  // namespace

bool Add(win::HWND owner, const Kind& kind) {
  const std::wstring noun = kind.noun;
  std::wstring name;
  if (!PromptText(name, (noun + L":").c_str(), owner, (L"新建" + noun).c_str(), L"", kPromptLine, nullptr))
    return false;
  if (Trim(name).empty()) return ShowMessage(true, noun + L"不能为空!", owner), false;
  try {
    if (Exists(kind, name)) return ShowMessage(true, L"该" + noun + L"已存在!", owner), false;
    ExecuteSql("insert into g_cfg_customerclass set TreeFlag=:TreeFlag, ClassName=:ClassName",
               {db::SqlValue(kind.treeFlag), db::SqlValue(name)});
  } catch (const std::exception&) {
    return ShowMessage(true, kind.networkError, owner), false;
  }
  return true;
}

bool Rename(win::HWND owner, const Kind& kind, int id) {
  const std::wstring noun = kind.noun;
  if (id < 1) return ShowMessage(true, L"请选择要修改的" + noun + L"!", owner), false;
  try {
    std::wstring current;
    ForEachServerRow("select ClassName from g_cfg_customerclass where ClassID=:ClassID ",
                     [&](const soci::row& r) { return current = qv::Utf8ToWide(db::CellText(r, 0)), false; },
                     {db::SqlValue(id)});
    std::wstring name;
    if (!PromptText(name, (noun + L":").c_str(), owner, (L"修改" + noun).c_str(), current.c_str(), kPromptLine,
                    nullptr) ||
        name == current)
      return false;
    if (Trim(name).empty()) return ShowMessage(true, noun + L"不能为空!", owner), false;
    if (Exists(kind, name)) return ShowMessage(true, L"该" + noun + L"已存在!", owner), false;
    // Renamed only from the name offered: another user's rename meanwhile is not overwritten.
    if (ExecuteCountingRows(*CreateDbConnection(),
                            "update g_cfg_customerclass set ClassName=:ClassName where ClassID=:RecID AND "
                            "ClassName=:Shown",
                            {db::SqlValue(name), db::SqlValue(id), db::SqlValue(current)}) == 0)
      return ShowMessage(true, noun + L"已经被系统或者其它人员修改，请重新打开后再修改！", owner), false;
  } catch (const std::exception&) {
    return ShowMessage(true, kind.networkError, owner), false;
  }
  return true;
}

bool Delete(win::HWND owner, const Kind& kind, int id) {
  if (id < 1) return ShowMessage(true, L"请选择要删除的" + std::wstring(kind.noun) + L"!", owner), false;
  if (!AskYesNo(L"雀洛管理系统", owner, kind.deleteQuestion)) return false;
  try {
    ExecuteSql("delete from g_cfg_customerclass where ClassID=:p1", {db::SqlValue(id)});
  } catch (const std::exception&) {
    return ShowMessage(true, kind.networkError, owner), false;
  }
  return true;
}

}  // namespace customer_labels
