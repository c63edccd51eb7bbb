#pragma once
// Configurations with a value of their own in every field, so that a reader,
// an undo step or a notice that takes one field for another shows wherever
// it lands.
#include "image/configuration.h"

namespace qzt::fixtures {

// Every field filled, with a value the other fields do not hold: the FM
// Scanner (3) on band 1, four channels, six presets, a tone on every channel
// number, Battery Save on and LED Back Light off.
Configuration distinctConfiguration();

// Unlike distinctConfiguration() in every field, the two switches included,
// with no Priority Scan Channel and the first preset empty.
Configuration otherDistinctConfiguration();

}  // namespace qzt::fixtures
