/*
 * Plays the evolution cut-scene as a chain of callbacks: the end of a fade, a timer or a ground
 * wave starts the next step. The chain runs from build through openStage, three chargeStage calls,
 * burst and finalStep to closeLine, and the closed dialog ends it in remove. A completed hold
 * jumps straight to finalStep, which first drops the pending steps. Timers and transitions sit in
 * named slots so they can be replaced one by one or cancelled together. Their callbacks use the
 * scene's raw pointer, so they must be cancelled before it goes away.
 */
#include "scene/evolution/evolution.h"

#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "data/data.h"
#include "data/evo_records.h"
#include "module/language_table.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/shapeMaker.h"
#include "module/sound/music.h"
#include "module/textbox/textboxManager.h"
#include "platform/console.h"
#include "platform/input.h"
#include "platform/runtime.h"

namespace {

using platform::SpriteSequence;

const std::string folder = "scene/evolution/images/";

constexpr double groundWidth = 464;
constexpr double groundHeight = 80;
constexpr double backdropHeight = 150;
constexpr double backdropOverlap = 6;
constexpr double monsterSide = 128;
constexpr double monsterLift = 20;
constexpr double energyLift = 35;
constexpr double auraBackLift = 96;
constexpr double auraFrontLift = 85;
constexpr double auraRise = 32;
constexpr double skipSide = 16;
constexpr double skipTextWidth = 80;
// The text ends left of the skip indicator: 4 for the edge, 16 for the indicator and 2 for the gap
// make 22.
constexpr double skipTextRight = 22;
constexpr double edge = 4;
// The stage speeds setSpeed may be given, since a sequence exists for these alone. The scene opens
// at 1, each charge stage adds 2 to reach 3, 5 and 7, and the new form stands at 0.5.
constexpr std::array<double, 5> speeds{0.5, 1, 3, 5, 7};

struct Texts {
  std::string_view language, holdToSkip, congratulation;
};

constexpr std::array<Texts, 12> texts{{
    {"EN-US", "HOLD TO SKIP:", "CONGRATULATIONS! Your EVO#1 evolved into EVO#2!"},
    {"DE", "HALTEN ZUM ÜBERSPRINGEN:", "GLÜCKWUNSCH! Dein EVO#1 hat sich zu EVO#2 entwickelt!"},
    {"ES", "MANTÉN PARA SALTAR:", "¡ENHORABUENA! ¡Tu EVO#1 ha evolucionado a EVO#2!"},
    {"FR", "MAINTENIR POUR PASSER :", "FÉLICITATIONS ! Ton EVO#1 a évolué en EVO#2 !"},
    {"IT", "TIENI PREMUTO PER SALTARE:", "CONGRATULAZIONI! Il tuo EVO#1 si è evoluto in EVO#2!"},
    {"NL", "INHOUDEN OM TE SLAAN:", "GEFELICITEERD! Je EVO#1 is geëvolueerd tot EVO#2!"},
    {"PT-PT", "MANTÉM PARA SALTAR:", "PARABÉNS! O teu EVO#1 evoluiu para EVO#2!"},
    {"PT-BR", "SEGURE PARA PULAR:", "PARABÉNS! Seu EVO#1 evoluiu para EVO#2!"},
    {"RU", "УДЕРЖИ, ЧТОБЫ ПРОПУСТИТЬ:", "ПОЗДРАВЛЯЕМ! Твой EVO#1 эволюционировал в EVO#2!"},
    {"SV", "HÅLL FÖR ATT HOPPA ÖVER:", "GRATTIS! Din EVO#1 har utvecklats till EVO#2!"},
    {"PL", "PRZYTRZYMAJ, ABY POMINĄĆ:", "GRATULACJE! Twój EVO#1 ewoluował w EVO#2!"},
    {"TR", "ATLAMAK İÇİN BASILI TUT:", "TEBRİKLER! EVO#1 evrimleşerek EVO#2 oldu!"},
}};

std::shared_ptr<const platform::ImageSheet> sheet(const std::string& name, double frameWidth,
                                                  double frameHeight, int count, double sheetWidth) {
  return platform::ImageSheet::grid(folder + name, frameWidth, frameHeight, count, sheetWidth);
}

// Doubling makes the half speed a whole number, so names stay distinct: 0.5 gives "x1", 1 gives
// "x2" and 7 gives "x14".
std::string speedName(double speed) {
  return "x" + std::to_string(static_cast<int>(std::lround(speed * 2)));
}

// A loop of every frame at each stage speed, one pass taking `time` at speed 1.
std::vector<SpriteSequence> speedLoops(int frames, double time) {
  std::vector<SpriteSequence> loops;
  // Dividing shortens the pass as speed rises: 3000 ms becomes 6000 at speed 0.5 and 1000 at speed
  // 3.
  for (const double speed : speeds)
    loops.push_back({.name = speedName(speed), .count = frames, .time = time / speed});
  return loops;
}

// `count` loops of `length` frames each, loop k from frame (k - 1) * length + 1.
std::vector<SpriteSequence> frameLoops(int count, int length, double time) {
  std::vector<SpriteSequence> loops;
  // For the energy sheet, 6 loops of 3 frames give loop1 frames 1 to 3, loop4 frames 10 to 12 and
  // loop6 frames 16 to 18, which uses up its 18 frames.
  for (int k = 1; k <= count; ++k)
    loops.push_back(
        {.name = "loop" + std::to_string(k), .start = (k - 1) * length + 1, .count = length, .time = time});
  return loops;
}

platform::Sprite* spriteAt(platform::Group* parent, std::shared_ptr<const platform::ImageSheet> frames,
                           std::vector<SpriteSequence> sequences, double x, double y, double anchorY) {
  platform::Sprite* made = platform::newSprite(parent, std::move(frames), std::move(sequences));
  made->x = x;
  made->y = y;
  made->anchorY = anchorY;
  return made;
}

// Returns a copy, and an empty Json for a missing key, so callers can pass the result straight to
// a conversion.
Json valueOf(const Json& record, std::string_view key) {
  const Json* value = json::find(record, key);
  return value != nullptr ? *value : Json();
}

// Takes the pointer by reference so that the member itself is cleared and cannot point at a
// removed object. A null pointer is accepted, as on the first callMonster.
template <class Object>
void take(Object*& object) {
  if (object != nullptr) object->removeSelf();
  object = nullptr;
}

const Json* speciesEntry(const Json& evoId) {
  return evo_records::species(evoId);
}

std::optional<long long> pictureOf(const Json& evoId) {
  const Json* entry = speciesEntry(evoId);
  return entry != nullptr ? json::asInteger(valueOf(*entry, "sprite_id")) : std::nullopt;
}

std::string nameOf(const Json& evoId) {
  const Json* entry = speciesEntry(evoId);
  return entry != nullptr ? json::getString(*entry, "evo_name") : "";
}

void replaceFirst(std::string& text, std::string_view code, const std::string& by) {
  if (const size_t at = text.find(code); at != std::string::npos) text.replace(at, code.size(), by);
}

void playFrom(platform::Sprite* sprite, const std::string& sequence) {
  if (sprite == nullptr) return;
  sprite->setSequence(sequence);
  sprite->play();
}

}  // namespace

