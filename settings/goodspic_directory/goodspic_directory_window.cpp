/*
 * Shows the goods picture folder in use and stores a newly typed one in the local config table.
 * The save button runs its checks from cheap to costly: the text first, then a test write on disk,
 * then the database. Only after the row is written is the picture folder initialised again and the
 * window closed with 1. A failed check or write shows a message and leaves the window open with
 * the typed text.
 */
#include "settings/goodspic_directory/goodspic_directory_window.h"

#include <soci/soci.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/localconfig/local_config.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/pictures/goods_pictures.h"

using htmlayout::dom::element;

namespace goods_pictures {

bool FolderWritable(const std::wstring& folder) {
  const std::filesystem::path file = std::filesystem::path(qv::WideToUtf8(folder)) / ".data";
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write("test", 4);
  // The stream buffers the four bytes, so without the flush a full disk could go unnoticed and the
  // state returned below would still be good.
  out.flush();
  return static_cast<bool>(out);
}

}  // namespace goods_pictures

const WindowClassRegistration& CGoodsPicDirectoryWindow::Registration() {
  static const WindowClassRegistration r{"GoodsPicDirectoryWindow",
                                         "CGoodsPicDirectoryWindow",
                                         L"setting/goodspic_directory.html",
                                         L"设置商品图片本地路径配置",
                                         300,
                                         200,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

void CGoodsPicDirectoryWindow::OnCreate(void*) { SetCtrlText(this, "#folder_path", GetGoodsPictureFolder()); }

bool CGoodsPicDirectoryWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CGoodsPicDirectoryWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      {},
  };
  // The base class gets an event only when no entry of the map has handled it.
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CGoodsPicDirectoryWindow::OnSave() {
  const std::wstring path = GetCtrlText(this, "#folder_path");
  const std::string utf8 = qv::WideToUtf8(path);
  // The limit counts UTF-8 bytes, not characters: 1365 Chinese characters of three bytes each make
  // 4095 and pass, 1366 make 4098 and are refused.
  if (path.empty() || utf8.size() > goods_pictures::kMaxFolderBytes)
    return ShowMessage(false, L"请正确设置路径！", hwnd());
  if (!goods_pictures::FolderWritable(path))
    return ShowMessage(false, L"权限不足，该目录不可写!，请选择其它目录", hwnd());
  try {
    LocalConfigSession() << "insert or replace into config(key, value) values('setting_goodspic_directory', :v)",
        soci::use(utf8);
  } catch (const std::exception&) {
    return ShowMessage(false, L"网络错误，请重试", hwnd());
  }
  InitGoodsPictureFolder();
  CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CGoodsPicDirectoryWindow);
