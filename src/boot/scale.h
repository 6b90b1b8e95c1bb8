#pragma once

// The display metrics of data: the layout scale and the virtual screen size
// every screen lays itself out in.
namespace boot::scale {

// The layout scale of content width by height pixels, in steps of 0.5.
double scaleFor(double width, double height);

// Fills the metrics of data for content of width by height pixels (the
// window on a desktop, the screen on a phone) and writes the scale to the console.
void load(double width, double height);

}  // namespace boot::scale
