/*
 * Turns a model's change notice into a self-contained undo record and replays that record through
 * the model. recordChange copies the kind, field, index and before values from the notice, and
 * reads the after value from the configuration passed as now. It must therefore be called with the
 * configuration as it stands after the change. replayChange drives the model's own setters with
 * either side of the record. changesNothing and heldBytes let the history drop records that change
 * nothing and weigh the memory of those it keeps.
 */
#include "image/recorded_change.h"

#include "image/field_table.h"
#include "image/setting_fields.h"

namespace qzt {
namespace {

using Kind = ConfigurationChange::Kind;

// True only for an index in 0..size-1; a negative index, such as the default -1, is rejected
// before the cast to size_t could turn it into a huge value.
bool inRange(int index, std::size_t size) { return index >= 0 && static_cast<std::size_t>(index) < size; }

}  // namespace

RecordedChange recordChange(const ConfigurationChange& change, const Configuration& now) {
    RecordedChange r;
    r.kind = change.kind;
    r.field = change.field;
    r.index = change.index;
    r.before = change.before;
    r.numberBefore = change.numberBefore;
    switch (change.kind) {
    case Kind::Setting:
        // A text setting records its current text; a switch is stored as its switchText, so both
        // sides of a setting are text. A field that is neither leaves after empty.
        if (const std::string* text = textOf(now, change.field))
            r.after = *text;
        else if (const bool* on = switchOf(now, change.field))
            r.after = switchText(*on);
        break;
    case Kind::FmPreset:
        // An index outside the presets leaves after empty rather than reading past the vector; the
        // channel and tone cases below do the same.
        if (inRange(change.index, now.fmPresets.size())) r.after = now.fmPresets[static_cast<std::size_t>(change.index)];
        break;
    case Kind::ChannelAdded:
        if (inRange(change.index, now.channels.size())) r.after = now.channels[static_cast<std::size_t>(change.index)];
        break;
    // A deleted channel needs no after, because before already holds the entry that undo
    // reinserts.
    case Kind::ChannelDeleted: break;
    case Kind::Tone:
        if (inRange(change.index, now.tones.size())) r.numberAfter = now.tones[static_cast<std::size_t>(change.index)];
        break;
    case Kind::Model: r.numberAfter = now.radioType; break;
    case Kind::Band: r.numberAfter = now.bandIndex; break;
    case Kind::Whole:
        r.wholeBefore = change.wholeBefore;
        // The configuration is copied once into a shared const snapshot, so later edits to the
        // model do not alter the record.
        r.wholeAfter = std::make_shared<const Configuration>(now);
        break;
    }
    return r;
}

void replayChange(ConfigurationModel& model, const RecordedChange& change, bool undo) {
    const std::string& text = undo ? change.before : change.after;
    switch (change.kind) {
    case Kind::Setting:
        // The two switch fields are replayed as switches: "YES" turns them on and any other text
        // turns them off.
        if (change.field == Field::BatterySave || change.field == Field::LedBacklight)
            model.setSwitch(change.field, text == "YES");
        else
            model.setText(change.field, text);
        break;
    case Kind::FmPreset: model.setFmPreset(change.index, text); break;
    case Kind::ChannelAdded:
        // Adding and deleting are each other's inverse. Undoing an add deletes at the same index,
        // and undoing a delete reinserts the saved entry there.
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
    case Kind::Tone: model.setTone(change.index, undo ? change.numberBefore : change.numberAfter); break;
    case Kind::Model: model.setModel(undo ? change.numberBefore : change.numberAfter); break;
    case Kind::Band: model.setBand(undo ? change.numberBefore : change.numberAfter); break;
    case Kind::Whole: {
        const auto& whole = undo ? change.wholeBefore : change.wholeAfter;
        // A missing snapshot leaves the model as it is.
        if (whole) model.replace(*whole);
        break;
    }
    }
}

// Channel adds and deletes, model changes and band changes always count as changes, even with
// equal numbers. A Whole record counts as nothing only when both snapshots exist and compare
// equal.
bool changesNothing(const RecordedChange& change) {
    switch (change.kind) {
    case Kind::Setting:
    case Kind::FmPreset: return change.before == change.after;
    case Kind::Tone: return change.numberBefore == change.numberAfter;
    case Kind::Whole: return change.wholeBefore && change.wholeAfter && *change.wholeBefore == *change.wholeAfter;
    default: return false;
    }
}

std::size_t heldBytes(const RecordedChange& change) {
    // A string counts heap bytes only when its capacity exceeds an empty string's, which is its
    // in-object buffer. It then counts capacity plus one for the terminator: if an empty string
    // had capacity 15, a capacity of 30 would count 31 bytes and 15 would count none.
    auto heap = [](const std::string& s) { return s.capacity() > std::string().capacity() ? s.capacity() + 1 : 0; };
    std::size_t bytes = sizeof(RecordedChange) + heap(change.before) + heap(change.after);
    for (const auto& whole : {change.wholeBefore, change.wholeAfter}) {
        if (!whole) continue;
        bytes += sizeof(Configuration);
        // Each snapshot adds the configuration's size and, for every channel, a string object plus
        // its heap buffer.
        for (const std::string& channel : whole->channels) bytes += sizeof(std::string) + heap(channel);
    }
    return bytes;
}

}  // namespace qzt
