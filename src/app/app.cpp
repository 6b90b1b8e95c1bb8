#include "app/app.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/open_screen.h"
#include "app/settings.h"
#include "boot/boot.h"
#include "data/data.h"
#include "menu/change_skin_color/change_skin_color.h"
#include "menu/contacts/contacts.h"
#include "menu/craft/craft.h"
#include "menu/customization_new/customization.h"
#include "menu/first_customization/first_customization.h"
#include "menu/first_customization/panel_name.h"
#include "menu/hairdresser/hairdresser.h"
#include "menu/id/id.h"
#include "menu/inventory/inventory.h"
#include "menu/inventory/panel_funds.h"
#include "menu/league/league.h"
#include "menu/map/map.h"
#include "menu/mon_detail/evo_screen_slots.h"
#include "menu/mon_detail/skill_unlearn_popup.h"
#include "menu/quests/quests.h"
#include "menu/register/register_slots.h"
#include "menu/report_popup/report_popup.h"
#include "menu/settings/settings.h"
#include "menu/storage/storage.h"
#include "menu/surf_rank/surf_rank.h"
#include "menu/trade/trade.h"
#include "menu/trade/trade_info_popup.h"
#include "menu/vezuzera/vezuzera.h"
#include "module/buyItemMenu.h"
#include "module/follower_swap_box.h"
#include "module/gui/toolkit_slots.h"
#include "module/hooks.h"
#include "module/item_popups.h"
#include "module/net/client.h"
#include "module/net/gateway_manager.h"
#include "module/net/server_restart.h"
#include "module/popups/house_popup.h"
#include "module/rescueServiceCost.h"
#include "module/sound/music.h"
#include "module/textbox/textbox_slots.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/idle_work.h"
#include "platform/memory.h"
#include "platform/null/null_renderer.h"
#include "platform/runtime.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/services.h"
#include "scene/battle/battle.h"
#include "scene/evolution/evolution.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/interactionBubbles.h"
#include "scene/world/actor/loadActor.h"
#include "scene/world/actor_factories.h"
#include "scene/world/ban_timer.h"
#include "scene/world/developer_keys.h"
#include "scene/world/follower.h"
#include "scene/world/hud/hud.h"
#include "scene/world/idle_check.h"
#include "scene/world/script/actorAction.h"
#include "scene/world/script/grant_steps.h"
#include "scene/world/script/special_steps.h"
#include "scene/world/startup_entry.h"
#include "scene/world/startup_roads.h"
#include "scene/world/startup_world.h"
#include "scene/world/surf_clock.h"
#include "scene/world/surf_game.h"
#include "scene/world/world_slots.h"

namespace {

void applyOptionsToSettings(const Options& options) {
  Settings& s = settings();
  if (options.portBase) s.applyPortBase(*options.portBase);
  if (!options.gatewayHost.empty()) {
    s.gatewayHost = options.gatewayHost;
    s.gatewayPort = options.gatewayPort;
  }
  if (!options.caFile.empty()) s.caFile = options.caFile;
  if (options.steadyLinkSeconds) s.steadyLinkMs = *options.steadyLinkSeconds * 1000;
}

void applyOptionsToFolders(const Options& options) {
  using platform::Folder;
  if (!options.documents.empty()) platform::files::setFolder(Folder::documents, options.documents);
  if (!options.resources.empty()) platform::files::setFolder(Folder::resource, options.resources);
}

// ---- backend choice: the SDL window; SDL headless with --headless; the null backends without SDL ----
class Backends {
 public:
  Backends(const Options& options, platform::Runtime& runtime)
      : sdl(platform::sdl::Backend::start(runtime,
                                          {.headless = options.headless, .renderer = options.renderer})),
        serviceUpdates(platform::updateServicesEachFrame(runtime)) {
    if (!sdl) {
      platform::console::print("Video: SDL cannot start; running on the null backends");
      runtime.setRenderer(std::make_unique<platform::NullRenderer>());
      platform::resetServices();
    }
    if (options.screenshotFrame >= 0)
      saveFrameAndQuit(runtime, options.screenshotFrame, options.screenshotPath);
  }
  // The window whose monitors size the content; none headless (the configuration's default then).
  const platform::Window* monitorWindow() const {
    return sdl && !sdl->isHeadless() ? &platform::window() : nullptr;
  }
  void applyContent(const boot::config::ContentSettings& content) {
    if (sdl) sdl->setContentSize(content.width, content.height);
    boot::config::applyWindowSize(content, platform::window());
  }
  void beforeFrame() {
    if (sdl) sdl->pumpEvents();
  }

 private:
  // At the start of the frame after `frame`, whose picture the renderer still holds.
  void saveFrameAndQuit(platform::Runtime& runtime, long long frame, std::string path) {
    screenshot =
        runtime.addFrameListener([&runtime, frame, path = std::move(path)](const platform::FrameEvent& now) {
          if (now.frame != frame + 1) return;
          platform::screenCapture().saveFrame(path);
          runtime.requestQuit();
        });
  }

