/*
 * Runs a window that edits a tree of named types kept in one table and can hand a picked one back.
 * A command takes the selected node's id from the tree control, asks for a text or a consent, and
 * checks the name or the node's use on the server. It then gives RunCaseTypeChange the change
 * together with a query that can tell afterwards whether the change was stored. After a change the
 * tree is read again instead of being patched. A node's path is its ancestors' ids and its own,
 * each closed by ">", so a parent's path must be known before a child is inserted.
 */
#include "aftersales/casetype/casetype_window.h"

#include <soci/soci.h>

#include <exception>
#include <functional>
#include <stdexcept>

#include "app/common/change_outcome.h"
#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;

namespace casetype {

std::wstring NodeName(const element& option) {
  if (!option) return {};
  // The nested options' texts follow the node's own.
  std::wstring text = option.text();
  // The option's text holds the nested options' texts too, so their lengths are summed and cut off
  // the end: 12 characters with nested texts of 5 and 3 leave the first 4.
  std::size_t nested = 0;
  for (unsigned i = 0; i < option.children_count(); ++i)
    if (option.child(i).tag() == L"option") nested += option.child(i).text().size();
  // The sizes are unsigned; without the comparison a nested sum larger than the text would wrap
  // round to a huge length.
  text.resize(text.size() >= nested ? text.size() - nested : 0);
  const std::size_t br = text.find(L"\r\n");
  if (br != std::wstring::npos) text.resize(br);
  return text;
}

std::wstring SearchPattern(const std::wstring& keyword) {
  std::wstring out = L"%";
  for (wchar_t c : keyword) {
    // MySQL's LIKE takes a backslash as its escape sign, so a typed a\b has to go out as %a\\b% to
    // find itself.
    if (c == L'\\') out += L'\\';
    out += c;
  }
  return out + L"%";
}

}  // namespace casetype

