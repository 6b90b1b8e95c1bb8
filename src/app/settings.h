#pragma once
#include <string>
#include <vector>

// The run-time values of the build settings: defaults from the build, then
// the environment, then the command line. One instance for the process.
struct Settings {
  std::string gatewayHost;
  int gatewayPort = 0;
  int assetPortLive = 0;
  int assetPortDev = 0;
  std::string downloadHostLive;
  std::string downloadHostDev;
  int downloadPort = 0;  // 0: the scheme's own port
  bool httpFallbackLive = false;
  bool httpFallbackDev = true;
  int downloadTransfers = 1;  // files fetched at once
  std::string caFile;
  std::string probeHost;
  int probePort = 0;
  int probeTimeoutMs = 0;
  int connectTimeoutMs = 0;
  int assetReplyTimeoutMs = 0;
  int steadyLinkMs = 30000;  // a game link lost sooner failed straight back
  long long receiveBufferCap = 0;
  std::string linkKey;
  std::string linkIv;
  std::string saveKey;
  std::string saveIv;
  std::string jsonFileKey;
  std::string communityLink;
  std::string termsUrl;
  std::string privacyUrl;
  std::string storeUrlAndroid;
  std::string storeUrlIos;
  std::string storeUrlDesktop;
  std::string supportMail;
  std::string xLinkName;   // the settings window's X button asks for this link
  std::string studioName;  // the settings window's credit line
  std::vector<std::string> developerUserIds;
  std::string pngQuantiser;  // the program the developer image tools compress with

  static Settings fromBuild();
  // VEXMORA_LINK_KEY and VEXMORA_LINK_IV replace the frame cipher's pair.
  void applyEnvironment();
  // The layout of the local test servers: gateway at base, asset servers at
  // base+2 (live) and base+3 (development), file server base+4, probe base+5.
  void applyPortBase(int base);
};

Settings& settings();
// Back to the build's defaults plus the environment (tests call it between cases).
void resetSettings();
