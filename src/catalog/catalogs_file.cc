#include "catalog/catalogs_file.h"

#include <cstdlib>

namespace tabulon {

std::string DefaultCatalogsFile() {
  const char* data = std::getenv("XDG_DATA_HOME");
  std::string base;
  if (data != nullptr && data[0] == '/') {
    base = data;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home != nullptr ? home : "") + "/.local/share";
  }
  return base + "/Tabulon/catalogs.db";
}

}  // namespace tabulon
