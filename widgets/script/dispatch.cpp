/*
 * Compares method names for the lookup in CSimpleDispatchT and holds the single CScriptSiteImpl,
 * which g_siteAtLoad creates during static initialisation.
 */
#include "widgets/script/dispatch.h"

namespace qvscript {

bool SameNameIgnoringCase(const std::wstring& a, const wchar_t* b) {
  if (!b) return false;
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i) {
    wchar_t x = a[i], y = b[i];
    if (x >= L'A' && x <= L'Z') x = static_cast<wchar_t>(x - L'A' + L'a');
    if (y >= L'A' && y <= L'Z') y = static_cast<wchar_t>(y - L'A' + L'a');
    if (x != y) return false;
  }
  // Both must end together: "Load" against "loading" stops at i = 4 with b[4] still a letter, so a
  // prefix is no match.
  return i == a.size() && !b[i];
}

CScriptSiteImpl& CScriptSiteImpl::Instance() {
  static CScriptSiteImpl site;
  return site;
}

void CScriptSiteImpl::Close() {
  engineRunning_ = false;
  closed_ = true;
}

CScriptSiteImpl::~CScriptSiteImpl() {
  Close();
}

namespace {
// The site exists from library load on, like the other start-up objects.
const bool g_siteAtLoad = (CScriptSiteImpl::Instance(), true);
}  // namespace

}  // namespace qvscript
