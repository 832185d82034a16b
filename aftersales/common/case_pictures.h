#pragma once
// Pictures of a service case: rows of g_cfg_maplist (MapType 1, MapKey = CaseID,
// MapValue = address, MapValue2 = name) and their items in a page's "#div_picture".
// The new-case window keeps items on its page until it saves; the case lists store
// and remove them at once for the current row of "#tb_caselist".
#include <string>
#include <vector>

#include "app/base/base_window.h"
#include "platform/htmlayout/dom.h"

namespace case_pictures {

struct CasePicture {
  std::wstring url;
  std::wstring name;
};

// Every viewer fetches a stored address: only http and https are taken.
bool IsAcceptedPictureUrl(const std::wstring& url);

// Asks for the address (unless `url` already holds one), then the name, and shows
// the preview; true with both set when the user confirmed it. Refusals are told.
bool PromptPicture(win::HWND owner, std::wstring& url, std::wstring& name);
// The upload's address (empty: cancelled or failed, told by the upload), or empty.
std::wstring UploadedPictureUrl(win::HWND owner);

// The picture items of the container, in page order.
std::vector<CasePicture> PicturesOnPage(const htmlayout::dom::element& container);
// The preview of the item holding `clicked` (its name span).
void OpenPicture(win::HWND owner, const htmlayout::dom::element& clicked);
// Removes every picture item, keeping the buttons.
void ClearPictureItems(const htmlayout::dom::element& container);

// The case lists' handlers; they act on the current row of "#tb_caselist" and do
// nothing (false) without one.
void LoadCasePictures(CBaseWindow* window, int caseId);
bool AddNetworkPicture(CBaseWindow* window);
bool UploadLocalPicture(CBaseWindow* window);
bool DeleteCasePicture(CBaseWindow* window, const htmlayout::dom::element& deleteMark);

}  // namespace case_pictures
