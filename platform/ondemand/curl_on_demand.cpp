// libcurl's functions as this program calls them, each forwarding to the library opened
// on its first call: libcurl pulls in some thirty libraries that a session without
// pictures, platform calls or mail never uses. Without the library every call fails as
// libcurl fails when it cannot start (CURLE_FAILED_INIT, null handles).
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <curl/header.h>

#include <cstdarg>

#include "platform/ondemand/on_demand_library.h"

namespace {

constexpr const char* kCurl = "libcurl.so.4";

template <typename F>
F Real(const char* name) {
  return qv::OnDemandFunction<F>(kCurl, name);
}

}  // namespace

// Each forwarder looks its function up once; `fail` is what the call gives without it.
#define QV_CURL_FORWARD(ret, name, params, args, fail)           \
  extern "C" ret(name) params {                                  \
    static const auto real = Real<ret(*) params>(#name);         \
    if (!real) return fail;                                      \
    return real args;                                            \
  }
#define QV_CURL_FORWARD_VOID(name, params, args)         \
  extern "C" void(name) params {                         \
    static const auto real = Real<void(*) params>(#name); \
    if (real) real args;                                 \
  }

QV_CURL_FORWARD(CURLcode, curl_global_init, (long flags), (flags), CURLE_FAILED_INIT)
QV_CURL_FORWARD_VOID(curl_global_cleanup, (void), ())
QV_CURL_FORWARD(CURL*, curl_easy_init, (void), (), nullptr)
QV_CURL_FORWARD(CURLcode, curl_easy_perform, (CURL * c), (c), CURLE_FAILED_INIT)
QV_CURL_FORWARD_VOID(curl_easy_cleanup, (CURL * c), (c))
QV_CURL_FORWARD(const char*, curl_easy_strerror, (CURLcode code), (code), "libcurl is missing")
QV_CURL_FORWARD(CURLHcode, curl_easy_header,
                (CURL * c, const char* name, size_t index, unsigned int origin, int request, struct curl_header** hout),
                (c, name, index, origin, request, hout), CURLHE_NOT_BUILT_IN)
QV_CURL_FORWARD(struct curl_slist*, curl_slist_append, (struct curl_slist * list, const char* data), (list, data),
                nullptr)
QV_CURL_FORWARD_VOID(curl_slist_free_all, (struct curl_slist * list), (list))
QV_CURL_FORWARD(curl_mime*, curl_mime_init, (CURL * c), (c), nullptr)
QV_CURL_FORWARD_VOID(curl_mime_free, (curl_mime * mime), (mime))
QV_CURL_FORWARD(curl_mimepart*, curl_mime_addpart, (curl_mime * mime), (mime), nullptr)
QV_CURL_FORWARD(CURLcode, curl_mime_name, (curl_mimepart * part, const char* name), (part, name), CURLE_FAILED_INIT)
QV_CURL_FORWARD(CURLcode, curl_mime_filename, (curl_mimepart * part, const char* name), (part, name),
                CURLE_FAILED_INIT)
QV_CURL_FORWARD(CURLcode, curl_mime_type, (curl_mimepart * part, const char* type), (part, type), CURLE_FAILED_INIT)
QV_CURL_FORWARD(CURLcode, curl_mime_data, (curl_mimepart * part, const char* data, size_t size), (part, data, size),
                CURLE_FAILED_INIT)
QV_CURL_FORWARD(CURLM*, curl_multi_init, (void), (), nullptr)
QV_CURL_FORWARD(CURLMcode, curl_multi_add_handle, (CURLM * m, CURL* c), (m, c), CURLM_INTERNAL_ERROR)
QV_CURL_FORWARD(CURLMcode, curl_multi_remove_handle, (CURLM * m, CURL* c), (m, c), CURLM_INTERNAL_ERROR)
QV_CURL_FORWARD(CURLMcode, curl_multi_perform, (CURLM * m, int* running), (m, running), CURLM_INTERNAL_ERROR)
QV_CURL_FORWARD(CURLMcode, curl_multi_poll,
                (CURLM * m, struct curl_waitfd extra[], unsigned int n, int timeoutMs, int* ret),
                (m, extra, n, timeoutMs, ret), CURLM_INTERNAL_ERROR)
QV_CURL_FORWARD(CURLMcode, curl_multi_wakeup, (CURLM * m), (m), CURLM_INTERNAL_ERROR)
QV_CURL_FORWARD(CURLMsg*, curl_multi_info_read, (CURLM * m, int* queued), (m, queued), nullptr)
QV_CURL_FORWARD(CURLMcode, curl_multi_cleanup, (CURLM * m), (m), CURLM_INTERNAL_ERROR)

#if defined(__clang__)
#pragma clang diagnostic push
// curl's own signatures end their fixed arguments with an enum; its type is int, which
// no promotion changes, so va_start is defined for it.
#pragma clang diagnostic ignored "-Wvarargs"
#endif
// The value's type follows from the option's number, as libcurl itself reads it.
extern "C" CURLcode(curl_easy_setopt)(CURL* c, CURLoption option, ...) {
  using Fn = CURLcode (*)(CURL*, CURLoption, ...);
  static const Fn real = Real<Fn>("curl_easy_setopt");
  if (!real) return CURLE_FAILED_INIT;
  va_list ap;
  va_start(ap, option);
  CURLcode r;
  if (option < CURLOPTTYPE_OBJECTPOINT) {
    r = real(c, option, va_arg(ap, long));
  } else if (option < CURLOPTTYPE_FUNCTIONPOINT) {
    r = real(c, option, va_arg(ap, void*));
  } else if (option < CURLOPTTYPE_OFF_T) {
    r = real(c, option, va_arg(ap, void (*)()));
  } else if (option < CURLOPTTYPE_BLOB) {
    r = real(c, option, va_arg(ap, curl_off_t));
  } else {
    r = real(c, option, va_arg(ap, void*));
  }
  va_end(ap);
  return r;
}

// Every answer is written through one pointer.
extern "C" CURLcode(curl_easy_getinfo)(CURL* c, CURLINFO info, ...) {
  using Fn = CURLcode (*)(CURL*, CURLINFO, ...);
  static const Fn real = Real<Fn>("curl_easy_getinfo");
  if (!real) return CURLE_FAILED_INIT;
  va_list ap;
  va_start(ap, info);
  void* out = va_arg(ap, void*);
  va_end(ap);
  return real(c, info, out);
}
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