  std::unique_ptr<platform::sdl::Backend> sdl;
  platform::Subscription serviceUpdates;
  platform::Subscription screenshot;
};

// With --report-heap: the heap in use a second after each new game link, so
// what a reconnect leaves behind can be measured from outside.
platform::Subscription reportHeap(platform::Runtime& runtime) {
  struct Watch {
    std::weak_ptr<socket_manager> link;
    int links = 0;
    long long reportAt = -1;
  };
  return runtime.addFrameListener([watch = Watch{}](const platform::FrameEvent& now) mutable {
    const std::shared_ptr<socket_manager>& link = client::socket();
    if (link && watch.link.lock() != link) {
      watch.link = link;
      ++watch.links;
      watch.reportAt = now.frame + 60;
    }
    if (now.frame != watch.reportAt || watch.links < 2) return;
    platform::console::print("Heap in use after " + std::to_string(watch.links - 1) +
                             " reconnects: " + std::to_string(platform::heapInUse()) + " bytes");
  });
}

// Steps the runtime at 60 frames a second until it quits or `frames` (when >= 0) are done.
void runFrameLoop(platform::Runtime& runtime, long long frames, Backends& backends) {
  using namespace std::chrono;
  const auto frameLength =
      duration_cast<steady_clock::duration>(duration<double, std::milli>(platform::Clock::frameMs));
  auto next = steady_clock::now();
  for (long long done = 0; (frames < 0 || done < frames) && !runtime.quitRequested(); ++done) {
    backends.beforeFrame();
    runtime.step();
    next += frameLength;
    const auto now = steady_clock::now();
    if (next < now) next = now;  // behind: do not race to catch up
    platform::idleUntil(next);
  }
}

}  // namespace

void closeScreens() {
  hooks::removeStatusBox();
  textbox_slots::close();
  battle::close();
  world_slots::close();
  std::vector<std::shared_ptr<Menu>>& menus = data().menus;
  while (!menus.empty()) {
    const std::shared_ptr<Menu> last = std::move(menus.back());
    menus.pop_back();
    if (last) last->remove();
  }
}

void installSessionSlots() {
  toolkit_slots::install();
  hooks::slots().world.roadChoice = startup::roadChoice;
  textbox_slots::install();
  world_slots::install();
  actor_module::load();
  follower::load();
  surf_game::load();
  surf_clock::load();
  follower_swap_box_module::install();
  house_popup_module::install();
  loadActor::install();
  interactionBubbles::install();
  hud::install();
  actor_factories::install();
  ban_timer::install();
  actorAction::install();
  special_steps::install();
  grant_steps::install();
  server_restart::install();
  startup::installRoads();
  startup::installEnter();
  register_slots::install();
  developer_keys::install();
  battle::install();
  evo_screen_slots::install();
  item_popups::install();
  panel_funds::install();
  inventory::install();    // the shops of script steps and the egg countdowns
  craft::install();        // the crafting bench of script steps
  buyItemMenu::install();  // the offers of script steps
  id::install();
  contacts::install();   // the tablet's CHAT app
  surf_rank::install();  // the ranking of script steps
  map::install();
  quests::install();        // the tablet's JOBS app
  league::install();        // the tablet's RANK app
  report_popup::install();  // the ID card's report button
  // ---- the new player's avatar screen and the name panel ----
  first_customization::install();
  panel_name::install();
  change_skin_color::install();
  wardrobe::customization::install();  // the clothing shop of script steps
  hairdresser::install();
  storage_module::install();
  skill_unlearn_module::install();
  evolution_module::install();
  // ---- the tablet, its dialogs and the rescue cost toast ----
  vezuzera::install();
  trade_info_popup::install();
  trade::install();
  rescueServiceCost::install();
  settings::install();  // the tablet's settings window
}

// ---- the boot; the status box and the gateway link come in through its hooks ----
boot::main::Hooks bootHooks() {
  return {
      .showStatusBox = [](const std::string& text) { hooks::showStatusBox({.text = text}); },
      .connectGateway = [] { gateway_manager::connect(); },
  };
}

int runClient(const Options& options) {
  applyOptionsToSettings(options);
  applyOptionsToFolders(options);
  platform::Runtime& runtime = platform::resetRuntime(platform::Clock::Mode::Wall);
  Backends backends(options, runtime);
  idle_check::install();  // before any other key listener, so it sees every key
  installSessionSlots();
  const auto content = boot::start(boot::config::systemMachine(backends.monitorWindow()), bootHooks());
  if (!content) return 1;
  backends.applyContent(*content);
  idle_check::coverContent();
  // After the boot, which names the platform the audio format depends on; gone before the backends.
  const music::Loaded sound = music::load(platform::audio());
  const platform::Subscription heapReport =
      options.reportHeap ? reportHeap(runtime) : platform::Subscription{};
  const platform::Subscription screenOpener =
      options.openScreen.empty() ? platform::Subscription{} : open_screen::onceInWorld(options.openScreen);
  runFrameLoop(runtime, options.frames, backends);
  closeScreens();
  return 0;
}