namespace {

constexpr wchar_t kCaseTypeCaption[] = L"雀洛管理系统";
constexpr wchar_t kCaseTypeNetworkError[] = L"网络错误，请重试";
constexpr wchar_t kCaseTypeExists[] = L"事务已经存在！";

constexpr char kCaseTypeCountNameSql[] = "SELECT COUNT(NodeName) FROM g_cfg_treelist WHERE NodeName=:input";
constexpr char kCaseTypeInsertTopSql[] = "INSERT INTO g_cfg_treelist SET NodeName =:NodeName,FatherID=0,TreeType=1";
constexpr char kCaseTypeInsertSubSql[] =
    " INSERT INTO g_cfg_treelist  SET NodeName=:wsSubCaseName,FatherID=:nFatherID,TreeType=1 ";
constexpr char kCaseTypeFatherPathSql[] = " SELECT TreeIndex FROM g_cfg_treelist WHERE RecID = :FatherID ";
// Appends the node's own id to the parent's path: parent "3>" and new id 17 give "3>17>", and an
// empty parent path gives "17>". The id is bound twice, under two names.
constexpr char kCaseTypeSetPathSql[] = "UPDATE g_cfg_treelist SET TreeIndex=CONCAT(:Path, :RecID, '>') WHERE RecID=:RecID2";
constexpr char kCaseTypeRenameSql[] = "UPDATE g_cfg_treelist SET NodeName = :wsModifiedCaseName WHERE RecID=:nCurrentID";
constexpr char kCaseTypeChildrenSql[] = "SELECT COUNT(RecID) FROM g_cfg_treelist WHERE FatherID=:nCurrentID";
constexpr char kCaseTypeUsedSql[] = "SELECT COUNT(CaseID) FROM g_services_caselist WHERE CaseType=:nCurrentID";
constexpr char kCaseTypeDeleteSql[] = "DELETE FROM g_cfg_treelist WHERE RecID = :nCurrentID";
constexpr char kCaseTypeSearchSql[] = "SELECT RecID FROM g_cfg_treelist WHERE NodeName LIKE :wsCurrentSearch";

long long CaseTypeCount(const char* sql, const db::SqlValues& values) {
  long long n = 0;
  // The comma expression stores the count and yields false, which ends the reading after the first
  // row. A failed read throws to the caller.
  ForEachServerRow(sql, [&](const soci::row& r) { return n = db::CellInt(r, 0), false; }, values);
  return n;
}

// The server's unique key on the name answers a name taken meanwhile.
bool IsDuplicateName(const std::string& message) {
  // Goes by MySQL's message text for a unique key violation.
  return message.find("Duplicate entry") != std::string::npos;
}

// Inserts the node and its path in one transaction: the path is made of the new id,
// never found again by the name.
int InsertCaseType(const char* insertSql, const db::SqlValues& values, const std::wstring& parentPath) {
  // The insert, the id query and the path update have to run on this one session, because
  // LAST_INSERT_ID() is kept per connection.
  soci::session& s = *CreateDbConnection();
  CTransactionGuard guard(&s);
  ExecuteWithValues(s, insertSql, values);
  int id = 0;
  ForEachRow("SELECT LAST_INSERT_ID()", s, [&](const soci::row& r) { return id = static_cast<int>(db::CellInt(r, 0)), false; });
  // The throw skips Commit, so a node without an id is not committed with a path that lacks it.
  if (id <= 0) throw std::runtime_error("no type id");
  ExecuteWithValues(s, kCaseTypeSetPathSql, {parentPath, id, id});
  guard.Commit();
  return id;
}

// A change through GuardedChange whose lost reply is read back (`isStored`); tells
// everything but a plain success, which the caller tells. True when stored, and when
// perhaps stored (the tree is read again either way).
bool RunCaseTypeChange(win::HWND owner, const char* what, const std::function<void()>& change,
                       const std::function<bool()>& isStored, const wchar_t* done, const wchar_t* notStored,
                       bool& readBack) {
  // `change` does the writing and `isStored` is the question put to the server when the reply was
  // lost. `readBack` goes out to the caller, which leaves out its own success message when it is
  // true, since Tell has then spoken.
  const db::GuardedResult g = db::GuardedChange(what, change, isStored);
  readBack = g.readBack;
  // A failure with the connection still there and nothing read back came from the statement
  // itself. Here the error text can tell a name taken between the check and the write from other
  // errors.
  if (g.outcome == db::GuardedOutcome::kFailed && !g.readBack && !g.reconnectFailed) {
    ShowMessage(false, IsDuplicateName(g.message) ? kCaseTypeExists : kCaseTypeNetworkError, owner);
    return false;
  }
  return change_outcome::Tell(owner, g, {done, notStored, kCaseTypeNetworkError}) != change_outcome::Told::kNotDone;
}

// A node of that name with its path: an insert stored (names are unique on the server).
bool CaseTypeNamed(const std::wstring& name) {
  // Row and path are committed together, so asking for a path that ends in ">" finds a finished
  // node.
  return change_outcome::HasRow("SELECT 1 FROM g_cfg_treelist WHERE NodeName=:NodeName AND TreeIndex LIKE '%>'",
                                {name});
}

}  // namespace

const WindowClassRegistration& CCaseTypeWindows::Registration() {
  static const WindowClassRegistration r{"CaseTypeWindows", "CCaseTypeWindows", L"sales_service/casetype/casetype.html",
                                         L"事务类别", 800, 600, 0x928C0000, 0x928C0000, 0};
  return r;
}

void CCaseTypeWindows::Say(const std::wstring& text) { ShowMessage(false, text, hwnd()); }

void CCaseTypeWindows::OnCreate(void* param) {
  // Null when the window is opened for editing; otherwise the int must outlive the window, as a
  // double click writes through this pointer.
  picked_ = static_cast<int*>(param);
  tree_ = FindCtrl(this, "#casetypeindex");
}

void CCaseTypeWindows::OnDestroy() {
  // Lets go of the tree element before the base class takes the window down.
  tree_ = element();
  CBaseWindow::OnDestroy();
}