// ---- the forms' images and the line ----

std::optional<long long> evolution::oldImage(const Json& monData, const Json& oldMonId) {
  // A variant that is missing or not an integer falls through to the species' picture.
  if (const auto variant = json::asInteger(valueOf(monData, "variant"))) return variant;
  return pictureOf(oldMonId);
}

std::optional<long long> evolution::newImage(const Json& monData, const Json& oldMonId,
                                             const Json& newMonId) {
  const std::optional<long long> base = pictureOf(newMonId);
  const Json* variant = json::find(monData, "variant");
  const Json* oldSpecies = speciesEntry(oldMonId);
  const Json* newSpecies = speciesEntry(newMonId);
  // Without a variant or either species record there is no place to carry over, so the plain
  // picture is used.
  if (variant == nullptr || variant->is_null() || oldSpecies == nullptr || newSpecies == nullptr) return base;
  const std::vector<Json> from = json::asList(valueOf(*oldSpecies, "variations"));
  const std::vector<Json> to = json::asList(valueOf(*newSpecies, "variations"));
  const auto wanted = json::asInteger(*variant);
  // The two lists are matched by position. With old variations 11, 12 and new ones 21, 22, variant
  // 12 is found at index 1 and gives 22. A shorter new list or an unreadable entry gives the
  // species' picture.
  for (size_t i = 0; i < from.size(); ++i) {
    // The test for an unreadable variant comes first because two empty optionals compare equal,
    // and an unreadable list entry would otherwise count as a match.
    if (!wanted || json::asInteger(from[i]) != wanted) continue;
    if (i >= to.size()) return base;
    const auto image = json::asInteger(to[i]);
    return image ? image : base;
  }
  return base;
}

