#pragma once
// What the forms of orders typed in by hand (manual, periodic and distribution orders) do alike
// outside the save: the region cascade, the invoice edit and the order flags.
#include "app/elements/element_helpers.h"
#include "platform/win/win.h"

namespace hand_order_form {

// A province chosen binds its cities and empties the districts.
void OnProvinceChosen(const CtrlWindow& w);
// A city chosen binds its districts; no city chosen clears them.
void OnCityChosen(const CtrlWindow& w);
// #invoice can be typed in only while #binvoice is on.
void ShowInvoiceEditable(const CtrlWindow& w);
// Runs the order flags manager; #sel_flag is read again after a change.
void ManageOrderFlags(const CtrlWindow& w, win::HWND owner);

}  // namespace hand_order_form
