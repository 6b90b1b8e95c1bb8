#pragma once
// The hairdresser's rules over a working copy of the avatar record: which
// styles and colours a row offers, what a changed look costs, and the five
// fields the purchase sends.
#include <string>
#include <vector>

#include "platform/json.h"

namespace hairdresser_rules {

inline constexpr long long removalPrice = 20;
inline constexpr long long colourPrice = 10;

// The record field a tab key works on: "hair_female" is "hair".
std::string categoryOf(const std::string& tabKey);
// The tab keys of a gender: "hair" and "facialhair", or "hair_female" and "makeup".
std::vector<std::string> tabsOf(const std::string& gender);
// The style row: the no-style entry 0 (a male player's rows and every
// make-up row), then the shop's parts of the category that fit the gender, in list order.
std::vector<long long> styleRow(const std::string& category, const std::string& gender, const Json& shopData);
// Whether an item of the shop stands for the part.
bool sold(const Json& shopData, long long partId);
// The palette numbers (1 to 9) the style lists in its `colors`; all nine for no style.
std::vector<int> colourRow(long long styleId);
// The cost in D-Aroz of the copy's look against the record.
long long price(const Json& copy, const Json& record);
// The request's five fields, from the copy.
Json lookFields(const Json& copy);

}  // namespace hairdresser_rules