std::string evolution::congratulation(std::string_view language, const Json& oldMonId, const Json& newMonId) {
  std::string line(language_table::pick(texts, language).congratulation);
  // An unknown species has an empty name, so its placeholder disappears from the line instead of
  // being shown.
  replaceFirst(line, "EVO#1", nameOf(oldMonId));
  replaceFirst(line, "EVO#2", nameOf(newMonId));
  return line;
}

// ---- opening ----

std::shared_ptr<evolution> evolution::init(hooks::EvolutionOptions options) {
  std::shared_ptr<evolution> made(new evolution(std::move(options)));
  // Building waits until the shared pointer exists, because build calls shared_from_this, which
  // throws inside the constructor.
  made->build();
  return made;
}

evolution::~evolution() {
  remove();
}

void evolution::build() {
  open = true;
  Data& d = data();
  // This entry owns the scene while it plays. The panel's hook drops the pointer init returns, so
  // without the entry the scene would be destroyed at once.
  d.menus.push_back(shared_from_this());
  touchBlocker = class_touch_blocker::create({.background = "empty"});
  platform::Group* own = platform::newGroup(nullptr);
  group = own;
  own->xScale = own->yScale = d.scaleN;
  stage = platform::newGroup(own);
  evoGroup = platform::newGroup(own);
  makeSkipHint();
  makeTouchArea();
  // Made last so that it lies over the stage, the evo and the skip hint when it fades in.
  whiteFront = platform::newRect(own, 0, 0, d.displayWidth, d.displayHeight);
  whiteFront->anchorX = whiteFront->anchorY = 0;
  whiteFront->setFillColor(1, 1, 1);
  whiteFront->alpha = 0;
  onKeyEvent = platform::runtime().addKeyListener([this](const platform::KeyEvent& event) {
    const std::string& key = event.keyName;
    if (key != "space" && key != "enter" && key != "escape" && key != "numPadEnter") return false;
    // Repeated Down events while a key is held are harmless, as startHold returns when the hint is
    // already showing.
    if (event.phase == platform::KeyPhase::Down) startHold();
    if (event.phase == platform::KeyPhase::Up) cancelHold();
    return false;
  });
  fade("whiteFront", whiteFront, 1, 300, [this] { openStage(); });
}

void evolution::makeSkipHint() {
  const Data& d = data();
  skipText = pixel_font_box::newTextBox(
      "font_5normal_box", std::string(language_table::pick(texts, d.playerLanguage()).holdToSkip),
      {.width = skipTextWidth, .textAlign = pixel_font_box::Align::Right, .layer = group.get()});
  skipText->setPosition(d.displayWidth - skipTextRight, edge, 1, 0);
  skipText->drawText();
  skipText->hide();
  // One pass takes exactly holdTime, so the 18 frames, about 83 ms each, run out as the hold
  // completes.
  skipIndicator = platform::newSprite(group.get(), sheet("skip_sheet.png", skipSide, skipSide, 18, 48),
                                      {{.name = "skip", .count = 18, .time = holdTime, .loopCount = 1}});
  skipIndicator->anchorX = 1;
  skipIndicator->anchorY = 0;
  skipIndicator->x = d.displayWidth - edge;
  skipIndicator->y = edge;
  skipIndicator->isVisible = false;
}

