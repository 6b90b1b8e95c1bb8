// Headless frames on the SDL backend at 1920 x 1080: a scene of the world's shape, ten actors in grass
// under their cut masks, the title under its terms popup and the status box over its backdrop, each on
// the software and the accelerated renderer.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/data.h"
#include "machine_load.h"
#include "menu/register/register_screen.h"
#include "module/gui/toolkit_slots.h"
#include "module/hooks.h"
#include "module/net/gateway_manager.h"
#include "module/pixelFont/call_fonts.h"
#include "module/popups/infobox.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/temp_folder.h"
#include "support/png.h"

namespace {

using platform::RendererChoice;

constexpr int outputWidth = 1920;
constexpr int outputHeight = 1080;
constexpr double scaleN = 5;
constexpr int warmUpFrames = 60;

// What a scene keeps alive while it is drawn, and what it changes before each frame.
struct Scene {
  std::shared_ptr<void> keep;
  std::function<void()> everyFrame = [] {};
};
using SceneBuilder = Scene (*)(const std::filesystem::path& folder);

std::string writePng(const std::filesystem::path& file, int width, int height,
                     const std::function<support::Color(int, int)>& paint) {
  std::ofstream(file, std::ios::binary) << support::pngBytes(width, height, paint);
  return file.string();
}

// A pseudo-random sequence, the same every run.
struct Sequence {
  unsigned state = 12345;
  int below(int n) {
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 16) % static_cast<unsigned>(n));
  }
};

// Three maps of 24 x 14 tiles of 16 px in two layers (the upper one with
// holes), 200 walking actors of 16 x 24 and a HUD of two translucent panels,
// twelve icons and four labels, all under one group scaled by scaleN.
Scene world(const std::filesystem::path& folder) {
  const std::string tiles = writePng(folder / "tiles.png", 128, 128, [](int x, int y) {
    const int tile = y / 16 * 8 + x / 16;
    return support::Color{static_cast<std::uint8_t>(40 + tile * 3),
                          static_cast<std::uint8_t>(90 + (x % 16) * 4),
                          static_cast<std::uint8_t>(60 + (y % 16) * 5), 255};
  });
  const std::string actors = writePng(folder / "actors.png", 64, 96, [](int x, int y) {
    const bool body = x % 16 > 3 && x % 16 < 12 && y % 24 > 2;
    return support::Color{200, static_cast<std::uint8_t>(y * 2), 80,
                          static_cast<std::uint8_t>(body ? 255 : 0)};
  });
  const std::string icon = writePng(folder / "icon.png", 16, 16, [](int x, int y) {
    return support::Color{255, 220, 0,
                          static_cast<std::uint8_t>((x - 8) * (x - 8) + (y - 8) * (y - 8) < 49 ? 255 : 0)};
  });
  const auto tileSheet = platform::ImageSheet::grid(tiles, 16, 16, 64, 128);
  const auto actorSheet = platform::ImageSheet::grid(actors, 16, 24, 16, 64);
  platform::Group* root = platform::newGroup(nullptr);
  root->xScale = root->yScale = scaleN;
  platform::Group* maps = platform::newGroup(root);
  maps->x = -384;  // the middle map on the screen, its neighbours beside it
  Sequence random;
  for (int map = 0; map < 3; ++map) {
    for (int layer = 0; layer < 2; ++layer) {
      for (int y = 0; y < 14; ++y) {
        for (int x = 0; x < 24; ++x) {
          if (layer == 1 && random.below(3) != 0) continue;
          auto* tile = platform::newImageRect(maps, tileSheet, 1 + random.below(64), 16, 16);
          tile->anchorX = tile->anchorY = 0;
          tile->x = map * 384 + x * 16;
          tile->y = y * 16;
        }
      }
    }
  }
  struct Walker {
    platform::SheetFrame* frame;
    double speed;
  };
  auto walkers = std::make_shared<std::vector<Walker>>();
  for (int n = 0; n < 200; ++n) {
    auto* actor = platform::newImageRect(maps, actorSheet, 1 + random.below(16), 16, 24);
    actor->x = random.below(3 * 384);
    actor->y = random.below(224);
    const double speed = (random.below(2) == 0 ? 1 : -1) / scaleN;  // one output pixel a frame
    actor->xScale = speed < 0 ? -1 : 1;
    walkers->push_back({actor, speed});
  }
  platform::Group* hud = platform::newGroup(root);
  for (const double left : {4.0, 300.0}) {
    platform::newRoundedRect(hud, left + 40, 24, 80, 40, 6)->setFillColor(0.1, 0.1, 0.2, 0.6);
  }
  for (int n = 0; n < 12; ++n) {
    auto* image = platform::newImageRect(hud, icon, 16, 16);
    image->x = 20 + n * 20;
    image->y = 200;
  }
  for (int n = 0; n < 4; ++n) {
    platform::newText(hud,
                      {.text = "Label " + std::to_string(n), .x = 40.0 + n * 90, .y = 180, .fontSize = 8});
  }
  auto frame = std::make_shared<long long>(0);
  return {walkers, [walkers, frame] {
            ++*frame;
            for (Walker& w : *walkers) {
              w.frame->x += w.speed;
              if (*frame % 8 == 0) w.frame->frame = 1 + (w.frame->frame % 16);
            }
          }};
}

