/*
 * Describes and registers the goods brand tree window and the dialog for a single brand, giving
 * each its page, title and size. Their behaviour comes from the shared tree base classes, which
 * the constructors set up with kBrandTree.
 */
#include "goods/goods_brand/goods_brand_window.h"

#include "app/registry/window_registry.h"

const WindowClassRegistration& CGoodsBrandWindow::Registration() {
  static const WindowClassRegistration r{"GoodsBrandWindow", "CGoodsBrandWindow", L"goods_mgr/goods_brand/goods_brand.html",
                                         L"货品品牌", 800, 600, 0x928C0000, 0x928C0000, 0};
  return r;
}

const WindowClassRegistration& CGoodsBrandNewWindow::Registration() {
  static const WindowClassRegistration r{"GoodsBrandNewWindow", "CGoodsBrandNewWindow",
                                         L"goods_mgr/goods_brand/goods_brand_new.html", L"新建品牌", 400, 200, 0x928C0000,
                                         0x928C0000, 0};
  return r;
}

QV_REGISTER_WINDOW(CGoodsBrandWindow);
QV_REGISTER_WINDOW(CGoodsBrandNewWindow);
