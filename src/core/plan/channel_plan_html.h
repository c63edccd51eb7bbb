#pragma once
// The channel plan as a printable page: model, band, file and date, then the
// channels with frequency and tone, the settings and the FM presets. Every
// text is HTML-escaped. The page is plain HTML with a little CSS, so a
// browser prints it and Qt's rich text shows it in a print preview.
#include <string>
#include <string_view>

#include "image/configuration.h"
#include "image/radio_models.h"

namespace qzt {

struct PlanPageFacts {
    const RadioModel* model = nullptr;  // none: the page says "unknown"
    std::string fileName;               // as the user knows it, "my-scanner.qzt"
    std::string date;                   // as the caller's clock gives it, "2024-01-31 12:00"
};

// The whole page for the configuration on band; LF line ends, no empty lines.
std::string channelPlanHtml(const Configuration& configuration, const Band& band, const PlanPageFacts& facts);

// & < > " ' as entities; line ends and other control characters as blanks.
std::string htmlEscaped(std::string_view text);

}  // namespace qzt