// Ten avatars standing in tall grass over a map of 24 x 14 tiles: each a body
// and a clothes layer of 48 x 48 under the cut mask, between the two grass
// sprites, as the world shows an actor in grass; unmasked for the comparison.
Scene grassScene(const std::filesystem::path& folder, bool masked) {
  const std::string tiles = writePng(folder / "ground.png", 16, 16, [](int x, int y) {
    return support::Color{60, static_cast<std::uint8_t>(120 + (x + y) % 8 * 4), 50, 255};
  });
  const std::string layer = writePng(folder / "layer.png", 192, 624, [](int x, int y) {
    const bool inside = x % 48 > 14 && x % 48 < 34 && y % 48 > 8;
    return support::Color{200, static_cast<std::uint8_t>(y % 48 * 4), 90,
                          static_cast<std::uint8_t>(inside ? 255 : 0)};
  });
  const auto ground = platform::ImageSheet::grid(tiles, 16, 16, 1, 16);
  const auto layerSheet = platform::ImageSheet::grid(layer, 48, 48, 52, 192);
  const auto grassBack =
      platform::ImageSheet::grid("assets/images/actor/grass_sheet_back.png", 48, 48, 12, 144);
  const auto grassFront =
      platform::ImageSheet::grid("assets/images/actor/grass_sheet_front.png", 48, 48, 12, 144);
  platform::Group* root = platform::newGroup(nullptr);
  root->xScale = root->yScale = scaleN;
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 24; ++x) {
      auto* tile = platform::newImageRect(root, ground, 1, 16, 16);
      tile->anchorX = tile->anchorY = 0;
      tile->x = x * 16;
      tile->y = y * 16;
    }
  for (int n = 0; n < 10; ++n) {
    platform::Group* actor = platform::newGroup(root);
    actor->x = 40 + n % 5 * 64;
    actor->y = 60 + n / 5 * 80;
    platform::newSprite(actor, grassBack, {});
    for (int part = 0; part < 2; ++part) {
      platform::Sprite* sprite = platform::newSprite(actor, layerSheet, {});
      if (masked) sprite->mask = platform::Mask{.path = "assets/images/world/cut_mask.png"};
    }
    platform::newSprite(actor, grassFront, {});
  }
  return {};
}
Scene grass(const std::filesystem::path& folder) {
  return grassScene(folder, true);
}
Scene grassUnmasked(const std::filesystem::path& folder) {
  return grassScene(folder, false);
}