void evolution::makeTouchArea() {
  const Data& d = data();
  touchArea = platform::newRect(group.get(), 0, 0, d.displayWidth, d.displayHeight);
  touchArea->anchorX = touchArea->anchorY = 0;
  touchArea->isVisible = false;
  // Keeps the invisible rectangle receiving touches.
  touchArea->isHitTestable = true;
  touchArea->addTouchListener([this](const platform::TouchEvent& event) {
    if (event.phase == platform::TouchPhase::Began) {
      // Focus ties this touch to the area, so its release still arrives, and ends the hold, when
      // the finger has moved elsewhere.
      platform::setFocus(touchArea, event.id);
      startHold();
    } else if (event.phase != platform::TouchPhase::Moved) {
      platform::setFocus(nullptr, event.id);
      cancelHold();
    }
    return true;
  });
}

// ---- slots ----

void evolution::timerIn(const std::string& slot, double delay, std::function<void()> then, int iterations) {
  // Assigning to a slot drops the handle it held, so a name must not be reused while its earlier
  // timer is still needed. Timers and transitions have separate maps, so "1" may be in use in
  // both.
  activeTimers[slot] = platform::ScopedTimer(platform::timer::performWithDelay(
      delay, [then = std::move(then)](const platform::TimerEvent&) { then(); }, {.iterations = iterations}));
}

void evolution::fade(const std::string& slot, platform::DisplayObject* object, double alpha, double time,
                     std::function<void()> then) {
  // Without the object (a silhouette that could not be made) the sequence goes on at once.
  if (object == nullptr) {
    if (then) then();
    return;
  }
  activeTransitions[slot] = platform::ScopedTransition(
      platform::transition::to(object, {.time = time, .alpha = alpha, .onComplete = std::move(then)}));
}

void evolution::cancelSlots() {
  activeTimers.clear();
  activeTransitions.clear();
}

void evolution::setSpeed(double speed) {
  stageSpeed = speed;
  for (platform::Sprite* sprite : {background, groundPattern}) {
    if (sprite == nullptr) continue;
    // The frame is read before the sequence changes and set again afterwards, so the ground and
    // backdrop change pace without jumping back to their first frame.
    const int at = sprite->frame();
    sprite->setSequence(speedName(speed));
    sprite->setFrame(at);
    sprite->play();
  }
}

// ---- the sequence ----

void evolution::openStage() {
  const Data& d = data();
  platform::Group* own = stage.get();
  const double centre = d.displayWidth / 2;
  const double bottom = d.displayHeight;
  groundWave = spriteAt(own, sheet("ground_sheet_wave.png", groundWidth, groundHeight, 10, 928),
                        {{.name = "wave", .count = 10, .time = 800, .loopCount = 1}}, centre, bottom, 1);
  groundWave->onSprite = [this](platform::SpritePhase phase) {
    if (phase != platform::SpritePhase::Ended) return;
    // The callback is taken out before it runs, so it fires for one wave only and may itself set
    // the next one.
    if (auto then = std::exchange(afterWave, nullptr)) then();
  };
  groundPattern = spriteAt(own, sheet("ground_sheet_pattern.png", groundWidth, groundHeight, 8, 928),
                           speedLoops(8, 3000), centre, bottom, 1);
  // The backdrop stands on the ground strip, lowered by the overlap so that no gap shows between
  // them.
  background = spriteAt(own, sheet("background.png", groundWidth, backdropHeight, 6, 928),
                        speedLoops(6, 4000), centre, bottom - groundHeight + backdropOverlap, 1);
  gradient = platform::newImageRect(own, folder + "gardient.png", d.displayWidth, d.displayHeight);
  gradient->anchorX = gradient->anchorY = 0;
  callMonster(oldImage(monData, oldMonId), false);
  music::play("evolution");
  setSpeed(1);
  fade("whiteFront", whiteFront, 0, 300, [this] {
    timerIn("1", 1600, [this] {
      // The first wave also starts the charging. A wave takes 800 ms and its pulse 600 ms, so the
      // 1400 ms are over before the next wave at 1800 ms, and neither afterWave nor the pulse's
      // slot is overwritten early.
      playWave([this] { pulse([this] { chargeStage(1); }); });
      // Seven more waves, each with its pulse.
      timerIn(
          "autoPlayWave", 1800, [this] { playWave([this] { pulse(); }); }, 7);
    });
  });
}

