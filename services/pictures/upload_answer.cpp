/*
 * Picks the picture address out of an upload answer without throwing: a parse error, a non-object
 * or a url that is no http or https text gives an empty string.
 */
#include "services/pictures/upload_answer.h"

#include <nlohmann/json.hpp>

bool IsPictureWebAddress(const std::string& s) {
  return s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0;
}

std::string PictureAddressFromAnswer(const std::string& answer) {
  nlohmann::json j = nlohmann::json::parse(answer, nullptr, false);
  if (!j.is_object()) return {};
  auto it = j.find("url");
  if (it == j.end() || !it->is_string()) return {};
  std::string url = it->get<std::string>();
  return IsPictureWebAddress(url) ? url : std::string();
}
