#pragma once
// The view a shop authorisation runs in. The window hosts the display's embedded
// view; tests replay pages through a fake. Each session starts with an empty cookie
// and storage jar, so the platform asks for a fresh login, and pages report the
// session they loaded in, so a late page of an earlier flow is known as such.
#include <functional>
#include <string>
#include <vector>

namespace ShopAuth {

class AuthBrowser {
 public:
  // (address, the body's text, whether it is the top frame, session number)
  using PageFinished = std::function<void(const std::string&, const std::wstring&, bool, int)>;
  virtual ~AuthBrowser() = default;
  virtual void Navigate(const std::string& url) = 0;
  // Drops the current session's cookies and storage; answers the new session's number.
  virtual int EndSession() = 0;
  virtual int Session() const = 0;
  virtual void SetPageFinished(PageFinished onPage) = 0;
};

// Records navigations; tests hand it the pages a platform would show.
class ReplayAuthBrowser : public AuthBrowser {
 public:
  void Navigate(const std::string& url) override { navigations.push_back({url, session_}); }
  int EndSession() override { return ++session_; }
  int Session() const override { return session_; }
  void SetPageFinished(PageFinished onPage) override { onPage_ = std::move(onPage); }
  // A page finishing in the current session, or in an older one given by number.
  void Finish(const std::string& uri, const std::wstring& text, bool topFrame = true, int session = -1) {
    if (onPage_) onPage_(uri, text, topFrame, session < 0 ? session_ : session);
  }
  struct Navigation {
    std::string url;
    int session;
  };
  std::vector<Navigation> navigations;

 private:
  int session_ = 0;
  PageFinished onPage_;
};

}  // namespace ShopAuth
