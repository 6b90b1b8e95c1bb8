/*
 * Converts the device settings to and from a JSON object whose keys match the field names. The put
 * overloads write only fields that hold a value, and the read helpers turn absent or mistyped keys
 * into empty fields, so an absent field stays absent over a round trip.
 */
#include "data/device.h"

#include <cmath>

namespace {

void put(Json& record, const char* key, const std::optional<std::string>& value) {
  if (value) record[key] = *value;
}

// Whole sizes are written as whole numbers, as a person would.
void put(Json& record, const char* key, const std::optional<double>& value) {
  if (!value) return;
  // 1920.0 is written as 1920, while 1080.5 keeps its fraction. The 1e15 bound keeps the cast
  // within long long; infinity fails that bound and NaN fails the equality, so neither is cast.
  if (*value == std::floor(*value) && std::fabs(*value) < 1e15)
    record[key] = static_cast<long long>(*value);
  else
    record[key] = *value;
}

std::optional<std::string> readText(const Json& record, const char* key) {
  const Json* value = json::find(record, key);
  if (value == nullptr || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

std::optional<double> readNumber(const Json& record, const char* key) {
  const Json* value = json::find(record, key);
  // Integers pass as well as fractions, so the whole numbers that put writes come back as doubles.
  if (value == nullptr || !value->is_number()) return std::nullopt;
  return value->get<double>();
}

}  // namespace

Json DeviceSettings::toJson() const {
  Json record = Json::object();
  put(record, "keyboardType", keyboardType);
  put(record, "monitorName", monitorName);
  put(record, "monitorWidth", monitorWidth);
  put(record, "monitorHeight", monitorHeight);
  put(record, "adjustedMonitorWidth", adjustedMonitorWidth);
  put(record, "adjustedMonitorHeight", adjustedMonitorHeight);
  put(record, "aspectRatio", aspectRatio);
  return record;
}

DeviceSettings DeviceSettings::fromJson(const Json& record) {
  return {
      .keyboardType = readText(record, "keyboardType"),
      .monitorName = readText(record, "monitorName"),
      .monitorWidth = readNumber(record, "monitorWidth"),
      .monitorHeight = readNumber(record, "monitorHeight"),
      .adjustedMonitorWidth = readNumber(record, "adjustedMonitorWidth"),
      .adjustedMonitorHeight = readNumber(record, "adjustedMonitorHeight"),
      .aspectRatio = readText(record, "aspectRatio"),
  };
}
