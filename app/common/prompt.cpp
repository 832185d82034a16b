#include "app/common/prompt.h"

#include "app/elements/element_helpers.h"

using htmlayout::dom::element;

namespace {

std::wstring TextOrEmpty(const wchar_t* s) {
  return s ? s : L"";
}

std::wstring TextItem(const json::value& map, const char* key) {
  json::value v = map.get_item(key);
  return v.is_string() ? v.get_chars() : std::wstring();
}

// The one entry that stands for "no particular choice", first in the list.
void PutDefaultOptionFirst(const element& list) {
  element popup = list.find_first(L":root > popup");
  if (!popup) {
    popup = element::create(*list.document(), L"popup");
    list.append(popup);
  }
  element option = element::create(*list.document(), L"option", L"默认");
  option.set_attribute(L"value", L"-1");
  popup.insert(option, 0);
}

}  // namespace

const WindowClassRegistration& CFeedBackWindow::Registration() {
  static const WindowClassRegistration r = *FindWindowClassData("FeedBackWindow");
  return r;
}

void CFeedBackWindow::OnCreate(void* param) {
  params_ = static_cast<json::value*>(param);
  if (!params_) {
    own_ = json::value::make_map();
    params_ = &own_;
  }
  const json::value& p = *params_;
  SetTitle(TextItem(p, "title").c_str());
  SetCtrlText(this, "#hint_text", TextItem(p, "hint"));
  SetCtrlText(this, "#tip", TextItem(p, "tip"));
  listKey_ = TextItem(p, "wsselectsql");
  json::value modeValue = p.get_item("nTextArea");
  mode_ = modeValue.is_int() ? modeValue.get(0) : 0;
  json::value useValue = p.get_item("UseID");
  int useId = useValue.is_int() ? useValue.get(0) : 0;
  element body = root().find_first(L"body");

  if (mode_ == kPromptArea) {
    body.set_attribute(L"show_mode", L"showarea");
    SetCtrlText(this, "#input_textarea_text", TextItem(p, "default"));
    return;
  }
  if (mode_ == kPromptList || mode_ == kPromptListWithDefault) {
    body.set_attribute(L"show_mode", L"showwidget");
    element list = root().find_first(L"#sel_text");
    list.remove_attribute(L"editable");
    if (!listKey_.empty())
      list.xcall("bind_select", {json::value(listKey_), useId ? json::value(useId) : json::value()});
    if (mode_ == kPromptListWithDefault) PutDefaultOptionFirst(list);
    json::value def = p.get_item("default");
    list.set_value(json::value(def.is_int() ? def.get(0) : 0));
    return;
  }
  body.set_attribute(L"show_mode", L"showedit");
  SetCtrlText(this, "#input_text", TextItem(p, "default"));
}

void CFeedBackWindow::OnSave() {
  if (mode_ == kPromptArea)
    params_->set_item("feedback", json::value(GetCtrlText(this, "#input_textarea_text", L"")));
  else if (mode_ == kPromptList || mode_ == kPromptListWithDefault)
    params_->set_item("feedback", json::value(GetCtrlInt(this, "#sel_text", -1)));
  else
    params_->set_item("feedback", json::value(GetCtrlText(this, "#input_text", L"")));
  CloseWithResult(this, 1);
}

void CFeedBackWindow::OnCancel() {
  params_->set_item("feedback", json::value(L""));
  CloseWithResult(this, 2);
}

bool CFeedBackWindow::CanClose() {
  params_->set_item("feedback", json::value(L""));
  return true;
}

bool CFeedBackWindow::HandleEvent(const element& he, unsigned group, void* params) {
  static const EventMapEntry map[] = {
      QV_EVENT(htmlayout::HANDLE_BEHAVIOR_EVENT, "#btn_save", htmlayout::BUTTON_CLICK,
               &CFeedBackWindow::OnSave),
      QV_EVENT(htmlayout::HANDLE_BEHAVIOR_EVENT, "#btn_cancel", htmlayout::BUTTON_CLICK,
               &CFeedBackWindow::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

QV_REGISTER_WINDOW(CFeedBackWindow);

bool PromptText(std::wstring& result, const wchar_t* hint, win::HWND parent, const wchar_t* title,
                const wchar_t* defaultText, int mode, const wchar_t* tip) {
  json::value map = json::value::make_map();
  map.set_item("title", json::value(TextOrEmpty(title)));
  map.set_item("hint", json::value(TextOrEmpty(hint)));
  map.set_item("default", json::value(TextOrEmpty(defaultText)));
  map.set_item("feedback", json::value(L""));
  map.set_item("nTextArea", json::value(mode));
  map.set_item("tip", json::value(TextOrEmpty(tip)));
  if (RunWindowModalByName("FeedBackWindow", parent, &map, nullptr) != 1) return false;
  result = TextItem(map, "feedback");
  return true;
}

bool PromptSelect(int& result, const wchar_t* hint, win::HWND parent, const wchar_t* title, int defaultValue,
                  int mode, const wchar_t* listKey, int useId) {
  json::value map = json::value::make_map();
  map.set_item("title", json::value(TextOrEmpty(title)));
  map.set_item("hint", json::value(TextOrEmpty(hint)));
  map.set_item("default", json::value(defaultValue));
  map.set_item("feedback", json::value(L""));
  map.set_item("nTextArea", json::value(mode));
  map.set_item("wsselectsql", json::value(TextOrEmpty(listKey)));
  map.set_item("UseID", json::value(useId));
  if (RunWindowModalByName("FeedBackWindow", parent, &map, nullptr) != 1) return false;
  json::value answer = map.get_item("feedback");
  result = answer.is_int() ? answer.get(0) : 0;
  return true;
}

bool ShowExpandEdit(std::wstring& text, win::HWND parent, bool readonly) {
  json::value map = json::value::make_map();
  map.set_item("txt", json::value(text));
  map.set_item("readonly", json::value(readonly ? L"1" : L"0"));
  if (RunWindowModalByName("ExpandEditDisplayWindow", parent, &map, nullptr) != 1) return false;
  if (!readonly) text = TextItem(map, "txt");
  return true;
}