void evolution::playWave(std::function<void()> then) {
  afterWave = std::move(then);
  playFrom(groundWave, "wave");
}

void evolution::pulse(std::function<void()> then) {
  // The silhouette fades in and out again, 600 ms in total. When there is none, both fades return
  // at once and the follow-up still runs, so charging does not stall.
  fade("plusing", shape, 1, 300, [this, then = std::move(then)] { fade("plusing", shape, 0, 300, then); });
}

// Stage 1, 2 or 3: faster ground, higher rings, the next energy and aura loops.
void evolution::chargeStage(int level) {
  static constexpr std::array<double, 3> alphas{0.8, 0.9, 0.95};
  // Relies on openStage having set speed 1, so levels 1, 2 and 3 run at 3, 5 and 7.
  setSpeed(stageSpeed + 2);
  const std::array<platform::Sprite*, 4> effects{energyFront, energyBack, auraFront, auraBack};
  // Later levels start again from transparent, so the new loops fade in. The auras climb 32 each
  // time, which puts the front one 85, 117 and then 149 above the bottom.
  if (level > 1) {
    for (platform::Sprite* effect : effects)
      if (effect != nullptr) effect->alpha = 0;
    for (platform::Sprite* aura : {auraFront, auraBack})
      if (aura != nullptr) aura->y -= auraRise;
  }
  playFrom(energyFront, "loop" + std::to_string(level));
  // The back column uses the second half of the energy loops: level 2 plays loop2 in front and
  // loop5 behind.
  playFrom(energyBack, "loop" + std::to_string(level + 3));
  if (level == 1) {
    playFrom(auraFront, "loop1");
    playFrom(auraBack, "loop2");
  }
  // Runs once the effects have faded in. Levels 1 and 2 wait and call the next level. Level 3
  // brings the effects to full opacity between 2000 and 3740 ms, then bursts at 5250 ms. That is
  // about 13.3 s after level 1 began, by when the seven repeated waves and their pulses are over.
  const auto next = [this, level] {
    if (level == 1) return timerIn("1", 3200, [this] { chargeStage(2); });
    if (level == 2) return timerIn("1", 3900, [this] { chargeStage(3); });
    timerIn("1", 2000, [this] {
      const std::array<platform::Sprite*, 4> shown{energyFront, energyBack, auraFront, auraBack};
      for (size_t i = 0; i < shown.size(); ++i) fade("sprite" + std::to_string(i + 5), shown[i], 1, 1740);
    });
    timerIn("2", 5250, [this] { burst(); });
  };
  const double alpha = alphas[static_cast<size_t>(level) - 1];
  // The four fades start together and last equally long, so the follow-up hangs on the last one
  // alone. Attaching it to more would start the next level several times.
  for (size_t i = 0; i < effects.size(); ++i)
    fade("sprite" + std::to_string(i + 1), effects[i], alpha, 300,
         i + 1 == effects.size() ? std::function<void()>(next) : nullptr);
}

