/*
 * Edits four values of the local config table, a page's width, height and two offsets, for one of
 * two document kinds. OnCreate keeps the kind and fills the boxes through KeysOf and ReadKey. OnOk
 * validates, writes the boxes back under the same keys and closes with 1. Arrays in the order
 * width, height, left, top tie the keys to the boxes.
 */
#include "printing/page_setting/page_setting_window.h"

#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/localconfig/local_config.h"
#include "db/soci/soci_adapter.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;

namespace {

struct PageKeys {
  const char* width;
  const char* height;
  const char* left;
  const char* top;
};

// Kinds 2 and 3 have keys. Any other kind gives null, and OnCreate then stops after setting the
// two margins to 0.
const PageKeys* KeysOf(int kind) {
  static const PageKeys collect{"collectbill_width", "collectbill_height", "collectbill_offset_left",
                                "collectbill_offset_top"};
  static const PageKeys sales{"salesbill_width", "salesbill_height", "salesbill_offset_left",
                              "salesbill_offset_top"};
  return kind == 2 ? &collect : kind == 3 ? &sales : nullptr;
}

// Same order as the fields of PageKeys. OnCreate and OnOk pair boxes and keys by index, so
// reordering one side alone would swap the values.
const char* const kFields[] = {"#page_width", "#page_height", "#page_margin_left", "#page_margin_top"};

// Returns def when the key has no row or its value is NULL; a stored empty string comes back as it
// is.
std::string ReadKey(const char* key, const char* def) {
  std::string k = key, v;
  soci::indicator ind = soci::i_null;
  soci::session& s = LocalConfigSession();
  s << "select value from config where key=?", soci::use(k), soci::into(v, ind);
  return s.got_data() && ind == soci::i_ok ? v : def;
}

}  // namespace

const WindowClassRegistration& CPageSettingWindow::Registration() {
  static const WindowClassRegistration r{"page_setting", "CPageSettingWindow", L"setting/page_setting.html",
                                         L"发货单纸张设置", 300, 200, 0x928C0000, 0x928C0000, 0x80};
  return r;
}

void CPageSettingWindow::OnCreate(void* param) {
  kind_ = param ? *static_cast<int*>(param) : 0;
  SetTitle(kind_ == 2 ? L"汇总单纸张设置" : L"小票纸张设置");
  SetCtrlText(this, "#page_margin_left", L"0");
  SetCtrlText(this, "#page_margin_top", L"0");
  const PageKeys* keys = KeysOf(kind_);
  if (!keys) return;
  try {
    const char* const names[] = {keys->width, keys->height, keys->left, keys->top};
    // Width and height (index 0 and 1) default to empty, so a size never set shows as blank. The
    // offsets (index 2 and 3) default to 0.
    for (int i = 0; i < 4; ++i)
      SetCtrlTextUtf8(this, kFields[i], ReadKey(names[i], i < 2 ? "" : "0"));
  } catch (const std::exception&) {
  }
}

bool CPageSettingWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_ok", BUTTON_CLICK, &CPageSettingWindow::OnOk),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CPageSettingWindow::OnOk() {
  if (!ValidateInputs()) return;
  std::string texts[4];
  for (int i = 0; i < 4; ++i) {
    texts[i] = qv::WideToUtf8(GetCtrlText(this, kFields[i], L"0"));
    // A cleared box is stored as 0, so no key is written with an empty text.
    if (texts[i].empty()) texts[i].push_back('0');
  }
  try {
    soci::session& s = LocalConfigSession();
    // The key literals here must match those in KeysOf, or OnCreate would not find the saved
    // values again.
    if (kind_ == 2) {
      s << "insert or replace into config(key, value) values('collectbill_width', ?)", soci::use(texts[0]);
      s << "insert or replace into config(key, value) values('collectbill_height', ?)", soci::use(texts[1]);
      s << "insert or replace into config(key, value) values('collectbill_offset_left', ?)", soci::use(texts[2]);
      s << "insert or replace into config(key, value) values('collectbill_offset_top', ?)", soci::use(texts[3]);
    } else if (kind_ == 3) {
      s << "insert or replace into config(key, value) values('salesbill_width', ?)", soci::use(texts[0]);
      s << "insert or replace into config(key, value) values('salesbill_height', ?)", soci::use(texts[1]);
      s << "insert or replace into config(key, value) values('salesbill_offset_left', ?)", soci::use(texts[2]);
      s << "insert or replace into config(key, value) values('salesbill_offset_top', ?)", soci::use(texts[3]);
    }
  } catch (const std::exception& e) {
    // Closing with 1 would let the user believe the size was stored.
    ShowMessage(true, L"保存失败：" + LocalWriteFailureText(e), hwnd());
    return;
  }
  CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CPageSettingWindow);
