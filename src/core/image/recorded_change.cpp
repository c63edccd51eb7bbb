#include "image/recorded_change.h"

#include "image/field_table.h"
#include "image/setting_fields.h"

namespace qzt {
namespace {

using Kind = ConfigurationChange::Kind;

bool inRange(int index, std::size_t size) { return index >= 0 && static_cast<std::size_t>(index) < size; }

}  // namespace

RecordedChange recordChange(const ConfigurationChange& change, Configuration& baseline, const Configuration& now) {
    RecordedChange r;
    r.kind = change.kind;
    r.field = change.field;
    r.index = change.index;
    switch (change.kind) {
    case Kind::Setting:
        if (std::string* was = textOf(baseline, change.field)) {
            r.before = *was;
            r.after = *textOf(now, change.field);
            *was = r.after;
        } else if (bool* on = switchOf(baseline, change.field)) {
            r.before = switchText(*on);
            *on = *switchOf(now, change.field);
            r.after = switchText(*on);
        }
        break;
    case Kind::FmPreset:
        if (inRange(change.index, now.fmPresets.size())) {
            const auto i = static_cast<std::size_t>(change.index);
            r.before = baseline.fmPresets[i];
            r.after = now.fmPresets[i];
            baseline.fmPresets[i] = r.after;
        }
        break;
    case Kind::ChannelAdded:
        if (inRange(change.index, now.channels.size()) && change.index <= static_cast<int>(baseline.channels.size())) {
            r.after = now.channels[static_cast<std::size_t>(change.index)];
            baseline.channels.insert(baseline.channels.begin() + change.index, r.after);
        }
        break;
    case Kind::ChannelDeleted:
        if (inRange(change.index, baseline.channels.size())) {
            r.before = baseline.channels[static_cast<std::size_t>(change.index)];
            baseline.channels.erase(baseline.channels.begin() + change.index);
        }
        break;
    case Kind::Tone:
        if (inRange(change.index, now.tones.size())) {
            const auto i = static_cast<std::size_t>(change.index);
            r.toneBefore = baseline.tones[i];
            r.toneAfter = now.tones[i];
            baseline.tones[i] = now.tones[i];
        }
        break;
    case Kind::Model:
    case Kind::Band:
        baseline.radioType = now.radioType;
        baseline.bandIndex = now.bandIndex;
        break;
    case Kind::Whole:
        r.wholeBefore = std::make_shared<const Configuration>(baseline);
        r.wholeAfter = std::make_shared<const Configuration>(now);
        baseline = now;
        break;
    }
    return r;
}

void replayChange(ConfigurationModel& model, const RecordedChange& change, bool undo) {
    const std::string& text = undo ? change.before : change.after;
    switch (change.kind) {
    case Kind::Setting:
        if (change.field == Field::BatterySave || change.field == Field::LedBacklight)
            model.setSwitch(change.field, text == "YES");
        else
            model.setText(change.field, text);
        break;
    case Kind::FmPreset: model.setFmPreset(change.index, text); break;
    case Kind::ChannelAdded:
        if (undo)
            model.deleteChannel(change.index);
        else
            model.insertChannel(change.index, change.after);
        break;
    case Kind::ChannelDeleted:
        if (undo)
            model.insertChannel(change.index, change.before);
        else
            model.deleteChannel(change.index);
        break;
    case Kind::Tone: model.setTone(change.index, undo ? change.toneBefore : change.toneAfter); break;
    case Kind::Model:
    case Kind::Band: break;
    case Kind::Whole: {
        const auto& whole = undo ? change.wholeBefore : change.wholeAfter;
        if (whole) model.replace(*whole);
        break;
    }
    }
}

bool changesNothing(const RecordedChange& change) {
    switch (change.kind) {
    case Kind::Setting:
    case Kind::FmPreset: return change.before == change.after;
    case Kind::Tone: return change.toneBefore == change.toneAfter;
    case Kind::Whole: return change.wholeBefore && change.wholeAfter && *change.wholeBefore == *change.wholeAfter;
    default: return false;
    }
}

std::size_t heldBytes(const RecordedChange& change) {
    auto heap = [](const std::string& s) { return s.capacity() > std::string().capacity() ? s.capacity() + 1 : 0; };
    std::size_t bytes = sizeof(RecordedChange) + heap(change.before) + heap(change.after);
    for (const auto& whole : {change.wholeBefore, change.wholeAfter}) {
        if (!whole) continue;
        bytes += sizeof(Configuration);
        for (const std::string& channel : whole->channels) bytes += sizeof(std::string) + heap(channel);
    }
    return bytes;
}

}  // namespace qzt
