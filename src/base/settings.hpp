#pragma once
// The host settings the program reads: TRAVO_DRIVE_A to TRAVO_DRIVE_Z, TRAVO_PRINTER,
// TRAVO_PAPER, and the terminal's TERM and ESCDELAY. Tests give their own values instead of
// the process environment.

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
  // The value as it was set, an empty one included: TERM set but empty is not TERM unset.
  std::optional<std::string> get_as_set(const std::string& name) const;

 private:
  Lookup lookup_;
};

}  // namespace travo