// The title screen under its terms popup.
Scene title(const std::filesystem::path&) {
  const Json server = {{"serverName", "Vexa"}, {"serverFlag", "flag_LIV"},
                       {"serverSize", 500},    {"userCount", 12},
                       {"status", "online"},   {"serverId", "LIV01"},
                       {"sortIndex", 1},       {"currentTime", {{"hours", "08"}, {"minutes", "30"}}}};
  data().serverData = {{"LIV01", server}};
  data().lastServerId = "LIV01";
  return {register_screen::init()};
}

// The status box over its half-dark backdrop, on a light screen.
Scene statusBox(const std::filesystem::path&) {
  call_fonts::load();
  platform::Rect* light = platform::newRect(nullptr, 0, 0, outputWidth, outputHeight);
  light->anchorX = light->anchorY = 0;
  return {infobox::create({.text = "CONNECTING"})};
}

// The shared record and the folders of a run at 1920 x 1080 with scaleN.
void prepareData(const std::filesystem::path& documents) {
  resetData();
  Data& d = data();
  d.contentWidth = outputWidth;
  d.contentHeight = outputHeight;
  d.scaleN = scaleN;
  d.resetDisplayInfo();
  platform::files::setFolder(platform::Folder::documents, documents);
  toolkit_slots::install();
}

void closeEverything(platform::Runtime& rt) {
  while (!data().menus.empty()) data().menus.back()->remove();
  hooks::removeStatusBox();
  gateway_manager::reset();
  hooks::resetSlots();
  rt.stage().removeChildren();
}

void BM_HeadlessFrame(benchmark::State& state, RendererChoice choice, SceneBuilder build) {
  platform::console::Capture quiet;
  TempFolder folder;
  platform::Runtime& rt = platform::resetRuntime(platform::Clock::Mode::Manual);
  auto backend = platform::sdl::Backend::start(
      rt, {.width = outputWidth, .height = outputHeight, .headless = true, .renderer = choice});
  const bool accelerated = backend && static_cast<platform::sdl::SdlRenderer&>(rt.renderer()).isAccelerated();
  if (!backend || accelerated != (choice == RendererChoice::OpenGL)) {
    state.SkipWithError("this renderer cannot be made here");
    return;
  }
  backend->setContentSize(outputWidth, outputHeight);
  prepareData(folder.path());
  {
    const Scene scene = build(folder.path());
    for (int i = 0; i < warmUpFrames; ++i) rt.step();
    double seconds = 0;
    for (auto _ : state) {
      const auto start = std::chrono::steady_clock::now();
      scene.everyFrame();
      rt.step();
      seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double ms = 1000 * seconds / static_cast<double>(state.iterations());
    state.counters["ms_per_frame"] = ms;
    state.counters["of_16.7ms"] = ms / (1000.0 / 60);
    state.counters["of_4.17ms"] = ms / (1000.0 / 240);
    reportLoadAverage(state);
    closeEverything(rt);
  }
  backend.reset();
  resetData();
  platform::files::resetFolders();
  platform::resetRuntime();
}

// Wall time sets the iterations: an accelerated renderer draws on threads of its own.
[[maybe_unused]] const bool registered = [] {
  using enum RendererChoice;
  const struct {
    const char* name;
    RendererChoice choice;
    SceneBuilder build;
  } cases[] = {
      {"world_software", Software, &world},
      {"world_accelerated", OpenGL, &world},
      {"grass_software", Software, &grass},
      {"grass_accelerated", OpenGL, &grass},
      {"grass_unmasked_software", Software, &grassUnmasked},
      {"title_terms_software", Software, &title},
      {"title_terms_accelerated", OpenGL, &title},
      {"status_box_software", Software, &statusBox},
      {"status_box_accelerated", OpenGL, &statusBox},
  };
  for (const auto& c : cases) {
    benchmark::RegisterBenchmark((std::string("BM_HeadlessFrame/") + c.name).c_str(), BM_HeadlessFrame,
                                 c.choice, c.build)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  return true;
}();

}  // namespace
