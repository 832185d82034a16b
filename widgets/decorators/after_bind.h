#pragma once
// The after-bind decorators lists and forms run on a cell or row after binding it
// (named by the element's style "-after-bind"): they colour and mark rows by other
// columns of the same row.
#include <map>
#include <string>

#include "app/binding/record_binding.h"

// Registers the 14 decorators under their names (start-up, before any page binds).
void RegisterAfterBindHandlers();

// Marker text -> colour, from the record flags of type 13 (users colour a marker
// by creating such a flag named after it). Loaded once, on the calling thread's
// server session, when empty; a failure raises and leaves it empty.
std::map<std::wstring, std::wstring>& MarkerColourTable();
void LoadMarkerColours();
// Forgets the marker colours and the weight alarm settings, so they are read again.
void ClearDecoratorCaches();

// The decorators by name.
void color_flag(const htmlayout::dom::element& he, const std::string& field, void* row);
void bgcolor(const htmlayout::dom::element& he, const std::string& field, void* row);
void checkio_status(const htmlayout::dom::element& he, const std::string& field, void* row);
void invoice_bgcolor(const htmlayout::dom::element& he, const std::string& field, void* row);
void refund_status(const htmlayout::dom::element& he, const std::string& field, void* row);
void trade_tradefrom(const htmlayout::dom::element& he, const std::string& field, void* row);
void trade_bcodtrade(const htmlayout::dom::element& he, const std::string& field, void* row);
void trade_bfreezed(const htmlayout::dom::element& he, const std::string& field, void* row);
void goods_bgift(const htmlayout::dom::element& he, const std::string& field, void* row);
void goods_binvalid(const htmlayout::dom::element& he, const std::string& field, void* row);
void logistic_post_error(const htmlayout::dom::element& he, const std::string& field, void* row);
void color_enough(const htmlayout::dom::element& he, const std::string& field, void* row);
void color_alarm(const htmlayout::dom::element& he, const std::string& field, void* row);
void color_weight(const htmlayout::dom::element& he, const std::string& field, void* row);
