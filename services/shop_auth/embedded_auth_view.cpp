#include "services/shop_auth/embedded_auth_view.h"

#include "platform/base/textconv.h"
#include "platform/display/display.h"

namespace ShopAuth {
namespace {

class EmbeddedAuthView : public AuthBrowser {
 public:
  explicit EmbeddedAuthView(int id) : id_(id) {}
  ~EmbeddedAuthView() override { qvdisplay::DestroyAuthView(id_); }
  void Navigate(const std::string& url) override { qvdisplay::AuthViewNavigate(id_, url); }
  int EndSession() override {
    qvdisplay::AuthViewNewSession(id_);
    return ++session_;
  }
  int Session() const override { return session_; }
  void SetPageFinished(PageFinished onPage) override { onPage_ = std::move(onPage); }
  void Finished(const std::string& uri, const std::string& text, int session) {
    if (onPage_) onPage_(uri, qv::Utf8ToWide(text), true, session);
  }
  void SetId(int id) { id_ = id; }

 private:
  int id_;
  int session_ = 0;
  PageFinished onPage_;
};

}  // namespace

std::unique_ptr<AuthBrowser> CreateEmbeddedAuthView(win::HWND hwnd, const htmlayout::dom::element& place) {
  if (!place || !qvdisplay::Active()) return nullptr;
  auto view = std::make_unique<EmbeddedAuthView>(0);
  EmbeddedAuthView* raw = view.get();
  // The display reports pages only of the view's current session (sessions are
  // counted on both sides from 0), and drops the callback with the view.
  const int id = qvdisplay::CreateAuthView(hwnd, place, [raw](const std::string& uri, const std::string& text,
                                                               int session) { raw->Finished(uri, text, session); });
  if (id <= 0) return nullptr;
  raw->SetId(id);
  return view;
}

}  // namespace ShopAuth
