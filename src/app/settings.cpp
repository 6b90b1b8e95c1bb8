/*
 * Builds the one Settings object the program shares, in layers: build constants first, then
 * overrides from the environment, and on request a port base that points the hosts at this
 * machine. settings() creates the object on first use and resetSettings refills it, which undoes
 * an earlier applyPortBase.
 */
#include "app/settings.h"

#include <cstdlib>
#include <sstream>

#include "build_settings.h"

namespace {

// Skips empty items, so "a,,b" gives a and b, and empty text gives an empty list. Spaces around
// items are kept.
std::vector<std::string> splitList(const std::string& text) {
  std::vector<std::string> items;
  std::stringstream stream(text);
  std::string item;
  while (std::getline(stream, item, ','))
    if (!item.empty()) items.push_back(item);
  return items;
}

}  // namespace

Settings Settings::fromBuild() {
  namespace b = build_settings;
  Settings s;
  s.gatewayHost = b::gatewayHost;
  s.gatewayPort = b::gatewayPort;
  s.assetPortLive = b::assetPortLive;
  s.assetPortDev = b::assetPortDev;
  s.downloadHostLive = b::downloadHostLive;
  s.downloadHostDev = b::downloadHostDev;
  s.downloadPort = b::downloadPort;
  s.httpFallbackLive = b::httpFallbackLive;
  s.httpFallbackDev = b::httpFallbackDev;
  s.downloadTransfers = b::downloadTransfers;
  s.caFile = b::caFile;
  s.probeHost = b::probeHost;
  s.probePort = b::probePort;
  s.probeTimeoutMs = b::probeTimeoutMs;
  s.connectTimeoutMs = b::connectTimeoutMs;
  s.assetReplyTimeoutMs = b::assetReplyTimeoutMs;
  s.receiveBufferCap = b::receiveBufferCap;
  s.linkKey = b::linkKey;
  s.linkIv = b::linkIv;
  s.saveKey = b::saveKey;
  s.saveIv = b::saveIv;
  s.jsonFileKey = b::jsonFileKey;
  s.communityLink = b::communityLink;
  s.termsUrl = b::termsUrl;
  s.privacyUrl = b::privacyUrl;
  s.storeUrlAndroid = b::storeUrlAndroid;
  s.storeUrlIos = b::storeUrlIos;
  s.storeUrlDesktop = b::storeUrlDesktop;
  s.supportMail = b::supportMail;
  s.xLinkName = b::xLinkName;
  s.studioName = b::studioName;
  s.developerUserIds = splitList(b::developerUserIds);
  s.pngQuantiser = b::pngQuantiser;
  return s;
}

void Settings::applyEnvironment() {
  // getenv returns null for an unset variable, and the build's value then stays. Each variable is
  // handled separately, so one can be overridden alone.
  if (const char* key = std::getenv("VEXMORA_LINK_KEY")) linkKey = key;
  if (const char* iv = std::getenv("VEXMORA_LINK_IV")) linkIv = iv;
}

// With base 7000 the gateway gets 7000, the asset ports 7002 and 7003, downloads 7004 and the
// probe 7005. The range is not checked here; parseOptions does that for --port-base.
void Settings::applyPortBase(int base) {
  gatewayHost = "127.0.0.1";
  gatewayPort = base;
  assetPortLive = base + 2;
  assetPortDev = base + 3;
  downloadHostLive = "localhost";
  downloadHostDev = "localhost";
  downloadPort = base + 4;
  probeHost = "127.0.0.1";
  probePort = base + 5;
}

Settings& settings() {
  static Settings instance = [] {
    Settings s = Settings::fromBuild();
    s.applyEnvironment();
    return s;
  }();
  return instance;
}

void resetSettings() {
  // Assigns into the existing object, so references obtained from settings() stay valid and see
  // the new values.
  settings() = Settings::fromBuild();
  settings().applyEnvironment();
}
