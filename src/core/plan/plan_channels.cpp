#include "plan/plan_channels.h"

namespace qzt {

PlanChannels planChannels(const EditorFields& fields, const Band& band) {
    PlanChannels plan;
    int position = 0;
    for (const std::string& number : fields.channelList) {
        ++position;
        const int n = channelNumberOf(number);
        if (n < 0) {
            plan.skipped.push_back(number);
            continue;
        }
        plan.channels.push_back({position, n, number, channelFrequencyHz(band, n), channelTone(fields, n),
                                 number == fields.priorityScanChannel});
    }
    return plan;
}

}  // namespace qzt
