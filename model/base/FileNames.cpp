/*
 * Adds a default extension to a save path unless the name after its last '/' already has a dot.
 */
#include "model/base/FileNames.h"

namespace zyn {

std::string WithDefaultExtension(const std::string& path, const std::string& extension) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) return path;
  return path + "." + extension;
}

}  // namespace zyn