bool CCaseTypeWindows::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CCaseTypeWindows;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_del_case", BUTTON_CLICK, &W::OnDelete),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_case", BUTTON_CLICK, &W::OnNewType),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_subcase", BUTTON_CLICK, &W::OnNewSubType),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_chg_case", BUTTON_CLICK, &W::OnRename),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_refresh", BUTTON_CLICK, &W::Refresh),
      QV_EVENT(HANDLE_MOUSE, "#casetypeindex option", MOUSE_DCLICK, &W::OnDoubleClick),
      {},
  };
  // The empty last entry of the map ends the lookup. An event that no entry handled, or whose
  // handler returned false, goes on to the base class.
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// 0 means that nothing is selected, and the commands that need a node refuse it. It cannot be a
// real node, since InsertCaseType accepts ids above 0 only.
int CCaseTypeWindows::SelectedId() { return tree_ ? ElementValueInt(tree_, 0) : 0; }

void CCaseTypeWindows::Refresh() {
  if (tree_) tree_.xcall("refresh", {});
}

// Counts over the whole table, whatever the TreeType or the parent, so a sub-type cannot share its
// name with a node elsewhere. It throws when the server cannot be read; the callers turn that into
// the network message.
bool CCaseTypeWindows::NameTaken(const std::wstring& name) { return CaseTypeCount(kCaseTypeCountNameSql, {name}) > 0; }

bool CCaseTypeWindows::OnDoubleClick(const element&, void*) {
  // Without a caller's int the double click is left unhandled and picks nothing.
  if (!picked_) return false;
  const int id = SelectedId();
  if (id == 0) return false;
  *picked_ = id;
  CloseWithResult(this, 1);
  return true;
}

void CCaseTypeWindows::OnNewType() {
  std::wstring typed;
  if (!PromptText(typed, L"请输入事务名称：", hwnd(), L"新建事务", L"", kPromptLine, nullptr)) return;
  // Trimmed before the checks, so blanks alone count as empty and the name is stored without
  // blanks at its ends.
  const std::wstring name = Trim(typed);
  if (name.empty()) return Say(L"输入不可以为空！");
  try {
    if (NameTaken(name)) return Say(kCaseTypeExists);
  } catch (const std::exception&) {
    return Say(kCaseTypeNetworkError);
  }
  bool readBack = false;
  // The empty parent path makes the new node's path start with its own id. The lambdas capture
  // locals by reference, which holds because the change is finished before this call returns.
  if (!RunCaseTypeChange(
          hwnd(), "case type insert", [&] { InsertCaseType(kCaseTypeInsertTopSql, {name}, L""); },
          [&] { return CaseTypeNamed(name); }, L"新建成功！", L"网络中断，事务类别未保存，已重新连接，请重新保存",
          readBack))
    return;
  Refresh();
  if (!readBack) Say(L"新建成功！");
}

void CCaseTypeWindows::OnNewSubType() {
  // The parent is fixed before the prompt opens, so it is the node selected when the button was
  // pressed.
  const int father = SelectedId();
  if (father == 0) return Say(L"请选择您要添加子事务类别的项目！");
  std::wstring name;
  if (!PromptText(name, L"请输入事务子类别名称：", hwnd(), L"新建事务子类别", L"", kPromptLine, nullptr)) return;
  if (name.empty()) return Say(L"子类别事务名称不能为空！");
  std::wstring path;
  try {
    if (NameTaken(name)) return Say(kCaseTypeExists);
    // Reads the parent's path for the child's: with parent 12 stored as "5>12>" and new id 40,
    // InsertCaseType writes "5>12>40>".
    ForEachServerRow(kCaseTypeFatherPathSql, [&](const soci::row& r) {
      path = qv::Utf8ToWide(db::CellText(r, 0));
      return false;
    }, {father});
  } catch (const std::exception&) {
    return Say(kCaseTypeNetworkError);
  }
  // A parent stored before paths were kept gets one of its own id.
  if (path.empty() || path.back() != L'>') path = std::to_wstring(father) + L">";
  bool readBack = false;
  if (!RunCaseTypeChange(
          hwnd(), "case type insert", [&] { InsertCaseType(kCaseTypeInsertSubSql, {name, father}, path); },
          [&] { return CaseTypeNamed(name); }, L"新建成功！", L"网络中断，事务类别未保存，已重新连接，请重新保存",
          readBack))
    return;
  Refresh();
  if (!readBack) Say(L"新建成功！");
}

