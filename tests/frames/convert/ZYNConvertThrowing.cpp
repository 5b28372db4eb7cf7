// A converter library for the tests of the control-module page that fails with an exception.

#include <cstdint>
#include <stdexcept>

extern "C" int32_t ZYNConvert(const unsigned char*, const unsigned char*) {
  throw std::runtime_error("Konverter abgestürzt");
}
