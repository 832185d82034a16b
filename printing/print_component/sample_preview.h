#pragma once
// The sample preview of a platform standard template: a preview task over fixed
// sample waybill data and placeholder values for the fields the template's custom
// area names, and where the Pinduoduo component's preview picture is found.
#include <string>

#include "platform/htmlayout/value.h"
#include "platform/win/win.h"

namespace PlatformTemplatePreview {

enum class Platform { kCainiao, kPdd };

// The custom area's data from the template's CustomFields (a JSON array of maps
// with `key_name` "_data.<field>" or "_data.goods.detail[i].<field>"): order fields
// get "XXXXXX", goods fields one sample goods line with "xxxx". Without fields: an
// empty map (Cainiao) or {"userdata": ""} (Pinduoduo).
json::value CustomData(Platform platform, const std::wstring& customFields);

// The whole preview task, built as a value: the template addresses and custom data
// are values in it, never pasted into JSON text.
json::value BuildSamplePreviewRequest(Platform platform, win::HWND window, const std::string& taskId,
                                      const std::wstring& stdTemplateUrl, const std::wstring& customTemplateUrl,
                                      const std::wstring& customFields);

// The local file of a Pinduoduo preview: the last segment of previewURL after "/"
// or "\", inside `folder`. Empty when the segment is empty, "." or "..", or the
// resolved path would leave the folder.
std::wstring PddPreviewLocalFile(const std::wstring& folder, const std::wstring& previewUrl);

// The workstation setting of the Pinduoduo component's picture folder, by default
// under the user's data folder.
inline constexpr char kPddPreviewFolderKey[] = "pdd_print_preview_folder";
std::wstring PddPreviewFolder();

// Pictures come only from http(s) addresses.
bool IsWebAddress(const std::wstring& url);

}  // namespace PlatformTemplatePreview
