#include "settings/welcome/welcome_window.h"

#include <soci/soci.h>

#include <cwctype>
#include <exception>
#include <optional>

#include "app/elements/element_helpers.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/pictures/goods_pictures.h"

using htmlayout::dom::element;

namespace {

bool IsDefault(const std::wstring& value) {
  if (value.empty()) return true;
  std::wstring lower;
  for (wchar_t c : value) lower += static_cast<wchar_t>(std::towlower(c));
  return lower == L"default";
}

bool StartsWithNoCase(const std::wstring& text, const wchar_t* prefix) {
  for (std::size_t i = 0; prefix[i]; ++i)
    if (i >= text.size() || static_cast<wchar_t>(std::towlower(text[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

const WindowClassRegistration& CWelcomeWindow::Registration() {
  static const WindowClassRegistration r{"WelcomeWindow", "CWelcomeWindow", L"main/welcome.html", L"欢迎",
                                         420, 280, 0x12000000, 0x52000000, 0};
  return r;
}

const char* CWelcomeWindow::DictionaryKey(int version) {
  return version > 500 ? "system_welcom_window_pic_new" : "system_welcom_window_pic";
}

std::wstring CWelcomeWindow::ChoosePicture(const std::vector<std::pair<int, std::wstring>>& rows) {
  // The highest kind with a real value wins, in whatever order the server sends the rows.
  int best = 0;
  std::wstring chosen;
  for (const auto& [type, value] : rows) {
    const std::wstring v = Trim(value);
    if (type <= best || IsDefault(v)) continue;
    best = type;
    chosen = v;
  }
  return chosen;
}

bool CWelcomeWindow::IsPictureReference(const std::wstring& ref) {
  if (ref.empty()) return false;
  if (StartsWithNoCase(ref, L"http://") || StartsWithNoCase(ref, L"https://"))
    return ref.find_first_of(L" \t\r\n") == std::wstring::npos;
  // A bare name: nothing that leaves the picture folder or names another place.
  return ref.find_first_of(L"/\\:") == std::wstring::npos && ref != L"." && ref != L"..";
}

void CWelcomeWindow::OnCreate(void*) {
  // A failure anywhere leaves the page's own picture.
  try {
    int version = 0;
    ForEachServerRow("select CfgValue from g_cfg_sys where CfgKey='sys_DbVersion'", [&](const soci::row& r) {
      const std::string text = db::CellText(r, 0);
      bool digits = !text.empty();
      for (char c : text) digits &= c >= '0' && c <= '9';
      version = digits && text.size() < 10 ? std::stoi(text) : 0;
      return false;
    });
    const std::string sql =
        std::string("SELECT 2 AS ValType, CfgValue FROM g_cfg_sys WHERE CfgKey='system_welcom_window_pic' UNION "
                    "SELECT 1 AS ValType, CfgValue FROM quorv_dict.dict_syscfg WHERE CfgKey='") +
        DictionaryKey(version) + "'";
    std::vector<std::pair<int, std::wstring>> rows;
    ForEachServerRow(sql, [&](const soci::row& r) {
      rows.emplace_back(static_cast<int>(db::CellInt(r, 0)), qv::Utf8ToWide(db::CellText(r, 1)));
      return true;
    });
    const std::wstring picture = ChoosePicture(rows);
    if (!IsPictureReference(picture)) return;
    const element img = FindCtrl(this, "#img_welcome");
    if (img) GetLocalPicturePath(picture, img, true, false, true);
  } catch (const std::exception&) {
  }
}

QV_REGISTER_WINDOW(CWelcomeWindow);
