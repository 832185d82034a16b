#include "aftersales/append_handle/append_handle_window.h"

#include <soci/soci.h>

#include <exception>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "platform/win/dialogs.h"

using htmlayout::dom::element;

namespace append_handle {

std::wstring PhraseCaption(const std::wstring& phrase) {
  if (phrase.empty()) return L"(待启用)";
  return phrase.size() > 3 ? phrase.substr(0, 3) + L"..." : phrase;
}

}  // namespace append_handle

namespace {
constexpr wchar_t kAppendCaption[] = L"雀洛管理系统";
}

const WindowClassRegistration& CAppendHandleWindow::Registration() {
  static const WindowClassRegistration r{"AppendHandleWindow", "CAppendHandleWindow",
                                         L"sales_service/servicescase/append_handle.html", L"追加处理", 600, 300,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

void CAppendHandleWindow::OnCreate(void* param) {
  note_ = static_cast<std::wstring*>(param);
  if (!note_) {
    win::MessageBoxW(hwnd(), L"无效的界面交互,请重新打开界面！", kAppendCaption, win::MB_OK);
    CloseWithResult(this, 2);
    return;
  }
  LoadPhrases();
}

bool CAppendHandleWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CAppendHandleWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_qt1, #btn_qt2, #btn_qt3", BUTTON_CLICK, &W::OnPhrase),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnSetPhrases),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &W::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CAppendHandleWindow::LoadPhrases() {
  try {
    ForEachServerRow("SELECT ListValue, ListNo FROM g_cfg_otherlist WHERE ListType=4 ", [&](const soci::row& r) {
      const std::wstring slot = qv::Utf8ToWide(db::CellText(r, 1));
      element button = FindCtrl(this, "[orderpos='" + qv::WideToUtf8(slot) + "']");
      if (!button) return true;
      const std::wstring phrase = qv::Utf8ToWide(db::CellText(r, 0));
      button.set_attribute(L"txt", phrase);
      button.set_attribute(L"title", phrase.empty() ? L"(待启用)" : phrase);
      button.set_text(append_handle::PhraseCaption(phrase));
      return true;
    });
  } catch (const std::exception&) {
    win::MessageBoxW(hwnd(), L"网络错误，请重试", kAppendCaption, win::MB_OK);
  }
}

void CAppendHandleWindow::OnPhrase(const element& button) {
  if (!button.has_attribute(L"txt")) return;
  if (element text = FindCtrl(this, "#append_txt")) {
    text.xcall("replaceBy", {json::value(button.get_attribute(L"txt", L""))});
    text.set_focus();
  }
}

void CAppendHandleWindow::OnSetPhrases() {
  if (RunWindowModalByName("QuickInputSetWindow", hwnd(), nullptr, nullptr) == 1) LoadPhrases();
  win::SetForegroundWindow(hwnd());
}

void CAppendHandleWindow::OnSave() {
  if (note_) *note_ = GetCtrlText(this, "#append_txt", L"");
  CloseWithResult(this, 1);
}

void CAppendHandleWindow::OnCancel() { CloseWithResult(this, 2); }

QV_REGISTER_WINDOW(CAppendHandleWindow);
