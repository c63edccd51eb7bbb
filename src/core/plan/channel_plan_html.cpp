/*
 * Builds the printable channel plan as one HTML string: a head with the fixed style, a facts table
 * for model, band, file and date, then the channels, settings and FM preset sections in that
 * order. Every text given to element() is escaped there, and row() only joins finished cells.
 * Channel rows come from planChannels(), setting values from fieldValueText(), and headings from
 * the field and list column label tables.
 */
#include "plan/channel_plan_html.h"

#include <vector>

#include "image/field_table.h"
#include "plan/plan_channels.h"

namespace qzt {

namespace {

constexpr std::string_view kStyle =
    "body { font-family: sans-serif; font-size: 10pt; margin: 1.5cm; }\n"
    "h1 { font-size: 16pt; margin-bottom: 0.2em; }\n"
    "h2 { font-size: 12pt; margin-top: 1.2em; }\n"
    "table { border-collapse: collapse; }\n"
    "th, td { border: 1px solid #999; padding: 2px 8px; text-align: left; }\n"
    "td.number { text-align: right; font-variant-numeric: tabular-nums; }\n"
    "table.facts th, table.facts td { border: none; padding: 1px 12px 1px 0; }\n"
    "tr { page-break-inside: avoid; }\n";

// Only text is escaped; attributes go in as written and must begin with a blank, as "
// class=\"number\"" does.
std::string element(std::string_view tag, std::string_view text, std::string_view attributes = {}) {
    return "<" + std::string(tag) + std::string(attributes) + ">" + htmlEscaped(text) + "</" + std::string(tag) + ">";
}

// Cells are finished markup from element(), joined without escaping again.
std::string row(const std::vector<std::string>& cells) {
    std::string line = "<tr>";
    for (const std::string& c : cells) line += c;
    return line + "</tr>\n";
}

std::string fact(std::string_view label, std::string_view value) { return row({element("th", label), element("td", value)}); }

std::string fact(Field field, std::string_view value) { return fact(fieldLabel(field), value); }

std::string modelText(const RadioModel* model) {
    if (model == nullptr) return "unknown";
    return radioModelTitle(*model) + " (" + std::string(model->modelNumber) + ")";
}

// An empty number reads "none"; a number that channelNumberOf() rejects (below zero) is shown as
// written, with no frequency.
std::string channelWithFrequency(const std::string& number, const Band& band) {
    if (number.empty()) return "none";
    const int n = channelNumberOf(number);
    if (n < 0) return number;
    return number + " (" + megahertzText(channelFrequencyHz(band, n)) + " MHz)";
}

std::string channelsSection(const Configuration& configuration, const Band& band) {
    const PlanChannels plan = planChannels(configuration, band);
    std::string html = "<h2>Channels</h2>\n";
    // The empty-list sentence appears only when there are neither channels nor entries left out; a
    // list holding only non-numbers still gets the table header and one left-out line per entry.
    if (plan.channels.empty() && plan.skipped.empty()) return html + "<p>The channel list is empty.</p>\n";
    html += "<table class=\"channels\">\n";
    // The fifth, untitled column marks the Priority Scan Channel with that field's label.
    html += row({element("th", listColumnTitle(ListColumn::Position)), element("th", listColumnTitle(ListColumn::Channel)),
                 element("th", listColumnTitle(ListColumn::Frequency)), element("th", listColumnTitle(ListColumn::Tone)),
                 element("th", "")});
    for (const PlanChannel& channel : plan.channels) {
        html += row({element("td", std::to_string(channel.position), " class=\"number\""), element("td", channel.number),
                     element("td", megahertzText(channel.frequencyHz), " class=\"number\""), element("td", channel.tone),
                     element("td", channel.priority ? fieldLabel(Field::PriorityScanChannel) : "")});
    }
    html += "</table>\n";
    for (const std::string& skipped : plan.skipped) {
        html += element("p", "Left out: \"" + skipped + "\" in the channel list is no channel number.") + "\n";
    }
    return html;
}

std::string settingsSection(const Configuration& c, const Band& band) {
    std::string html = "<h2>Settings</h2>\n<table class=\"facts\">\n";
    html += fact(Field::ScanHoldTime, fieldValueText(Field::ScanHoldTime, c) + " s");
    html += fact(Field::SquelchSetting, fieldValueText(Field::SquelchSetting, c));
    html += fact(Field::DefaultChannel, channelWithFrequency(c.defaultChannel, band));
    html += fact(Field::PriorityScanChannel, channelWithFrequency(c.priorityScanChannel, band));
    html += fact(Field::BatterySave, fieldValueText(Field::BatterySave, c));
    html += fact(Field::LedBacklight, fieldValueText(Field::LedBacklight, c));
    return html + "</table>\n";
}

std::string presetsSection(const Configuration& fields, const RadioModel* model) {
    bool any = false;
    for (const std::string& preset : fields.fmPresets) any = any || !preset.empty();
    // The section is left out only when every preset is empty and the model is unknown or has no
    // FM presets; otherwise all slots are shown, numbered from 1, with empty ones as "none".
    if (!any && (model == nullptr || !model->hasFmPresets)) return {};
    std::string html = "<h2>FM Broadcast Preset Channels</h2>\n<table class=\"facts\">\n";
    for (std::size_t j = 0; j < fields.fmPresets.size(); ++j) {
        const std::string& preset = fields.fmPresets[j];
        html += fact(std::to_string(j + 1), preset.empty() ? "none" : preset + " MHz");
    }
    return html + "</table>\n";
}

}  // namespace

std::string htmlEscaped(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        case '\'': escaped += "&#39;"; break;
        // The cast to unsigned char keeps bytes of 0x80 and above, such as UTF-8 sequences, out of
        // the control range so they pass through; bytes below 0x20 and DEL become a blank, which
        // keeps line ends out of a cell.
        default: escaped += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? ' ' : c;
        }
    }
    return escaped;
}

std::string channelPlanHtml(const Configuration& fields, const Band& band, const PlanPageFacts& facts) {
    std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    html += element("title", "Channel plan: " + facts.fileName) + "\n";
    html += "<style>\n" + std::string(kStyle) + "</style>\n</head>\n<body>\n";
    html += element("h1", "Channel plan") + "\n<table class=\"facts\">\n";
    html += fact(Field::Model, modelText(facts.model));
    html += fact(Field::Band, band.displayName);
    html += fact("File", facts.fileName);
    html += fact("Date", facts.date);
    html += "</table>\n";
    html += channelsSection(fields, band);
    html += settingsSection(fields, band);
    html += presetsSection(fields, facts.model);
    html += "</body>\n</html>\n";
    return html;
}

}  // namespace qzt
