#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/events.h"
#include "platform/geometry.h"
#include "platform/handle.h"

// The display tree. A Group owns its children; removeSelf detaches and
// destroys an object with everything under it. Code that keeps an object
// across frames keeps a Handle, which expires when the object goes, and
// timers, transitions and per-object listeners bound to it stop by themselves.
//
// Coordinates: x grows to the right, y downwards; rotation is in degrees,
// clockwise. An object's local origin is its (x, y) in its parent; a leaf's
// box lies around that point by its anchors (0: left/top edge, 0.5: centre,
// 1: right/bottom edge). A group's children are placed from the group's origin.
namespace platform {

class Group;

enum class DisplayKind {
  Group,
  Container,
  Image,
  SheetFrame,
  Sprite,
  Rect,
  RoundedRect,
  Polygon,
  Line,
  Text,
  Mesh
};
// "group", "container", "image", "sheetFrame", "sprite", "rect", "roundedRect", "polygon", "line", "text",
// "mesh".
std::string_view kindName(DisplayKind kind);

// An image whose luminance masks the object it is set on, placed in the
// object's local coordinates.
struct Mask {
  std::string path;
  double x = 0;
  double y = 0;
  double xScale = 1;
  double yScale = 1;
};

class DisplayObject {
 public:
  virtual ~DisplayObject();
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;

  DisplayKind kind() const { return kind_; }
  Group* parent() const { return parent_; }

  double x = 0;
  double y = 0;
  double xScale = 1;
  double yScale = 1;
  double rotation = 0;
  double alpha = 1;
  double anchorX = 0.5;
  double anchorY = 0.5;
  bool isVisible = true;
  // Takes touches even when invisible (isVisible false or alpha 0).
  bool isHitTestable = false;
  std::optional<Mask> mask;

  // Detaches the object from its parent and destroys it and its children.
  // The object must not be used afterwards; handles to it expire.
  void removeSelf();
  // Moves the object in front of (behind) its siblings.
  void toFront();
  void toBack();

  // Own local space -> parent's space, and own local space -> content (stage) space.
  Affine localTransform() const { return Affine::of(x, y, rotation, xScale, yScale); }
  Affine contentTransform() const;
  Point localToContent(double localX, double localY) const;
  Point contentToLocal(double contentX, double contentY) const;
  // The axis-aligned box the object covers on the screen (a group: that of its children;
  // an empty group: its origin).
  Bounds contentBounds() const;
  // The same box in the object's own local space.
  Bounds localBounds() const;
  // The box of the object's drawing mapped by `toTarget` from its local space.
  virtual Bounds boundsUnder(const Affine& toTarget) const;
  // The area that takes touches, in local space; empty for groups, whose
  // children take them instead.
  virtual Bounds hitBox() const { return {}; }

  // Touch listeners run in the order added; the first that returns true stops the touch.
  void addTouchListener(TouchListener listener);
  void addMouseListener(MouseListener listener);
  bool hasTouchListeners() const { return !touchListeners.empty(); }
  bool hasMouseListeners() const { return !mouseListeners.empty(); }
  // Calls the listeners in order until one reports the event handled. A listener
  // may remove the object; the loop then stops.
  bool dispatchTouch(const TouchEvent& event);
  bool dispatchMouse(const MouseEvent& event);

  // A numeric field by name for transitions ("x", "y", "xScale", "yScale",
  // "rotation", "alpha", "anchorX", "anchorY"; leaves add "width", "height", ...).
  // nullptr when the object has no such field.
  virtual double* numberProperty(std::string_view name);

  // Taken into account by hit testing: visible (and not transparent), or hit-testable.
  bool takesTouches() const { return (isVisible && alpha > 0) || isHitTestable; }

  const Lifetime& lifetime() const { return life; }

 protected:
  explicit DisplayObject(DisplayKind kind) : kind_(kind) {}
  // Expires every handle to the object; destructors of classes that own
  // objects call it before they release them.
  void endLifetime() { life.end(); }

 private:
  friend class Group;
  template <class Event, class Listener>
  bool dispatch(std::vector<std::shared_ptr<const Listener>>& listeners, const Event& event);

  Lifetime life;
  DisplayKind kind_;
  Group* parent_ = nullptr;
  std::vector<std::shared_ptr<const TouchListener>> touchListeners;
  std::vector<std::shared_ptr<const MouseListener>> mouseListeners;
};

class Group : public DisplayObject {
 public:
  Group() : DisplayObject(DisplayKind::Group) {}
  ~Group() override;

  size_t numChildren() const { return children.size(); }
  // Index 0 is the back-most child.
  DisplayObject& child(size_t index) const { return *children.at(index); }
  std::optional<size_t> indexOf(const DisplayObject& object) const;

  // Takes ownership of a new object and puts it at `index` (clamped; default:
  // in front of the others). Returns the object.
  template <class T>
  T* insert(std::unique_ptr<T> object, std::optional<size_t> index = {}) {
    T* raw = object.get();
    adopt(std::move(object), index);
    return raw;
  }
  // Makes a T inside this group, in front of the others.
  template <class T, class... Args>
  T* add(Args&&... args) {
    return insert(std::make_unique<T>(std::forward<Args>(args)...));
  }
  // Moves an object from the group that holds it into this one, keeping its
  // local position. Refused (false) when the object is this group or one of its ancestors.
  bool insert(DisplayObject& object, std::optional<size_t> index = {});
  // Removes and destroys every child.
  void removeChildren();

  Bounds boundsUnder(const Affine& toTarget) const override;

 protected:
  explicit Group(DisplayKind kind) : DisplayObject(kind) {}

 private:
  friend class DisplayObject;
  void adopt(std::unique_ptr<DisplayObject> object, std::optional<size_t> index);
  std::unique_ptr<DisplayObject> detach(DisplayObject& object);
  void moveTo(DisplayObject& object, size_t index);

  std::vector<std::unique_ptr<DisplayObject>> children;
};

// A group that clips its children to a width x height box placed around its
// origin by its anchors (anchors 0, 0: the origin is the box's top-left corner).
class Container : public Group {
 public:
  Container(double width, double height) : Group(DisplayKind::Container), width(width), height(height) {}

  double width;
  double height;

  // The clipping box in local space.
  Bounds clipBox() const { return Bounds::box(-anchorX * width, -anchorY * height, width, height); }
  Bounds boundsUnder(const Affine& toTarget) const override { return toTarget.apply(clipBox()); }
  double* numberProperty(std::string_view name) override;
};

}  // namespace platform
