/*
 * Chooses the serial device of the bus link: the environment override, then the options' path,
 * then the device of the port number. It also lists and orders the serial devices present, and
 * DefaultBusDevice picks the first USB one from that order.
 */
#include "model/base/SerialDevice.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace zyn {

// Port numbers below 1 are treated as 1, so 3 gives "/dev/ttyS2" and 0 gives "/dev/ttyS0".
std::string BusDeviceOfPort(int portNumber) { return "/dev/ttyS" + std::to_string(std::max(portNumber, 1) - 1); }

std::string BusDeviceOverride() {
  const char* device = std::getenv("ZYN_BUS_DEVICE");
  return device ? device : "";
}

std::string ResolveBusDevice(const std::string& optionDevicePath, int source) {
  std::string device = BusDeviceOverride();
  if (device.empty()) device = optionDevicePath;
  // source counts from 0, so it is raised by one to a port number.
  if (device.empty()) device = BusDeviceOfPort(source + 1);
  return device;
}

std::vector<std::string> ListSerialDevices(const std::string& folder) {
  static const char* const prefixes[] = {"ttyUSB", "ttyACM", "ttyS"};
  struct TEntry {
    int Kind;
    long Number;
    std::string Path;
  };
  std::vector<TEntry> found;
  std::error_code ec;
  // The error_code overload makes a missing or unreadable folder give an empty list instead of
  // throwing.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    for (int kind = 0; kind < 3; ++kind) {
      const std::string prefix = prefixes[kind];
      if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
      const std::string digits = name.substr(prefix.size());
      // A name that is only the prefix is skipped earlier; at most six digits keeps stol within
      // range.
      if (digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
      found.push_back({kind, std::stol(digits), (std::filesystem::path(folder) / name).string()});
      break;
    }
  }
  // Sorted by number, not by text, so ttyUSB10 comes after ttyUSB2.
  std::sort(found.begin(), found.end(),
            [](const TEntry& a, const TEntry& b) { return a.Kind != b.Kind ? a.Kind < b.Kind : a.Number < b.Number; });
  std::vector<std::string> paths;
  for (auto& e : found) paths.push_back(std::move(e.Path));
  return paths;
}

std::string DefaultBusDevice(const std::string& folder) {
  for (const std::string& path : ListSerialDevices(folder)) {
    const std::string name = std::filesystem::path(path).filename().string();
    if (name.rfind("ttyUSB", 0) == 0 || name.rfind("ttyACM", 0) == 0) return path;
  }
  return {};
}

}  // namespace zyn
