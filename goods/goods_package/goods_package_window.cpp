// The packaging list, its editor and the blocked list. The editor's save puts the
// default mark on one material only: taking it off the old default and writing the
// new one go in one transaction, so a failed save leaves the old default in place.
#include "goods/goods_package/goods_package_window.h"

#include <exception>
#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "platform/win/dialogs.h"
#include "services/list_export/list_export.h"

using htmlayout::dom::element;

namespace goods_package {

namespace {
constexpr wchar_t kCaption[] = L"雀洛管理系统";

void Tell(win::HWND owner, const std::wstring& text) {
  win::MessageBoxW(owner, text.c_str(), kCaption, win::MB_OK);
}
bool Ask(win::HWND owner, const std::wstring& text) {
  return win::MessageBoxW(owner, text.c_str(), kCaption, win::MB_YESNO | win::MB_ICONINFORMATION) == win::IDYES;
}
// Gives the first column of the first row; the callback returns false so that reading ends there.
// id stays 0 when no row comes back, which callers take as "none", so this suits columns where 0
// is not a real value.
int FirstInt(soci::session& s, const char* sql, const db::SqlValues& values) {
  int id = 0;
  ForEachRow(
      sql, s,
      [&](const soci::row& r) {
        id = static_cast<int>(db::CellInt(r, 0));
        return false;
      },
      values);
  return id;
}
// Gives an empty element both for a missing list and for a list with no checked row, so callers
// need a single test.
element CheckedRow(const element& list) { return list ? list.find_first(L":root > tr:checked") : element(); }
}  // namespace

// With `except` 0, as for a new material, there is nothing to leave out and the shorter query
// runs. When material 7 is edited and already holds the mark, leaving out 7 gives 0, so the user
// is not asked about replacing it with itself.
int CurrentDefault(soci::session& s, int except) {
  return except == 0 ? FirstInt(s, "select PackageID from g_goods_package where bBlockUp=0 and bAutomaticUse=1", {})
                     : FirstInt(s,
                                "select PackageID from g_goods_package where bBlockUp=0 and bAutomaticUse=1 and "
                                "PackageID<>:PackageID",
                                {except});
}

// Blocked materials count too, since the query has no bBlockUp condition. The editor's read-back
// after a lost connection finds the saved row by barcode and depends on this uniqueness.
int BarcodeOwner(soci::session& s, const std::wstring& barcode) {
  return FirstInt(s, "select PackageID from g_goods_package where Barcode=:Barcode ", {barcode});
}

}  // namespace goods_package


// ---- the list ----

const WindowClassRegistration& CGoodsPackageWindow::Registration() {
  static const WindowClassRegistration r{"GoodsPackageWindow", "CGoodsPackageWindow",
                                         L"goods_mgr/goods_package/goods_package.html", L"包装管理", 800, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

CGoodsPackageWindow::~CGoodsPackageWindow() { list_ = element(); }

void CGoodsPackageWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#tab_goods_package_list");
  if (list_) list_.xcall("bind", {json::value("goods_mgr__package_list")});
}

bool CGoodsPackageWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CGoodsPackageWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new", BUTTON_CLICK, &W::OnNew),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_modify", BUTTON_CLICK, &W::OnModify),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_block", BUTTON_CLICK, &W::OnBlocked),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_count", BUTTON_CLICK, &W::OnCount),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tab_goods_package_list", TABLE_ROW_DBL_CLICK, &W::OnRowDoubleClick),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// A null pointer opens the editor for a new material, otherwise it points at the PackageID to
// modify. The list is refreshed on result 1, which the editor returns once the save is stored or
// may have been stored.
void CGoodsPackageWindow::Edit(int* packageId) {
  if (RunWindowModalByName("GoodsNewPackageWindow", hwnd(), packageId, nullptr) == 1 && list_)
    list_.xcall("refresh", {});
}

void CGoodsPackageWindow::OnNew() { Edit(nullptr); }