// The energy columns shoot down and the white cover flashes in.
void evolution::burst() {
  const double down = 3 * data().displayHeight;
  const auto grow = [down](platform::Sprite* energy) {
    return platform::ScopedTransition(
        platform::transition::to(energy, {.time = 500, .y = down, .xScale = 15, .yScale = 15}));
  };
  if (energyFront != nullptr) activeTransitions["sprite9"] = grow(energyFront);
  if (energyBack != nullptr) activeTransitions["1"] = grow(energyBack);
  // Lasts as long as the columns' growth, so the form is swapped when the cover is fully white.
  fade("whiteFront", whiteFront, 1, 500, [this] { finalStep(false); });
}

void evolution::callMonster(std::optional<long long> imageId, bool keepEnergy) {
  const Data& d = data();
  platform::Group* own = evoGroup.get();
  if (own == nullptr) return;
  take(auraFront);
  take(auraBack);
  take(monster);
  // The energy columns are removed and rebuilt only when the caller does not keep them; finalStep
  // keeps them, already hidden.
  if (!keepEnergy) {
    take(energyFront);
    take(energyBack);
  }
  const double centre = d.displayWidth / 2;
  const double bottom = d.displayHeight;
  const auto energySheet = sheet("energy_sheet.png", monsterSide, monsterSide, 18, 384);
  const auto auraSheet = sheet("aura_sheet.png", monsterSide, 40, 14, 384);
  // Every effect starts transparent.
  const auto effect = [own](std::shared_ptr<const platform::ImageSheet> frames,
                            std::vector<SpriteSequence> loops, double x, double y, double anchorY) {
    platform::Sprite* made = spriteAt(own, std::move(frames), std::move(loops), x, y, anchorY);
    made->alpha = 0;
    return made;
  };
  if (!keepEnergy) energyBack = effect(energySheet, frameLoops(6, 3, 250), centre, bottom - energyLift, 1);
  auraBack = effect(auraSheet, frameLoops(2, 7, 500), centre, bottom - auraBackLift, 0.5);
  if (!imageId) platform::console::print("Evolution: a form without a picture");
  monster = platform::newImageRect(
      own, "assets/images/mon/" + (imageId ? std::to_string(*imageId) : std::string()) + "_f.png",
      monsterSide, monsterSide);
  monster->x = centre;
  monster->y = bottom - monsterLift;
  monster->anchorY = 1;
  // The silhouette is made from the finished image and laid exactly over it, with the same anchor,
  // place and size, so that a pulse whitens the evo in place.
  shape = shapeMaker::create(monster);
  if (shape != nullptr) {
    own->insert(*shape);
    shape->x = monster->x;
    shape->y = monster->y;
    shape->width = shape->height = monsterSide;
    shape->anchorX = 0.5;
    shape->anchorY = 1;
    shape->alpha = 0;
  }
  if (!keepEnergy) energyFront = effect(energySheet, frameLoops(6, 3, 250), centre, bottom - energyLift, 1);
  auraFront = effect(auraSheet, frameLoops(2, 7, 500), centre, bottom - auraFrontLift, 0.5);
  // Back to front as listed; the silhouette's capture moved the image to the back.
  for (platform::DisplayObject* layer : std::array<platform::DisplayObject*, 6>{
           energyBack, auraBack, monster, shape, energyFront, auraFront}) {
    if (layer != nullptr) layer->toFront();
  }
}

void evolution::finalStep(bool skipped) {
  // Keeps a second call from starting the ending again once the line is up or the scene is gone.
  if (!open || closing) return;
  if (skipped) {
    hideSkipHint();
    // Must come before the new form is built, or a pending charge step or burst would still run
    // over it.
    cancelSlots();
    if (shape != nullptr) shape->alpha = 0;
    // A skip during a flash leaves no white cover over the new form.
    if (whiteFront != nullptr) whiteFront->alpha = 0;
  }
  for (platform::Sprite* energy : {energyFront, energyBack})
    if (energy != nullptr) energy->alpha = 0;
  callMonster(newImage(monData, oldMonId, newMonId), true);
  setSpeed(0.5);
  // Forgets a waiting pulse, and the wave is rewound and paused, so the ground lies still under
  // the new form.
  afterWave = nullptr;
  if (groundWave != nullptr) {
    groundWave->setSequence("wave");
    groundWave->pause();
  }
  if (skipped) return closeLine();
  // The white cover stays for 100 ms, clears in 800 ms, and the line follows after another 100 ms.
  // Until then a hold can still complete and cut this short.
  timerIn("finalStep", 100, [this] {
    fade("finalStep", whiteFront, 0, 800, [this] { timerIn("finalStep", 100, [this] { closeLine(); }); });
  });
}

