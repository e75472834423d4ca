// The settings: an empty value counts as not set, except where the value as it was set is
// asked for (TERM set but empty is not TERM unset).

#include "base/settings.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "testkit/sandbox.hpp"

namespace travo {
namespace {

struct SettingCase {
  const char* name;
  std::optional<std::string> value;
  std::optional<std::string> as_set;
};

TEST(Settings, AnEmptyValueIsNotSetUnlessAskedAsSet) {
  const Settings settings = testkit::settings_of({{"TERM", ""}, {"ESCDELAY", "80"}});
  const SettingCase cases[] = {
      {"TERM", std::nullopt, ""},
      {"ESCDELAY", "80", "80"},
      {"TRAVO_PRINTER", std::nullopt, std::nullopt},
  };
  for (const SettingCase& c : cases) {
    EXPECT_EQ(settings.get(c.name), c.value) << c.name;
    EXPECT_EQ(settings.get_as_set(c.name), c.as_set) << c.name;
  }
  EXPECT_EQ(Settings{}.get_as_set("TERM"), std::nullopt) << "no settings at all";
}

}  // namespace
}  // namespace travo