void CCaseTypeWindows::OnRename() {
  const int id = SelectedId();
  if (id == 0) return Say(L"请选择您要修改的项目!");
  std::wstring name;
  if (!PromptText(name, L"请输入新的事务类别的名称:", hwnd(), L"修改事务类别名称", L"", kPromptLine, nullptr)) return;
  if (name.empty()) return Say(L"新的事务类别名称不能为空！");
  try {
    // The count takes in the node being renamed, so typing its present name again is also answered
    // as existing.
    if (NameTaken(name)) return Say(kCaseTypeExists);
  } catch (const std::exception&) {
    return Say(kCaseTypeNetworkError);
  }
  bool readBack = false;
  // Only NodeName changes. Paths and parent links are made of ids, so the nodes below stay valid
  // after a rename.
  if (!RunCaseTypeChange(
          hwnd(), "case type rename",
          [&] {
            CTransactionGuard guard(CreateDbConnection());
            ExecuteSql(kCaseTypeRenameSql, {name, id});
            guard.Commit();
          },
          [&] {
            // Asks for id and name together: the id alone would be found whether or not the rename
            // was stored.
            return change_outcome::HasRow("SELECT 1 FROM g_cfg_treelist WHERE RecID=:RecID AND NodeName=:NodeName",
                                          {id, name});
          },
          L"修改成功！", L"网络中断，事务类别未修改，已重新连接，请重新保存", readBack))
    return;
  Refresh();
  if (!readBack) Say(L"修改成功！");
}

void CCaseTypeWindows::OnDelete() {
  const int id = SelectedId();
  if (id == 0) return Say(L"请选择您要删除的事务类别！");
  try {
    // A type with children is refused outright, because their FatherID and paths would go on
    // naming a deleted node. Cases that use the type are no bar: the user is asked and may go on,
    // and the delete leaves those case rows as they are.
    if (CaseTypeCount(kCaseTypeChildrenSql, {id}) > 0) return Say(L"此类别包含子类，不能删除！");
    if (CaseTypeCount(kCaseTypeUsedSql, {id}) > 0 &&
        !AskYesNo(kCaseTypeCaption, hwnd(), L"此类别有对应的事务单据，确定要删除?"))
      return;
  } catch (const std::exception&) {
    return Say(kCaseTypeNetworkError);
  }
  bool readBack = false;
  // The read-back is turned round here: the change counts as stored when the row is no longer
  // found.
  if (!RunCaseTypeChange(
          hwnd(), "case type delete",
          [&] {
            CTransactionGuard guard(CreateDbConnection());
            ExecuteSql(kCaseTypeDeleteSql, {id});
            guard.Commit();
          },
          [&] { return !change_outcome::HasRow("SELECT 1 FROM g_cfg_treelist WHERE RecID=:RecID", {id}); },
          L"删除成功！", L"网络中断，事务类别未删除，已重新连接，请重试", readBack))
    return;
  Refresh();
  if (!readBack) Say(L"删除成功！");
}

void CCaseTypeWindows::OnSearch() {
  const std::wstring keyword = Trim(GetCtrlText(this, "#search_item"));
  if (keyword.empty()) return Say(L"请输入您要搜索的关键字！");
  int id = 0;
  try {
    // Stops at the first row that comes back, so a keyword matching several names leads to one
    // node. The statement gives no order among them.
    ForEachServerRow(kCaseTypeSearchSql, [&](const soci::row& r) { return id = static_cast<int>(db::CellInt(r, 0)), false; },
                     {casetype::SearchPattern(keyword)});
  } catch (const std::exception&) {
    return Say(kCaseTypeNetworkError);
  }
  if (id == 0) return Say(L"您搜索的内容系统内不存在！");
  // The search covers the whole table while the page holds just the options of its tree, so a
  // found id may have no option; the command then ends without a message.
  const element option = tree_ ? tree_.find_first(L"option[value='" + std::to_wstring(id) + L"']") : element();
  if (!option) return;
  tree_.set_value(json::value(id));
  // A nested option cannot be seen while its parent is folded, so the parent is expanded before
  // the scroll. A top node's parent is no option and is left alone.
  if (element parent = option.parent(); parent && parent.tag() == L"option")
    parent.set_state(htmlayout::STATE_EXPANDED, htmlayout::STATE_COLLAPSED);
  option.scroll_to_view(true, true);
}

QV_REGISTER_WINDOW(CCaseTypeWindows);
