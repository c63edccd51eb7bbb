#pragma once
// The one check of an image before it is sent to the radio or saved, with
// the words that say why not. The window and varnell-cli both use it.
//
//   SendCheck check = encodeToSend(configuration, image);
//   if (!check.ok()) show(check.reason, "Nothing was written to the scanner.");
#include <string>
#include <string_view>

#include "image/configuration.h"
#include "image/scanner_image.h"

namespace qzt {

class ConfigurationModel;

inline constexpr std::string_view kNotValidReason = "Invalid File...Please Reload File.";
inline constexpr std::string_view kSquelchNotANumberReason = "The Squelch Setting must be a number.";

struct SendCheck {
    enum class Problem { None, NotValid, SquelchNotANumber, MalformedCell };
    Problem problem = Problem::None;
    int cell = -1;       // the malformed cell
    std::string reason;  // one sentence, empty when ok

    bool ok() const { return problem == Problem::None; }
};

// Cell 0 holds "A5".
SendCheck checkValid(const ScannerImage& image);

// An image sent as it is: valid, and every cell a write sends is a byte.
SendCheck checkImageToSend(const ScannerImage& image);

// Encodes the configuration into image and checks what a write would send;
// checkCells false leaves the cells to the caller (Save As checks the cells
// it saves). On SquelchNotANumber only cell 1 has been written.
SendCheck encodeToSend(const Configuration& configuration, ScannerImage& image, bool checkCells = true);
// The same for the editor's model, which then shows an empty default channel as stored ("0000").
SendCheck encodeToSend(ConfigurationModel& model, ScannerImage& image, bool checkCells = true);

}  // namespace qzt
