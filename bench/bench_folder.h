#pragma once
// A folder of this run's own under the temporary folder: two runs of one program (two
// checkouts' test commands on one machine) never write or remove each other's files.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

inline std::filesystem::path BenchFolder(const char* name) {
  std::string tmpl = (std::filesystem::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("no temporary folder for " + std::string(name));
  return tmpl;
}
