#pragma once
// Rows pasted into the channel list, and rows copied out of it. Copy gives
// tab-separated cells with a header row of every column the list is shown
// in (#, Channel, Frequency (MHz), Tone, Default, Priority), which
// spreadsheets paste as cells. Paste takes such rows (header or not, columns
// in any order, a row giving the channel, the frequency or both, and a tone
// or none) or a CHIRP CSV text; under a header it reads the channel,
// frequency and tone columns and names the others it ignores. A row for a
// channel already listed sets its tone, and is named in changed (or, when it
// changes nothing, in unchanged and not among the channels); the others are
// added while there is room. An empty tone cell leaves
// the channel's tone as it is (an import takes it as carrier). Without a
// header, a row's first number is its channel or frequency and what follows
// is its tone. Frequencies and tones are read as image/frequency_reading.h
// and image/tone_reading.h say. Rows that do not fit are left out with their
// line and reason, as an import leaves them out.
//
//   PlanImport paste = planPaste(clipboard, *band, model.configuration(), {nearest});
//   for (size_t i = 0; i < paste.channels.size(); ++i) add(paste.channels[i], paste.tones[i]);
#include <string>
#include <string_view>
#include <vector>

#include "image/configuration.h"
#include "image/radio_models.h"
#include "plan/channel_plan_csv.h"

namespace qzt {

struct PasteOptions {
    bool nearest = false;        // a frequency off the raster goes on the nearest channel
};

// channels: the rows that fit, as four digits, in row order; tones: each
// one's tone as the tone table has it, or empty when the row gave none.
// leftOut, moved, changed and unchanged name the line ("line 3: "), a CSV's
// rows too.
PlanImport planPaste(std::string_view text, const Band& band, const Configuration& configuration,
                     PasteOptions options);

// Whether the user hears of the paste before it is made: rows left out, rows
// for listed channels, or columns ignored other than the list's own.
bool pasteNeedsReport(const PlanImport& paste);

// The channel list's entries at these positions, with a header row; a mark is "yes" or "no".
std::string copiedRows(const Configuration& configuration, const Band* band, const std::vector<int>& positions);

}  // namespace qzt
