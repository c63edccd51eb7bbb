/*
 * Builds the plan from the list in order: each entry that reads as a channel number becomes a
 * PlanChannel, and the rest go to skipped.
 */
#include "plan/plan_channels.h"

namespace qzt {

PlanChannels planChannels(const Configuration& configuration, const Band& band) {
    PlanChannels plan;
    int position = 0;
    for (const std::string& number : configuration.channels) {
        // Counted before the skip, so positions keep gaps where entries were skipped.
        ++position;
        const int n = channelNumberOf(number);
        if (n < 0) {
            plan.skipped.push_back(number);
            continue;
        }
        plan.channels.push_back({position, n, number, channelFrequencyHz(band, n), toneText(configuration, n),
                                 number == configuration.priorityScanChannel});
    }
    return plan;
}

}  // namespace qzt
