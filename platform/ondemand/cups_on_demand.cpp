// libcups's functions as the printer service calls them, each forwarding to the library
// opened on its first call: libcups pulls in Kerberos, Avahi and GnuTLS, which a session
// that never prints does not need at start. Without the library a call fails as CUPS
// fails with no server (no destinations, no job).
#include <cups/cups.h>

#include "platform/ondemand/on_demand_library.h"

namespace {

// The versioned name is what the runtime library installs; a plain libcups.so usually comes only
// with development packages.
constexpr const char* kCups = "libcups.so.2";

// F is the complete function pointer type, because a symbol found by name carries no type the
// compiler could check. The macros below build F from the same parameter list as the forwarder
// itself.
template <typename F>
F Real(const char* name) {
  return qv::OnDemandFunction<F>(kCups, name);
}

}  // namespace

// Defines a C function with the library's own name, so ordinary calls in the program link to it.
// The parentheses around name keep a function-like macro of that name from expanding. `params` and
// `args` bring their own parentheses: `real args` becomes `real(http, dests)`. The static is set
// once, on the first call and guarded against concurrent threads, so a failed lookup also lasts
// until the process ends.
#define QV_CUPS_FORWARD(ret, name, params, args, fail)   \
  extern "C" ret(name) params {                          \
    static const auto real = Real<ret(*) params>(#name); \
    if (!real) return fail;                              \
    return real args;                                    \
  }
// Without the library the call does nothing, since there is no result to report a failure with.
#define QV_CUPS_FORWARD_VOID(name, params, args)          \
  extern "C" void(name) params {                          \
    static const auto real = Real<void(*) params>(#name); \
    if (real) real args;                                  \
  }

// The last argument is the failure result and must read as failure to the caller: 0 destinations,
// job id 0, a null pointer or an error status. Output parameters stay unwritten then, so
// cupsGetDests2 returns 0 without setting *dests. cupsAddOption returns n instead, the unchanged
// option count: with 3 options in the array it answers 3, and the caller's count still matches the
// array.
QV_CUPS_FORWARD(int, cupsGetDests2, (http_t * http, cups_dest_t** dests), (http, dests), 0)
QV_CUPS_FORWARD(cups_dest_t*, cupsGetDest, (const char* name, const char* instance, int n, cups_dest_t* dests),
                (name, instance, n, dests), nullptr)
QV_CUPS_FORWARD_VOID(cupsFreeDests, (int n, cups_dest_t* dests), (n, dests))
QV_CUPS_FORWARD(cups_dinfo_t*, cupsCopyDestInfo, (http_t * http, cups_dest_t* dest), (http, dest), nullptr)
QV_CUPS_FORWARD_VOID(cupsFreeDestInfo, (cups_dinfo_t * info), (info))
QV_CUPS_FORWARD(ipp_attribute_t*, cupsFindDestDefault,
                (http_t * http, cups_dest_t* dest, cups_dinfo_t* info, const char* option), (http, dest, info, option),
                nullptr)
QV_CUPS_FORWARD(int, cupsGetDestMediaByName,
                (http_t * http, cups_dest_t* dest, cups_dinfo_t* info, const char* media, unsigned flags,
                 cups_size_t* size),
                (http, dest, info, media, flags, size), 0)
QV_CUPS_FORWARD(int, cupsAddOption, (const char* name, const char* value, int n, cups_option_t** options),
                (name, value, n, options), n)
QV_CUPS_FORWARD_VOID(cupsFreeOptions, (int n, cups_option_t* options), (n, options))
QV_CUPS_FORWARD(int, cupsCreateJob, (http_t * http, const char* name, const char* title, int n, cups_option_t* options),
                (http, name, title, n, options), 0)
QV_CUPS_FORWARD(http_status_t, cupsStartDocument,
                (http_t * http, const char* name, int job, const char* doc, const char* format, int last),
                (http, name, job, doc, format, last), HTTP_STATUS_ERROR)
QV_CUPS_FORWARD(http_status_t, cupsWriteRequestData, (http_t * http, const char* buffer, size_t length),
                (http, buffer, length), HTTP_STATUS_ERROR)
QV_CUPS_FORWARD(ipp_status_t, cupsFinishDocument, (http_t * http, const char* name), (http, name),
                IPP_STATUS_ERROR_SERVICE_UNAVAILABLE)
QV_CUPS_FORWARD(ipp_status_t, cupsCancelJob2, (http_t * http, const char* name, int job, int purge),
                (http, name, job, purge), IPP_STATUS_ERROR_SERVICE_UNAVAILABLE)
QV_CUPS_FORWARD(ipp_tag_t, ippGetValueTag, (ipp_attribute_t * attr), (attr), IPP_TAG_ZERO)
QV_CUPS_FORWARD(int, ippGetResolution, (ipp_attribute_t * attr, int element, int* yres, ipp_res_t* units),
                (attr, element, yres, units), 0)
