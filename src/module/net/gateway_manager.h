#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/system.h"

class socket_manager;

// The road through the gateway: the server list, registration replies, the
// status pushes of the servers, and the login on a game server.
namespace gateway_manager {

// Opens a new gateway link and installs its handlers; an earlier gateway link
// is closed quietly. With `refresh` the server-list reply only refreshes the
// list and its rows (the server list opens the link so).
void connect(bool refresh = false);

// Logs in to the server `lastServerId` of the record: opens the game link,
// sends "loginUser" on its greeting and acts on the login result.
void connectToServer();

// The newest gateway link, or nullptr once it has been dropped.
std::shared_ptr<socket_manager> socket();
// The gateway link the title screen and the server list send on: the newest
// while it is open, else a new one whose server list only refreshes.
std::shared_ptr<socket_manager> liveSocket();

// The language code guessed from the device locale; the locale identifier
// wins over the UI language, and the locale language counts only when
// neither matched. "EN-US" when nothing matches.
std::string presetLanguage(const platform::os::Facts& facts);

struct PopupTexts {
  std::string title;
  std::string message;
  std::string button;
};
// The popup of a device that is logged in elsewhere, in that language
// ("EN-US" for an unknown one), naming the other device's platform in capitals.
PopupTexts alreadyLoggedIn(std::string_view language, std::string_view platform);

// Drops the links, screens and listener the module holds (tests).
void reset();

}  // namespace gateway_manager
