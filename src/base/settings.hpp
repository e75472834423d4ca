#pragma once
// The host settings the program reads (TRAVO_DRIVE_A to TRAVO_DRIVE_Z, TRAVO_PRINTER). Tests
// give their own values instead of the process environment.

#include <functional>
#include <optional>
#include <string>

namespace travo {

class Settings {
 public:
  using Lookup = std::function<std::optional<std::string>(const std::string&)>;

  Settings() = default;
  explicit Settings(Lookup lookup) : lookup_(std::move(lookup)) {}
  static Settings from_environment();

  // The value of a setting; nullopt when it is not set (an empty value counts as not set).
  std::optional<std::string> get(const std::string& name) const;

 private:
  Lookup lookup_;
};

}  // namespace travo
