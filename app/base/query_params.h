#pragma once
// The query fields of a page as one text: for each element with a non-empty "qp"
// attribute, "NN-name:VVVV-value" (lengths in UTF-16 units), items joined by ";".
// A field whose value equals its default is left out unless it has "send_qp".
#include <string>
#include <string_view>

#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/value.h"

std::wstring CollectQueryParams(const htmlayout::dom::element& root);
// One item of the text.
std::wstring QueryParamItem(std::wstring_view name, std::wstring_view value);
// The value of a query field as the text carries it.
std::wstring QueryParamValueText(const json::value& v);
