#pragma once
// Whether a configuration goes to a radio of the other model: the model
// code in cell 4 of what is written against that of what the radio sent.
#include <string>

namespace qzt {

// Why the configuration may not suit the radio, as one sentence; empty when
// nothing says so. configurationCode is cell 4 of what is written;
// radioCode is cell 4 of what the radio last sent, empty when unknown. A
// radio code that is no model code tells nothing; a configuration code that
// is none is a warning of its own.
std::string modelMismatch(const std::string& configurationCode, const std::string& radioCode);

}  // namespace qzt
