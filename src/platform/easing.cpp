/*
 * Computes easing curves as pure functions of progress. For most families the "in" curve is
 * written out, and mirrored and joined derive the other two from it at compile time; bounce starts
 * from outBounce instead. Progress is not generally clamped, so callers must keep it in [0, 1]:
 * above 1, for instance, inCirc takes the root of a negative number.
 */
#include "platform/easing.h"

#include <cmath>

namespace platform::easing {

namespace {
constexpr double pi = 3.14159265358979323846;
// Raising it makes inBack dip further below 0.
constexpr double backOvershoot = 1.70158;
// The length of one sine cycle, in units of progress.
constexpr double elasticPeriod = 0.3;

// Every "out" curve is its "in" curve mirrored, every "in-out" the two halves joined.
template <double (*in)(double)>
double mirrored(double t) {
  // With inQuad, 0.25 gives 1 - 0.75 * 0.75 = 0.4375.
  return 1 - in(1 - t);
}
template <double (*in)(double)>
double joined(double t) {
  // With inQuad, 0.25 gives 0.125 and 0.75 gives 0.875; the halves meet at 0.5 because in(1) is 1.
  return t < 0.5 ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}
}  // namespace

double linear(double t) {
  return t;
}
double inQuad(double t) {
  return t * t;
}
double inCubic(double t) {
  return t * t * t;
}
double inQuart(double t) {
  return t * t * t * t;
}
double inQuint(double t) {
  return t * t * t * t * t;
}
double inSine(double t) {
  // cos(pi / 2) is not exactly 0 in floating point, so the end value is returned directly.
  return t >= 1 ? 1 : 1 - std::cos(t * pi / 2);
}
double inExpo(double t) {
  // The power is still about 0.001 at 0, so the start is set by hand.
  return t <= 0 ? 0 : std::pow(2, 10 * (t - 1));
}
double inCirc(double t) {
  return 1 - std::sqrt(1 - t * t);
}
double inBack(double t) {
  // The bracket is negative for small t, which causes the dip: 0.5 gives about -0.088.
  return t * t * ((backOvershoot + 1) * t - backOvershoot);
}
double inBounce(double t) {
  return 1 - outBounce(1 - t);
}
double inElastic(double t) {
  // The formula would start at about -0.0005 instead of 0.
  if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
  // A quarter cycle puts the sine at its peak when t is 1, so the curve ends at 1.
  const double shift = elasticPeriod / 4;
  return -std::pow(2, 10 * (t - 1)) * std::sin((t - 1 - shift) * 2 * pi / elasticPeriod);
}

double outBounce(double t) {
  constexpr double n = 7.5625;
  constexpr double d = 2.75;
  // Four parabolas, each touching 1 at its ends; the offsets are their centres and heights.
  auto arc = [&](double centre, double height) { return n * (t - centre) * (t - centre) + height; };
  if (t < 1 / d) return arc(0, 0);
  // For example, 0.5 lies on this arc, near its lowest point, and gives 0.765625.
  if (t < 2 / d) return arc(1.5 / d, 0.75);
  if (t < 2.5 / d) return arc(2.25 / d, 0.9375);
  return arc(2.625 / d, 0.984375);
}

// The curve is a template argument, so each function keeps the plain signature that the Easing
// pointer type needs.
double outQuad(double t) {
  return mirrored<inQuad>(t);
}
double outCubic(double t) {
  return mirrored<inCubic>(t);
}
double outQuart(double t) {
  return mirrored<inQuart>(t);
}
double outQuint(double t) {
  return mirrored<inQuint>(t);
}
double outSine(double t) {
  return mirrored<inSine>(t);
}
double outExpo(double t) {
  return mirrored<inExpo>(t);
}
double outCirc(double t) {
  return mirrored<inCirc>(t);
}
double outBack(double t) {
  return mirrored<inBack>(t);
}
double outElastic(double t) {
  return mirrored<inElastic>(t);
}

double inOutQuad(double t) {
  return joined<inQuad>(t);
}
double inOutCubic(double t) {
  return joined<inCubic>(t);
}
double inOutQuart(double t) {
  return joined<inQuart>(t);
}
double inOutQuint(double t) {
  return joined<inQuint>(t);
}
double inOutSine(double t) {
  return joined<inSine>(t);
}
double inOutExpo(double t) {
  return joined<inExpo>(t);
}
double inOutCirc(double t) {
  return joined<inCirc>(t);
}
double inOutBack(double t) {
  return joined<inBack>(t);
}
double inOutBounce(double t) {
  // inBounce itself calls outBounce, so a change to the arcs there reaches all three bounce
  // curves.
  return joined<inBounce>(t);
}
double inOutElastic(double t) {
  return joined<inElastic>(t);
}

}  // namespace platform::easing
