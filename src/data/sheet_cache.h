#pragma once
#include <memory>
#include <string>

#include "data/data.h"

// The sheet cached in `sheets` of `d` under `key`, else the one `make(key)` builds,
// kept when there is one (a sheet that cannot be made is tried again later).
template <class Make>
std::shared_ptr<const platform::ImageSheet> cachedSheet(Data& d, const std::string& key, Make make) {
  if (const auto found = d.sheets.find(key); found != d.sheets.end()) return found->second;
  std::shared_ptr<const platform::ImageSheet> sheet = make(key);
  if (sheet) d.sheets[key] = sheet;
  return sheet;
}