void CGoodsPackageWindow::OnModify() {
  const element row = goods_package::CheckedRow(list_);
  if (!row) {
    goods_package::Tell(hwnd(), L"请选择要修改的包装");
    return;
  }
  // The address of this local is handed to the editor; it stays valid because Edit returns after
  // the modal window has closed.
  int id = row.get_attribute_int(L"rec_id", 0);
  Edit(&id);
}

// Works on the checked row through OnModify, not on the row carried by the event.
bool CGoodsPackageWindow::OnRowDoubleClick(const element&, void*) {
  OnModify();
  return true;
}

void CGoodsPackageWindow::OnBlocked() {
  RunWindowModalByName("GoodsPackageBlockWindow", hwnd(), nullptr, nullptr);
  // Refreshed whatever the dialog returns: a restore made there brings a material back into use,
  // and the dialog reports no result for it.
  if (list_) list_.xcall("refresh", {});
}

void CGoodsPackageWindow::OnCount() { RunWindowModalByName("GoodsPackageCountWindow", hwnd(), nullptr, nullptr); }

// An exception from the export is shown as a message here and does not leave the event handler.
void CGoodsPackageWindow::OnExport() {
  try {
    ListExport::ExportListData(list_, hwnd(), {}, nullptr);
  } catch (const std::exception& e) {
    goods_package::Tell(hwnd(), db::ErrorMessageW(e));
  }
}

// ---- the editor ----

