#pragma once
// Verify as one sequence: a read of the radio into a blank image and its
// comparison with what a write would send, over the cells both hold. The
// image to send stays as it is.
//
//   VerifyResult v = verifyConfiguration(link, toSend, VerifyComparison::ByField);
//   if (v.read.outcome != ReadOutcome::Complete) tell why nothing was compared;
//   else if (!v.comparison.same()) list v.comparison.fields;
//
// A port that fails raises PortError, the view left idle.
#include <string>

#include "image/image_compare.h"
#include "image/scanner_image.h"
#include "link/transfer_outcome.h"

namespace qzt {

class ScannerLink;

enum class VerifyComparison {
    // What a write would change, for people: the image to send first, and a
    // radio that stores no band differs in nothing there (Verify Scanner).
    ByField,
    // Every cell as the radio holds it, the radio first (varnell-cli verify).
    ByCell,
};

struct VerifyResult {
    ReadResult read;
    ScannerImage held;           // Complete: the radio's memory as read
    ImageComparison comparison;  // Complete: the two sides compared

    bool same() const { return read.outcome == ReadOutcome::Complete && comparison.same(); }
};

VerifyResult verifyConfiguration(ScannerLink& link, const ScannerImage& toSend, VerifyComparison comparison,
                                 const std::string& caption = "Reading Scanner...");

}  // namespace qzt
