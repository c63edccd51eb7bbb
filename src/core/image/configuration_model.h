#pragma once
// The editor's configuration with the changes a view may make to it. Every
// change is one explicit operation and is told to the listeners after it is
// made, so each view follows it and an undo stack can record it; a change
// that changes nothing tells nobody. A snapshot is a plain copy.
//
//   ConfigurationModel model;
//   model.addListener(&view);               // view.configurationChanged(change)
//   model.setTone(1000, toneCodeFor("D-023"));
//   const Configuration before = model.snapshot();
//   model.replace(before);                  // one Whole change, which carries what it replaced
#include <memory>
#include <string>
#include <vector>

#include "image/configuration.h"
#include "image/field_table.h"

namespace qzt {

struct Selections;

struct ConfigurationChange {
    enum class Kind {
        Setting,         // field: a setting of the settings area
        FmPreset,        // index: preset 0..5
        ChannelAdded,    // index: its position in the list
        ChannelDeleted,  // index: the position it had
        Tone,            // index: the channel number
        Model,
        Band,
        Whole,           // anything may have changed
    };
    ConfigurationChange() = default;
    ConfigurationChange(Kind k, Field f, int i) : kind(k), field(f), index(i) {}

    Kind kind = Kind::Whole;
    Field field = Field::Model;
    int index = -1;
    // What the change replaced, so no listener keeps a copy to know it: a
    // setting's text ("YES"/"NO" for a switch), a preset, the entry deleted;
    // a tone's code, the radio type or the band index; the configuration a
    // Whole change replaced.
    std::string before;
    int numberBefore = 0;
    std::shared_ptr<const Configuration> wholeBefore;
    // A document's: the menus' selections before a Model or Band change, and
    // whether it was saved.
    std::shared_ptr<const Selections> selectionsBefore;
    bool savedBefore = false;
};

class ConfigurationListener {
public:
    virtual ~ConfigurationListener() = default;
    virtual void configurationChanged(const ConfigurationChange& change) = 0;
};

class ConfigurationModel {
public:
    virtual ~ConfigurationModel() = default;
    const Configuration& configuration() const { return configuration_; }
    Configuration snapshot() const { return configuration_; }

    // Listeners are told in the order they were added; one added twice is told once.
    void addListener(ConfigurationListener* listener);
    void removeListener(ConfigurationListener* listener);

    // A text setting: Scan Hold Time, Squelch Setting, Default Channel or
    // Priority Scan Channel, kept as given (the checks are the editor's).
    void setText(Field field, const std::string& text);
    // Battery Save or LED Back Light.
    void setSwitch(Field field, bool on);
    void setFmPreset(int index, const std::string& text);
    // Appends; false, changing nothing, when the list holds its 50 already.
    bool addChannel(const std::string& number);
    // Inserts at position 0..size, full list or not (only the first 50 are
    // stored); false for a position outside the list.
    bool insertChannel(int position, const std::string& number);
    // The entry at position 0..size-1; false when there is none.
    bool deleteChannel(int position);
    // Tone code 0..121 of channel number 0..2399; false for anything else.
    bool setTone(int channelNumber, int toneCode);
    void setModel(int radioType);
    void setBand(int bandIndex);
    // New, Open, Read, an import, an undo: the whole configuration at once.
    void replace(const Configuration& configuration);

    // Encodes into image; on success an empty default channel becomes
    // "0000" here too, as it was stored.
    EncodeResult encodeInto(ScannerImage& image);

protected:
    void tell(ConfigurationChange change);
    // Before the listeners are told: a document that keeps more adds to the notice.
    virtual void changing(ConfigurationChange& change) { (void)change; }
    // For a document that keeps more than the configuration: no notice.
    Configuration& mutableConfiguration() { return configuration_; }

private:
    Configuration configuration_;
    std::vector<ConfigurationListener*> listeners_;
};

}  // namespace qzt
