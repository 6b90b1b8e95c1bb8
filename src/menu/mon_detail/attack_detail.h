#pragma once
// The attack preview of an attack row: the evo on a park battlefield facing
// a mock wild foe performs the attack on it again and again, 1000 ms apart,
// over the attack's name, type, damage, energy cost, hoard mark and paged
// description. The scene is the battle's own sprites, panels and
// choreographies, played on a duel of the preview's own, so nothing of a
// battle on screen or of the evo's record changes. A tap on the backdrop
// closes it; listed on the open menus, which it hides while open.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/screens.h"
#include "module/gui/class_box.h"
#include "module/gui/class_touch_blocker.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"
#include "platform/timer.h"
#include "scene/battle/attacks/attacks.h"
#include "scene/battle/attacks/attacks_animations.h"
#include "scene/battle/duel_view.h"
#include "scene/battle/stats/stats.h"
#include "scene/battle/vivo/vivo.h"

struct AttackDetailOptions {
  Json attackId{};
  Json monData = Json::object();  // the evo shown; the preview plays on a copy
  std::function<void(std::string_view direction)> monDetailFade{};
  double width = 260;
  double height = 180;
  double xPosition = 0;
  double yPosition = 0;
  double anchorX = 0;
  double anchorY = 0;
  std::function<void()> onRemove{};  // once, however it closes
};

// The options with a row's frame: min(displayWidth - 20, 260) by
// min(displayHeight - 8, 180), centred on the display.
AttackDetailOptions centredOnDisplay(AttackDetailOptions options);
// The mock duel: the evo (energy 0) at position 1 against a wild species 18
// at level 2 with 80 of 80 HP at position 2.
Json mockDuel(const Json& evo);
// Strikes per playback: 2 when the attack's `effect_data.multihit` is a number, else 1.
int previewHits(const Json& attack);

class attack_detail final : public Menu,
                            public AttackDetailOptions,
                            public std::enable_shared_from_this<attack_detail> {
 public:
  static constexpr double replayPause = 1000;
  static constexpr long long foeSpecies = 18;

  // Opens the preview and starts the replay; nothing (a console line) when
  // the catalogs lack the attack or the foe's species.
  static std::shared_ptr<attack_detail> create(AttackDetailOptions options);
  ~attack_detail() override;
  attack_detail(const attack_detail&) = delete;
  attack_detail& operator=(const attack_detail&) = delete;

  void setPosition(double x, double y, double anchorX = 0, double anchorY = 0);
  // Stops the playback, releases everything and shows the menus behind it
  // again; only the first call does anything.
  void remove() override;
  bool isOpen() const { return open; }
  // A playback runs (else the scene stands still between two).
  bool isPlaying() const { return playing; }

  DuelView duelView;
  Json requestData;  // {hits, dmg, animation} of every playback
  std::string daytime;
  std::unique_ptr<class_touch_blocker> backdrop;
  platform::Handle<platform::Group> group;
  std::unique_ptr<class_box> back;
  platform::Handle<platform::Group> cameraGroup;
  platform::Handle<platform::Group> foeGroup;
  platform::Handle<platform::Group> ownGroup;
  platform::Handle<platform::Group> atkSpriteGroupBack;
  platform::Handle<platform::Group> atkSpriteGroupFront;
  platform::Handle<platform::Group> environmentGroup;
  std::unique_ptr<vivo> playerVivo;
  std::unique_ptr<vivo> enemyVivo;
  std::unique_ptr<stats> playerStats;
  std::unique_ptr<stats> enemyStats;
  std::unique_ptr<class_box> titleBar;
  std::unique_ptr<class_box> descriptionBox;
  std::unique_ptr<pixel_font_box::TextBox> nameText;
  std::unique_ptr<pixel_font_box::TextBox> dmgText;
  std::unique_ptr<pixel_font_box::TextBox> enText;
  std::unique_ptr<pixel_font_box::TextBox> hoardText;
  std::unique_ptr<pixel_font_box::TextBox> descriptionText;
  platform::ScopedTimer replay;

 private:
  explicit attack_detail(AttackDetailOptions options) : AttackDetailOptions(std::move(options)) {}
  void build(const Json& attack);
  void hideMenus(bool hidden);
  void makeScene();
  void makeEvos();
  void makePanels();
  void wire();
  void unwire();
  void makeTitle(const Json& attack);
  void makeDescription(const Json& attack);
  std::unique_ptr<pixel_font_box::TextBox> barNumber(const std::string& value, double x);
  platform::Image* barIcon(const std::string& file, double x);
  void play();
  void played();
  void closeByBackdrop();

  bool open = false;
  bool playing = false;
  double contentWidth = 0;
  double contentHeight = 0;
  // What the battle parts held before the preview took them over.
  attacks::Fields heldAttacks;
  attacks_animations::Fields heldSprites;
  platform::Handle<platform::Group> heldEnvironment;
};
