/*
 * Fills the hook slots for the title screen and the server list with functions of this menu, so
 * that code calling through the slots needs no include of these classes.
 */
#include "menu/register/register_slots.h"

#include "menu/register/pannel_server_list.h"
#include "menu/register/register_screen.h"
#include "menu/register/server_box.h"
#include "module/hooks.h"

namespace register_slots {

void install() {
  hooks::RegisterScreen& screen = hooks::slots().registerScreen;
  screen.setSocket = register_screen::setSocket;
  // The screen is handed out as its base Menu, so a caller sees only that interface.
  screen.init = []() -> std::shared_ptr<Menu> { return register_screen::init(); };
  screen.removeLoginTouchBlock = register_screen::removeLoginTouchBlock;
  screen.codeRefused = register_screen::onCodeRefused;
  hooks::ServerList& list = hooks::slots().serverList;
  // The options are carried over field by field, so a new option has to be added here as well.
  list.init = [](const hooks::ServerListOptions& options) -> std::shared_ptr<hooks::ServerListPanel> {
    return pannel_server_list::init(
        {.mode = options.mode, .hasBackground = options.hasBackground, .preventClose = options.preventClose});
  };
  list.onUserCountUpdate = server_box::onUserCountUpdate;
  list.onServerStatusUpdate = server_box::onServerStatusUpdate;
  list.onServerTimeUpdate = server_box::onServerTimeUpdate;
}

}  // namespace register_slots