// ---- the closing ----

void evolution::closeLine() {
  // Set first, as it blocks new holds and further finalStep calls while the dialog is open.
  closing = true;
  keyEventRemoved = true;
  onKeyEvent.reset();
  holdTimer.reset();
  hideSkipHint();
  music::play("evolutionEnd");
  // The dialog may outlast the scene, so it holds a weak pointer and does nothing if the scene has
  // been destroyed.
  const std::weak_ptr<evolution> scene = weak_from_this();
  textboxManager::loadText({.text = congratulation(data().playerLanguage(), oldMonId, newMonId),
                            .callback = [scene](const DialogAnswer&) {
                              if (const std::shared_ptr<evolution> shown = scene.lock())
                                shown->onLineClosed();
                            }});
}

void evolution::onLineClosed() {
  if (!open) return;
  // Taking the callback out makes sure the opener is answered once. It runs while the scene is
  // still listed, and remove is harmless if the opener has already called it.
  const std::function<void()> done = std::exchange(callback, nullptr);
  if (done) done();
  remove();
  const Json localization = json::getObject(data().playerData, "localization");
  music::musicChange(json::getInt(localization, "map_id"), {.isBattle = true});
}

// ---- hold to skip ----

bool evolution::skipHintShown() const {
  return skipIndicator != nullptr && skipIndicator->isVisible;
}

void evolution::startHold() {
  // The visible hint doubles as the mark of a running hold, so a second finger or key does not
  // restart the timer.
  if (!open || closing || skipHintShown()) return;
  if (skipText) skipText->hide(false);
  skipIndicator->isVisible = true;
  playFrom(skipIndicator, "skip");
  holdTimer = platform::ScopedTimer(
      platform::timer::performWithDelay(holdTime, [this](const platform::TimerEvent&) { finalStep(true); }));
}

void evolution::cancelHold() {
  // After the hold has fired there is nothing left to cancel, so the late release is ignored.
  if (!holdTimer.get().isActive()) return;
  holdTimer.reset();
  hideSkipHint();
}

void evolution::hideSkipHint() {
  if (skipIndicator != nullptr) {
    skipIndicator->pause();
    skipIndicator->setFrame(1);
    skipIndicator->isVisible = false;
  }
  if (skipText) skipText->hide();
}

void evolution::remove() {
  if (!open) return;
  open = false;
  // Delisting may drop the last owner, and this pointer keeps the members valid until the end of
  // the function. In the destructor the lock yields null, where shared_from_this would throw.
  const std::shared_ptr<evolution> keep = weak_from_this().lock();
  if (!keyEventRemoved) onKeyEvent.reset();
  keyEventRemoved = true;
  // Timers and transitions stop before the group goes, so none of them acts on a removed object.
  cancelSlots();
  holdTimer.reset();
  afterWave = nullptr;
  data().delistMenu(this);
  touchBlocker.reset();
  skipText.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
  // These objects belonged to the group and went with it, so the plain pointers are cleared by
  // hand.
  groundWave = groundPattern = background = energyBack = energyFront = auraBack = auraFront = skipIndicator =
      nullptr;
  gradient = monster = shape = nullptr;
  touchArea = whiteFront = nullptr;
}

namespace evolution_module {

void install() {
  hooks::slots().evoPanel.evolution = [](const hooks::EvolutionOptions& options) {
    evolution::init(options);
  };
}

}  // namespace evolution_module
