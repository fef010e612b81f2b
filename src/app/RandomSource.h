#pragma once
// Where the program's random choices come from (the start sutta, the Dhammapada's verses); tests put their own
// source in. Window-free.
#include <functional>

namespace Reader {

// Draws an integer uniformly from lo..hi, both included.
using RandomSource = std::function<int(int lo, int hi)>;
RandomSource defaultRandomSource();
// The source the program draws from; tests put their own in.
const RandomSource &randomSource();
void setRandomSource(RandomSource source); // an empty source restores the default

} // namespace Reader