const WindowClassRegistration& CGoodsNewPackageWindow::Registration() {
  static const WindowClassRegistration r{"GoodsNewPackageWindow", "CGoodsNewPackageWindow",
                                         L"goods_mgr/goods_package/goods_new_package.html", L"新建包装", 600, 400,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

// The id is copied, so the caller's pointer is not needed after this call. Zero means a new
// material, whether it comes from a null pointer or from a pointed-to 0, and the form then stays
// unbound.
void CGoodsNewPackageWindow::OnCreate(void* param) {
  packageId_ = param ? *static_cast<const int*>(param) : 0;
  if (packageId_ == 0) return;
  if (const element form = FindCtrl(this, "#tab_package_new"))
    form.xcall("bind", {json::value("goods_mgr__package_byid"), json::value(packageId_)});
}

bool CGoodsNewPackageWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CGoodsNewPackageWindow;
  // In this page #btn_new is the save button, for a new material as well as for a modified one.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new", BUTTON_CLICK, &W::OnSave),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// The checks run from cheap to costly: empty fields, then one database read, then the rules that
// need its answers, then the question to the user. The write comes last, so a refusal at any
// earlier step has changed nothing and leaves the editor open.
void CGoodsNewPackageWindow::OnSave() {
  const element form = FindCtrl(this, "#tab_package_new");
  const std::wstring name = GetCtrlText(this, "[field=PackageName]", L"");
  if (name.empty()) {
    goods_package::Tell(hwnd(), L"包装名称不能为空");
    SetCtrlState(this, "[field='PackageName']", htmlayout::STATE_FOCUS, 0);
    return;
  }
  const std::wstring barcode = GetCtrlText(this, "[field=Barcode]", L"");
  if (barcode.empty()) {
    goods_package::Tell(hwnd(), L"条码不能为空");
    return;
  }
  const bool isDefault = GetCtrlInt(this, "[field=bAutomaticUse]", 0) != 0;
  const bool blocked = GetCtrlInt(this, "[field=bBlockUp]", 0) != 0;
  int owner = 0, oldDefault = 0;
  // Both answers are fetched in one guarded read. The old default is looked up just when this
  // material is to become the default; otherwise it stays 0, which later skips both the question
  // and the update that clears the mark.
  const db::GuardedResult read = db::GuardedRead("package checks", [&] {
    soci::session& s = *CreateDbConnection();
    owner = goods_package::BarcodeOwner(s, barcode);
    oldDefault = isDefault ? goods_package::CurrentDefault(s, packageId_) : 0;
  });
  if (read.outcome != db::GuardedOutcome::kDone) {
    if (!read.reconnectFailed) goods_package::Tell(hwnd(), qv::Utf8ToWide(read.message));
    return;
  }
  // For a new material packageId_ is 0, so any owner is a duplicate. When material 7 is edited,
  // owner 7 is its own row and passes, while owner 9 is refused.
  if (owner > 0 && owner != packageId_) {
    goods_package::Tell(hwnd(), L"条码不能重复！");
    return;
  }
  // The default has to be a material in use, as CurrentDefault ignores blocked ones. Checked
  // before the question below, so the user is not asked about a save that would be refused anyway.
  if (isDefault && blocked) {
    goods_package::Tell(hwnd(), L"停用时请不要同时设置为默认包装");
    return;
  }
  if (oldDefault > 0 && !goods_package::Ask(hwnd(), L"有其它包装为默认包装，是否设置此包装为默认包装?")) return;
  std::wstring refused;
  // The first lambda makes the change, the second reads the database to tell whether the change
  // was stored. A refusal by the form's own statement is not thrown: it leaves through `refused`
  // with a normal return.
  const db::GuardedResult r = db::GuardedChange(
      packageId_ == 0 ? "package add" : "package edit",
      [&] {
        // Cleared at the start so that a refusal text from an earlier run of this lambda cannot be
        // taken for the result of a later one.
        refused.clear();
        soci::session& s = *CreateDbConnection();
        CTransactionGuard guard(&s);
        // The mark comes off the old default before the new one is written. Both statements have
        // to run on the guarded session, or a rollback would not bring the old mark back.
        if (oldDefault > 0)
          ExecuteWithValues(s, "update g_goods_package set bAutomaticUse=0 where PackageID=:PackageID", {oldDefault});
        json::value answer;
        if (packageId_ == 0)
          form.xcall("insert", {json::value("goods_mgr__package_insert")}, &answer);
        else
          form.xcall("update", {json::value("goods_mgr__package_update"), json::value(packageId_)}, &answer);
        // Success needs a map with code 0. A missing code reads as -1 and an answer that is no map
        // fails as well, so an unclear answer is rolled back and not committed.
        if (!answer.is_map() || answer.get_item("code").get(-1) != 0) {
          guard.Rollback();
          const std::wstring error = answer.is_map() ? answer.get_item("error").get(L"") : std::wstring();
          refused = error.empty() ? std::wstring(L"操作失败!") : error;
          return;
        }
        guard.Commit();
      },
      [&] {
        // The package as this save leaves it: found by its barcode, which no other one has.
        int found = 0;
        // The row must carry the barcode and both flags as this save sets them. For a new material
        // any id found will do, since its id is not known yet; for an edit the id must match, so
        // finding 12 while editing 9 counts as not stored.
        ForEachServerRow(
            "SELECT PackageID FROM g_goods_package WHERE Barcode=:Barcode AND bBlockUp=:bBlockUp AND "
            "bAutomaticUse=:bAutomaticUse",
            [&](const soci::row& row) {
              found = static_cast<int>(db::CellInt(row, 0));
              return false;
            },
            {barcode, blocked ? 1 : 0, isDefault ? 1 : 0});
        return found > 0 && (packageId_ == 0 || found == packageId_);
      });
  // Must come before TellSaveOutcome: a refused save ends its lambda normally, so its outcome is
  // kDone just like a good one. With readBack set, the database's answer decides and the refusal
  // text is ignored.
  if (r.outcome == db::GuardedOutcome::kDone && !r.readBack && !refused.empty()) {
    goods_package::Tell(hwnd(), refused);
    return;
  }
  const SaveTold told = TellSaveOutcome(r, packageId_ == 0 ? L"新建成功" : L"修改成功",
                                        L"网络中断，包装未保存，已重新连接，请重新保存", L"",
                                        [this](const std::wstring& t) { goods_package::Tell(hwnd(), t); });
  // The editor stays open with its fields filled in, so the user can save again without retyping.
  if (told == SaveTold::kNotSaved || told == SaveTold::kFailed) return;
  // Stored, or it may be: the list reads it again.
  CloseWithResult(this, 1);
}

// ---- the blocked list ----

const WindowClassRegistration& CGoodsPackageBlockWindow::Registration() {
  static const WindowClassRegistration r{"GoodsPackageBlockWindow", "CGoodsPackageBlockWindow",
                                         L"goods_mgr/goods_package/goods_package_blockup.html", L"新建包装", 800, 600,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

CGoodsPackageBlockWindow::~CGoodsPackageBlockWindow() { list_ = element(); }

void CGoodsPackageBlockWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#tab_goods_packageblock_list");
  if (list_) list_.xcall("bind", {json::value("goods_mgr__packageblock_list")});
}

bool CGoodsPackageBlockWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CGoodsPackageBlockWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_blockcancel", BUTTON_CLICK, &W::OnRestore),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// The default mark is read from the database and not from the list row, which may be out of date.
// A material whose row is no longer found leaves `marked` at 0 and goes on without the question.
void CGoodsPackageBlockWindow::OnRestore() {
  const element row = goods_package::CheckedRow(list_);
  if (!row) {
    goods_package::Tell(hwnd(), L"请选择要取消停用的包装");
    return;
  }
  const int id = row.get_attribute_int(L"rec_id", 0);
  int marked = 0;
  const db::GuardedResult read = db::GuardedRead("package mark", [&] {
    ForEachServerRow(
        "select bAutomaticUse from g_goods_package where PackageID=:PackageID",
        [&](const soci::row& r) {
          marked = static_cast<int>(db::CellInt(r, 0));
          return false;
        },
        {id});
  });
  if (read.outcome != db::GuardedOutcome::kDone) {
    if (!read.reconnectFailed) goods_package::Tell(hwnd(), qv::Utf8ToWide(read.message));
    return;
  }
  // Answering no leaves the material blocked, as nothing has been written up to here.
  if (marked == 1 && !goods_package::Ask(hwnd(), L"此包装为默认使用包装，是否取消停用并设置此包装不默认使用?")) return;
  const db::GuardedResult r = db::GuardedChange(
      "package restore", [&] { ExecuteSql("goods_mgr__packageblock_cancel", {id}); },
      [&] {
        bool restored = false;
        // The comma expression sets the flag and then returns false, which ends the reading. The
        // row counts as restored as soon as bBlockUp is 0; the default mark is not compared.
        ForEachServerRow("SELECT 1 FROM g_goods_package WHERE PackageID=:PackageID AND bBlockUp=0",
                         [&](const soci::row&) { return restored = true, false; }, {id});
        return restored;
      });
  // The success text is empty; after a good restore the list bound again below shows the result.
  const SaveTold told = TellSaveOutcome(r, L"", L"网络中断，包装未恢复，已重新连接，请重试", L"",
                                        [this](const std::wstring& t) { goods_package::Tell(hwnd(), t); });
  // An unknown outcome may have been stored, so the list is read again for it too.
  if ((told == SaveTold::kSaved || told == SaveTold::kUnknown) && list_)
    list_.xcall("bind", {json::value("goods_mgr__packageblock_list")});
}

void CGoodsPackageBlockWindow::OnExport() {
  try {
    ListExport::ExportListData(list_, hwnd(), {}, nullptr);
  } catch (const std::exception& e) {
    goods_package::Tell(hwnd(), db::ErrorMessageW(e));
  }
}

// Registration makes the windows available under the names in their Registration(); Edit and
// OnBlocked open the other two by those names.
QV_REGISTER_WINDOW(CGoodsPackageWindow);
QV_REGISTER_WINDOW(CGoodsNewPackageWindow);
QV_REGISTER_WINDOW(CGoodsPackageBlockWindow);
