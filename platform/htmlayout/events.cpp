#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <unordered_set>

#include "platform/htmlayout/controls.h"
#include "platform/htmlayout/css_gen.h"
#include "platform/htmlayout/handler_running.h"
#include "platform/htmlayout/impl.h"

namespace htmlayout {

using dom::element;
using dom::Node;

bool event_handler::handle(element he, unsigned group, void* prm) {
  switch (group) {
    case HANDLE_INITIALIZATION: {
      auto* p = static_cast<INITIALIZATION_PARAMS*>(prm);
      if (p->cmd == BEHAVIOR_ATTACH)
        attached(he);
      else
        detached(he);
      return true;
    }
    case HANDLE_MOUSE:
      return handle_mouse(he, *static_cast<MOUSE_PARAMS*>(prm));
    case HANDLE_KEY:
      return handle_key(he, *static_cast<KEY_PARAMS*>(prm));
    case HANDLE_FOCUS:
      return handle_focus(he, *static_cast<FOCUS_PARAMS*>(prm));
    case HANDLE_SCROLL:
      return handle_scroll(he, *static_cast<SCROLL_PARAMS*>(prm));
    case HANDLE_TIMER:
      return handle_timer(he, *static_cast<TIMER_PARAMS*>(prm));
    case HANDLE_SIZE:
      handle_size(he);
      return false;
    case HANDLE_BEHAVIOR_EVENT:
      return handle_event(he, *static_cast<BEHAVIOR_EVENT_PARAMS*>(prm));
    case HANDLE_METHOD_CALL:
      return handle_method_call(he, *static_cast<METHOD_PARAMS*>(prm));
    case HANDLE_EXCHANGE:
      return handle_exchange(he, *static_cast<EXCHANGE_PARAMS*>(prm));
  }
  return false;
}

// ---- registry ----

namespace {
struct Registry {
  std::mutex mu;
  std::vector<behavior*> list;  // newest first
};
Registry& Reg() {
  static Registry r;
  return r;
}
}  // namespace

behavior::behavior(unsigned subscription, const char* name) : event_handler(subscription), name_(name) {
  std::lock_guard<std::mutex> lk(Reg().mu);
  Reg().list.insert(Reg().list.begin(), this);
}

behavior::~behavior() {
  std::lock_guard<std::mutex> lk(Reg().mu);
  auto& v = Reg().list;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

behavior* behavior::find(std::string_view name) {
  std::lock_guard<std::mutex> lk(Reg().mu);
  for (behavior* b : Reg().list)
    if (b->name_ && name == b->name_) return b;
  return nullptr;
}

namespace {
class EventFunction : public event_handler {
 public:
  EventFunction(unsigned code, std::function<bool(element, BEHAVIOR_EVENT_PARAMS&)> fn)
      : event_handler(HANDLE_BEHAVIOR_EVENT), code_(code), fn_(std::move(fn)) {}
  bool handle_event(element he, BEHAVIOR_EVENT_PARAMS& p) override { return p.cmd == code_ && fn_(he, p); }
  void detached(element) override { delete this; }

 private:
  unsigned code_;
  std::function<bool(element, BEHAVIOR_EVENT_PARAMS&)> fn_;
};
}  // namespace

namespace {
thread_local unsigned t_handlers_running = 0;
}  // namespace

bool HandlerRunning() { return t_handlers_running != 0; }

event_handler* MakeEventFunction(unsigned code, std::function<bool(element, BEHAVIOR_EVENT_PARAMS&)> fn) {
  return new EventFunction(code, std::move(fn));
}

// ---- dispatch ----

namespace ev {

unsigned NextSerial() {
  static std::atomic<unsigned> s{0};
  return ++s;
}

static bool StillThere(const std::vector<dom::HandlerSlot>& v, unsigned serial) {
  for (auto& s : v)
    if (s.serial == serial) return true;
  return false;
}

namespace {
// Every call of a handler goes through here, so HandlerRunning misses none.
bool CallHandler(event_handler* h, Node* n, unsigned group, void* prm) {
  struct Running {
    Running() { ++t_handlers_running; }
    ~Running() { --t_handlers_running; }
  } running;
  return h->handle(element(n), group, prm);
}
}  // namespace

static void Notify(event_handler* h, Node* n, unsigned cmd) {
  INITIALIZATION_PARAMS ip{cmd};
  CallHandler(h, n, HANDLE_INITIALIZATION, &ip);
}

void DetachAll(Node* n) {
  while (!n->handlers().empty()) {
    dom::HandlerSlot s = n->handlers().back();
    n->handlers().pop_back();
    Notify(s.h, n, BEHAVIOR_DETACH);
    if (s.owned) delete s.h;
  }
}

// Calls the handlers of one element; true when one handled the event.
static bool CallSlots(std::vector<dom::HandlerSlot>* live, Node* n, unsigned group, void* prm) {
  // One handler (an edit's, read and written for every cell of a bind): no list to keep
  // a copy of while it runs.
  if (live->size() == 1) {
    event_handler* h = (*live)[0].h;
    return (h->subscribed_to & group) && CallHandler(h, n, group, prm);
  }
  auto copy = *live;
  for (auto& s : copy) {
    if (!(s.h->subscribed_to & group)) continue;
    if (!StillThere(*live, s.serial)) continue;
    if (CallHandler(s.h, n, group, prm)) return true;
  }
  return false;
}

static void SyncIfNeeded(Node* n) {
  if (n && n->doc && n->doc->owner && !n->doc->syncing) n->doc->owner->UpdateBehaviors();
}

bool Route(Node* target, unsigned group, unsigned* cmd, void* prm) {
  if (!target) return false;
  SyncIfNeeded(target);
  // No handler on the way (most of what a list tells as it fills): the window's alone are
  // asked, as the walks below would leave them, and no handle is made on the way.
  bool onTheWay = false;
  for (const Node* p = target; p && !onTheWay; p = p->parent) onTheWay = !p->handlers().empty();
  if (!onTheWay) {
    const element keep_target(target);
    DocumentImpl* doc = target->doc;
    *cmd &= ~unsigned(SINKING);
    return doc && doc->root && CallSlots(&doc->window_handlers, doc->root, group, prm);
  }
  std::vector<element> path;
  for (Node* p = target; p; p = p->parent) path.emplace_back(p);
  element keep_target(target);
  DocumentImpl* doc = target->doc;
  unsigned base = *cmd & ~unsigned(SINKING);
  *cmd = base | SINKING;
  for (size_t k = path.size(); k-- > 0;)
    if (!path[k].node()->handlers().empty() &&
        CallSlots(&path[k].node()->handlers().own(), path[k].node(), group, prm)) {
      *cmd = base;
      return true;
    }
  *cmd = base;
  for (auto& e : path)
    if (!e.node()->handlers().empty() && CallSlots(&e.node()->handlers().own(), e.node(), group, prm)) return true;
  if (doc && doc->root && CallSlots(&doc->window_handlers, doc->root, group, prm)) return true;
  return false;
}

// An element's own behaviors can have changed only with a restyle of the page or a change
// listed on the element or above it: the rest of the page waits for the next event.
static bool OwnBehaviorsMayHaveChanged(const Node* n) {
  const DocumentImpl* d = n->doc;
  if (!d || d->syncing) return false;
  bool may = d->sync_all || d->synced_master_gen != css::MasterGeneration();
  for (const Node* p = n; p && !may && !d->dirty.empty(); p = p->parent) may = p->dirty_round == d->dirty_round;
  return may;
}

// A method is answered by its element's own behaviors. The rows a bind made wait for the
// next event, as the bind that follows mostly drops them unseen.
bool DirectMethod(Node* n, void* prm) {
  if (!n) return false;
  if (OwnBehaviorsMayHaveChanged(n)) SyncIfNeeded(n);
  element keep(n);
  if (!n->handlers().empty() && CallSlots(&n->handlers().own(), n, HANDLE_METHOD_CALL, prm)) return true;
  DocumentImpl* doc = n->doc;
  return doc && doc->root && CallSlots(&doc->window_handlers, n, HANDLE_METHOD_CALL, prm);
}

bool HandlersAfterSync(Node* n) {
  if (!n) return false;
  // A label's value set after a fill would otherwise bring the fill's rows up to date.
  if (OwnBehaviorsMayHaveChanged(n)) SyncIfNeeded(n);
  return !n->handlers().empty();
}

bool Direct(Node* n, unsigned group, void* prm, bool window_too) {
  if (!n) return false;
  SyncIfNeeded(n);
  element keep(n);
  if (!n->handlers().empty() && CallSlots(&n->handlers().own(), n, group, prm)) return true;
  DocumentImpl* doc = n->doc;
  if (window_too && doc && doc->root) return CallSlots(&doc->window_handlers, n, group, prm);
  return false;
}

}  // namespace ev

namespace dom {

void element::attach_event_handler(event_handler* h) const {
  if (!n_ || !h) return;
  for (auto& s : n_->handlers())
    if (s.h == h && s.behavior.empty()) return;
  HandlerSlot s;
  s.h = h;
  s.serial = ev::NextSerial();
  n_->handlers().push_back(s);
  ev::Notify(h, n_, BEHAVIOR_ATTACH);
}

void element::detach_event_handler(event_handler* h) const {
  if (!n_) return;
  auto v = n_->handlers();
  for (auto it = v.begin(); it != v.end(); ++it)
    if (it->h == h && it->behavior.empty()) {
      HandlerSlot s = *it;
      v.erase(it);
      element keep(*this);
      ev::Notify(s.h, n_, BEHAVIOR_DETACH);
      if (s.owned) delete s.h;
      return;
    }
}

bool element::send_event(unsigned cmd, uintptr_t reason) const {
  return send_event(cmd, reason, element());
}

bool element::send_event(unsigned cmd, uintptr_t reason, const element& source) const {
  BEHAVIOR_EVENT_PARAMS p;
  p.cmd = cmd;
  p.heTarget = *this;
  p.he = source ? source : *this;
  p.reason = reason;
  return send_event(p);
}

bool element::send_event(BEHAVIOR_EVENT_PARAMS& p) const {
  if (!n_) return false;
  if (!p.heTarget) p.heTarget = *this;
  if (!p.he) p.he = *this;
  const unsigned cmd = p.cmd;
  const bool handled = ev::Route(n_, HANDLE_BEHAVIOR_EVENT, &p.cmd, &p);
  ctl::RunValueChangedScript(*this, cmd);
  return handled;
}

void element::post_event(unsigned cmd, uintptr_t reason) const {
  post_event(cmd, reason, element());
}

void element::post_event(unsigned cmd, uintptr_t reason, const element& source) const {
  BEHAVIOR_EVENT_PARAMS p;
  p.cmd = cmd;
  p.heTarget = *this;
  p.he = source ? source : *this;
  p.reason = reason;
  post_event(p);
}

void element::post_event(const BEHAVIOR_EVENT_PARAMS& p) const {
  if (!n_ || !n_->doc) return;
  n_->doc->posted.push_back({*this, p});
}

bool element::call_behavior_method(METHOD_PARAMS& p) const {
  if (ev::DirectMethod(n_, &p)) return true;
  return n_ && ctl::BuiltinMethod(*this, p);
}

bool element::xcall(const char* name, const std::vector<json::value>& argv, json::value* retval) const {
  XCALL_PARAMS p;
  p.methodID = XCALL;
  p.method_name = name ? name : "";
  for (auto& a : argv) {
    if (a.is_undefined()) break;
    p.argv.push_back(a);
  }
  bool ok = call_behavior_method(p);
  if (retval) *retval = p.retval;
  return ok;
}

void element::start_timer(unsigned ms, uintptr_t id) const {
  if (!n_ || !n_->doc) return;
  auto& t = n_->doc->timers;
  uint64_t now = n_->doc->owner->Now();
  for (auto& x : t)
    if (x.e.node() == n_ && x.id == id) {
      x.interval = ms;
      x.due = now + ms;
      return;
    }
  t.push_back({*this, id, ms, now + ms});
}

void element::stop_timer(uintptr_t id) const {
  if (!n_ || !n_->doc) return;
  auto& t = n_->doc->timers;
  t.erase(std::remove_if(t.begin(), t.end(), [&](auto& x) { return x.e.node() == n_ && x.id == id; }),
          t.end());
}

void element::set_focus() const {
  if (n_ && n_->doc && n_->doc->owner) n_->doc->owner->SetFocus(*this);
}

}  // namespace dom

// ---- document side ----

element Document::focus() const {
  return impl_->focus;
}
element Document::capture() const {
  return impl_->capture;
}
void Document::SetCapture(const element& e) {
  impl_->capture = e;
}

void Document::SetFocus(const element& e, bool by_mouse) {
  element old = impl_->focus;
  if (old == e) return;
  impl_->focus = element();
  if (old) {
    old.set_state(0, STATE_FOCUS);
    FOCUS_PARAMS lost;
    lost.cmd = FOCUS_LOST;
    lost.target = old;
    lost.by_mouse_click = by_mouse;
    ev::Route(old.node(), HANDLE_FOCUS, &lost.cmd, &lost);
  }
  if (e && e.document() == this) {
    impl_->focus = e;
    e.set_state(STATE_FOCUS);
    FOCUS_PARAMS got;
    got.cmd = FOCUS_GOT;
    got.target = e;
    got.by_mouse_click = by_mouse;
    ev::Route(e.node(), HANDLE_FOCUS, &got.cmd, &got);
    if (got.cancel && impl_->focus == e) {
      e.set_state(0, STATE_FOCUS);
      impl_->focus = element();
    }
  }
}

void Document::AttachWindowEventHandler(event_handler* h) {
  if (!h) return;
  for (auto& s : impl_->window_handlers)
    if (s.h == h) return;
  dom::HandlerSlot s;
  s.h = h;
  s.serial = ev::NextSerial();
  impl_->window_handlers.push_back(s);
  ev::Notify(h, impl_->root, BEHAVIOR_ATTACH);
}

void Document::DetachWindowEventHandler(event_handler* h) {
  auto& v = impl_->window_handlers;
  for (auto it = v.begin(); it != v.end(); ++it)
    if (it->h == h) {
      v.erase(it);
      ev::Notify(h, impl_->root, BEHAVIOR_DETACH);
      return;
    }
}

int Document::DoPostedEvents() {
  int ran = 0;
  // events posted while delivering run in the same call, with a bound against loops
  while (!impl_->posted.empty() && ran < 100000) {
    auto item = std::move(impl_->posted.front());
    impl_->posted.erase(impl_->posted.begin());
    ++ran;
    if (!item.target.is_connected()) continue;  // its element left the page
    const unsigned cmd = item.p.cmd;
    ev::Route(item.target.node(), HANDLE_BEHAVIOR_EVENT, &item.p.cmd, &item.p);
    ctl::RunValueChangedScript(item.target, cmd);
  }
  UpdateRowWindows();
  return ran;
}

bool Document::HasPostedEvents() const {
  return !impl_->posted.empty();
}

void Document::SetClock(ClockFn clock) {
  impl_->clock = std::move(clock);
}

uint64_t Document::Now() const {
  if (impl_->clock) return impl_->clock();
  return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count());
}

int Document::DoTimers() {
  int fired = 0;
  uint64_t now = Now();
  for (int guard = 0; guard < 10000; ++guard) {
    // the earliest due timer first
    auto& t = impl_->timers;
    auto it = std::min_element(t.begin(), t.end(), [](auto& a, auto& b) { return a.due < b.due; });
    if (it == t.end() || it->due > now) break;
    auto timer = *it;
    if (!timer.e.is_connected()) {
      t.erase(it);
      continue;
    }
    // the next tick is scheduled before the handler runs, so it may stop or restart it
    it->due = now + std::max(1u, timer.interval);
    TIMER_PARAMS p;
    p.timer_id = timer.id;
    ++fired;
    bool keep = ev::Direct(timer.e.node(), HANDLE_TIMER, &p, false);
    if (!keep) {
      auto& t2 = impl_->timers;
      for (auto j = t2.begin(); j != t2.end(); ++j)
        if (j->e == timer.e && j->id == timer.id && j->due == now + std::max(1u, timer.interval)) {
          t2.erase(j);
          break;
        }
    }
  }
  return fired;
}

long long Document::NextTimerDelay() const {
  if (impl_->timers.empty()) return -1;
  uint64_t now = Now(), best = UINT64_MAX;
  for (auto& t : impl_->timers) best = std::min(best, t.due);
  return best <= now ? 0 : (long long)(best - now);
}

void Document::SetBehaviorResolver(BehaviorResolver resolver) {
  if (!resolver) return SetOwningBehaviorResolver(nullptr);
  SetOwningBehaviorResolver([r = std::move(resolver)](const std::string& name, element he, bool* owned) {
    *owned = false;
    return r(name, he);
  });
}

void Document::SetOwningBehaviorResolver(OwningBehaviorResolver resolver) {
  // behaviors resolved the old way go; the next update asks the new resolver
  std::vector<element> all;
  impl_->nodes.for_each([&all](dom::Node* n) {
    if (!n->handlers().empty()) all.emplace_back(n);
  });
  for (auto& e : all) {
    Node* n = e.node();
    for (size_t k = n->handlers().size(); k-- > 0;) {
      if (k >= n->handlers().size() || n->handlers()[k].behavior.empty()) continue;
      auto s = n->handlers()[k];
      n->handlers().erase(n->handlers().begin() + k);
      ev::Notify(s.h, n, BEHAVIOR_DETACH);
      if (s.owned) delete s.h;
    }
  }
  impl_->resolver = std::move(resolver);
  impl_->sync_all = true;
}

void Document::SetViewSize(int width, int height) {
  if (impl_->view_w == width && impl_->view_h == height) return;
  impl_->view_w = width;
  impl_->view_h = height;
  impl_->layout_dirty = true;
  ev::Direct(impl_->root, HANDLE_SIZE, nullptr, true);
}

static bool SyncBehaviors(DocumentImpl* d);

void Document::UpdateBehaviors() {
  DocumentImpl* d = impl_.get();
  if (d->syncing) return;
  // Elements that name no behavior and have none are passed over in the walk. Should an
  // attach notice change the page so that one of them now names one, it is marked dirty
  // and taken in another round here.
  for (int round = 0; round < 4 && !d->syncing; ++round) {
    if (!SyncBehaviors(d)) break;
  }
}

static bool SyncBehaviors(DocumentImpl* d) {
  if (d->synced_master_gen != css::MasterGeneration()) d->sync_all = true;
  if (!d->sync_all && d->dirty.empty()) return false;
  d->syncing = true;
  d->synced_master_gen = css::MasterGeneration();
  // no other sync of this document runs until this one ends (syncing)
  std::vector<Node*> starts = std::move(d->sync_starts);
  starts.clear();
  if (d->sync_all) {
    if (d->root) starts.push_back(d->root);
  } else {
    for (unsigned uid : d->dirty)
      if (Node* n = d->nodes.find(uid); n && element(n).is_connected()) starts.push_back(n);
  }
  d->sync_all = false;
  d->dirty.clear();
  dom::NextDirtyRound(d);
  // the elements of those subtrees, parents first, each once
  std::vector<element> all = std::move(d->sync_found);
  all.clear();
  std::vector<Node*> st = std::move(d->sync_stack);
  const unsigned short pass = dom::NextSyncPass(d);  // marks the nodes taken, when subtrees may overlap
  const bool overlap = starts.size() > 1;  // one subtree needs no bookkeeping
  static const std::wstring kBehavior = L"behavior";
  css::PropertyAsk may_name(kBehavior, true, &d->behavior_shapes);  // the walk changes no sheet
  for (Node* s0 : starts) {
    st.assign(1, s0);
    while (!st.empty()) {
      Node* n = st.back();
      st.pop_back();
      if (overlap) {
        if (n->sync_pass == pass) continue;
        n->sync_pass = pass;
      }
      // kids not made yet have no behaviors; made, they are marked as any new ones
      const auto& kids = n->raw_kids();
      for (size_t k = kids.size(); k-- > 0;)
        if (!kids[k]->text_node) st.push_back(kids[k]);
      ++d->work.synced;
      // Where no rule, inline or runtime style may name a behavior for it (the cells and
      // rows of most lists), its style is not worked out to say so.
      if (n->handlers().empty() && (!may_name.May(n) || css::ComputedLight(n).behaviors.empty()))
        continue;
      all.emplace_back(n);
    }
  }
  // only a small walk's room is kept: a whole page's would stay with the page
  constexpr size_t kKeptRoom = 64;
  if (st.capacity() <= kKeptRoom) d->sync_stack = std::move(st);
  if (starts.capacity() <= kKeptRoom) starts.clear(), d->sync_starts = std::move(starts);
  unsigned tree_at_start = d->tree_gen;
  for (auto& e : all) {
    Node* n = e.node();
    if (n->doc != d || (d->tree_gen != tree_at_start && !e.is_connected())) continue;
    std::vector<std::wstring> want = e.behaviors();
    // detach what the style no longer names
    for (size_t k = n->handlers().size(); k-- > 0;) {
      if (k >= n->handlers().size()) continue;
      auto s = n->handlers()[k];
      if (s.behavior.empty()) continue;
      std::wstring w = qv::Utf8ToWide(s.behavior);
      if (std::find(want.begin(), want.end(), w) != want.end()) continue;
      n->handlers().erase(n->handlers().begin() + k);
      ev::Notify(s.h, n, BEHAVIOR_DETACH);
      if (s.owned) delete s.h;
    }
    for (auto& w : want) {
      std::string name = qv::WideToUtf8(w);
      bool have = false;
      for (auto& s : n->handlers()) have = have || s.behavior == name;
      if (have) continue;
      event_handler* h = nullptr;
      bool owned = false;
      if (d->resolver) {
        h = d->resolver(name, e, &owned);
        owned = owned && h;
      } else if (behavior* b = behavior::find(name)) {
        h = b->attach_to(e);
        owned = h && h != b;
      }
      if (!h) continue;
      dom::HandlerSlot s;
      s.h = h;
      s.serial = ev::NextSerial();
      s.behavior = name;
      s.owned = owned;
      n->handlers().push_back(s);
      ev::Notify(h, n, BEHAVIOR_ATTACH);
    }
  }
  if (all.capacity() <= kKeptRoom) all.clear(), d->sync_found = std::move(all);
  d->syncing = false;
  return true;
}

}  // namespace htmlayout
