#include "aftersales/common/case_pictures.h"

#include <soci/soci.h>

#include <exception>

#include "app/common/change_outcome.h"
#include "app/common/dialogs.h"
#include "app/common/image_preview.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/pictures/goods_pictures.h"
#include "services/sales_service_utils/aftersales_openers.h"
#include "services/sales_service_utils/sellback_types.h"
#include "services/message_utils/message_utils.h"

using htmlayout::dom::element;

namespace case_pictures {

namespace {

constexpr char kCasePictureListSql[] = "SELECT MapValue, MapValue2 FROM g_cfg_maplist WHERE MapType=1 AND MapKey=:CaseID";
constexpr char kCasePictureInsertSql[] =
    "INSERT INTO g_cfg_maplist (MapType, MapKey, MapValue, MapValue2) VALUES (1, :CaseID, :MapValue, :MapValue2)";
constexpr char kCasePictureDeleteSql[] =
    "DELETE FROM g_cfg_maplist WHERE MapType=1 AND MapKey=:CaseID AND MapValue=:MapValue AND MapValue2=:MapValue2";

void CasePictureSay(win::HWND owner, const std::wstring& text) { ShowMessage(false, text, owner); }

element CasePictureArea(CBaseWindow* w) { return FindCtrl(w, "#div_picture"); }

element CurrentCasePictureRow(CBaseWindow* w) {
  const element list = FindCtrl(w, "#tb_caselist");
  return list ? list.find_first(L"tr:checked") : element();
}

// The log line goes with the change: a picture is never stored or removed unlogged.
// A lost reply is read back from that very log line.
void CasePictureLogOrThrow(int caseId, const std::wstring& text) {
  if (!SalesServiceUtils::InsertServiceCaseLog(caseId, text)) throw std::runtime_error("case log not written");
  change_outcome::NoteLogRow();
}

// Stores a confirmed picture for the case; the item appears only once it is stored.
bool StoreCasePicture(CBaseWindow* w, int caseId, const CasePicture& p) {
  std::wstring refused;
  switch (change_outcome::RunLoggedChange(
      w->hwnd(), "case picture", "g_services_caselog",
      [&] {
        ExecuteSql(kCasePictureInsertSql, {std::to_wstring(caseId), p.url, p.name});
        CasePictureLogOrThrow(caseId, L"添加图片:" + p.name);
        return std::wstring();
      },
      {L"图片已添加", L"网络中断，图片未添加，已重新连接，请重试", L"添加失败!"}, refused)) {
    case change_outcome::Told::kDone:
      SalesServiceUtils::AddCasePictureTag(p.url, p.name, CasePictureArea(w), true);
      return true;
    case change_outcome::Told::kNotDone:
      return false;
    case change_outcome::Told::kUnknown:
      // The area shows what is stored now.
      LoadCasePictures(w, caseId);
      return true;
  }
  return false;
}

}  // namespace

bool IsAcceptedPictureUrl(const std::wstring& url) { return MessageUtils::IsWebLink(url); }

bool PromptPicture(win::HWND owner, std::wstring& url, std::wstring& name) {
  if (url.empty()) {
    std::wstring typed;
    if (!PromptText(typed, L"请输入图片URL链接:", owner, L"输入图片链接", L"", kPromptLine, nullptr)) return false;
    typed = Trim(typed);
    if (typed.empty()) return CasePictureSay(owner, L"链接为空!"), false;
    url = typed;
  }
  if (!IsAcceptedPictureUrl(url)) return CasePictureSay(owner, L"图片链接无效，只能使用http或https地址"), false;
  std::wstring typedName;
  if (!PromptText(typedName, L"请输入图片名称:", owner, L"输入图片名称", L"", kPromptLine, nullptr)) return false;
  typedName = Trim(typedName);
  if (typedName.empty()) return CasePictureSay(owner, L"图片名称为空!"), false;
  if (!ShowImagePreview(typedName.c_str(), url, owner)) return false;
  name = typedName;
  return true;
}

std::wstring UploadedPictureUrl(win::HWND owner) { return UploadPicture(owner); }

std::vector<CasePicture> PicturesOnPage(const element& container) {
  std::vector<CasePicture> out;
  if (!container) return out;
  for (const element& item : container.select_all(L"[pic_url]"))
    out.push_back({item.get_attribute(L"pic_url", L""), item.get_attribute(L"pic_name", L"")});
  return out;
}

void OpenPicture(win::HWND owner, const element& clicked) {
  const element item = clicked ? clicked.parent() : element();
  if (!item || !item.has_attribute(L"pic_url")) return;
  const std::wstring url = item.get_attribute(L"pic_url", L"");
  // Only what could have been stored is fetched: an item of an older page keeps
  // whatever address it was given.
  if (!IsAcceptedPictureUrl(url)) return CasePictureSay(owner, L"图片链接无效，只能使用http或https地址");
  const std::wstring name = item.get_attribute(L"pic_name", L"");
  ShowImagePreview(name.c_str(), url, owner);
}

void ClearPictureItems(const element& container) {
  if (!container) return;
  for (element item : container.select_all(L"div[pic_url]")) item.destroy();
}

void LoadCasePictures(CBaseWindow* w, int caseId) {
  const element area = CasePictureArea(w);
  if (!area) return;
  std::vector<CasePicture> rows;
  try {
    ForEachServerRow(kCasePictureListSql, [&](const soci::row& r) {
      rows.push_back({qv::Utf8ToWide(db::CellText(r, 0)), qv::Utf8ToWide(db::CellText(r, 1))});
      return true;
    }, {std::to_wstring(caseId)});
  } catch (const std::exception&) {
    CasePictureSay(w->hwnd(), L"网络错误，请重试");
    return;
  }
  ClearPictureItems(area);
  for (const CasePicture& p : rows) SalesServiceUtils::AddCasePictureTag(p.url, p.name, area, true);
}

bool AddNetworkPicture(CBaseWindow* w) {
  const element row = CurrentCasePictureRow(w);
  if (!row) return false;
  CasePicture p;
  if (!PromptPicture(w->hwnd(), p.url, p.name)) return true;
  StoreCasePicture(w, row.get_attribute_int(L"rec_id", 0), p);
  return true;
}

bool UploadLocalPicture(CBaseWindow* w) {
  const element row = CurrentCasePictureRow(w);
  if (!row) return false;
  CasePicture p;
  p.url = UploadedPictureUrl(w->hwnd());
  if (p.url.empty()) return true;
  if (!PromptPicture(w->hwnd(), p.url, p.name)) return true;
  StoreCasePicture(w, row.get_attribute_int(L"rec_id", 0), p);
  return true;
}

bool DeleteCasePicture(CBaseWindow* w, const element& mark) {
  const element row = CurrentCasePictureRow(w);
  if (!row) return false;
  if (!AskYesNo(L"雀洛管理系统", w->hwnd(), L"确认要删除该关联图片!")) return true;
  const element item = mark ? mark.parent() : element();
  if (!item) return true;
  const int caseId = row.get_attribute_int(L"rec_id", 0);
  const std::wstring name = item.get_attribute(L"pic_name", L"");
  const std::wstring url = item.get_attribute(L"pic_url", L"");
  std::wstring refused;
  if (change_outcome::RunLoggedChange(
          w->hwnd(), "case picture delete", "g_services_caselog",
          [&] {
            ExecuteSql(kCasePictureDeleteSql, {std::to_wstring(caseId), url, name});
            CasePictureLogOrThrow(caseId, L"删除图片:" + name);
            return std::wstring();
          },
          {L"图片已删除", L"网络中断，图片未删除，已重新连接，请重试", L"删除失败!"},
          refused) == change_outcome::Told::kNotDone)
    return true;
  // Equal pictures went with it: the area shows what is stored now.
  LoadCasePictures(w, caseId);
  return true;
}

}  // namespace case_pictures
