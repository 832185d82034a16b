#include "app/common/text_view.h"

#include "app/common/list_io.h"

using htmlayout::dom::element;

const WindowClassRegistration& CExpandEditDisplayWindow::Registration() {
  static const WindowClassRegistration r = *FindWindowClassData("ExpandEditDisplayWindow");
  return r;
}

void CExpandEditDisplayWindow::OnCreate(void* param) {
  params_ = static_cast<json::value*>(param);
  if (!params_) {
    CloseWithResult(this, 2);
    return;
  }
  editor_ = root().find_first(L"#expand_edit");
  json::value txt = params_->get_item("txt");
  editor_.set_value(json::value(txt.is_string() ? txt.get_chars() : std::wstring()));
  json::value ro = params_->get_item("readonly");
  if (!ro.is_string() || ro.get_chars() == L"1") editor_.set_attribute(L"readonly", L"");
}

void CExpandEditDisplayWindow::OnSave() {
  json::value v = editor_.get_value();
  params_->set_item("txt", json::value(v.is_string() ? v.get_chars() : std::wstring()));
  CloseWithResult(this, 1);
}

void CExpandEditDisplayWindow::OnCancel() {
  CloseWithResult(this, 2);
}

void CExpandEditDisplayWindow::OnImport() {
  std::wstring text;
  bool first = true;
  bool ok = ImportExcelFile(hwnd(), L"(ImportText,导入文本列)", L"ImportText", L"", L"",
                            [&](const std::map<std::wstring, std::wstring>& row) {
                              auto it = row.find(L"ImportText");
                              if (!first) text += L',';
                              first = false;
                              if (it != row.end()) text += it->second;
                              return std::wstring();
                            });
  if (ok) editor_.set_value(json::value(text));
}

bool CExpandEditDisplayWindow::HandleEvent(const element& he, unsigned group, void* params) {
  static const EventMapEntry map[] = {
      QV_EVENT(htmlayout::HANDLE_BEHAVIOR_EVENT, "#btn_save", htmlayout::BUTTON_CLICK,
               &CExpandEditDisplayWindow::OnSave),
      QV_EVENT(htmlayout::HANDLE_BEHAVIOR_EVENT, "#btn_import", htmlayout::BUTTON_CLICK,
               &CExpandEditDisplayWindow::OnImport),
      QV_EVENT(htmlayout::HANDLE_BEHAVIOR_EVENT, "#btn_cancel", htmlayout::BUTTON_CLICK,
               &CExpandEditDisplayWindow::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

QV_REGISTER_WINDOW(CExpandEditDisplayWindow);
