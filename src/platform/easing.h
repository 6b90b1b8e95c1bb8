#pragma once

// Easing functions for transitions: progress in [0, 1] -> eased progress.
// Every one maps 0 to 0 and 1 to 1; back and elastic overshoot in between.
namespace platform {

using Easing = double (*)(double progress);

namespace easing {
double linear(double t);
double inQuad(double t);
double outQuad(double t);
double inOutQuad(double t);
double inCubic(double t);
double outCubic(double t);
double inOutCubic(double t);
double inQuart(double t);
double outQuart(double t);
double inOutQuart(double t);
double inQuint(double t);
double outQuint(double t);
double inOutQuint(double t);
double inSine(double t);
double outSine(double t);
double inOutSine(double t);
double inExpo(double t);
double outExpo(double t);
double inOutExpo(double t);
double inCirc(double t);
double outCirc(double t);
double inOutCirc(double t);
double inBack(double t);
double outBack(double t);
double inOutBack(double t);
double inBounce(double t);
double outBounce(double t);
double inOutBounce(double t);
double inElastic(double t);
double outElastic(double t);
double inOutElastic(double t);
}  // namespace easing

}  // namespace platform
