#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "module/hooks.h"
#include "module/pixelFont/text_box.h"
#include "module/textbox/decisionButtons.h"
#include "module/textbox/dialogOptions.h"
#include "platform/display.h"
#include "platform/geometry.h"
#include "platform/handle.h"
#include "platform/timer.h"

// What a speech bubble reads of an actor: the one it belongs to, and the
// player's own.
class BubbleActor {
 public:
  virtual ~BubbleActor() = default;
  virtual bool isInOwnEvent() const = 0;
  virtual std::string actorType() const = 0;  // "human": another player's avatar
  virtual std::string userId() const = 0;     // in text form
};

// What the bubbles read of the world; the world fills it while it runs.
struct BubbleWorld {
  // `getCameraPosition` of the map manager; empty or none: no map, the screen's centre.
  std::function<std::optional<platform::Point>()> getCameraPosition{};
  // The player's own actor, or nullptr.
  std::function<const BubbleActor*()> playerActor{};
};
BubbleWorld& bubbleWorld();

struct TextboxClassOptions {
  double xPosition = 0;
  double yPosition = 0;
  double width = 153;
  double height = 42;
  double widthSide = 159;
  double heightSide = 35;
  double anchorX = 0.5;
  double anchorY = 0.5;
  double alpha = 1;
  bool stay = false;  // not used
  bool tapStop = false;
  double hideTime = 0;                    // ms
  double startTime = 0;                   // ms
  const BubbleActor* actorRef = nullptr;  // the actor that owns the bubble, or none
  bool inTradeMenu = false;
  std::string direction{};  // stored
};

// A speech bubble: the text an actor says next to it, revealed two lines at a
// time, with answer buttons stacked under it. The origin is the middle of the
// bubble's bottom edge in its resting shape. Made hidden and without an image;
// each loadText shows it in the shape its direction asks for.
class textboxClass : public TextboxClassOptions, public hooks::WaitingBubble {
 public:
  static std::unique_ptr<textboxClass> create(TextboxClassOptions options, platform::Group* parent);
  ~textboxClass() override;
  textboxClass(const textboxClass&) = delete;
  textboxClass& operator=(const textboxClass&) = delete;

  // Shows a text; replaces the text, timers and callback of the one before.
  void loadText(const DialogOptions& options);
  // Hides the bubble and calls back with the answer, unless silent (the callback is then forgotten).
  void hideBox(const DialogAnswer& answer = {}, bool silent = false);
  // The text's page-complete hook.
  void onLineEnd();
  void showButtons(const DialogOptions& options);
  // Chooses the bubble's image and place; npcNum: the bubble belongs to an actor.
  void transform(std::string_view direction, std::optional<int> npcNum = {});
  void setPosition(double x, double y, std::optional<double> anchorX = {},
                   std::optional<double> anchorY = {});
  void remove();

  // ---- the waiting dots of the keep-alive tick ----
  bool revealFinished() const override { return textFinished; }
  std::string text() const override;
  void backupSpeed() override;
  void setSpeed(double framesPerLetter) override;
  void pauseButton() override;
  void setText(const std::string& text) override;

  // The resting place in the actor's overlay group, set by the actor.
  std::optional<double> baseX;
  std::optional<double> baseY;

  platform::Handle<platform::Group> group;
  platform::Handle<platform::Group> insideGroup;
  platform::Handle<platform::Image> textbox;
  std::unique_ptr<pixel_font_box::TextBox> theText;
  platform::Handle<platform::Group> buttonGroup;
  std::map<int, std::unique_ptr<decisionButtons>> buttons;  // by answer number

  DialogCallback callback;
  bool textDone = true;
  bool textFinished = false;
  bool fixBox = false;
  platform::TimerHandle startTimer;
  Json initPager;
  std::vector<std::string> answers;
  bool showName = false;
  bool inDuelRequest = false;
  bool keyEventExists = false;
  std::optional<DialogOptions> showButtonsWhenLineDone;
  Json duelRequest;
  std::optional<double> framesPerLetterBackup;

  const platform::Lifetime& lifetime() const { return life; }

  // The bubble that takes keys: the latest to show a text without hideTime.
  static textboxClass* current();

 private:
  explicit textboxClass(TextboxClassOptions options) : TextboxClassOptions(std::move(options)) {}
  void build(platform::Group* parent);
  void makeText();
  double visibleAlpha() const;
  void setTaps(const DialogOptions& options);
  void show(const DialogOptions& options);
  void removeButtons();
  void placeText(double x, double y);
  void sendHold(int buttonNum, const char* event) const;
  // Chooses an answer as its touch or its key does.
  void choose(int answerNum);
  void takeKeys();
  void releaseKeys();
  // The one key handler of all bubbles; it serves the current one.
  static bool onKey(const platform::KeyEvent& event);
  void answerKey(const platform::KeyEvent& event);

  std::set<int> keyMarks;  // answers whose key is down

  platform::Lifetime life;
};
