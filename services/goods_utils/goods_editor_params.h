#pragma once
// Parameter blocks of the goods and pack editors, passed by address to the window run
// by registry name.
//
// | Registry name      | Parameter          | Result 1 means |
// |--------------------|--------------------|----------------|
// | GoodsDetailWindow  | none: a new goods; | saved          |
// |                    | int*: the GoodsID  |                |
// | GoodsFitEditWindow | GoodsFitEditParams | saved          |

// The pack editor: the goods to edit or turn into a pack, a warehouse (0 none) and
// whether the pack is a copy (0 not).
struct GoodsFitEditParams {
  int goodsId = 0;
  int warehouseId = 0;
  int copy = 0;
};
