#include "base/settings.hpp"

#include <cstdlib>

namespace travo {

Settings Settings::from_environment() {
  return Settings([](const std::string& name) -> std::optional<std::string> {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  });
}

std::optional<std::string> Settings::get(const std::string& name) const {
  auto value = get_as_set(name);
  if (value && value->empty()) return std::nullopt;
  return value;
}

std::optional<std::string> Settings::get_as_set(const std::string& name) const {
  if (!lookup_) return std::nullopt;
  return lookup_(name);
}

}  // namespace travo
