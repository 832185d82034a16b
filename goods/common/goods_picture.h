#pragma once
// The picture of a goods or SKU as its editors show, choose and store it: a file name
// relative to the goods-picture folder, or a network address.
#include <string>

#include "platform/htmlayout/dom.h"
#include "platform/win/win.h"

namespace goods_common {

// Where a chosen picture is written; the table and column names come from here only.
enum class PictureTarget {
  kGoodsRow,     // g_goods_goodslist by GoodsID
  kSku,          // g_goods_goodsspec by SpecID
  kSkusOfGoods,  // g_goods_goodsspec by GoodsID
};

// What the user chose in the picture dialog during one editor run. Both may be set:
// the address, written last, then wins.
struct PictureChoice {
  std::wstring folderFile;  // full path of a file inside the goods-picture folder
  std::wstring address;     // http(s) address, typed or uploaded
  std::wstring storedName;  // a name already stored on another row, copied as it is
  bool empty() const { return folderFile.empty() && address.empty() && storedName.empty(); }
};

// Shows `name` when that file is in the picture folder, else `address`; nothing when
// both are empty.
void ShowPicture(const htmlayout::dom::element& picture, const std::wstring& name, const std::wstring& address);

// Runs the picture dialog; true when something was chosen, then `choice` holds it and
// the picture element shows it.
bool ChoosePicture(win::HWND owner, const htmlayout::dom::element& picture, PictureChoice& choice);

// The stored name of a folder file: its path below `folder`, or empty when it does not
// lie there (a thumbnail path or a foreign file is never stored).
std::wstring StoredPictureName(const std::wstring& folder, const std::wstring& file);

// Writes the choice onto the target row(s) on the thread's server session. Raises on
// database errors; a choice whose file is outside the folder writes no name.
void StoreGoodsPicture(const PictureChoice& choice, PictureTarget target, int id);

}  // namespace goods_common
