/*
 * Describes and registers the goods class tree window and the dialog for a single class. Both run
 * on the shared tree base classes with kClassTree.
 */
#include "goods/goods_class/goods_class_window.h"

#include "app/registry/window_registry.h"

const WindowClassRegistration& CGoodsClassWindow::Registration() {
  static const WindowClassRegistration r{"GoodsClassWindow", "CGoodsClassWindow", L"goods_mgr/goods_class/goods_class.html",
                                         L"货品分类", 800, 600, 0x928C0000, 0x928C0000, 0};
  return r;
}

const WindowClassRegistration& CGoodsClassNewWindow::Registration() {
  // Has the same caption as the tree window; the class name and page differ.
  static const WindowClassRegistration r{"GoodsClassNewWindow", "CGoodsClassNewWindow",
                                         L"goods_mgr/goods_class/goods_class_new.html", L"货品分类", 400, 200, 0x928C0000,
                                         0x928C0000, 0};
  return r;
}

QV_REGISTER_WINDOW(CGoodsClassWindow);
QV_REGISTER_WINDOW(CGoodsClassNewWindow);
