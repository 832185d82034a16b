#pragma once
// Goods pictures: the workstation's picture folder, pictures named by the
// database (bare file names in that folder, or web addresses fetched into the
// picture cache), thumbnails, uploads and watermark pictures.
#include <string>

#include "platform/htmlayout/dom.h"
#include "platform/win/win.h"

// Once per run: takes the picture folder from the settings and starts the
// background downloader (the shut-down stops it).
void InitPictureSupport();
// Takes the folder from the local key setting_goodspic_directory when a test
// file can be written there, else "images" under the per-user data folder.
void InitGoodsPictureFolder();
// The folder in use, ending with "/"; empty before the set-up.
std::wstring GetGoodsPictureFolder();

// Sub-folders of the picture folder.
constexpr const char* kPictureCacheFolder = "cache";
constexpr const char* kThumbnailFolder = "thumbs";
// Longest side of a thumbnail, in pixels.
constexpr int kThumbnailSide = 160;

// The local file of a picture reference; empty when there is none (yet).
// References from the database are bare names in the picture folder or http(s)
// addresses; absolute paths are taken only with `fromLocalUser` (a file the user
// chose on this machine). An address missing from the cache is downloaded in the
// background and shown in the element on arrival, when that is still on its page.
// With an element, its src becomes "file://" and the thumbnail's path (`thumbnail`
// on, when one can be made) or the picture's. `check` shows only files that decode
// as pictures; downloads are always checked. Without `cache` an address is
// fetched again even when the cache has it.
std::wstring GetLocalPicturePath(const std::wstring& ref, htmlayout::dom::element element, bool check,
                                 bool thumbnail, bool cache, bool fromLocalUser = false);

// The cache file of an address: the MD5 of the address, in the cache folder.
std::string PictureCachePath(const std::string& url);

// Lets the user choose a .jpg, .png or .bmp file and uploads it to the server
// named by the server setting kPictureUploadUrlKey. The stored picture's address,
// or empty on cancel or failure (with a message).
std::wstring UploadPicture(win::HWND owner);
constexpr const char* kPictureUploadUrlKey = "sys_picture_upload_url";
constexpr long long kUploadPictureMaxBytes = 1024 * 1024;

// Draws the text (黑体 bold 48 pt, gray on white, the size the text needs) and
// saves it as taobao/WaterRemark.jpg in the picture folder; its path, or empty.
// kSecondWatermarkText is drawn at 24 pt into kSecondWatermarkFile.
std::wstring DrawPictureWatermark(const std::wstring& text, win::HWND window);
inline constexpr const wchar_t* kSecondWatermarkText = L"易碎品 轻拿轻放";
constexpr const char* kWatermarkFolder = "taobao";
constexpr const char* kWatermarkFile = "WaterRemark.jpg";
constexpr const char* kSecondWatermarkFile = "WaterRemark2.jpg";

// Addresses being downloaded (UI thread).
std::size_t PendingPictureDownloads();

// Forgets the folder and pending downloads (the tests start afresh).
void ResetPictureSupportForTest();
