#pragma once
// The solarium: the eight skin colours on a preview between two arrows and
// an accept button with the price. The payment is asked first; only a
// successful one sends and stores the new skin, and the player's actor
// then faces down. Every payment reply, or a tap on the backdrop, closes it.
#include <functional>
#include <memory>
#include <string>

#include "menu/change_mimic/look_picker.h"
#include "module/gui/class_button.h"
#include "module/gui/class_touch_blocker.h"
#include "module/net/socket_manager.h"
#include "platform/json.h"

struct ChangeSkinColorOptions {
  Json totalDcoin{};  // the D-Aroz balance as the opener gives it
  std::function<void()> onRemoveCallback{};
  std::function<void()> updateSprite{};  // after the new skin is stored
};

class change_skin_color final : public look_picker,
                                public ChangeSkinColorOptions,
                                public std::enable_shared_from_this<change_skin_color> {
 public:
  static constexpr int skins = 8;
  static constexpr double boxWidth = 96;

  static std::shared_ptr<change_skin_color> create(ChangeSkinColorOptions options);
  // Fills the script step's slot.
  static void install();
  ~change_skin_color() override;
  change_skin_color(const change_skin_color&) = delete;
  change_skin_color& operator=(const change_skin_color&) = delete;

  // The button's state and text, by the balance and the skin shown.
  enum class AcceptState { tooPoor, sameSkin, payable };
  AcceptState acceptState() const;
  // The arrows: -1 or +1, 1 and 8 wrapping; nothing is sent.
  void stepSkin(int step);
  // A payable accept: the blocker and "payForSolarium".
  void accept();
  // Sends and stores the new skin, turns the actor down, redraws the opener.
  void onChange();
  void setView() override;
  void remove() override;

  std::unique_ptr<class_button> acceptButton;
  std::unique_ptr<class_touch_blocker> blocker;
  HandlerToken paymentReply;

 private:
  explicit change_skin_color(ChangeSkinColorOptions options) : ChangeSkinColorOptions(std::move(options)) {}
  void build();
  void paid(const Json& reply);
  std::string acceptText() const;
};
