// Sets environment variables for one test and puts the old values back.
#pragma once
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

class EnvScope {
 public:
  // std::nullopt unsets the variable.
  void Set(const std::string& xxName, const std::optional<std::string>& xxValue) {
    if (!old_.count(xxName)) {
      const char* v = std::getenv(xxName.c_str());
      old_[xxName] = v ? std::optional<std::string>(v) : std::nullopt;
    }
    if (xxValue)
      setenv(xxName.c_str(), xxValue->c_str(), 1);
    else
      unsetenv(xxName.c_str());
  }
  ~EnvScope() {
    for (auto& [name, value] : old_) value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
  }

 private:
  std::map<std::string, std::optional<std::string>> old_;
};
