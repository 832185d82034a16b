#include "app/framework/view.h"

#include <algorithm>
#include <cwchar>
#include <map>
#include <memory>

namespace qvview {
namespace {

struct HandlerEntry {
  event_handler* h;
  unsigned groups;
};

struct View {
  win::HWND hwnd = nullptr;
  std::unique_ptr<htmlayout::Document> doc;
  notification_handler* notify = nullptr;
  std::map<unsigned, unsigned> options;
  std::vector<HandlerEntry> windowHandlers;
  // Keyed by node; the handle keeps the node alive while handlers are attached.
  std::map<htmlayout::dom::Node*, std::pair<element, std::vector<HandlerEntry>>> elementHandlers;
};

std::map<win::HWND, std::unique_ptr<View>>& Views() {
  static std::map<win::HWND, std::unique_ptr<View>> views;
  return views;
}

View* Find(win::HWND hwnd) {
  auto it = Views().find(hwnd);
  return it == Views().end() ? nullptr : it->second.get();
}

View* FindByElement(const element& he) {
  if (!he) return nullptr;
  htmlayout::Document* d = he.document();
  for (auto& [h, v] : Views())
    if (v->doc.get() == d) return v.get();
  return nullptr;
}

bool Dispatch(const std::vector<HandlerEntry>& list, const element& he, unsigned group, void* params) {
  for (const HandlerEntry& e : list)
    if ((e.groups & group) && e.h->handle_event(he, group, params)) return true;
  return false;
}

std::vector<HandlerEntry> HandlersOf(View* v, const element& he) {
  auto it = v->elementHandlers.find(he.node());
  if (it == v->elementHandlers.end()) return {};
  return it->second.second;
}

int PixelsOf(const std::wstring& s) {
  if (s.empty()) return 0;
  wchar_t* end = nullptr;
  long n = std::wcstol(s.c_str(), &end, 10);
  if (end == s.c_str() || n < 0) return 0;
  std::wstring unit(end);
  if (!unit.empty() && unit != L"px") return 0;
  return static_cast<int>(std::min<long>(n, 100000));
}

}  // namespace

bool CreateView(win::HWND hwnd) {
  if (!hwnd) return false;
  auto v = std::make_unique<View>();
  v->hwnd = hwnd;
  View* raw = v.get();
  v->doc = std::make_unique<htmlayout::Document>([raw](const std::wstring& url, std::string& bytes) {
    if (!raw->notify) return false;
    NMHL_LOAD_DATA rq;
    rq.hwnd = raw->hwnd;
    rq.uri = url;
    rq.out = &bytes;
    raw->notify->on_notification(HLN_LOAD_DATA, &rq);
    return rq.delivered;
  });
  Views()[hwnd] = std::move(v);
  return true;
}

void DestroyView(win::HWND hwnd) {
  auto it = Views().find(hwnd);
  if (it == Views().end()) return;
  std::unique_ptr<View> v = std::move(it->second);
  Views().erase(it);
}

bool HasView(win::HWND hwnd) { return Find(hwnd) != nullptr; }

htmlayout::Document* GetViewDocument(win::HWND hwnd) {
  View* v = Find(hwnd);
  return v ? v->doc.get() : nullptr;
}

win::HWND GetViewWindow(const element& he) {
  View* v = FindByElement(he);
  return v ? v->hwnd : nullptr;
}

void SetCallback(win::HWND hwnd, notification_handler* handler) {
  if (View* v = Find(hwnd)) v->notify = handler;
}

void SetOption(win::HWND hwnd, unsigned option, unsigned value) {
  if (View* v = Find(hwnd)) v->options[option] = value;
}

unsigned GetOption(win::HWND hwnd, unsigned option) {
  View* v = Find(hwnd);
  if (!v) return 0;
  auto it = v->options.find(option);
  return it == v->options.end() ? 0 : it->second;
}

bool ProcND(win::HWND, win::UINT, win::WPARAM, win::LPARAM, win::LRESULT*) { return false; }

bool LoadHtmlEx(win::HWND hwnd, const std::string& bytes, const std::wstring& baseUrl) {
  View* v = Find(hwnd);
  if (!v) return false;
  v->elementHandlers.clear();
  v->doc->LoadHtml(bytes, baseUrl);
  if (!v->doc->root()) return false;
  if (v->notify) v->notify->on_notification(HLN_DOCUMENT_COMPLETE, nullptr);
  return true;
}

void DataReady(NMHL_LOAD_DATA* request, const char* data, std::size_t size) {
  if (!request || !request->out) return;
  request->out->assign(data, size);
  request->delivered = true;
}

element GetRootElement(win::HWND hwnd) {
  View* v = Find(hwnd);
  return v ? v->doc->root() : element();
}

int GetMinWidth(win::HWND hwnd) {
  element r = GetRootElement(hwnd);
  return r ? PixelsOf(r.get_style_attribute(L"min-width")) : 0;
}

int GetMinHeight(win::HWND hwnd, int) {
  element r = GetRootElement(hwnd);
  return r ? PixelsOf(r.get_style_attribute(L"min-height")) : 0;
}

bool AttachEventHandler(const element& he, event_handler* h, unsigned groups) {
  View* v = FindByElement(he);
  if (!v || !h) return false;
  auto& slot = v->elementHandlers[he.node()];
  slot.first = he;
  for (HandlerEntry& e : slot.second)
    if (e.h == h) {
      e.groups = groups;
      return true;
    }
  slot.second.insert(slot.second.begin(), HandlerEntry{h, groups});
  return true;
}

void DetachEventHandler(const element& he, event_handler* h) {
  View* v = FindByElement(he);
  if (!v) return;
  auto it = v->elementHandlers.find(he.node());
  if (it == v->elementHandlers.end()) return;
  auto& list = it->second.second;
  list.erase(std::remove_if(list.begin(), list.end(), [h](const HandlerEntry& e) { return e.h == h; }), list.end());
  if (list.empty()) v->elementHandlers.erase(it);
}

bool WindowAttachEventHandler(win::HWND hwnd, event_handler* h, unsigned groups) {
  View* v = Find(hwnd);
  if (!v || !h) return false;
  v->windowHandlers.push_back(HandlerEntry{h, groups});
  return true;
}

void WindowDetachEventHandler(win::HWND hwnd, event_handler* h) {
  View* v = Find(hwnd);
  if (!v) return;
  auto& list = v->windowHandlers;
  list.erase(std::remove_if(list.begin(), list.end(), [h](const HandlerEntry& e) { return e.h == h; }), list.end());
}

bool SendEvent(const element& target, unsigned code, const element& source, unsigned reason) {
  View* v = FindByElement(target);
  if (!v) return false;
  win::HWND hwnd = v->hwnd;
  BEHAVIOR_EVENT_PARAMS p;
  p.heTarget = source ? source : target;
  p.reason = reason;
  // Handlers may close the window; stop as soon as its view is gone.
  std::vector<element> chain;
  for (element e = target; e; e = e.parent()) chain.push_back(e);
  p.cmd = code | SINKING;
  p.he = target;
  if (Dispatch(std::vector<HandlerEntry>(v->windowHandlers), target, HANDLE_BEHAVIOR_EVENT, &p)) return true;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (Find(hwnd) != v) return false;
    p.he = *it;
    if (Dispatch(HandlersOf(v, *it), *it, HANDLE_BEHAVIOR_EVENT, &p)) return true;
  }
  p.cmd = code;
  for (const element& e : chain) {
    if (Find(hwnd) != v) return false;
    p.he = e;
    if (Dispatch(HandlersOf(v, e), e, HANDLE_BEHAVIOR_EVENT, &p)) return true;
  }
  return false;
}

bool CallScriptMethod(const element& he, const std::string& name, const std::vector<json::value>& args,
                      json::value* result) {
  View* v = FindByElement(he);
  if (!v) return false;
  XCALL_PARAMS p;
  p.method_name = name;
  p.argv = args;
  win::HWND hwnd = v->hwnd;
  bool handled = false;
  for (element e = he; e && !handled; e = e.parent()) {
    if (Find(hwnd) != v) break;
    handled = Dispatch(HandlersOf(v, e), e, HANDLE_METHOD_CALL, &p);
  }
  if (!handled && Find(hwnd) == v)
    handled = Dispatch(std::vector<HandlerEntry>(v->windowHandlers), he, HANDLE_METHOD_CALL, &p);
  if (handled && result) *result = p.retval;
  return handled;
}

bool ClickElement(const element& he) {
  if (!he || he.get_state(htmlayout::STATE_DISABLED)) return false;
  return SendEvent(he, BUTTON_CLICK, he, 0);
}

void ResetViewsForTest() { Views().clear(); }

}  // namespace qvview
