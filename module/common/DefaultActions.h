#pragma once
// The special-action templates the module ships with: the defaults of the action
// editor's "恢复默认" and of a chat command whose template the settings file lacks.

#include <string>
#include <string_view>
#include <vector>

namespace DefaultActions {

// Keys "&1" to "&16".
inline constexpr int Count = 16;

// "&n" for n = 1..Count.
std::string Key(int n);

// Every default as a line "&n=template", in key order (GBK).
const std::vector<std::string> &Lines();

// The default template of `key`; empty for a key without one.
std::string Template(std::string_view key);

} // namespace DefaultActions
