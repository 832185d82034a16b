/*
 * Lets the user pick a picture in one of three ways and hands the choice back through the opener's
 * JSON value. The checked radio value selects the way: a typed address, a file from the picture
 * folder, or an upload. Each way ends in Finish, which fills the value before closing with 1; an
 * empty or refused choice returns early, so the dialog stays open. A local file must first get
 * past CheckPictureFile, which returns an empty text when it has no objection.
 */
#include "goods/goods_pic_select/goods_pic_select_window.h"

#include <system_error>

#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "app/framework/cool_window.h"
#include "platform/base/textconv.h"
#include "services/pictures/goods_pictures.h"

using htmlayout::dom::element;
namespace fs = std::filesystem;

namespace goods_pic {

namespace {
constexpr std::size_t kMaxNameChars = 100;
constexpr std::uintmax_t kMaxKiB = 500;
}  // namespace

std::wstring CheckPictureFile(const fs::path& folder, const fs::path& file) {
  const std::wstring outside = L"请拷贝到指定目录" + qv::Utf8ToWide(folder.string());
  // canonical needs an existing path, so a missing folder or file ends in the same refusal as one
  // that lies elsewhere.
  std::error_code ec;
  // A prefix of the text would let "images/../x" and "images2/x" through.
  const fs::path base = fs::canonical(folder, ec);
  if (ec) return outside;
  const fs::path real = fs::canonical(file, ec);
  if (ec) return outside;
  auto b = base.begin(), r = real.begin();
  // Compares component by component: for a folder D:/pics, the file D:/pics2/a.png fails at "pics"
  // against "pics2".
  for (; b != base.end(); ++b, ++r) {
    if (r == real.end() || *b != *r) return outside;
  }
  // Nothing left after the folder's own components means the pick is the folder itself.
  if (r == real.end()) return outside;
  const fs::path rel = real.lexically_relative(base);
  // The length counts subfolders and slashes too: "a/b.png" below the folder is 7 characters.
  if (qv::Utf8ToWide(rel.generic_string()).size() > kMaxNameChars) return L"图片文件名过长";
  const std::uintmax_t size = fs::file_size(real, ec);
  if (!ec) {
    // The shift leaves something only from 4294967296 bytes up; tested first, or such files would
    // get the 500KB message.
    if (size >> 32) return L"图片大小超过4G!请修改图片大小";
    // Whole division drops the remainder: 513023 bytes still give 500 and pass, 513024 give 501
    // and are refused.
    if (size / 1024 > kMaxKiB) return L"商品图片大小不得超过500KB";
  }
  return {};
}

}  // namespace goods_pic

const WindowClassRegistration& CGoodsPicSelectWindow::Registration() {
  static const WindowClassRegistration r{"GoodsPicSelectWindow", "CGoodsPicSelectWindow",
                                         L"goods_mgr/goods_detail/goods_pic_select.html", L"修改货品图片", 300, 200,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

CGoodsPicSelectWindow::~CGoodsPicSelectWindow() = default;

// Only the pointer is kept, so the opener's value must live until the dialog has closed.
void CGoodsPicSelectWindow::OnCreate(void* param) { choice_ = static_cast<json::value*>(param); }

bool CGoodsPicSelectWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CGoodsPicSelectWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &W::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CGoodsPicSelectWindow::OnSave() {
  const element checked = root() ? root().find_first(L"[field='CheckID']:checked") : element();
  // Without a root or a checked radio this is 0, and the button does nothing.
  switch (checked ? checked.get_attribute_int(L"value", 0) : 0) {
    case 1: return ChooseAddress();
    case 2: return ChooseLocalFile();
    case 3: return ChooseUpload();
    default: return;
  }
}

void CGoodsPicSelectWindow::OnCancel() { htmlayout::CCoolWindow::CloseWithResult(this, 2); }

void CGoodsPicSelectWindow::Finish(const std::wstring& src, int type) {
  if (choice_) {
    // Any other kind of value is replaced by an empty map, since the two results are stored by
    // key.
    if (!choice_->is_map()) *choice_ = json::value::make_map();
    choice_->set_item("picSrc", json::value(src));
    choice_->set_item("nType", json::value(type));
  }
  htmlayout::CCoolWindow::CloseWithResult(this, 1);
}

void CGoodsPicSelectWindow::ChooseAddress() {
  std::wstring address;
  if (!PromptText(address, L"网络图片链接：", hwnd(), L"网络图片链接", L"", kPromptLine, nullptr)) return;
  if (address.empty()) return ShowMessage(false, L"网络图片链接不能为空!", hwnd());
  Finish(address, 1);
}

void CGoodsPicSelectWindow::ChooseLocalFile() {
  const std::wstring folder = GetGoodsPictureFolder();
  if (folder.empty()) return ShowMessage(false, L"请设置商品存放目录!", hwnd());
  // Pairs of label and pattern, each ended by a NUL, with an extra NUL closing the list.
  static const wchar_t kFilter[] = L"图片文件 (*.jpg;*.png;*.bmp)\0*.jpg;*.png;*.bmp\0\0";
  const std::wstring path = ChooseFileToOpen(folder.c_str(), kFilter, hwnd(), L".png");
  if (path.empty()) return;
  const fs::path file(qv::WideToUtf8(path)), base(qv::WideToUtf8(folder));
  const std::wstring refusal = goods_pic::CheckPictureFile(base, file);
  if (!refusal.empty()) return ShowMessage(false, refusal, hwnd());
  std::error_code ec;
  // The resolved path is handed on, the same form the check looked at; the path as picked serves
  // only if resolving fails.
  const fs::path real = fs::canonical(file, ec);
  Finish(qv::Utf8ToWide((ec ? file : real).string()), 2);
}

void CGoodsPicSelectWindow::ChooseUpload() {
  const std::wstring address = UploadPicture(hwnd());
  if (address.empty()) return;
  // An upload yields an address, so it carries type 1 like a typed one.
  Finish(address, 1);
}

QV_REGISTER_WINDOW(CGoodsPicSelectWindow);
